#include "platform/sdl/font_library.h"

#include "platform/sdl/font_config.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace korvane::sdl {

namespace {

// The pixel size at which a font is asked whether it has a character.
constexpr int COVERAGE_SIZE = 24;

// The font libraries alive: fontconfig is released when the last one goes.
std::mutex librariesMutex;
int liveLibraries = 0;

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The usual Debian locations of a DejaVu file.
std::string fixedPath(const char* file) {
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                            "/usr/local/share/fonts/"}) {
        if (std::string path = std::string(dir) + file; isFile(path)) {
            return path;
        }
    }
    return {};
}

// KORVANE_FONT names another TrueType file for the regular face; otherwise DejaVu Sans
// through fontconfig, then at its fixed paths, then any sans-serif fontconfig knows.
std::string findUiFont(bool bold) {
    if (const char* env = std::getenv("KORVANE_FONT"); !bold && env && *env && isFile(env)) {
        return env;
    }
    if (std::string found = fontconfigFamilyFile("DejaVu Sans", bold); !found.empty()) {
        return found;
    }
    if (std::string fixed = fixedPath(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        !fixed.empty()) {
        return fixed;
    }
    return bold ? std::string{} : fontconfigAnySansFile();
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

// Draws `src` into `dst` at (x, y), clipped; where two pieces touch, the more opaque pixel
// wins (both are white, only their cover differs).
void blit(platform::Picture& dst, const platform::Picture& src, int x, int y) {
    if (src.empty() || dst.empty()) {
        return;
    }
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width) {
                continue;
            }
            const std::uint8_t* s = src.at(sx, sy);
            std::uint8_t* d       = dst.at(dx, dy);
            if (s[3] > d[3]) {
                std::copy_n(s, 4, d);
            }
        }
    }
}

// Lines at line feeds, a carriage return before one dropped, so CRLF text reads the same.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

}  // namespace

FontLibrary::FontLibrary() {
    {
        const std::lock_guard lock(librariesMutex);
        ++liveLibraries;
    }
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            return;
        }
        ownsTtf_ = true;
    }
    path_     = findUiFont(false);
    boldPath_ = findUiFont(true);
    if (boldPath_.empty()) {
        boldPath_ = path_;
    }
    choice_ = std::make_unique<FontChoice>(
        path_,
        [this](const std::string& file, char32_t c) {
            TTF_Font* f = fileFont(file, COVERAGE_SIZE);
            return f != nullptr && TTF_GlyphIsProvided32(f, c) != 0;
        },
        [](char32_t c) { return fontconfigFileFor(c); });
    ok_ = !path_.empty() && font(24) != nullptr;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, f] : fonts_) {
        if (f) {
            TTF_CloseFont(f);
        }
    }
    if (ownsTtf_) {
        TTF_Quit();
    }
    const std::lock_guard lock(librariesMutex);
    if (--liveLibraries == 0) {
        releaseFontconfig();
    }
}

TTF_Font* FontLibrary::fileFont(const std::string& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key  = std::make_pair(file, pixelSize);
    auto it   = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    fonts_[key] = f;
    return f;
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    return fileFont(bold ? boldPath_ : path_, pixelSize);
}

TTF_Font* FontLibrary::faceFont(std::size_t face, int pixelSize, bool bold) {
    if (face == 0 || face >= choice_->faces()) {
        return font(pixelSize, bold);
    }
    TTF_Font* f = fileFont(choice_->file(face), pixelSize);
    return f ? f : font(pixelSize, bold);
}

int FontLibrary::mixedWidth(const std::string& line, int pixelSize, bool bold) {
    int width = 0;
    for (const FontRun& run : choice_->runs(line)) {
        TTF_Font* f = faceFont(run.face, pixelSize, bold);
        int w = 0, h = 0;
        const std::string piece = line.substr(run.begin, run.end - run.begin);
        if (f && TTF_SizeUTF8(f, piece.c_str(), &w, &h) == 0) {
            width += w;
        }
    }
    return width;
}

int FontLibrary::lineWidth(std::string_view utf8, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f || utf8.empty()) {
        return 0;
    }
    const std::string text(utf8);
    const std::vector<FontRun> runs = choice_->runs(text);
    if (runs.size() > 1 || (runs.size() == 1 && runs[0].face != 0)) {
        return mixedWidth(text, pixelSize, false);
    }
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

