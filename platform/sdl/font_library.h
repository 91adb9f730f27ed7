#pragma once

#include "platform/content_provider.h"

#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace korvane::sdl {

// How the lines of a broken text sit against each other.
enum class TextAlign {
    Left,
    Center,
    Right
};

// The system fonts the game draws with (DejaVu Sans from fonts-dejavu-core), opened per
// pixel size on demand. Text comes back white on transparent so the renderer can tint it.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&)            = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return ok_; }
    TTF_Font* font(int pixelSize, bool bold = false);
    // Text breaks at line feeds, and at word ends when wider than wrapPx (> 0).
    platform::Picture renderText(std::string_view utf8,
                                 int pixelSize,
                                 bool bold       = false,
                                 int wrapPx      = 0,
                                 TextAlign align = TextAlign::Left);
    // The width in pixels of `utf8` drawn on one line at `pixelSize`; 0 without a font.
    int lineWidth(std::string_view utf8, int pixelSize);
    // One glyph drawn white on transparent, in an image of the font's line height and
    // the glyph's advance; empty when the font lacks it.
    platform::Picture renderGlyph(char32_t codepoint, int pixelSize);

private:
    bool ok_      = false;
    bool ownsTtf_ = false;
    std::string path_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The fonts offered to a content provider, which draws symbols and labels with them.
class FontGlyphPainter : public platform::GlyphPainter {
public:
    explicit FontGlyphPainter(FontLibrary& fonts) : fonts_(fonts) {}
    platform::Picture glyph(char32_t codepoint, int pixelSize) override {
        return fonts_.renderGlyph(codepoint, pixelSize);
    }
    platform::Picture text(std::string_view utf8, int pixelSize, bool bold) override {
        return fonts_.renderText(utf8, pixelSize, bold);
    }

private:
    FontLibrary& fonts_;
};

}  // namespace korvane::sdl
