#pragma once
// The colours of the menu's look, so every screen shares one palette.

#include "platform/math.h"

namespace korvane::menus::palette {

inline constexpr platform::Color BACKGROUND{0.08f, 0.10f, 0.15f, 1.0f};
inline constexpr platform::Color PANEL{0.15f, 0.18f, 0.25f, 0.96f};
inline constexpr platform::Color BUTTON{0.22f, 0.27f, 0.37f, 1.0f};
inline constexpr platform::Color ACCENT{0.26f, 0.62f, 0.42f, 1.0f};
inline constexpr platform::Color WARNING{0.70f, 0.27f, 0.25f, 1.0f};
inline constexpr platform::Color TEXT{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr platform::Color MUTED{0.66f, 0.70f, 0.78f, 1.0f};
inline constexpr platform::Color DIM{0.0f, 0.0f, 0.0f, 0.6f};

}  // namespace korvane::menus::palette
