#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// The data that crosses the content provider, in one shape for both sides: generated
// content builds it and a backend uploads, shows or writes it as it is. Standard library
// only, so content code uses these types without linking the platform.

// An 8-bit RGBA picture, rows top to bottom, tightly packed.
struct Picture {
    int width  = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(byteCount(w, h), 0) {}
    Picture(int w, int h, std::vector<std::uint8_t> bytes)
        : width(w), height(h), rgba(std::move(bytes)) {}

    // No pixels to show: no area, or bytes that do not match the size (never read then).
    bool empty() const {
        return width <= 0 || height <= 0 || rgba.size() != byteCount(width, height);
    }
    std::uint8_t* at(int x, int y) { return &rgba[offset(x, y)]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[offset(x, y)]; }

private:
    static std::size_t byteCount(int w, int h) {
        return w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0;
    }
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                + static_cast<std::size_t>(x))
               * 4;
    }
};

// One vertex of a mesh: position, unit normal and texture coordinate.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

}  // namespace platform
