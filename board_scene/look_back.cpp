// Looking back through the game on the board: the position shown, the keys that step
// through it, the bar that names it, and a new game from it.
#include "board_scene/chess_board_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/log_view.h"
#include "notation/fen.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/shadow_manager.h"
#include "scene_kit/translation.h"

#include <algorithm>

namespace korvane::board {

// An empty _shownPly stands for the live game. The position comes back by value, so
// continueFromHere can write it out without touching the game's own board.
cgBoard cgChessBoardScript::shownPosition() const {
    return _shownPly ? _game.positionAt(static_cast<std::size_t>(*_shownPly))
                     : _game.board().duplicate();
}

// With ten half-moves played, a request for ply 12 is clamped to 10 and one for -1 to 0, so
// stepping past either end is harmless.
void cgChessBoardScript::showPly(int ply) {
    if (_pieces.moveAnimating() || _presentation.boardTurning() || analysing()) {
        return;  // the piece under way lands first
    }
    const int last                 = movesMade();
    ply                            = std::clamp(ply, 0, last);
    // The newest ply is stored as no value, not as its number. A stored 10 would hold the board at
    // ply 10 once an eleventh half-move is played, while no value keeps following the game. Before
    // the first move, ply 0 is also the newest and counts as the live game.
    const std::optional<int> shown = ply == last ? std::nullopt : std::optional<int>(ply);
    if (shown == _shownPly) {
        return;
    }
    _shownPly = shown;
    _showLookedAt();
}

// Redraws everything that depends on the shown position. _shownPly must already hold its new
// value, because the log, the note and the bar all take the ply from it.
void cgChessBoardScript::_showLookedAt() {
    _pieces.forget();
    _presentation.placePieces();
    if (_presentation.displaysIn3d()) {
        if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
            shadows->InitShadows();
        }
    }
    ColliderUpdate();
    _presentation.refreshMarks();
    _log.showPly(shownPly());
    _showNote();
    _refreshLookBackBar();
}

// Ply 0 has no move to carry notes, so it takes the comments that stand before the first move. A
// ply without notes leaves the text empty.
std::string cgChessBoardScript::shownNote() const {
    const int ply                        = shownPly();
    const game::MoveNotes* notes         = _game.notes(static_cast<std::size_t>(ply));
    const std::vector<std::string>* said = ply == 0 ? &_game.leadingComments()
                                           : notes  ? &notes->comments
                                                    : nullptr;
    std::string text;
    for (const std::string& comment : said ? *said : std::vector<std::string>{}) {
        // The limit is tested before a comment is added, so the text can pass it: 239 bytes, a
        // space and 240 more make at most 480. The log cuts the note to its own limit afterwards.
        if (text.size() >= LogView::NOTE_MOST_BYTES) {
            break;  // the line shows no more than this
        }
        text += text.empty() ? "" : " ";
        text.append(comment, 0, LogView::NOTE_MOST_BYTES);
    }
    // The notice fills in at whichever ply has no comment text of its own.
    return text.empty() ? _openedNotice : text;
}

void cgChessBoardScript::_showNote() {
    _log.setNote(shownNote());
}

namespace {

// "12." for white's twelfth move, "12…" for black's.
std::string moveNumber(int ply, bool whiteFirst, int firstMove) {
    // Counts half-moves from White's half of the first numbered move. With White first, ply 23
    // gives 22, so "12." when numbering starts at 1; with Black first, ply 1 gives 1, so "1…", and
    // ply 2 gives "2.". The ply must be at least 1, which shownMoveText ensures by handling 0
    // itself.
    const int half = ply - 1 + (whiteFirst ? 0 : 1);
    return std::to_string(firstMove + half / 2) + (half % 2 == 0 ? "." : "\u2026");
}

}  // namespace

std::string cgChessBoardScript::shownMoveText() const {
    const int last        = movesMade();
    const bool whiteFirst = _game.startPosition().whiteTurnToMove();
    const int firstMove   = _game.startFullMove();
    // The same count as in moveNumber, applied to the last ply. A game begun by Black at move 20
    // with four half-moves played runs 20…, 21., 21…, 22., and 4 / 2 gives 22.
    const int lastNumber =
        last == 0 ? firstMove : firstMove + (last - 1 + (whiteFirst ? 0 : 1)) / 2;
    const int ply = shownPly();
    if (ply == 0) {
        return std::string(tr("Start position")) + " " + tr("of") + " "
               + std::to_string(lastNumber);
    }
    return std::string(tr("Move")) + " " + moveNumber(ply, whiteFirst, firstMove) + " " + tr("of")
           + " " + std::to_string(lastNumber);
}

