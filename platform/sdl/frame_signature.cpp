/*
 * Boils a frame's draw list down to one 64-bit hash. frameSignature hashes the scene through
 * addScene and then the UI items, while addScene alone covers the part under the UI. Bytes are
 * hashed in sequence, so field order and list order both count. A field added to a draw item must
 * be added here too, or changing it leaves the signature the same.
 */
#include "platform/sdl/frame_signature.h"

namespace korvane::sdl {

void addScene(Signature& s, const FrameDraw& f, int widthPx, int heightPx) {
    s.add(widthPx);
    s.add(heightPx);
    s.add(f.clear);
    s.add(f.hasCamera);
    s.add(f.view);
    s.add(f.projection);
    s.add(f.eye);
    s.add(f.lightDir);
    s.add(f.lightColor);
    s.add(f.shadows);
    for (const MeshItem& m : f.meshes) {
        s.add(m.mesh);
        s.add(m.model);
        s.add(m.color);
        s.add(m.castShadow);
        s.add(m.receiveShadows);
        s.add(m.material);
        s.add(m.order);
        s.add(m.texture);
    }
    for (const BlobItem& b : f.blobs) {
        s.add(b.model);
        s.add(b.opacity);
    }
    for (const SpriteItem& sp : f.sprites) {
        s.add(sp.image);
        s.add(sp.model);
        s.add(sp.color);
        s.add(sp.flipX);
        s.add(sp.flipY);
    }
}

std::uint64_t frameSignature(const FrameDraw& f, int widthPx, int heightPx) {
    Signature s;
    addScene(s, f, widthPx, heightPx);
    for (const UiItem& u : f.ui) {
        s.add(u.kind);
        s.add(u.image);
        s.add(u.text);
        // Arrays of floats and ints have no padding, so only real values reach the hash.
        const float box[] = {u.x, u.y, u.w, u.h, u.fontSize, u.cornerRadius};
        s.add(box);
        s.add(u.color);
        const int flags[] = {u.align, u.valign, u.wrap, u.flipX, u.flipY};
        s.add(flags);
    }
    return s.value();
}

}  // namespace korvane::sdl
