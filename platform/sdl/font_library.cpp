/*
 * Finds the DejaVu files on disk, opens them through SDL_ttf at the sizes asked for, and turns
 * text or single glyphs into pictures. The constructor settles both paths before any font is
 * opened. Measuring and drawing fetch their fonts from one cache keyed by size and weight, and
 * those fonts stay open until the destructor. A missing font or failed render shows up as a null
 * font, a zero width or an empty picture.
 */
#include "platform/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace korvane::sdl {

namespace {

// KORVANE_FONT names another TrueType file; otherwise the usual Debian locations.
std::string findFont(const char* file) {
    // The override counts for the regular face only, so a bold request still searches the
    // directories. It goes in first and so wins when it names an existing file.
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("KORVANE_FONT");
        env && *env && std::string(file) == "DejaVuSans.ttf") {
        candidates.emplace_back(env);
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                            "/usr/local/share/fonts/"}) {
        candidates.push_back(std::string(dir) + file);
    }
    std::error_code ec;
    for (const std::string& c : candidates) {
        if (std::filesystem::is_regular_file(c, ec)) {
            return c;
        }
    }
    return {};
}

// Takes over the surface and frees it whether or not the conversion succeeds, so callers must not
// touch it afterwards; null, as from a failed render, gives an empty picture.
platform::Picture fromSurface(SDL_Surface* surface) {
    platform::Picture img;
    if (!surface) {
        return img;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        return img;
    }
    img = platform::Picture(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows step by pitch, which may exceed width * 4 because SDL can pad them.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy_n(row, rgba->w * 4, img.at(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

FontLibrary::FontLibrary() {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            return;
        }
        ownsTtf_ = true;
    }
    path_     = findFont("DejaVuSans.ttf");
    boldPath_ = findFont("DejaVuSans-Bold.ttf");
    if (boldPath_.empty()) {
        boldPath_ = path_;
    }
    // Opening one size now proves that the file loads, not just that it exists; the font stays
    // cached.
    ok_ = !path_.empty() && font(24) != nullptr;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, f] : fonts_) {
        if (f) {
            TTF_CloseFont(f);
        }
    }
    // Quitting comes after the loop because fonts must be closed while SDL_ttf is still running.
    if (ownsTtf_) {
        TTF_Quit();
    }
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    // Clamping before the key is built lets requests for 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key  = std::make_pair(pixelSize, bold);
    auto it   = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    const std::string& file = bold ? boldPath_ : path_;
    TTF_Font* f             = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so it is not tried again for every string.
    fonts_[key] = f;
    return f;
}

int FontLibrary::lineWidth(std::string_view utf8, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

platform::Picture FontLibrary::renderText(
    std::string_view utf8, int pixelSize, bool bold, int wrapPx, TextAlign align) {
    TTF_Font* f = font(pixelSize, bold);
    if (!f || utf8.empty()) {
        return {};
    }
    // Line feeds break lines (a carriage return before one is dropped, so CRLF text
    // reads the same); single-line rendering would draw a box glyph for them.
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue;
        }
        text += utf8[i];
    }
    const SDL_Color white{255, 255, 255, 255};
    // The widest line decides whether words must break too; when every line fits, breaking
    // at line feeds only keeps the image as narrow as its text.
    int widest        = 0;
    std::size_t lines = 0;
    // The <= lets a trailing line feed count as a line: "ab\n" gives "ab" and an empty line, so
    // lines ends at 2 and the wrapped path is taken.
    for (std::size_t begin = 0; begin <= text.size(); ++lines) {
        std::size_t end  = std::min(text.find('\n', begin), text.size());
        std::string line = text.substr(begin, end - begin);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        begin = end + 1;
    }
    const bool breakWords = wrapPx > 0 && widest > wrapPx;
    if (lines > 1 || breakWords) {
        // Alignment is stored in the cached font, so it is set anew before each wrapped render.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        // A width of 0 breaks at line feeds only.
        const Uint32 width = breakWords ? static_cast<Uint32>(wrapPx) : 0;
        return fromSurface(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, width));
    }
    return fromSurface(TTF_RenderUTF8_Blended(f, text.c_str(), white));
}

platform::Picture FontLibrary::renderGlyph(char32_t codepoint, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f || !TTF_GlyphIsProvided32(f, codepoint)) {
        return {};
    }
    return fromSurface(TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255}));
}

}  // namespace korvane::sdl
