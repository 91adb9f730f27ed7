#pragma once

#include "platform/content_provider.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace korvane::sdl {

// An 8-bit RGBA picture, rows top to bottom, tightly packed.
struct RgbaImage {
    int width  = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 4), 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }
};

// The provider's pictures and the backend's are the same bytes: these move them across.
inline RgbaImage fromPicture(platform::Picture picture) {
    RgbaImage img;
    if (picture.empty()
        || picture.rgba.size() != static_cast<std::size_t>(picture.width * picture.height * 4)) {
        return img;
    }
    img.width  = picture.width;
    img.height = picture.height;
    img.pixels = std::move(picture.rgba);
    return img;
}

inline platform::Picture toPicture(RgbaImage img) {
    return platform::Picture{img.width, img.height, std::move(img.pixels)};
}

}  // namespace korvane::sdl
