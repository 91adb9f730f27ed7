/*
 * Holds a picture in one byte vector; the sized constructor zeroes it, so a new picture starts
 * fully transparent.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::content {

// An 8-bit RGBA picture, rows top to bottom, tightly packed.
struct RgbaImage {
    int width  = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 4), 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // x and y must lie inside the picture: at width 10, pixel (3, 2) starts at byte 92.
    std::uint8_t* at(int x, int y) {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }
};

}  // namespace korvane::content
