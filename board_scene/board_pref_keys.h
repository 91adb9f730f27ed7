#pragma once
// The preference keys only the board scene uses; the shared ones are in
// scene_kit/pref_keys.h.

#include <string_view>

namespace korvane::pref {

// string. A non-empty value makes the continue button of the last-game panel usable.
// Reads: that panel at start (""). Not written by the game.
inline constexpr std::string_view SAVED_MOVE_LIST = "SavedMoveList";

// string. The address the rate-the-app panel opens (a setting, so a store page can change
// without a new build). Reads: that panel's rate button ("https://korvane.org/rate"). Not
// written by the game.
inline constexpr std::string_view STORE_URL = "StoreUrl";

// The two-player game in play, as a PGN; empty when there is none. Kept apart from the
// one-player saved game, which it never touches.
inline constexpr std::string_view SAVED_TWO_PLAYER_GAME = "SavedTwoPlayerGame";

// The one-player game in play when it did not start from the standard position (the
// SavedGameList text replays from the standard start only), as a PGN; empty otherwise.
inline constexpr std::string_view SAVED_GAME_PGN = "SavedGamePgn";

// The clocks of the saved games: "whiteMs blackMs" remaining, empty without a clock.
inline constexpr std::string_view SAVED_CLOCKS            = "SavedClocks";
inline constexpr std::string_view SAVED_TWO_PLAYER_CLOCKS = "SavedTwoPlayerClocks";

}  // namespace korvane::pref
