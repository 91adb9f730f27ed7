#pragma once

#include "platform/content_data.h"
#include "platform/content_provider.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/quad_batch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane::sdl {

// How the canvas (platform/canvas.h: shaped like the window) sits in the window: one
// uniform scale, centred; bars only beside a canvas at its most stretched.
struct CanvasMapping {
    float width   = 1280;  // the canvas, in canvas pixels
    float height  = 720;
    float scale   = 1;
    float offsetX = 0;
    float offsetY = 0;

    static CanvasMapping forWindow(int widthPx, int heightPx);
    // Window pixel (origin top-left, y down) to canvas point (origin bottom-left, y up).
    void toCanvas(float wx, float wy, int windowHeightPx, float& cx, float& cy) const;
};

// Draws a FrameDraw with OpenGL 3.3 core: lit meshes (optionally with a shadow map),
// ground blobs, world sprites and the UI. Meshes and pictures are generated on first use
// from their names and kept on the GPU.
class GlRenderer {
public:
    using MeshSource  = std::function<platform::MeshGeometry(std::string_view name)>;
    using ImageSource = std::function<platform::Picture(std::string_view name)>;
    // Text white on transparent at a pixel size; wrapPx > 0 breaks lines at that width.
    // align: 0 left, 1 centre, 2 right, for the lines of a text that breaks.
    using TextSource = std::function<platform::Picture(
        std::string_view text, int pixelSize, int wrapPx, int align)>;

    GlRenderer(MeshSource meshes, ImageSource images, TextSource text);
    ~GlRenderer();
    GlRenderer(const GlRenderer&)            = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ok_; }
    void render(const FrameDraw& frame, int widthPx, int heightPx);
    // On (the default): the 3D scene's picture is kept and only the UI is drawn again
    // while the scene is unchanged. Off: every frame draws the scene in full (for
    // measuring frame rates).
    void setKeepScene(bool on) { keepScene_ = on; }
    // Loads a picture before it is first drawn: turning a picture into a texture (with its
    // mipmaps) is a frame's work on a software renderer, and done on first use it shows as
    // a stall (the first touch on the board, the first 2D view).
    void preload(const std::string& picture) { texture(picture); }
    // Reads the last drawn frame (before the swap) as RGBA, top row first.
    platform::Picture readPixels(int widthPx, int heightPx) const;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::string texture;
    };
    struct GpuTexture {
        GLuint id = 0;
        int width = 0, height = 0;
        long lastUsed = 0;
    };

    // A run of instances of one mesh, texture and material in the frame's instance
    // buffer; the first `casters` of them cast shadows.
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        bool flat;
        bool receivesShadows;
        std::size_t first, count, casters;
    };
    static constexpr std::size_t floatsPerInstance   = 20;  // world matrix and colour
    static constexpr std::size_t floatsPerBlobVertex = 7;   // clip position, disc point, opacity
    // Where a mesh program's per-frame uniforms are, looked up once when it is linked.
    struct MeshUniforms {
        GLint viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, eye = -1;
    };

    const GpuMesh& mesh(const std::string& name);
    void buildBatches(const FrameDraw& frame);
    void bindInstances(const Batch& batch);
    const GpuTexture& texture(const std::string& name);
    const GpuTexture& textTexture(const std::string& text, int pixelSize, int wrapPx, int align);
    GpuTexture upload(const platform::Picture& image, bool mipmaps);
    void drawMeshes(const FrameDraw& frame, const Mat4& viewProj, const Mat4& lightViewProj);
    void drawShadowMap(const Mat4& lightViewProj);
    // Clears to the camera's colour and draws meshes, blobs and sprites.
    void drawScene(const FrameDraw& frame,
                   int widthPx,
                   int heightPx,
                   const Mat4& viewProj,
                   const Mat4& lightViewProj);
    // The kept scene's framebuffer at this size, made or resized; false when it cannot be.
    bool sceneTarget(int widthPx, int heightPx);
    std::uint64_t castersSignature(const Mat4& lightViewProj) const;
    void drawBlobs(const FrameDraw& frame, const Mat4& viewProj);
    void drawSprites(const FrameDraw& frame, const Mat4& viewProj);
    void drawUi(const FrameDraw& frame, int widthPx, int heightPx);
    // Draws what quads_ holds, run by run.
    void drawQuads();
    void trimTextCache();
    GLuint meshProgram(int variant);

    MeshSource meshSource_;
    ImageSource images_;
    TextSource text_;
    bool ok_                   = false;
    long frameNumber_          = 0;
    GLuint meshProgram_[8]     = {};
    bool meshProgramFailed_[8] = {};
    MeshUniforms meshUniforms_[8];
    GLint depthLightViewProj_ = -1;
    GLuint depthProgram_ = 0, blobProgram_ = 0;
    GLuint quadPrograms_[4] = {};       // bit 0 rounded, bit 1 plain colour
    GLuint quadVao_ = 0, quadVbo_ = 0;  // the frame's quads (QuadVertex)
    GLuint blobVao_ = 0, blobVbo_ = 0;
    QuadBatch quads_;
    std::vector<float> blobData_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    bool shadowMapValid_              = false;
    std::uint64_t shadowMapSignature_ = 0;
    long shadowMapDraws_              = 0;
    GLuint whiteTex_                  = 0;
    bool keepScene_                   = true;
    bool sceneKeepable_               = false;
    bool sceneValid_                  = false;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    std::uint64_t sceneSignature_ = 0;
    GLuint instanceVbo_           = 0;
    std::vector<Batch> batches_;
    std::vector<float> instanceData_;
    std::unordered_map<std::string, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuTexture> textures_;
    std::unordered_map<std::string, GpuTexture> texts_;
};

}  // namespace korvane::sdl