platform::Picture FontLibrary::renderMixedLine(const std::string& line, int pixelSize, bool bold) {
    struct Piece {
        platform::Picture picture;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    TTF_Font* ui = font(pixelSize, bold);
    int above    = ui ? TTF_FontAscent(ui) : 0;
    int below    = ui ? -TTF_FontDescent(ui) : 0;
    int width    = 0;
    for (const FontRun& run : choice_->runs(line)) {
        TTF_Font* f = faceFont(run.face, pixelSize, bold);
        if (!f) {
            continue;
        }
        const std::string piece = line.substr(run.begin, run.end - run.begin);
        Piece p{
            fromSurface(TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255})),
            TTF_FontAscent(f)};
        if (p.picture.empty()) {
            continue;
        }
        above = std::max(above, p.ascent);
        below = std::max(below, p.picture.height - p.ascent);
        width += p.picture.width;
        pieces.push_back(std::move(p));
    }
    if (pieces.empty() || width <= 0) {
        return {};
    }
    // Every piece on the UI font's baseline, the taller fallback glyphs given room.
    platform::Picture out(width, above + below);
    int x = 0;
    for (const Piece& p : pieces) {
        blit(out, p.picture, x, above - p.ascent);
        x += p.picture.width;
    }
    return out;
}

platform::Picture FontLibrary::renderMixed(
    const std::string& text, int pixelSize, bool bold, int wrapPx, TextAlign align) {
    // Lines at line feeds, and at spaces where a line is wider than wrapPx; a word wider
    // than the box keeps a line of its own.
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitLines(text)) {
        if (wrapPx <= 0 || mixedWidth(paragraph, pixelSize, bold) <= wrapPx) {
            lines.push_back(paragraph);
            continue;
        }
        std::string current;
        for (std::size_t begin = 0; begin <= paragraph.size();) {
            const std::size_t end   = std::min(paragraph.find(' ', begin), paragraph.size());
            const std::string word  = paragraph.substr(begin, end - begin);
            const std::string wider = current.empty() ? word : current + " " + word;
            if (!current.empty() && mixedWidth(wider, pixelSize, bold) > wrapPx) {
                lines.push_back(current);
                current = word;
            } else {
                current = wider;
            }
            begin = end + 1;
        }
        lines.push_back(current);
    }
    TTF_Font* ui         = font(pixelSize, bold);
    const int lineHeight = ui ? TTF_FontLineSkip(ui) : pixelSize;
    std::vector<platform::Picture> drawn;
    int width = 0, height = 0;
    for (const std::string& line : lines) {
        platform::Picture p = renderMixedLine(line, pixelSize, bold);
        width               = std::max(width, p.width);
        height += std::max(lineHeight, p.height);
        drawn.push_back(std::move(p));
    }
    if (width <= 0 || height <= 0) {
        return {};
    }
    platform::Picture out(width, height);
    int y = 0;
    for (const platform::Picture& p : drawn) {
        const int x = align == TextAlign::Center  ? (width - p.width) / 2
                      : align == TextAlign::Right ? width - p.width
                                                  : 0;
        blit(out, p, x, y);
        y += std::max(lineHeight, p.height);
    }
    return out;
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
    // A text with characters the UI font lacks is drawn piece by piece in the fonts that
    // have them.
    const std::vector<FontRun> runs = choice_->runs(text);
    if (runs.size() > 1 || (runs.size() == 1 && runs[0].face != 0)) {
        return renderMixed(text, pixelSize, bold, wrapPx, align);
    }
    const SDL_Color white{255, 255, 255, 255};
    // The widest line decides whether words must break too; when every line fits, breaking
    // at line feeds only keeps the image as narrow as its text.
    int widest        = 0;
    std::size_t lines = 0;
    for (const std::string& line : splitLines(text)) {
        ++lines;
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
    }
    const bool breakWords = wrapPx > 0 && widest > wrapPx;
    if (lines > 1 || breakWords) {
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
    TTF_Font* f = faceFont(choice_->faceFor(codepoint), pixelSize, false);
    if (!f || !TTF_GlyphIsProvided32(f, codepoint)) {
        return {};
    }
    return fromSurface(TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255}));
}

}  // namespace korvane::sdl
