#include "board_scene/analysis_board.h"

#include "board_scene/board_look.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/game_actions.h"
#include "board_scene/screen_layout.h"
#include "game/game_pgn.h"
#include "notation/fen.h"
#include "notation/pgn.h"
#include "notation/san.h"
#include "platform/app.h"
#include "platform/cpu_cores.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "rules/coordinate_move.h"
#include "scene_kit/piece_letters.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <string_view>

namespace korvane::board {

namespace {

using platform::GameObject;
using platform::Vec2;

// Opaque: the move log it covers must not show through.
constexpr platform::Color PANEL{0.07f, 0.08f, 0.10f, 1};
constexpr platform::Color SCORE_TEXT{0.95f, 0.93f, 0.85f, 1};
constexpr platform::Color LATER_MOVE{0.62f, 0.63f, 0.66f, 1};
// Children of the panel placed at or above this height (title, state, lines) go to the
// band's left half on a phone; the rest (variation, buttons) to its right half.
constexpr float UPPER_FROM = 210;

// The move number before the half-move at `ply` of a game ("12." for white, "12…" for
// black).
std::string moveNumber(std::size_t ply, bool whiteFirst, int firstMove) {
    const std::size_t half = ply + (whiteFirst ? 0 : 1);
    return std::to_string(firstMove + static_cast<int>(half / 2))
           + (half % 2 == 0 ? "." : "\u2026");
}

// A note on one line of its box: a text longer than the box (a longer language, a long
// move number) is drawn smaller, and cut with an ellipsis at the smallest size.
void showLine(platform::Text& label, const std::string& text) {
    kit::showFitted(label, text, 15, 11);
}

bool sameMove(const cgSimpleMove& a, const cgSimpleMove& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// The tags a variation keeps of the game: every one but those the game's PGN writes from
// the variation itself.
bool keptTag(std::string_view name) {
    for (std::string_view own : {"Result", "SetUp", "FEN", "Termination", "PlyCount"}) {
        if (name == own) {
            return false;
        }
    }
    return true;
}

}  // namespace

// --- opening and closing -----------------------------------------------------------------

bool AnalysisBoard::startAnalysis() {
    if (_active) {
        return true;
    }
    if (!board || !panel || board->moveAnimating() || board->presentation().boardTurning()) {
        return false;
    }
    // A game on a server runs on its clock there, and an engine's help has no place in it:
    // its analysis waits for its end.
    if (board->online() && !board->game().over()) {
        return false;
    }
    _branch = static_cast<std::size_t>(board->shownPly());
    // The moves are shown in the letters the log uses.
    _letters = prefs().getInt(korvane::pref::LOCAL_PIECE_LETTERS, 0) == 1
                   ? std::string(korvane::pieceLettersFor(korvane::textLanguage()))
                   : std::string();
    _line.clear();
    _at = 0;
    // The names and the date as the game's PGN writes them now (the board's players).
    _tags.clear();
    if (auto* actions = board->gameObject().getComponent<cgGameActions>()) {
        if (PgnReading read = readPgn(actions->gamePgn()); read.game) {
            for (auto& [name, value] : read.game->tags) {
                if (keptTag(name)) {
                    _tags.emplace_back(name, value);
                }
            }
        }
    }
    if (!board->showVariation(_variationGame(0))) {
        return false;
    }
    _active = true;
    if (GameObject* pause = scene().find("PausePanel")) {
        pause->setActive(false);
    }
    // A review under way goes on behind the board; its panel comes back with the game.
    GameObject* review = scene().findIncludingInactive("ReviewPanel");
    _reviewWasOpen     = review && review->activeSelf();
    if (_reviewWasOpen) {
        review->setActive(false);
        if (GameObject* reviewBack = scene().findIncludingInactive("ReviewBackdrop")) {
            reviewBack->setActive(false);
        }
    }
    for (GameObject* part : {panel, backdrop}) {
        if (part) {
            part->setActive(true);
        }
    }
    _placer.forget();
    _place();

    std::unique_ptr<LineAnalyser> analyser;
    if (makeAnalyser) {
        analyser = makeAnalyser();
    } else {
        const int cores = static_cast<int>(platform::usableCores());
        analyser        = strongLineAnalyser(threads > 0 ? threads : std::clamp(cores - 1, 1, 2));
    }
    platform::Engine* loop = &engine();
    _live        = std::make_unique<LiveAnalysis>(std::move(analyser), [loop] { loop->wake(); });
    _seenVersion = 0;
    _asked       = 0;
    _analyseShown();
    _writeMoves();
    return true;
}

void AnalysisBoard::backToGame() {
    if (!_active) {
        return;
    }
    // The worker is joined before the board changes back.
    _live.reset();
    _active = false;
    for (GameObject* part : {panel, backdrop}) {
        if (part) {
            part->setActive(false);
        }
    }
    if (board) {
        board->endVariation();
    }
    if (_reviewWasOpen) {
        for (const char* name : {"ReviewPanel", "ReviewBackdrop"}) {
            if (GameObject* part = scene().findIncludingInactive(name)) {
                part->setActive(true);
            }
        }
    }
    _reviewWasOpen = false;
    _shownLines.clear();
}

void AnalysisBoard::onDestroy() {
    _live.reset();
}

void AnalysisBoard::followKeys() {
    using platform::Key;
    const platform::Input& in = input();
    const bool shift          = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
    const bool control        = in.keyHeld(Key::LeftControl) || in.keyHeld(Key::RightControl);
    if (shift && !control && in.keyPressed(Key::A)) {
        _active ? backToGame() : static_cast<void>(startAnalysis());
        return;
    }
    if (!_active) {
        return;
    }
    if (control && in.keyPressed(Key::C)) {
        copyPgn();
    } else if (control) {
        return;
    } else if (in.keyPressed(Key::Left)) {
        stepTo(_at == 0 ? 0 : _at - 1);
    } else if (in.keyPressed(Key::Right)) {
        stepTo(_at + 1);
    } else if (in.keyPressed(Key::Home)) {
        stepTo(0);
    } else if (in.keyPressed(Key::End)) {
        stepTo(_line.size());
    }
}

// --- the variation -----------------------------------------------------------------------

game::Game AnalysisBoard::_variationGame(std::size_t moves) const {
    const game::Game& played = board->playedGame();
    game::Game variation     = game::Game::fromBoard(
            played.positionAt(_branch), played.startHalfMoveClock(), played.startFullMove());
    for (const auto& [name, value] : _tags) {
        variation.setTag(name, value);
    }
    for (std::size_t i = 0; i < moves && i < _line.size(); ++i) {
        if (!variation.play(_line[i])) {
            break;
        }
    }
    return variation;
}

void AnalysisBoard::stepTo(std::size_t moves) {
    moves = std::min(moves, _line.size());
    if (!_active || moves == _at) {
        return;
    }
    if (board->showVariation(_variationGame(moves))) {
        _at = moves;
        _analyseShown();
        _writeMoves();
    }
}

void AnalysisBoard::_followBoard() {
    const std::vector<cgSimpleMove>& moves = board->game().moves();
    if (moves.size() < _branch) {
        return;  // never so while the variation is on the board
    }
    const std::size_t made = moves.size() - _branch;
    bool along             = made <= _line.size();
    for (std::size_t i = 0; along && i < made; ++i) {
        along = sameMove(moves[_branch + i], _line[i]);
    }
    if (along && made == _at) {
        return;
    }
    // A move along the variation steps forward in it; any other starts a new one there.
    if (!along) {
        _line.assign(moves.begin() + static_cast<std::ptrdiff_t>(_branch), moves.end());
    }
    _at = made;
    _analyseShown();
    _writeMoves();
}

void AnalysisBoard::touchSlot(std::size_t slot) {
    stepTo(_firstSlotMove + slot + 1);
}

// --- the engine's lines -------------------------------------------------------------------

void AnalysisBoard::_analyseShown() {
    _shownLines.clear();
    _shownDepth = 0;
    ++_asked;
    const game::Game& shown = board->game();
    if (!_live) {
        return;
    }
    if (shown.over()) {
        _seenVersion = _live->clear();  // nothing to play: the state is named instead
        _running     = false;
    } else {
        strong_search::AnalysisRequest request;
        if (!shown.startsFromStandardPosition()) {
            request.fen =
                writeFen(shown.startPosition(), shown.startHalfMoveClock(), shown.startFullMove());
        }
        // The whole history, so that the search knows the repetitions.
        cgBoard replay = shown.startPosition().duplicate();
        for (cgSimpleMove m : shown.moves()) {
            request.moves.push_back(coordinateText(replay, m));
            replay.move(m);
        }
        request.depth      = DEPTH_LIMIT;
        request.moveTimeMs = TIME_LIMIT_MS;
        request.multiPv    = LINES;
        // A report may come before this returns: only the version of the empty snapshot
        // counts as seen.
        _seenVersion = _live->analyse(std::move(request));
        _running     = true;
    }
    _writeState();
    _refreshLines();
}

void AnalysisBoard::update() {
    if (!_active || !board) {
        return;
    }
    if (!board->analysing()) {
        backToGame();  // the game came back by another way (a server's move or game)
        return;
    }
    _place();
    _followBoard();
    if (!_live) {
        return;
    }
    if (const std::uint64_t version = _live->version(); version != _seenVersion) {
        const LiveAnalysis::Snapshot snapshot = _live->latest();
        _seenVersion                          = snapshot.version;
        _running                              = snapshot.running;
        _shownLines.clear();
        _shownDepth = 0;
        if (snapshot.report && snapshot.report->ok) {
            _shownDepth             = snapshot.report->depth;
            const game::Game& shown = board->game();
            const bool whiteFirst   = shown.whiteToMove();
            for (const strong_search::AnalysisLine& line : snapshot.report->lines) {
                if (_shownLines.size() == static_cast<std::size_t>(LINES)) {
                    break;
                }
                ShownLine out{strong_search::scoreText(line.forWhite), {}};
                cgBoard replay  = shown.board().duplicate();
                std::size_t ply = shown.plies();
                for (const std::string& text : line.pv) {
                    std::optional<cgSimpleMove> m = findCoordinateMove(replay, text);
                    if (!m) {
                        break;  // a line past what the rules allow is cut there
                    }
                    std::string san  = toSan(replay, *m);
                    const bool white = (ply - shown.plies()) % 2 == 0 ? whiteFirst : !whiteFirst;
                    if (white || out.san.empty()) {
                        san = moveNumber(ply, shown.startPosition().whiteTurnToMove(),
                                         shown.startFullMove())
                              + " " + san;
                    }
                    out.san.push_back(withPieceLetters(san, _letters));
                    replay.move(*m);
                    ++ply;
                }
                _shownLines.push_back(std::move(out));
            }
        }
        _writeState();
        _refreshLines();
        engine().requestRedraw();
    }
}

std::string AnalysisBoard::_fitLine(const ShownLine& line, const platform::Text& label) const {
    // Two rows at most, broken between moves; what does not fit ends in an ellipsis.
    const float width = LINE_TEXT_WIDTH;
    auto fits         = [&](const std::string& row) {
        return label.measuredWidth(row, label.fontSize) <= width;
    };
    std::string rows[2] = {line.score, {}};
    int row             = 0;
    for (std::size_t i = 0; i < line.san.size(); ++i) {
        const std::string& word = line.san[i];
        std::string longer      = rows[row].empty() ? word : rows[row] + " " + word;
        if (fits(longer)) {
            rows[row] = std::move(longer);
            continue;
        }
        if (row == 0) {
            row     = 1;
            rows[1] = word;
            if (fits(rows[1])) {
                continue;
            }
        }
        // The second row is full: cut it cleanly before the move that does not fit.
        std::string& last = rows[1];
        while (!last.empty() && !fits(last + " \u2026")) {
            const std::size_t space = last.rfind(' ');
            last.erase(space == std::string::npos ? 0 : space);
        }
        last += last.empty() ? "\u2026" : " \u2026";
        break;
    }
    return rows[1].empty() ? rows[0] : rows[0] + "\n" + rows[1];
}

void AnalysisBoard::_refreshLines() {
    for (std::size_t i = 0; i < lineTexts.size(); ++i) {
        platform::Text* label = lineTexts[i];
        if (!label) {
            continue;
        }
        label->text = i < _shownLines.size() ? _fitLine(_shownLines[i], *label) : std::string();
    }
}

void AnalysisBoard::_writeState() {
    if (!stateText || !board) {
        return;
    }
    const game::Game& shown = board->game();
    if (shown.end()) {
        showLine(*stateText, game::gameEndTitle(*shown.end(), [](const char* english) {
            return std::string(tr(english));
        }));
        return;
    }
    const char* side = shown.whiteToMove() ? tr("White to move") : tr("Black to move");
    if (_shownDepth > 0) {
        showLine(*stateText, fill(tr("%1 · depth %2"), {side, std::to_string(_shownDepth)}));
    } else {
        showLine(*stateText, fill(tr("%1 · analysing…"), {side}));
    }
}

void AnalysisBoard::_writeMoves() {
    if (!board) {
        return;
    }
    const game::Game& played = board->playedGame();
    const bool whiteFirst    = played.startPosition().whiteTurnToMove();
    const int firstMove      = played.startFullMove();
    if (variationText) {
        if (_line.empty() && board->game().over()) {
            showLine(*variationText, tr("No move can be played here."));
        } else if (_line.empty()) {
            showLine(*variationText, tr("Move a piece for either side."));
        } else if (_branch == 0) {
            showLine(*variationText, tr("Variation from the start"));
        } else {
            const std::string last = withPieceLetters(
                _branch - 1 < played.san().size() ? played.san()[_branch - 1] : "", _letters);
            showLine(*variationText,
                     fill(tr("Variation after %1"),
                          {moveNumber(_branch - 1, whiteFirst, firstMove) + " " + last}));
        }
    }
    const std::vector<std::string> san = _variationGame(_line.size()).san();
    const std::size_t slots            = moveSlots.size();
    std::size_t first                  = 0;
    if (_line.size() > slots && slots > 0) {
        // Keep the move shown in view, with the moves before it.
        first = (_at > 9 ? _at - 9 : 0) / 3 * 3;
        first = std::min(first, _line.size() - slots);
    }
    for (std::size_t s = 0; s < slots; ++s) {
        GameObject* slot    = moveSlots[s];
        const std::size_t i = first + s;
        const bool used     = i < _line.size();
        slot->setActive(used);
        if (!used) {
            continue;
        }
        auto* button          = slot->getComponent<platform::Button>();
        const std::size_t ply = _branch + i;
        const bool whiteMove  = (ply + (whiteFirst ? 0 : 1)) % 2 == 0;
        std::string label     = _branch + i < san.size() ? san[_branch + i] : "?";
        if (whiteMove || s == 0) {
            label = moveNumber(ply, whiteFirst, firstMove) + " " + label;
        }
        button->label      = withPieceLetters(label, _letters);
        button->color      = i + 1 == _at ? look::BUTTON : look::BUTTON_QUIET;
        button->labelColor = i < _at ? platform::Color{1, 1, 1, 1} : LATER_MOVE;
    }
    _firstSlotMove = first;
    engine().requestRedraw();
}

// --- the clipboard -----------------------------------------------------------------------

std::string AnalysisBoard::variationPgn() const {
    if (!board) {
        return {};
    }
    const game::Game whole = _variationGame(_line.size());
    const std::string text = game::writeGamePgn(whole);
    PgnReading read        = readPgn(text);
    if (!read.game || _line.empty()) {
        return text;
    }
    // Where the game stops and the analysis begins, for whoever reads the text.
    PgnGame pgn            = std::move(*read.game);
    const std::string note = "Analysis from here";
    if (_branch == 0) {
        pgn.leadingComments.push_back(note);
    } else if (_branch - 1 < pgn.moves.size()) {
        pgn.moves[_branch - 1].comments.push_back(note);
    }
    return writePgn(pgn);
}

void AnalysisBoard::copyPgn() {
    app().setClipboardText(variationPgn());
    if (variationText) {
        showLine(*variationText, tr("Variation copied as PGN."));
    }
}

// --- placing -----------------------------------------------------------------------------

void AnalysisBoard::_place() {
    if (!panel) {
        return;
    }
    _placer.place(engine().canvasSize(), *panel, backdrop,
                  [](const GameObject&, platform::Vec3 tall) { return tall.y >= UPPER_FROM; });
}

// --- building ----------------------------------------------------------------------------

AnalysisBoard& buildAnalysisBoard(platform::Scene& scene, cgChessBoardScript& board) {
    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, look::BUTTON, 18});
    GameObject& controller = board.gameObject();
    auto& analysis         = controller.addComponent<AnalysisBoard>();
    analysis.board         = &board;
    GameObject* canvas     = scene.findIncludingInactive("Canvas");

