#pragma once
// The preference keys of the outside engine chosen as the computer opponent, which the menu
// writes and the board reads.

#include <string_view>

namespace korvane::pref {

// string. The command line (an absolute path) of the UCI engine that plays as the computer;
// empty: the game's own levels. Reads: engine chooser (""); board start ("").
inline constexpr std::string_view OUTSIDE_ENGINE = "OutsideEngine";
// string. That engine's own name (its `id name`), shown as the computer's name.
inline constexpr std::string_view OUTSIDE_ENGINE_NAME = "OutsideEngineName";
// int. Its strength: a rating or skill level within the engine's own range, or -1 for full
// strength. Reads: engine chooser (-1); board start (-1).
inline constexpr std::string_view OUTSIDE_ENGINE_STRENGTH = "OutsideEngineStrength";
// string. Engines the player added by path, one path a line.
inline constexpr std::string_view ADDED_ENGINES = "AddedEngines";

}  // namespace korvane::pref
