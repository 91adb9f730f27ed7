#include "board_scene/game_actions.h"

#include "board_scene/board_pref_keys.h"
#include "board_scene/board_store.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/ingame_player_info.h"
#include "game/game_pgn.h"
#include "game/judgement.h"
#include "notation/fen.h"
#include "notation/pgn.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/game_files.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/translation.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace korvane::board {

namespace {

// A path as a player reads it: the home folder written as "~".
std::string shownPath(const std::filesystem::path& file) {
    const std::string text = file.string();
    const char* home       = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return text;
    }
    const std::string_view homeText(home);
    // The "/" after the prefix keeps a neighbouring folder apart: with /home/a as home,
    // /home/a/x.pgn becomes ~/x.pgn while /home/ab/x.pgn stays whole. The size test comes first so
    // that the index lies inside the text.
    if (text.size() > homeText.size() && text.compare(0, homeText.size(), homeText) == 0
        && text[homeText.size()] == '/') {
        return "~" + text.substr(homeText.size());
    }
    return text;
}

// A file name made of the parts that are safe on every file system.
std::string fileSafe(std::string_view text) {
    // A run of other characters becomes one underscore, and none is put at the start: "J. Doe (2)"
    // gives "J_Doe_2", its last underscore being trimmed at the end. Bytes outside ASCII are
    // treated the same way.
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '-' || c == '_';
        if (keep) {
            out += c;
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
        if (out.size() >= 24) {
            break;
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    // A name with no usable character at all would otherwise leave a gap in the file name.
    return out.empty() ? "player" : out;
}

// Formats the local time. strftime returns the length it wrote, or 0 when the text does not fit,
// so a format too long for the buffer gives an empty string.
std::string stamp(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace

void cgGameActions::start() {
    _date = stamp("%Y.%m.%d");
    if (board) {
        _plies = board->game().plies();
        // A saved game that ends again on its return was written when it first ended.
        if (board->game().over()) {
            _ended   = true;
            _written = true;
        }
    }
    // The clock: the saved one when the game on the board was resumed at the same move,
    // else a fresh one for the time control chosen in the menu.
    if (board && !board->online()) {
        board->clock() = BoardStore(prefs()).clocksFor(board->game(), board->twoPlayers());
    }
    if (const std::filesystem::path folder = app().gamesPath(); !folder.empty()) {
        // A game file whose write a kill cut short left only its hidden temporary file.
        constexpr std::chrono::seconds LEFTOVER_AGE{60};
        platform::removeLeftoverTempFiles(folder, ".pgn", LEFTOVER_AGE);
    }
    _file = _fileFor();
    _showClocks();
}

std::filesystem::path cgGameActions::_fileFor() const {
    const std::filesystem::path folder = app().gamesPath();
    if (folder.empty()) {
        return folder;
    }
    const std::string name =
        stamp("%Y-%m-%d_%H%M%S_") + fileSafe(_name(true)) + "-vs-" + fileSafe(_name(false));
    // Two games between the same players within one second get a file each.
    std::filesystem::path file = folder / (name + ".pgn");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(file, error) && n < 1000; ++n) {
        file = folder / (name + "-" + std::to_string(n) + ".pgn");
    }
    return file;
}

void cgGameActions::newGameFile() {
    _file    = _fileFor();
    _plies   = board ? board->game().plies() : 0;
    _ended   = false;
    _written = false;
}

std::string cgGameActions::_name(bool white) const {
    if (!board) {
        return white ? "White" : "Black";
    }
    if (board->online()) {
        // The server's name, without the rating the panel adds.
        const std::string named = board->game().tag(white ? "White" : "Black");
        const std::string name  = named.substr(0, named.find(" ("));
        return name.empty() || name == "?" ? (white ? "White" : "Black") : name;
    }
    const bool computer = (white && board->mode() == BoardMode::EngineVsPlayer)
                          || (!white && board->mode() == BoardMode::PlayerVsEngine);
    if (computer && board->engineTurns().outside()) {
        return board->engineTurns().outside()->name();
    }
    if (computer) {
        return computerLabel(board->storedStrength());
    }
    std::string name = board->playerName(white);
    if (name.empty()) {
        return white ? "White" : "Black";
    }
    return name;
}

std::string cgGameActions::gamePgn() const {
    if (!board) {
        return {};
    }
    if (board->online()) {
        return board->online()->pgn();
    }
    // The players' names and the date as the board shows them now.
    game::Game shown = board->game();
    // A game read from PGN keeps its own players and date.
    for (const auto& [tag, value] : {std::pair<const char*, std::string>{"Date", _date},
                                     {"White", _name(true)},
                                     {"Black", _name(false)}}) {
        if (const std::string kept = shown.tag(tag); kept.empty() || kept == "?") {
            shown.setTag(tag, value);
        }
    }
    return game::writeGamePgn(shown);
}

game::GameClock& cgGameActions::clock() {
    return board->clock();
}

std::string cgGameActions::result() const {
    const auto& end = board ? board->game().end() : std::nullopt;
    return end ? std::string(game::pgnResult(end->outcome)) : "*";
}

std::string cgGameActions::termination() const {
    const auto& end = board ? board->game().end() : std::nullopt;
    return end ? std::string(game::pgnTermination(end->reason)) : "";
}

void cgGameActions::_closePausePanel() {
    if (platform::GameObject* pause = scene().find("PausePanel")) {
        pause->setActive(false);
    }
}

void cgGameActions::_say(const std::string& text) {
    if (notice) {
        notice->text = text;
    }
}

void cgGameActions::copyPgn() {
    app().setClipboardText(gamePgn());
    _say(tr("The game is on the clipboard as PGN."));
}

void cgGameActions::copyFen() {
    if (!board) {
        return;
    }
    const game::Game& g = board->game();
    app().setClipboardText(writeFen(g.board(), g.startHalfMoveClock(), g.startFullMove()));
    _say(tr("The position is on the clipboard as FEN."));
}

std::optional<std::filesystem::path> cgGameActions::saveGameFile(bool announce) {
    if (_file.empty()) {
        _say(tr("No folder for games: set KORVANE_DATA_DIR or HOME."));
        app().log("game file not written: no folder for games");
        return std::nullopt;
    }
    std::string error;
    if (!platform::writeFileAtomically(_file, gamePgn(), &error)) {
        app().log("game file not written: " + error);
        _say(fill(tr("The game could not be written: %1"), {error}));
        return std::nullopt;
    }
    // The game's file written at its end is noted in the log; the notice says only what the
    // player asked for.
    app().log("game written to " + _file.string());
    if (announce) {
        _say(fill(tr("Game written to %1"), {shownPath(_file)}));
    }
    return _file;
}

void cgGameActions::askResign() {
    if (!board || board->game().over() || !resignPanel) {
        return;
    }
    _closePausePanel();
    resignPanel->setActive(true);
}

void cgGameActions::confirmResign() {
    if (resignPanel) {
        resignPanel->setActive(false);
    }
    if (!board || board->game().over()) {
        return;
    }
    if (board->online()) {
        // The server ends the game; its line comes back with the result.
        board->online()->resign();
        _say(tr("Resigned."));
        return;
    }
    // Against the computer the player resigns; of two players, the one to move.
    bool whiteResigns = board->game().whiteToMove();
    if (board->mode() == BoardMode::PlayerVsEngine) {
        whiteResigns = true;
    } else if (board->mode() == BoardMode::EngineVsPlayer) {
        whiteResigns = false;
    }
    endGame({game::GameEndReason::Resignation,
             whiteResigns ? game::GameOutcome::BlackWins : game::GameOutcome::WhiteWins});
}

void cgGameActions::offerDraw() {
    if (!board || board->game().over()) {
        return;
    }
    if (board->online()) {
        board->online()->offerDraw();
        _closePausePanel();
        _say(tr("Draw offered."));
        return;
    }
    if (board->mode() == BoardMode::PlayerVsPlayer) {
        if (drawPanel) {
            if (drawQuestion) {
                drawQuestion->text = fill(tr("%1 offers a draw. %2, do you accept?"),
                                          {tr(_name(board->game().whiteToMove())),
                                           tr(_name(!board->game().whiteToMove()))});
            }
            _closePausePanel();
            drawPanel->setActive(true);
        }
        return;
    }
    // The computer's own static score of the position, from its side.
    const bool computerWhite = board->mode() == BoardMode::EngineVsPlayer;
    const int score          = board->game().board().Evaluate() * (computerWhite ? 1 : -1);
    if (score <= DRAW_DECLINE_MARGIN) {
        endGame({game::GameEndReason::DrawAgreed, game::GameOutcome::Draw});
    } else {
        _say(tr("The computer declines the draw."));
    }
}

void cgGameActions::acceptDraw() {
    if (drawPanel) {
        drawPanel->setActive(false);
    }
    if (board && board->online()) {
        board->online()->offerDraw();  // the server's answer to an offer is another offer
    } else if (board && !board->game().over()) {
        endGame({game::GameEndReason::DrawAgreed, game::GameOutcome::Draw});
    }
}

void cgGameActions::showDrawOffer(const std::string& name) {
    if (!drawPanel || !board || board->game().over()) {
        return;
    }
    if (drawQuestion) {
        drawQuestion->text = fill(tr("%1 offers a draw. Do you accept?"), {name});
    }
    _closePausePanel();
    drawPanel->setActive(true);
}

void cgGameActions::declineDraw() {
    if (drawPanel) {
        drawPanel->setActive(false);
    }
    _say(tr("The draw offer was declined."));
}

void cgGameActions::endGame(const game::GameEnd& end) {
    if (!board || board->game().over()) {
        return;
    }
    _ended = true;
    _closePausePanel();
    board->endGame(end);
    _saveClock();
}

bool cgGameActions::_clockPaused() const {
    if (!board || board->game().over() || board->moveAnimating() || input().inBackground()) {
        return true;
    }
    for (const char* panel :
         {"PausePanel", "ConfirmPanel", "ResignPanel", "DrawOfferPanel", "KeysPanel"}) {
        if (const platform::GameObject* p = scene().find(panel); p && p->activeSelf()) {
            return true;
        }
    }
    return false;
}

void cgGameActions::_runClock() {
    if (!board || !board->clock().enabled()) {
        return;
    }
    game::GameClock& clock = board->clock();
    if (board->online()) {
        // The server's times, running for the side to move until its next line; the
        // server alone says when a flag falls.
        if (board->onlinePlaying() && !board->game().over()) {
            clock.run(board->game().whiteToMove(),
                      std::llround(static_cast<double>(time().deltaTime()) * 1000.0));
        }
        return;
    }
    const std::size_t plies = board->game().plies();
    if (plies > _plies) {
        clock.moved(!board->game().whiteToMove());
        _saveClock();
    }
    _plies = plies;
    if (_clockPaused()) {
        return;
    }
    const bool white = board->game().whiteToMove();
    clock.run(white, std::llround(static_cast<double>(time().deltaTime()) * 1000.0));
    if (clock.flagged(white)) {
        endGame(game::flagFall(board->game().board(), white));
    }
}

void cgGameActions::_showClocks() {
    if (!board) {
        return;
    }
    const game::GameClock& clock = board->game().clock();
    bool changed                 = false;
    for (bool white : {true, false}) {
        platform::Text* label = white ? whiteClock : blackClock;
        if (!label) {
            continue;
        }
        label->setEnabled(clock.enabled());
        if (clock.enabled()) {
            std::string shown = game::GameClock::display(clock.remainingMs(white));
            changed           = changed || shown != label->text;
            label->text       = std::move(shown);
        }
    }
    if (changed) {
        engine().requestRedraw();
    }
    // A frame loop that draws on demand would wait for input: a timed call wakes it when
    // the running clock's text next changes.
    if (clock.enabled() && !_clockPaused() && !_tickPending) {
        const std::int64_t ms   = clock.remainingMs(board->game().whiteToMove());
        const std::int64_t unit = ms < 10000 ? 100 : 1000;
        _tickPending            = true;
        callLater([this] { _tickPending = false; }, static_cast<float>(ms % unit + 1) / 1000.0f);
    }
}

void cgGameActions::_noteNaturalEnd() {
    // A game that was over when it came onto the board (opened to be looked through, or
    // restored at its end) was not played here: it is written only on Save PGN.
    if (_ended || !board || !board->game().over() || board->openedFinished()) {
        return;
    }
    _ended = true;
}

void cgGameActions::_saveClock() {
    if (board && !board->online()) {
        BoardStore(prefs()).saveClocks(board->game(), board->twoPlayers());
    }
}

void cgGameActions::update() {
    // A variation on the board is not the game: its clocks wait, nothing is written.
    if (board && board->analysing()) {
        return;
    }
    _runClock();
    _showClocks();
    _noteNaturalEnd();
    if (_ended && !_written && board && !board->online()) {
        _written = true;
        saveGameFile(false);
    }
}

}  // namespace korvane::board
