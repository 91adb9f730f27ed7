#include "apps/korvane/content_wiring.h"

#include "content/image_content.h"
#include "content/mesh_data.h"
#include "content/sound_clips.h"

#include <utility>

namespace korvane::app {

namespace {

content::RgbaImage toContentImage(platform::Picture picture) {
    content::RgbaImage img;
    if (picture.empty()
        || picture.rgba.size() != static_cast<std::size_t>(picture.width * picture.height * 4)) {
        return img;
    }
    img.width  = picture.width;
    img.height = picture.height;
    img.pixels = std::move(picture.rgba);
    return img;
}

class GameContent : public platform::ContentProvider {
public:
    platform::MeshGeometry mesh(std::string_view name) override {
        content::MeshData data = content::buildNamedMesh(name);
        platform::MeshGeometry out;
        out.vertices.reserve(data.vertices.size());
        for (const content::MeshVertex& v : data.vertices) {
            out.vertices.push_back({v.px, v.py, v.pz, v.nx, v.ny, v.nz, v.u, v.v});
        }
        out.indices = std::move(data.indices);
        out.texture = std::string(data.texture);
        return out;
    }

    platform::Picture image(std::string_view name, platform::GlyphPainter& glyphs) override {
        content::GlyphSource fonts;
        fonts.glyph = [&glyphs](char32_t codepoint, int px) {
            return toContentImage(glyphs.glyph(codepoint, px));
        };
        fonts.text = [&glyphs](std::string_view utf8, int px, bool bold) {
            return toContentImage(glyphs.text(utf8, px, bold));
        };
        content::RgbaImage img = content::buildNamedImage(name, fonts);
        return platform::Picture{img.width, img.height, std::move(img.pixels)};
    }

    platform::SoundClip clip(std::string_view name) override {
        return platform::SoundClip{content::clipSampleRate, content::synthesizeClip(name)};
    }
};

}  // namespace

std::shared_ptr<platform::ContentProvider> makeGameContent() {
    return std::make_shared<GameContent>();
}

}  // namespace korvane::app
