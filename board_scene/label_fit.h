#pragma once

#include <string>
#include <string_view>

namespace platform {
class Text;
}

namespace korvane::board {

// Player names come from the store and may be longer than the labels of the board's panels.
// A fitted label stays on one line inside its box: its font shrinks down to a smallest size,
// and a text still too wide is cut at a character boundary and ends in "…". Glyphs cannot be
// measured from scene code, so widths are estimated on the generous side.

// The estimated width in pixels of `text` drawn at `fontSize`.
float estimatedLabelWidth(std::string_view text, int fontSize);

// Shows `text` on `label`, fitted to the width of the label's box, with a font from
// `maxFontSize` down to `minFontSize`. A label without a box shows the text unchanged.
void showFitted(platform::Text& label, const std::string& text, int maxFontSize, int minFontSize);

}  // namespace korvane::board
