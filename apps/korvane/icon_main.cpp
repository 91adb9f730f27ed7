// Writes the program's icons for the desktop's icon theme: korvane-icon DIR NAME puts
// DIR/SIZExSIZE/apps/NAME.png for every size a desktop asks for and the same drawing as
// DIR/scalable/apps/NAME.svg.

#include "content/image_content.h"
#include "platform/sdl/png_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-icon DIR NAME\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string name          = argv[2];
    std::error_code error;
    for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const auto folder      = dir / (side + "x" + side) / "apps";
        std::filesystem::create_directories(folder, error);
        const auto path = folder / (name + ".png");
        if (!korvane::sdl::writePng(path.string(), korvane::content::appIconImage(size))) {
            std::fprintf(stderr, "korvane-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const auto folder = dir / "scalable" / "apps";
    std::filesystem::create_directories(folder, error);
    const auto path = folder / (name + ".svg");
    std::ofstream svg(path, std::ios::binary);
    svg << korvane::content::appIconSvg();
    if (!svg.flush()) {
        std::fprintf(stderr, "korvane-icon: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
