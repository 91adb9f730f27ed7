#include "game/saved_game.h"

#include "notation/notation.h"
#include "notation/pgn.h"

namespace korvane::game {

namespace {

// The kept PGN's game; nothing when there is none or it no longer reads.
std::optional<Game> keptGame(std::string_view pgn) {
    if (pgn.empty()) {
        return std::nullopt;
    }
    PgnReading r = readPgn(pgn);
    if (!r.game) {
        return std::nullopt;
    }
    return Game::fromBoard(std::move(r.game->board), r.game->start.halfMoveClock,
                           r.game->start.fullMoveNumber);
}

// The kept PGN carries the default tags: the saved game is the moves and where they began.
std::string keptPgn(const Game& game) {
    return writePgn(game.board(), PgnTags{}, game.startHalfMoveClock(), game.startFullMove());
}

}  // namespace

OnePlayerSave encodeOnePlayerGame(const Game& game) {
    OnePlayerSave save;
    save.loggedMoves = static_cast<int>(game.plies());
    if (!game.startsFromStandardPosition()) {
        save.pgn  = keptPgn(game);
        save.text = std::string(NEW_SAVED_GAME);
        return save;
    }
    std::string text =
        cgNotation(game.board()).writeFullNotation(NotationType::Algebraic, FormatType::None);
    if (!text.empty()) {
        save.text = std::move(text);
    }
    return save;
}

std::optional<Game> decodeOnePlayerGame(std::string_view text, std::string_view pgn) {
    if (text == NO_SAVED_GAME) {
        return std::nullopt;
    }
    if (std::optional<Game> kept = keptGame(pgn)) {
        return kept;
    }
    // The saved text is outside input: the reader keeps the moves up to the first one it
    // cannot resolve, and LoadGame plays only moves the rules allow.
    cgBoard restored;
    cgNotation n(restored);
    n.Read(text);
    LoadGame(restored, n);
    return Game::fromBoard(std::move(restored));
}

std::string encodeTwoPlayerGame(const Game& game) {
    return keptPgn(game);
}

std::optional<Game> decodeTwoPlayerGame(std::string_view pgn) {
    return keptGame(pgn);
}

std::string encodeClocks(const GameClock& clock, std::size_t plies, bool over) {
    if (over || !clock.enabled()) {
        return {};
    }
    return clock.control().text() + " " + clock.saveText() + " " + std::to_string(plies);
}

std::optional<GameClock> decodeClocks(std::string_view saved, std::size_t plies) {
    if (saved.empty() || plies == 0) {
        return std::nullopt;
    }
    const std::size_t space = saved.find(' ');
    const std::size_t last  = saved.rfind(' ');
    if (space == std::string_view::npos || last <= space
        || saved.substr(last + 1) != std::to_string(plies)) {
        return std::nullopt;
    }
    std::optional<TimeControl> control = TimeControl::parse(saved.substr(0, space));
    if (!control) {
        return std::nullopt;
    }
    GameClock clock(*control);
    clock.restore(saved.substr(space + 1, last - space - 1));
    return clock;
}

}  // namespace korvane::game
