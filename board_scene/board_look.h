#pragma once
// The board scene's colours, shared by every file that builds a part of the scene.

#include "platform/math.h"

namespace korvane::board::look {

inline constexpr platform::Color LIGHT_SQUARE{0.93f, 0.86f, 0.72f, 1};
inline constexpr platform::Color DARK_SQUARE{0.56f, 0.39f, 0.26f, 1};
inline constexpr platform::Color TABLE{0.20f, 0.15f, 0.12f, 1};
inline constexpr platform::Color FRAME{0.30f, 0.20f, 0.13f, 1};
inline constexpr platform::Color WHITE_PIECE{0.93f, 0.91f, 0.86f, 1};
inline constexpr platform::Color BLACK_PIECE{0.16f, 0.15f, 0.15f, 1};
inline constexpr platform::Color PANEL{0.10f, 0.11f, 0.14f, 0.88f};
inline constexpr platform::Color PANEL_DARK{0.07f, 0.08f, 0.10f, 0.96f};
// The layer under a modal panel.
inline constexpr platform::Color DIM{0, 0, 0, 0.55f};
inline constexpr platform::Color BUTTON{0.24f, 0.33f, 0.50f, 1};
inline constexpr platform::Color BUTTON_QUIET{0.26f, 0.27f, 0.32f, 1};
// The selected piece's square: a violet far darker than the last move's amber and apart
// in hue from the targets' green and the check's red, so that it stays distinct for the
// common colour-vision deficiencies too (their confusions keep the difference in lightness).
inline constexpr platform::Color SELECTED_SQUARE{0.50f, 0.22f, 0.86f, 0.70f};
// Behind a half-move in the log that is not the one shown.
inline constexpr platform::Color LOG_CELL{0, 0, 0, 0};
inline constexpr platform::Color TEXT_SOFT{0.80f, 0.82f, 0.86f, 1};
// A reviewed move's class, in the log, on the graph's dots and in the review's texts: a
// sky blue, an orange and a pink red (after Okabe and Ito's palette), readable on the log's
// dark panel and each apart from the others in lightness as well as in hue, so that the
// common colour-vision deficiencies still tell them apart (they confuse hues red-green or
// blue-yellow, not lightness). The marks ?!, ? and ?? say the same in text.
inline constexpr platform::Color INACCURACY{0.40f, 0.76f, 0.96f, 1};
inline constexpr platform::Color MISTAKE{0.98f, 0.66f, 0.10f, 1};
inline constexpr platform::Color BLUNDER{1.00f, 0.45f, 0.50f, 1};
// A move that was good or best, where a review's text is coloured by class.
inline constexpr platform::Color GOOD_MOVE{0.55f, 0.80f, 0.55f, 1};
inline constexpr platform::Color SLOT_EMPTY{1, 1, 1, 1};
// Behind the pieces a side has taken: the board's light square, a little see-through.
inline constexpr platform::Color TAKEN_TRAY{0.93f, 0.86f, 0.72f, 0.9f};

}  // namespace korvane::board::look
