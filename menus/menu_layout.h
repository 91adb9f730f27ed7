#pragma once
// Where the menu's elements are authored on the 1280x720 canvas (the game panel, fitted into
// canvases of other shapes by the menu stage). Every moving element starts off screen;
// these positions double as the places elements slide back to when they are hidden, so
// each one must lie fully outside the canvas for its widest user on every canvas shape:
// beside the 1280-wide stage on a 2.5:1 canvas, and above and below the stage shrunk to
// fit a 1:2.5 phone.

#include "platform/math.h"

namespace korvane::menus::layout {

// Off-screen homes: left and right of the canvas for the big panels and buttons (wide
// enough for the 880-pixel panels), below it for the bottom row, above it for the title.
inline constexpr float kLeftHome   = -1000.0f;
inline constexpr float kRightHome  = 2300.0f;
inline constexpr float kBelowHome  = -1300.0f;
inline constexpr float kLaunchHome = -1400.0f;
inline constexpr float kAboveHome  = 2050.0f;

// The rows the controller slides things into.
inline constexpr float kModeButtonsY = 375.0f;
inline constexpr float kPanelY       = 300.0f;

inline constexpr platform::Vec2 kModeButtonSize{340, 170};
inline constexpr platform::Vec2 kChoiceButtonSize{250, 60};
inline constexpr platform::Vec2 kWidePanelSize{880, 340};
inline constexpr platform::Vec2 kProfilePanelSize{380, 340};
inline constexpr platform::Vec2 kRowButtonSize{150, 56};

// Bottom-row columns.
inline constexpr float kLeftColumnX  = 95.0f;
inline constexpr float kLinkColumnX  = 260.0f;
inline constexpr float kRightColumnX = 1185.0f;
inline constexpr float kCentreX      = 640.0f;

}  // namespace korvane::menus::layout
