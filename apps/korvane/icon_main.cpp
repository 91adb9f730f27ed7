// Writes the game's icon (the logo the window shows) as a PNG file: korvane-icon PATH.

#include "apps/korvane/content_wiring.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/png_writer.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-icon PATH.png\n");
        return 2;
    }
    korvane::sdl::FontLibrary fonts;
    korvane::sdl::FontGlyphPainter glyphs(fonts);
    auto content                 = korvane::app::makeGameContent();
    const platform::Picture logo = content->image("ui.logo", glyphs);
    if (!korvane::sdl::writePng(argv[1], logo)) {
        std::fprintf(stderr, "korvane-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