void cgChessBoardScript::_refreshLookBackBar() {
    platform::GameObject* bar = scene().findIncludingInactive("LookBack");
    if (!bar) {
        return;
    }
    const bool back = lookingBack();
    // The bar takes the banner's place while it is shown; the banner comes back at the end.
    if (back) {
        if (_views.gameOver) {
            _views.gameOver->setActive(false);
        }
        if (platform::GameObject* result = scene().findIncludingInactive("ShowResult")) {
            result->setActive(false);
        }
    } else if (bar->activeSelf() && _game.over()) {
        // The bar still being active here means that looking back has just ended, so the result is
        // brought back once and not on every refresh.
        _presentation.showResult(true);
    }
    // Must stay below the test of activeSelf, which relies on the bar's state from the previous
    // refresh.
    bar->setActive(back);
    if (platform::GameObject* button = scene().findIncludingInactive("BackToGame")) {
        if (auto* b = button->getComponent<platform::Button>()) {
            b->label = shownMoveText() + " \u2014 " + tr("Back to the game");
        }
    }
    // A game on a server goes on there: no game of this device starts from its positions.
    for (const char* name : {"ContinueComputer", "ContinueTwoPlayers"}) {
        if (platform::GameObject* button = scene().findIncludingInactive(name)) {
            button->setActive(!_online);
        }
    }
}

// Returns true only once the new game has replaced the old one. The refusals all come before the
// mode, the preferences or the game are changed.
bool cgChessBoardScript::continueFromHere(bool twoPlayersGame) {
    if (_online || _pieces.moveAnimating() || _presentation.boardTurning()) {
        return false;
    }
    const cgBoard position = shownPosition();
    // FEN holds a position without the moves that led to it, so the new game starts here with an
    // empty history. Reading can fail, and then the reason is logged and the current game stays.
    FenReading reading =
        readFen(writeFen(position, _game.startHalfMoveClock(), _game.startFullMove()));
    if (!reading.start) {
        app().log("no game from the position shown: " + reading.error);
        return false;
    }
    game::Game next(std::move(*reading.start));
    if (next.over() || next.legalMoves().empty()) {
        return false;  // mate or stalemate: there is nothing to play from here
    }
    // The new game is played in the mode chosen, as if chosen in the menu.
    TwoPlayers = twoPlayersGame ? 1 : 0;
    prefs().setInt(korvane::pref::TWO_PLAYERS, TwoPlayers);
    if (twoPlayersGame) {
        Mode = BoardMode::PlayerVsPlayer;
    } else {
        // The player takes the side to move: White to move gives PlayerVsEngine and side 0, Black
        // to move gives EngineVsPlayer and side 1. The mode and the saved side have to agree.
        Mode = next.whiteToMove() ? BoardMode::PlayerVsEngine : BoardMode::EngineVsPlayer;
        prefs().setInt(korvane::pref::SIDE_PREF, next.whiteToMove() ? 0 : 1);
    }
    // Only the event and the site carry over; the other tags stay with the old game. This has to
    // happen before _restoreGame, while _game is still the old game and next has not been moved
    // from.
    for (const auto& [name, value] : _game.tags()) {
        if (name == "Event" || name == "Site") {
            next.setTag(name, value);
        }
    }
    _restoreGame(std::move(next));
    if (!twoPlayersGame) {
        if (auto* orbit = scene().findComponent<platform::OrbitCamera>()) {
            // Mode is asked for the side, since next has been moved away by now.
            Mode == BoardMode::EngineVsPlayer ? orbit->turnToBack() : orbit->turnToFront();
        }
    }
    if (_views.ingameUI) {
        if (auto* info = _views.ingameUI->getComponent<IngamePlayerInfo>()) {
            info->refill();
        }
    }
    // The old game may have ended with its result on show. The new one was checked above not to be
    // over, so the bar's refresh does not bring the banner back.
    _presentation.showResult(false);
    _refreshLookBackBar();
    _copyGameToClipboard();
    _engineTurns.requestReplyIfDue();
    return true;
}

// Keys pressed together with Ctrl are left alone. One step is taken per call: if Left and Right go
// down together, Left wins.
void cgChessBoardScript::_lookBackKeys() {
    using platform::Key;
    const platform::Input& in = input();
    if (in.keyHeld(Key::LeftControl) || in.keyHeld(Key::RightControl)) {
        return;
    }
    if (in.keyPressed(Key::Left)) {
        stepShown(-1);
    } else if (in.keyPressed(Key::Right)) {
        stepShown(1);
    } else if (in.keyPressed(Key::Home)) {
        showPly(0);
    } else if (in.keyPressed(Key::End)) {
        backToGame();
    }
}

}  // namespace korvane::board