    GameObject& backdrop =
        ui.image("AnalysisBackdrop", canvas, {0, 0}, {1, 1}, "ui.white", PANEL, true);
    backdrop.setActive(false);
    analysis.backdrop = &backdrop;
    GameObject& panel = ui.image("AnalysisPanel", canvas, {980, 60}, AnalysisBoard::PANEL_SIZE,
                                 "ui.white", PANEL, true);
    analysis.panel    = &panel;
    // The headline says what the board shows and leads back to the game; it stays off the
    // board, whose top rank stays free for the variation's moves.
    ui.button(
        "AnalysisBack", &panel, {10, 398}, {280, 36}, "Analysis \u2014 Back to the game",
        [&analysis] { analysis.backToGame(); }, look::BUTTON, 16);
    analysis.stateText = (ui.text("AnalysisState", &panel, {10, 368}, {280, 28}, "", 15,
                                  look::TEXT_SOFT, platform::TextAlign::MiddleLeft))
                             .getComponent<platform::Text>();
    for (int i = 0; i < AnalysisBoard::LINES; ++i) {
        const float y = 318 - 50.0f * static_cast<float>(i);
        analysis.lineTexts.push_back(
            (ui.text("AnalysisLine" + std::to_string(i), &panel, {10, y}, {280, 46}, "", 15,
                     SCORE_TEXT, platform::TextAlign::UpperLeft))
                .getComponent<platform::Text>());
    }
    analysis.variationText = (ui.text("AnalysisVariation", &panel, {10, 186}, {280, 26}, "", 15,
                                      look::TEXT_SOFT, platform::TextAlign::MiddleLeft))
                                 .getComponent<platform::Text>();
    for (int s = 0; s < AnalysisBoard::MOVE_SLOTS; ++s) {
        const float x   = 10 + 96.0f * static_cast<float>(s % 3);
        const float y   = 152 - 32.0f * static_cast<float>(s / 3);
        GameObject& one = ui.button(
            "AnalysisMove" + std::to_string(s), &panel, {x, y}, {88, 28}, "",
            [&analysis, s] { analysis.touchSlot(static_cast<std::size_t>(s)); }, look::BUTTON_QUIET,
            14);
        one.setActive(false);
        analysis.moveSlots.push_back(&one);
    }
    ui.button("AnalysisPrev", &panel, {10, 8}, {34, 36}, "\u25C0", [&analysis] {
        analysis.stepTo(analysis.shownMoves() == 0 ? 0 : analysis.shownMoves() - 1);
    });
    ui.button("AnalysisNext", &panel, {48, 8}, {34, 36}, "\u25B6",
              [&analysis] { analysis.stepTo(analysis.shownMoves() + 1); });
    ui.button(
        "CopyAnalysisPgn", &panel, {86, 8}, {204, 36}, "Copy PGN",
        [&analysis] { analysis.copyPgn(); }, look::BUTTON_QUIET, 17);
    panel.setActive(false);

    // The typed move's box stays above the panel that covers its place.
    if (GameObject* moveBox = scene.findIncludingInactive("MoveBox")) {
        moveBox->setParent(nullptr);
        moveBox->setParent(canvas);
    }

    // The ways in: the pause panel's top left corner (Review has its right one), and under
    // the end banner beside Review.
    if (GameObject* pause = scene.findIncludingInactive("PausePanel")) {
        ui.button("Analyse", pause, {432, 556}, {108, 40}, "Analyse",
                  [&analysis] { analysis.startAnalysis(); });
    }
    if (GameObject* banner = scene.findIncludingInactive("GameOver")) {
        ui.button(
            "AnalyseAfterEnd", banner, {398, -42}, {102, 36}, "Analyse",
            [&analysis] { analysis.startAnalysis(); }, look::BUTTON, 18);
    }
    return analysis;
}

}  // namespace korvane::board
