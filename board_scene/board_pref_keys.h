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

}  // namespace korvane::pref
