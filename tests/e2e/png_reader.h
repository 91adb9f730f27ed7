#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a PNG as 8-bit RGBA, rows top to bottom; width 0 when the file cannot be read.
struct PngPicture {
    int width  = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
PngPicture readPng(const std::string& path);
