#pragma once

#include "platform/content_data.h"

#include <functional>
#include <string_view>

namespace korvane::content {

// What the pictures need from a font: one glyph, or a line of text, white on transparent
// at a pixel size. The backend that owns the fonts fills it in; a source left empty (or a
// font without the symbol) gives empty images, and the pictures fall back to plain shapes.
struct GlyphSource {
    std::function<platform::Picture(char32_t codepoint, int pixelSize)> glyph;
    std::function<platform::Picture(std::string_view utf8, int pixelSize, bool bold)> text;

    platform::Picture renderGlyph(char32_t codepoint, int pixelSize) const {
        return glyph ? glyph(codepoint, pixelSize) : platform::Picture{};
    }
    platform::Picture renderText(std::string_view utf8, int pixelSize, bool bold) const {
        return text ? text(utf8, pixelSize, bold) : platform::Picture{};
    }
};

}  // namespace korvane::content
