#pragma once

#include "platform/content_data.h"

#include <string>

namespace korvane::sdl {

// Writes an RGBA image as a PNG file; false (and no file left behind) on failure.
bool writePng(const std::string& path, const platform::Picture& image);

}  // namespace korvane::sdl
