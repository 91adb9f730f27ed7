#pragma once

#include "platform/sdl/rgba_image.h"

#include <string>

namespace korvane::sdl {

// Writes an RGBA image as a PNG file; false (and no file left behind) on failure.
bool writePng(const std::string& path, const RgbaImage& image);

}  // namespace korvane::sdl
