#pragma once

#include "game/game_end.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::online {

// The lines of a chess server of the FICS kind that the online board reads. Each reader
// takes one whole line as the relay hands it over (a "fics% " prompt in front is passed
// over) and gives nothing for a line that is not of its kind or does not read whole:
// every field is checked, so a damaged line changes nothing.

// A position as the server sends it after every move, the 12-field board line:
// "<12> rnbqkbnr pppppppp -------- ... W -1 1 1 1 1 0 42 White Black 1 15 0 39 39 900 900
// 1 none (0:00) none 0 0 0".
struct BoardLine {
    // Piece codes by square index (row 0 is rank 8, column 0 file a): 0 empty, 1 pawn,
    // 2 rook, 3 knight, 4 bishop, 5 queen, 6 king, negative for black.
    std::array<std::int8_t, 64> squares{};
    bool whiteToMove   = true;
    int doublePushFile = -1;  // the file of a pawn's double step just made, else -1
    bool whiteShort = false, whiteLong = false, blackShort = false, blackLong = false;
    int halfMoves  = 0;  // since the last capture or pawn move
    int gameNumber = 0;
    std::string white;
    std::string black;
    // 1: the player's move in the player's game, -1: the opponent's; 0 and others: a game
    // the player only watches (or examines).
    int relation         = 0;
    int initialMinutes   = 0;
    int incrementSeconds = 0;
    int whiteSeconds     = 0;  // time left; may be negative
    int blackSeconds     = 0;
    int moveNumber       = 1;  // of the move about to be made
    std::string lastMove;      // as "P/e2-e4" or "o-o", "none" before the first
    std::string lastMoveSan;   // as "e4", "none" before the first
    bool blackAtBottom = false;
};

std::optional<BoardLine> readBoardLine(std::string_view line);
// The position of a board line as FEN.
std::string boardLineFen(const BoardLine& board);

// "Creating: White (1520) Black (++++) unrated blitz 15 0": the players of a new game.
struct GameStartLine {
    std::string white;
    std::string black;
    std::string whiteRating;  // as the server writes it ("1520", "++++", "----")
    std::string blackRating;
    bool rated = false;
    std::string category;  // "blitz", "standard", "lightning", ...
    int minutes   = 0;
    int increment = 0;
};
std::optional<GameStartLine> readGameStart(std::string_view line);

// "{Game 42 (White vs. Black) Black checkmated} 1-0": how a game ended. A game the server
// ends without a result ("*": aborted, adjourned) gives an empty `end`.
struct GameEndLine {
    int gameNumber = 0;
    std::string white;
    std::string black;
    std::string why;  // the server's words
    std::optional<game::GameEnd> end;
};
std::optional<GameEndLine> readGameEnd(std::string_view line);

// "Slowmover (1520) seeking 15 0 unrated blitz ("play 12" to respond)": an open seek.
struct SeekLine {
    std::string name;
    std::string rating;
    int minutes   = 0;
    int increment = 0;
    bool rated    = false;
    std::string category;
    std::string command;  // the server's command that accepts it ("play 12")
};
std::optional<SeekLine> readSeek(std::string_view line);

// "Slowmover offers you a draw.": the opponent's name, else nothing.
std::optional<std::string> readDrawOffer(std::string_view line);

// "**** Starting FICS session as GuestABCD(U) ****": the name the server gave the player
// (without the "(U)"-style marks).
std::optional<std::string> readSessionName(std::string_view line);

}  // namespace korvane::online
