#pragma once
// The colours of the menu's look, so every screen shares one palette.

#include "platform/math.h"

namespace korvane::menus::palette {

inline constexpr platform::Color background{0.08f, 0.10f, 0.15f, 1.0f};
inline constexpr platform::Color panel{0.15f, 0.18f, 0.25f, 0.96f};
inline constexpr platform::Color button{0.22f, 0.27f, 0.37f, 1.0f};
inline constexpr platform::Color accent{0.26f, 0.62f, 0.42f, 1.0f};
inline constexpr platform::Color warning{0.70f, 0.27f, 0.25f, 1.0f};
inline constexpr platform::Color text{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr platform::Color muted{0.66f, 0.70f, 0.78f, 1.0f};
inline constexpr platform::Color dim{0.0f, 0.0f, 0.0f, 0.6f};

}  // namespace korvane::menus::palette
