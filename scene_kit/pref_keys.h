#pragma once
// The preference keys both scenes read or write, one named constant each, so that no call
// site spells a key by hand. A key only one scene uses lives beside that scene
// (menus/menu_pref_keys.h, board_scene/board_pref_keys.h). Integers unless marked string;
// "reads" lists each reader's default, which differs between readers on purpose.

#include <string_view>

namespace korvane::pref {

// int. 0: the human plays White; 1: Black; 2: the side is drawn when the board starts
// (and the drawn 0/1 is stored back). Reads: menu side highlight, every frame (2); board
// start (0); in-game player panel (0).
inline constexpr std::string_view SIDE_PREF = "sidePref";

// int. The computer's level, 0 (weakest) to 7 (opponent/strength.h). Reads: strength
// control (3); board start (3; a value outside 0..7 plays the default level).
inline constexpr std::string_view CHESS_STR = "ChessStr";

// int. 1: two people on one device; 0: against the computer. Reads: board start (0);
// piece touch handler (0); in-game player panel (0); in-game sound script (0).
inline constexpr std::string_view TWO_PLAYERS = "TwoPlayers";

// int. 1: sound on; anything else: off. Reads: menu start (1); sound buttons every
// frame (0: absent means off).
inline constexpr std::string_view SOUNDS = "Sounds";

// int. 1: the take-back button is offered against the computer; 0: hidden. Reads: menu
// start (1); in-game player panel (1); in-game sound script (1).
inline constexpr std::string_view SB_BUT = "SBbut";

// int. 1: colour the legal targets of a picked-up piece; 0: not. Reads: menu start (1);
// piece pick-up (1).
inline constexpr std::string_view AM_BUT = "AMbut";

// int. Non-zero: real-time shadows from the main light; 0: a flat shadow under every
// piece. Reads: menu start (0); shadow manager (0).
inline constexpr std::string_view RTS = "RTS";

// int. 0: 2D view chosen; 1: 3D view chosen; other values leave the chooser as it was.
// Reads: view-mode chooser every frame (0).
inline constexpr std::string_view GAME_MODE = "GameMode";

// string. Player 1's display name (the human in one-player games). Reads: menu start
// ("Player 1"); in-game panel ("Player 1", an empty name is replaced and stored back).
inline constexpr std::string_view PROF_NAME1 = "profName1";

// string. Player 2's display name. Reads: menu start ("Player 2"); in-game panel in
// two-player games ("Player 2", empty replaced and stored back).
inline constexpr std::string_view PROF_NAME2 = "profName2";

// int. Player 1's avatar index 0..6 (7 is the computer's picture, never stored). Reads:
// menu start (0); in-game panel (0).
inline constexpr std::string_view AVATAR1 = "avatar1";

// int. Player 2's avatar index 0..6. Reads: menu start (1); in-game panel in two-player
// games (1).
inline constexpr std::string_view AVATAR2 = "avatar2";

// string. The running game as notation text, or SAVED_GAME_NONE; " " after a confirmed
// new game. Reads: menu start and actions ("empty"); board start ("empty").
inline constexpr std::string_view SAVED_GAME_LIST = "SavedGameList";
// The exact value of SAVED_GAME_LIST that means "no saved game".
inline constexpr std::string_view SAVED_GAME_NONE = "empty";

// int. Half-moves made in the saved game. Written by the board and the menu; not read.
inline constexpr std::string_view LOGGED_MOVES = "LoggedMoves";

// int. Written as 0 at every menu start. Below 2 the old in-game menu button shows the
// play panel, 2 and above the new-game and resume buttons. Reads: that button (0).
inline constexpr std::string_view GAME_STATE = "GameState";

// A game handed to the board scene to start from (pasted, or named on the command line),
// as a PGN or FEN already checked; the board scene takes it and clears the key.
inline constexpr std::string_view PENDING_GAME = "PendingGame";
// int. 1: the board scene left for the menu to list the games of a paste of many games
// (Ctrl+V); the menu lists the clipboard's games at its start and clears the key.
inline constexpr std::string_view LIST_PASTED_GAMES = "ListPastedGames";

// The time control of new games, "minutes+increment" in seconds ("300+0"); empty or "-"
// for none.
inline constexpr std::string_view TIME_CONTROL = "TimeControl";

// int. In a two-player game, 1: the board turns for the player to move after each move;
// 0: it stays seen from white's side. Reads: options panel (1); board (1).
inline constexpr std::string_view TURN_BOARD_FOR_PLAYERS = "TurnBoardForPlayers";

// int. 1: the shown move log uses the piece letters of the language the texts are shown
// in (German K D T L S, French R D T F C); anything else: English letters. Only the shown
// log changes. Reads: menu start (0); board start (0).
inline constexpr std::string_view LOCAL_PIECE_LETTERS = "LocalPieceLetters";

}  // namespace korvane::pref
