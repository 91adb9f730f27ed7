/*
 * Follows a server-run chess game by turning successive board positions back into moves of a local
 * game, and writes that game as PGN. An announcement supplies names, ratings and time control, and
 * clears the started flag so that the next board line of the player's builds a new game. Later
 * lines are matched against the legal moves, and one that none explains rebuilds the game from its
 * position. The server's end message then closes the game, with or without a result.
 */
#include "online/online_game.h"

#include "game/game_pgn.h"
#include "notation/fen.h"
#include "notation/pgn.h"
#include "rules/coordinate_move.h"

namespace korvane::online {

namespace {

// Compares only the squares and the side to move; castling rights and en passant play no part in
// the match.
bool samePosition(const cgBoard& board, const BoardLine& line) {
    if (board.squares.size() != line.squares.size()
        || board.whiteTurnToMove() != line.whiteToMove) {
        return false;
    }
    for (std::size_t i = 0; i < line.squares.size(); ++i) {
        if (board.squares[i] != line.squares[i]) {
            return false;
        }
    }
    return true;
}

// Digits only, so "++++" or an empty rating yields no Elo tag.
bool isRating(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void OnlineGame::announce(const GameStartLine& start) {
    _white       = start.white;
    _black       = start.black;
    _whiteRating = start.whiteRating;
    _blackRating = start.blackRating;
    _category    = start.category;
    _rated       = start.rated;
    _minutes     = start.minutes;
    _increment   = start.increment;
    // The next board line of the player's starts a new game.
    _started = false;
}

void OnlineGame::_restart(const BoardLine& line) {
    const std::string fen = boardLineFen(line);
    FenReading reading    = readFen(fen);
    if (fen == STANDARD_START_FEN) {
        _game = game::Game();
    } else if (reading.start) {
        _game = game::Game(std::move(*reading.start));
    } else {
        _game = game::Game();
    }
    // Relation 1 means the player is to move, -1 the opponent. With -1 and Black to move, false ==
    // false gives true: the player is White.
    _playerWhite = (line.relation == 1) == line.whiteToMove;
    _game.setPlayer(!_playerWhite, game::Player::Remote);
    // Ratings belong to the announced names; other names on the line make them stale.
    if (line.white != _white || line.black != _black) {
        _whiteRating.clear();
        _blackRating.clear();
    }
    _white = line.white;
    _black = line.black;
    if (_minutes == 0 && _increment == 0) {
        _minutes   = line.initialMinutes;
        _increment = line.incrementSeconds;
    }
    _game.setTag("Event",
                 "FICS " + std::string(_rated ? "rated " : "unrated ") + _category + " game");
    _game.setTag("Site", _site);
    _game.setTag("Date", pgnDateToday());
    _game.setTag("Round", "-");
    _game.setTag("White", _white);
    _game.setTag("Black", _black);
    if (_minutes > 0 || _increment > 0) {
        // Minutes and seconds become milliseconds: 15 and 10 give 900000 and 10000.
        _game.clock() =
            game::GameClock(game::TimeControl{_minutes * 60'000LL, _increment * 1'000LL});
    }
    _gameNumber  = line.gameNumber;
    _started     = true;
    _serverEnded = false;
    _endWords.clear();
}

OnlineGame::Update OnlineGame::apply(const BoardLine& line) {
    if (line.relation != 1 && line.relation != -1) {
        return Update::Ignored;
    }
    // Taken before the position is compared, so a line that repeats the position still updates the
    // clocks.
    _whiteSeconds = line.whiteSeconds;
    _blackSeconds = line.blackSeconds;
    if (!_started || line.gameNumber != _gameNumber) {
        _restart(line);
        return samePosition(_game.board(), line) ? Update::Started : Update::Resynced;
    }
    if (samePosition(_game.board(), line)) {
        return Update::Unchanged;
    }
    if (_game.over()) {
        return Update::Ignored;  // a new game is announced before its first line
    }
    // Each legal move is tried on a copy of the board; the game itself changes only once a result
    // matches the line.
    for (const cgSimpleMove& move : _game.legalMoves()) {
        cgBoard after       = _game.board();
        cgSimpleMove played = move;
        after.move(played);
        if (samePosition(after, line)) {
            _game.play(move);
            return Update::Moved;
        }
    }
    _restart(line);
    return samePosition(_game.board(), line) ? Update::Resynced : Update::Ignored;
}

bool OnlineGame::finish(const GameEndLine& end) {
    // Requiring _serverEnded to be unset makes a repeated end message return false and keeps the
    // first end's words.
    if (!_started || end.gameNumber != _gameNumber || _serverEnded) {
        return false;
    }
    _serverEnded = true;
    _endWords    = end.why;
    if (!end.end) {
        // Aborted or adjourned: over for the board, without a result.
        _started = false;
        return true;
    }
    // A mate or stalemate the board has judged already stands as it is.
    _game.finish(*end.end);
    return true;
}

std::optional<std::string> OnlineGame::moveCommand(const cgSimpleMove& move) const {
    if (!playerToMove()) {
        return std::nullopt;
    }
    // The command is built from the game's own matching legal move, not from the caller's.
    const std::optional<cgSimpleMove> legal = _game.legalMove(move);
    if (!legal) {
        return std::nullopt;
    }
    return coordinateText(_game.board(), *legal);
}

std::string OnlineGame::pgn() const {
    std::string text = game::writeGamePgn(_game);
    // The ratings go after the players' tags, where readers expect them.
    std::string elo;
    if (isRating(_whiteRating)) {
        elo += "[WhiteElo \"" + _whiteRating + "\"]\n";
    }
    if (isRating(_blackRating)) {
        elo += "[BlackElo \"" + _blackRating + "\"]\n";
    }
    const std::size_t black = text.find("[Black \"");
    // A missing Black tag carries npos through, and the text is then returned without Elo tags.
    const std::size_t after = black == std::string::npos ? black : text.find('\n', black);
    if (!elo.empty() && after != std::string::npos) {
        text.insert(after + 1, elo);
    }
    return text;
}

}  // namespace korvane::online
