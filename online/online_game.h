#pragma once

#include "game/game.h"
#include "online/server_lines.h"

#include <optional>
#include <string>

namespace korvane::online {

// The player's game on the server as the online board follows it: each board line of the
// player's game becomes a move of a game::Game (the legal move that leads to the line's
// position), so the moves, their SAN and the game's PGN are the project's own. A line
// that no legal move explains (a game joined late, a line missed) starts the game anew
// from the line's position rather than show a wrong one. The clocks are the server's.
class OnlineGame {
public:
    enum class Update {
        Started,    // a new game began (its first line)
        Moved,      // a move was played
        Resynced,   // the game started again from the line's position
        Unchanged,  // the same position (a clock update)
        Ignored,    // not the player's game, or a position that does not read
    };

    // The server that plays it, for the PGN's Site and Event.
    explicit OnlineGame(std::string site = "freechess.org") : _site(std::move(site)) {}

    // The players' ratings and the game's kind, from the line that announced it.
    void announce(const GameStartLine& start);
    Update apply(const BoardLine& line);
    // The server ended the game; false when it was not this game or the server ended it
    // already.
    bool finish(const GameEndLine& end);

    bool started() const { return _started; }
    bool active() const { return _started && !_game.over() && !_serverEnded; }
    const game::Game& game() const { return _game; }
    int gameNumber() const { return _gameNumber; }
    bool playerWhite() const { return _playerWhite; }
    bool playerToMove() const { return active() && _game.whiteToMove() == _playerWhite; }
    const std::string& name(bool white) const { return white ? _white : _black; }
    // The rating as the server writes it ("1520", "++++" for none), or "".
    const std::string& rating(bool white) const { return white ? _whiteRating : _blackRating; }
    // Seconds left on a side's clock at the last board line.
    int seconds(bool white) const { return white ? _whiteSeconds : _blackSeconds; }
    // The server's words for the end ("Slowmover checkmated"), once it ended.
    const std::string& endWords() const { return _endWords; }

    // The text that sends `move` (a legal move of the player) to the server: "e2e4",
    // "e7e8q"; nothing when it is not the player's move or not legal.
    std::optional<std::string> moveCommand(const cgSimpleMove& move) const;

    // The game's PGN with the server's tags: Event, Site, Date, White, Black, the result,
    // the time control, WhiteElo and BlackElo where the server rates the players.
    std::string pgn() const;

private:
    void _restart(const BoardLine& line);

    std::string _site;
    game::Game _game;
    bool _started     = false;
    bool _playerWhite = true;
    int _gameNumber   = 0;
    std::string _white, _black;
    std::string _whiteRating, _blackRating;
    std::string _category = "blitz";
    bool _rated           = false;
    int _whiteSeconds = 0, _blackSeconds = 0;
    int _minutes = 0, _increment = 0;
    std::string _endWords;
    bool _serverEnded = false;
};

}  // namespace korvane::online
