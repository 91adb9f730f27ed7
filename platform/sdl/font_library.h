#pragma once

#include "platform/content_provider.h"
#include "platform/sdl/font_choice.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace korvane::sdl {

// How the lines of a broken text sit against each other.
enum class TextAlign {
    Left,
    Center,
    Right
};

// The system fonts the game draws with, opened per pixel size on demand. The UI font is
// KORVANE_FONT when set, else DejaVu Sans (fonts-dejavu-core) as fontconfig finds it, else
// from its usual Debian paths, else fontconfig's best sans-serif. A character the UI font
// lacks is drawn with a fallback font that has it, found through fontconfig (see
// FontChoice), so that a name in any script shows. Text comes back white on transparent so
// the renderer can tint it.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&)            = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return ok_; }
    // The UI font's file; empty when none was found.
    const std::string& path() const { return path_; }
    // The UI font at `pixelSize`; nullptr without one.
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
    // The font of a face of the choice: the UI font (bold or not) for face 0, the fallback
    // file otherwise (fallbacks are drawn regular).
    TTF_Font* faceFont(std::size_t face, int pixelSize, bool bold);
    TTF_Font* fileFont(const std::string& file, int pixelSize);
    // One line drawn run by run in the fonts its characters need, on a shared baseline.
    platform::Picture renderMixedLine(const std::string& line, int pixelSize, bool bold);
    platform::Picture
    renderMixed(const std::string& text, int pixelSize, bool bold, int wrapPx, TextAlign align);
    int mixedWidth(const std::string& line, int pixelSize, bool bold);

    bool ok_      = false;
    bool ownsTtf_ = false;
    std::string path_;
    std::string boldPath_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unique_ptr<FontChoice> choice_;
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
