#pragma once
// Signatures of what a frame draws, to tell an unchanged picture (or an unchanged 3D scene
// under the UI, or an unchanged shadow map) from a new one without comparing the lists.

#include "platform/sdl/draw_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace korvane::sdl {

// FNV-1a over the bytes added.
class Signature {
public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ p[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&value, sizeof value);
    }
    void add(const std::string& text) {
        add(text.size());
        add(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Everything below the UI: the window's size, the clear colour, camera, light, meshes,
// ground blobs and world sprites.
void addScene(Signature& s, const FrameDraw& f, int widthPx, int heightPx);
// The whole picture: the scene and the UI over it.
std::uint64_t frameSignature(const FrameDraw& f, int widthPx, int heightPx);

}  // namespace korvane::sdl
