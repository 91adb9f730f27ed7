#pragma once

#include "platform/content_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A triangle mesh in model space; `texture` names a picture the mesh samples (empty:
// plain colour).
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string texture;
};

// Mono 16-bit PCM.
struct SoundClip {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
};

// What a backend's fonts draw for a provider: a glyph or a line of text, white on
// transparent, at a pixel size; empty when the font lacks it.
class GlyphPainter {
public:
    virtual ~GlyphPainter()                                               = default;
    virtual Picture glyph(char32_t codepoint, int pixelSize)              = 0;
    virtual Picture text(std::string_view utf8, int pixelSize, bool bold) = 0;
};

// Where a backend gets the meshes, pictures and sound clips that scenes name. The backend
// asks once per name and keeps the answer; an unknown name gives an empty result, drawn
// as plain colour or played as silence.
class ContentProvider {
public:
    virtual ~ContentProvider()                                         = default;
    virtual MeshGeometry mesh(std::string_view name)                   = 0;
    virtual Picture image(std::string_view name, GlyphPainter& glyphs) = 0;
    virtual SoundClip clip(std::string_view name)                      = 0;
};

}  // namespace platform
