#pragma once

#include "game/clock.h"
#include "game/game_end.h"
#include "platform/component.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessBoardScript;

// What a player does with the game beside moving: resign (after a confirmation), offer a
// draw (the computer accepts only when its own score says the position is about level or
// worse for it; in a two-player game the other player answers on the board), copy the game
// as PGN or the position as FEN, keep the game as a PGN file. It also runs the clocks of a
// game with a time control: the side to move's time runs, except while a panel covers the
// board, the application is in the background or a move is being shown; a side whose time
// runs out loses, or draws when the other side has too little left to mate.
//
// Every game that ends is written to the games folder as a PGN file of its own.
//
// A game on a chess server (the board's online mode) is the server's to judge: resigning and
// draw offers go to the server, the clocks show the server's times (running between its
// lines, never flagging a side), and the game's record is the link's PGN with the server's
// tags, written when the server ends the game or the connection is lost (saveGameFile).
class cgGameActions : public platform::Component {
public:
    cgChessBoardScript* board         = nullptr;
    platform::Text* notice            = nullptr;  // one line of feedback ("PGN copied.")
    platform::GameObject* resignPanel = nullptr;
    platform::GameObject* drawPanel   = nullptr;  // two-player: the other side answers
    platform::Text* drawQuestion      = nullptr;
    platform::Text* whiteClock        = nullptr;
    platform::Text* blackClock        = nullptr;

    // A position at least this much in the computer's favour (a pawn = 1000) makes it
    // decline a draw.
    static constexpr int DRAW_DECLINE_MARGIN = 250;

    void start() override;
    void update() override;

    void copyPgn();
    void copyFen();
    // Writes the game so far to its file; the path, or nothing when it could not be written.
    // `announce`: the notice names the file (Save PGN); the write at the game's end is silent.
    std::optional<std::filesystem::path> saveGameFile(bool announce = true);

    void askResign();
    void confirmResign();
    void offerDraw();
    void acceptDraw();
    void declineDraw();
    // The opponent of a server's game offers a draw: the draw panel asks the player.
    void showDrawOffer(const std::string& name);
    // A new game of the server came onto the board: its own file, named after its players.
    void newGameFile();

    // The game so far as PGN (game/game_pgn.h), with the players' names as the board shows
    // them and the result and termination once it has ended.
    std::string gamePgn() const;
    // The clock of the game (disabled when it has no time control).
    game::GameClock& clock();
    // The file this game is written to.
    const std::filesystem::path& gameFile() const { return _file; }
    // The PGN result and termination, once the game has ended ("1-0", "time forfeit").
    std::string result() const;
    std::string termination() const;

    // Ends the game now (the end banner tells how) and keeps the clocks as they are.
    void endGame(const game::GameEnd& end);

private:
    void _say(const std::string& text);
    void _closePausePanel();
    bool _clockPaused() const;
    void _runClock();
    void _showClocks();
    void _noteNaturalEnd();
    void _saveClock();
    std::string _name(bool white) const;
    std::filesystem::path _fileFor() const;

    std::filesystem::path _file;
    std::size_t _plies = 0;
    bool _ended        = false;
    bool _written      = false;
    bool _tickPending  = false;  // a timed call will wake the frame loop for the clock
    std::string _date;
};

}  // namespace korvane::board
