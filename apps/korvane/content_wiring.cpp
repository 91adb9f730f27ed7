/*
 * Adapts the content library to the platform's ContentProvider interface, so a backend can ask by
 * name for meshes, pictures and sounds without depending on the library's own types. Each request
 * is built anew; nothing is cached in this class.
 */
#include "apps/korvane/content_wiring.h"

#include "content/image_content.h"
#include "content/mesh_data.h"
#include "content/sound_clips.h"

#include <utility>

namespace korvane::app {

namespace {

class GameContent : public platform::ContentProvider {
public:
    platform::MeshGeometry mesh(std::string_view name) override {
        content::MeshData data = content::buildNamedMesh(name);
        platform::MeshGeometry out;
        // The buffers are moved, not copied, as data is dropped on return.
        out.vertices = std::move(data.vertices);
        out.indices  = std::move(data.indices);
        out.texture  = std::string(data.texture);
        return out;
    }

    platform::Picture image(std::string_view name, platform::GlyphPainter& glyphs) override {
        content::GlyphSource fonts;
        // Both callbacks refer to the caller's painter, so they must not be kept beyond this call.
        fonts.glyph = [&glyphs](char32_t codepoint, int px) { return glyphs.glyph(codepoint, px); };
        fonts.text  = [&glyphs](std::string_view utf8, int px, bool bold) {
            return glyphs.text(utf8, px, bold);
        };
        return content::buildNamedImage(name, fonts);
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
