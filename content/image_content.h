#pragma once

#include "content/glyph_source.h"
#include "platform/content_data.h"

#include <string>
#include <string_view>

namespace korvane::content {

// Generates the pictures the scenes name: piece2d.<white|black>.<piece> from the chess
// symbols of the system font, avatar.0 ... avatar.7, ui.white, ui.circle, ui.ring, ui.logo, app.icon
// (the program's icon at 256 pixels) and the board frame's label texture. An unknown name gives an empty image.
platform::Picture buildNamedImage(std::string_view name, const GlyphSource& fonts);

}  // namespace korvane::content

namespace korvane::content {

// The program's icon, a square picture of `size` pixels a side; and the same drawing as
// an SVG document, for the desktop's scalable icon.
platform::Picture appIconImage(int size);
std::string appIconSvg();

}  // namespace korvane::content
