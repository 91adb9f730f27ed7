/*
 * Draws one FrameDraw per render call with OpenGL: instanced meshes lit with a shadow map, then
 * blobs, sprites and the UI on top. Meshes are grouped into batches whose instance data fills one
 * buffer; the shadow pass and the colour pass both read it, so the batches are built before
 * either. Signatures of the casters and of the whole scene decide whether the shadow map and a
 * kept picture of the scene are drawn again or reused. Meshes, pictures and text are uploaded on
 * first use and cached by name or content. The GL context must be current for every call, the
 * destructor included.
 */
#include "platform/sdl/gl_renderer.h"

#include "platform/canvas.h"
#include "platform/sdl/frame_signature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

namespace korvane::sdl {

namespace {

// The light's view covers the scene's middle and a margin (13 units): about 79 texels a unit, which
// the filtered lookup smooths into soft edges, at a fill a software rasteriser affords.
constexpr int shadowMapSize = 1024;

// Shader bodies stay within what GLSL ES 3.00 also accepts; only the version line and
// the precision statements differ between desktop GL and GLES.
const char* shaderHeader() {
    // Chosen once, at the first compile, and kept for the whole process, so every later context
    // has to be of the same kind. If GL gives no version string the desktop header is used.
    static const char* header = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es =
            version && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
        return es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                  : "#version 330 core\n";
    }();
    return header;
}

// A mat4 attribute takes four locations, so iModel fills 3 to 6 and iColor follows at 7;
// bindInstances sets up the same five slots. Normals go through the plain upper 3x3 of the model,
// which is exact for rotation, even scaling, and box faces scaled along their own axes.
constexpr const char* meshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
#ifdef MATTE
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec3 vAmbient;
out vec3 vDiffuse;
#endif
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vColor = iColor;
#ifdef MATTE
    // Flat-faced boxes under a directional light: lighting is constant over each face, so
    // it is worked out per vertex and the fragments only look up texture and shadow.
    vec3 n = normalize(vNormal);
    vAmbient = mix(vec3(0.30, 0.27, 0.25), vec3(0.58, 0.62, 0.70), n.y * 0.5 + 0.5) * 0.62;
    vDiffuse = max(dot(n, normalize(uLightDir)), 0.0) * uLightColor * 0.78;
#endif
    vUv = aUv;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* meshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float shadowFactor() {
#ifdef WITH_SHADOWS
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // One tap: linear filtering already makes it a 2x2 comparison, which softens the edge
    // by a texel. More taps cost the software rasteriser more than all the rest of the
    // shadow, and at this map size their wider blur hardly shows.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
    return mix(0.35, 1.0, lit);
#else
    return 1.0;
#endif
}
#ifdef MATTE
in vec3 vAmbient;
in vec3 vDiffuse;
#endif
void main() {
#ifdef WITH_TEXTURE
    // Mesh textures are markings (the frame's file and rank labels) given as coverage in
    // alpha; they are inked light on a dark surface and dark on a light one.
    float marking = texture(uTex, vUv).a;
    float surface = dot(vColor.rgb, vec3(0.2126, 0.7152, 0.0722));
    vec3 ink = surface < 0.45 ? vec3(0.93, 0.88, 0.77) : vec3(0.17, 0.12, 0.08);
    vec3 base = mix(vColor.rgb, ink, marking * 0.9);
#else
    vec3 base = vColor.rgb;
#endif
#ifdef MATTE
    fragColor = vec4(base * (vAmbient + vDiffuse * shadowFactor()), vColor.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(uLightDir);
    vec3 v = normalize(uEye - vWorld);
    float diffuse = max(dot(n, l), 0.0);
    float sh = shadowFactor();
    vec3 sky = vec3(0.58, 0.62, 0.70);
    vec3 ground = vec3(0.30, 0.27, 0.25);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5) * 0.62;
    // Powers by repeated squaring: far cheaper than pow() on a software rasteriser.
    float h = max(dot(n, normalize(l + v)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8, h32 = h16 * h16;
    float highlight = h32 * h8 * 0.28 * sh;
    float r = 1.0 - max(dot(n, v), 0.0);
    // A stronger rim on dark surfaces keeps the outlines of dark objects readable.
    float darkness = 1.0 - dot(base, vec3(0.2126, 0.7152, 0.0722));
    float rim = r * r * r * (0.1 + 0.22 * darkness);
    vec3 color = base * (ambient + diffuse * uLightColor * 0.78 * sh) + vec3(highlight + rim);
    fragColor = vec4(color, vColor.a);
#endif
}
)";

// Uses locations 0 and 3 just as the mesh shader does, so the shadow pass can draw from the same
// vertex arrays and instance buffer.
constexpr const char* depthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

// The colour goes nowhere, since the shadow framebuffer has its draw buffer set to none; only the
// depth is kept.
constexpr const char* depthFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Quads carry their position in clip space, texture coordinates and colour per vertex
// (QuadBatch), so a whole run of them needs no uniforms.
constexpr const char* quadVs = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
flat out vec4 vColor;
#ifdef ROUNDED
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
out vec2 vLocal;
flat out vec3 vShape;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef ROUNDED
    vLocal = aLocal;
    vShape = aShape;
#endif
    gl_Position = aClip;
}
)";

// Plain colour quads (most of the UI's pixels: panels and buttons) skip the texture lookup;
// their colour is never clear (clear items are not drawn), so without a rounded corner they
// never discard either.
constexpr const char* quadFs = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
#ifdef ROUNDED
in vec2 vLocal;
flat in vec3 vShape;
#endif
out vec4 fragColor;
void main() {
#ifdef PLAIN_COLOR
    vec4 c = vColor;
#else
    vec4 c = texture(uTex, vUv) * vColor;
#endif
#ifdef ROUNDED
    // Distance to the rounded rectangle's outline: half size vShape.xy, radius vShape.z.
    vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#if defined(ROUNDED) || !defined(PLAIN_COLOR)
    if (c.a <= 0.002) discard;
#endif
    fragColor = c;
}
)";

// All the frame's blobs in one buffer: clip-space corners, the disc's local position and
// its opacity per vertex.
constexpr const char* blobVs = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in float aOpacity;
out vec2 vLocal;
flat out float vOpacity;
void main() {
    vLocal = aLocal;
    vOpacity = aOpacity;
    gl_Position = aClip;
}
)";

// d is 0 in the centre and 1 at the middle of each edge of the quad. Opacity is full up to 0.35,
// half at 0.675 and zero from 1 on, so the corners, at about 1.41, are discarded and the quad
// shows as a soft disc.
constexpr const char* blobFs = R"(
in vec2 vLocal;
flat in float vOpacity;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, d));
    if (a <= 0.002) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

GLuint compile(GLenum kind, const char* body, const char* defines) {
    GLuint s            = glCreateShader(kind);
    // The order matters: #version has to come before anything else in the source, and the defines
    // must precede the body that tests them.
    const char* parts[] = {shaderHeader(), defines, body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint okFlag = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "korvane: shader compile failed: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The software rasteriser runs both sides of a uniform branch, so shadowed and unshadowed
// lighting are two programs rather than one with a switch.
GLuint link(const char* vs, const char* fs, const char* defines = "") {
    GLuint v = compile(GL_VERTEX_SHADER, vs, defines);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, defines);
    if (!v || !f) {
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint okFlag = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &okFlag);
    if (!okFlag) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::fprintf(stderr, "korvane: shader link failed: %s\n", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A point of the local x/y plane through a full (projecting) matrix, in clip space.
void toClip(const Mat4& m, float x, float y, float z, float (&out)[4]) {
    // Column c starts at m.m[c * 4], and the point's w is 1, so the last column is added unscaled.
    // The result is not divided by w: GL does that later and needs w to clip and to interpolate in
    // perspective.
    for (int r = 0; r < 4; ++r) {
        out[r] = m.m[r] * x + m.m[4 + r] * y + m.m[8 + r] * z + m.m[12 + r];
    }
}

// Attribute `index` of a float vertex layout: `size` floats at float `offset`.
void floatAttribute(GLuint index, int size, GLsizei stride, std::size_t offset) {
    // The call records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so the
    // caller binds both first.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset * sizeof(float)));
}

Mat4 lightViewProjection(const FrameDraw& frame) {
    Vec3 dir = frame.lightDir.normalized();
    // An up vector nearly parallel to the light gives no usable sideways axis. Past 0.95, which is
    // within about 18 degrees of vertical, -z takes over from y.
    Vec3 up  = std::abs(dir.y) > 0.95f ? Vec3{0, 0, -1} : Vec3{0, 1, 0};
    // The light's camera sits out along the light and looks at the scene's centre.
    Mat4 view = Mat4::trs(dir * 20, platform::Quat::lookRotation(-dir, up), {1, 1, 1}).inverse();
    return Mat4::orthographic(-6.5f, 6.5f, -6.5f, 6.5f, 1, 45) * view;
}

}  // namespace

// Takes the smaller of the two ratios, so the whole canvas fits, and splits what is left over into
// equal bars. A canvas of 800 by 600 in a window of 1000 by 600 would get min(1.25, 1) = 1 as its
// scale and an offsetX of 100.
CanvasMapping CanvasMapping::forWindow(int widthPx, int heightPx) {
    CanvasMapping c;
    const platform::Vec2 canvas = platform::canvasForWindow(widthPx, heightPx);
    c.width                     = canvas.x;
    c.height                    = canvas.y;
    c.scale =
        std::min(static_cast<float>(widthPx) / c.width, static_cast<float>(heightPx) / c.height);
    // A window with no width or height can bring the scale to 0, and toCanvas and drawUi both
    // divide by it.
    if (c.scale <= 0) {
        c.scale = 1;
    }
    c.offsetX = (static_cast<float>(widthPx) - c.width * c.scale) / 2;
    c.offsetY = (static_cast<float>(heightPx) - c.height * c.scale) / 2;
    return c;
}

// Undoes the scale and offset that drawUi applies, after turning wy over so that it counts from
// the opposite edge of the window. A point in a bar gives a value outside the canvas: with offsetX
// 100 and scale 1, wx = 50 becomes -50. Nothing is clamped, so the caller has to test for that.
void CanvasMapping::toCanvas(float wx, float wy, int windowHeightPx, float& cx, float& cy) const {
    cx = (wx - offsetX) / scale;
    cy = (static_cast<float>(windowHeightPx) - wy - offsetY) / scale;
}

GlRenderer::GlRenderer(MeshSource meshes, ImageSource images, TextSource text)
    : meshSource_(std::move(meshes)), images_(std::move(images)), text_(std::move(text)) {
    // The UI's program is needed at once; the mesh variants, the shadow pass and the blobs
    // are built on first use, which keeps them out of the time to the first (menu) frame.
    // Square and rounded, textured and plain quads are four programs: the rounded
    // corner's distance and the texture lookup cost every pixel they are in.
    for (int variant = 0; variant < 4; ++variant) {
        // Bit 0 means rounded and bit 1 plain colour; drawQuads works out the same index from each
        // run, so the two must change together.
        std::string defines = (variant & 1) ? "#define ROUNDED 1\n" : "";
        defines += (variant & 2) ? "#define PLAIN_COLOR 1\n" : "";
        GLuint& program = quadPrograms_[variant];
        program         = link(quadVs, quadFs, defines.c_str());
        if (!program) {
            return;
        }
        glUseProgram(program);
        // A sampler's unit is stored in the program, so setting it once is enough. Plain-colour
        // variants don't read uTex; its location may then be -1, which glUniform1i ignores.
        glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    }
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const auto quadStride = static_cast<GLsizei>(sizeof(QuadVertex));
    // floatAttribute counts in floats, hence the division of the byte offsets. Locations 3 and 4
    // are read by the rounded programs alone, but they are enabled for all four since the vertex
    // array is shared.
    floatAttribute(0, 4, quadStride, offsetof(QuadVertex, clip) / sizeof(float));
    floatAttribute(1, 2, quadStride, offsetof(QuadVertex, uv) / sizeof(float));
    floatAttribute(2, 4, quadStride, offsetof(QuadVertex, color) / sizeof(float));
    floatAttribute(3, 2, quadStride, offsetof(QuadVertex, local) / sizeof(float));
    floatAttribute(4, 3, quadStride, offsetof(QuadVertex, shape) / sizeof(float));
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    const auto blobStride = static_cast<GLsizei>(floatsPerBlobVertex * sizeof(float));
    // Offsets 0, 4 and 6 follow the order in which drawBlobs appends a vertex: four clip
    // coordinates, two local ones and the opacity.
    floatAttribute(0, 4, blobStride, 0);
    floatAttribute(1, 2, blobStride, 4);
    floatAttribute(2, 1, blobStride, 6);
    glBindVertexArray(0);

    platform::Picture white(1, 1);
    // One opaque white texel leaves a colour unchanged when multiplied with it, so items without a
    // picture take the same path as the others. Its id also serves as the mark by which drawQuads
    // picks the plain-colour programs.
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    whiteTex_ = upload(white, false).id;

    // A kept scene is copied into the window with a blit, which a multisampled window
    // cannot take from a single-sampled picture.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    sceneKeepable_ = sampleBuffers == 0;

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sampler2DShadow lookup returns whether the given depth is at most the
    // stored one, instead of the depth itself. Linear filtering then blends those results between
    // texels. Without this mode the lookup in shadowFactor would be undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off; otherwise
    // desktop GL may report the framebuffer as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok_) {
        std::fprintf(stderr, "korvane: shadow framebuffer incomplete\n");
    }
}

// GL ignores the name 0 in its delete calls, so whatever was not built, such as an unused mesh
// variant, an empty mesh or the scene target, needs no test here.
GlRenderer::~GlRenderer() {
    for (auto& [name, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto* cache : {&textures_, &texts_}) {
        for (auto& [name, t] : *cache) {
            glDeleteTextures(1, &t.id);
        }
    }
    glDeleteTextures(1, &whiteTex_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &blobVao_);
    glDeleteBuffers(1, &blobVbo_);
    for (GLuint p : meshProgram_) {
        glDeleteProgram(p);
    }
    for (GLuint p : quadPrograms_) {
        glDeleteProgram(p);
    }
    for (GLuint p : {depthProgram_, blobProgram_}) {
        glDeleteProgram(p);
    }
}

// The caller owns the returned texture, which is also left bound to the active unit. For that
// reason drawSprites and drawUi fetch all their textures while collecting quads, before drawQuads
// starts to bind its own.
GlRenderer::GpuTexture GlRenderer::upload(const platform::Picture& image, bool mipmaps) {
    GpuTexture t;
    t.width  = image.width;
    t.height = image.height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows lie in the picture without padding, so the unpack alignment is set to suit any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Named pictures may be shown far smaller than they are and need mipmaps to stay smooth. Text
    // is rasterised at the size it is shown, and so does without them.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

// A mesh without indices is cached too, with a count of 0, so the source is asked once for each
// name and buildBatches skips the entry from then on. Batches hold pointers to the returned entry
// while further meshes are added, so meshes_ has to be a container whose elements stay in place on
// insertion.
const GlRenderer::GpuMesh& GlRenderer::mesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) {
        return it->second;
    }
    platform::MeshGeometry data = meshSource_ ? meshSource_(name) : platform::MeshGeometry{};
    GpuMesh g;
    g.texture = data.texture;
    g.count   = static_cast<GLsizei>(data.indices.size());
    if (g.count > 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(platform::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding belongs to the vertex array, so it must be made while g.vao
        // is bound; the draw calls then bind the vertex array and nothing else for indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(platform::MeshVertex));
        glEnableVertexAttribArray(0);
        // Location 0 reads from offset 0, so the position must remain the first three floats of
        // MeshVertex. The other two attributes find their place with offsetof.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::MeshVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::MeshVertex, u)));
    }
    return meshes_.emplace(name, g).first->second;
}

// A picture that can't be had is remembered with id 0, so it is asked for once and not on every
// frame. The callers test for 0, and drawSprites and drawUi put whiteTex_ in its place.
const GlRenderer::GpuTexture& GlRenderer::texture(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        platform::Picture img = images_ ? images_(name) : platform::Picture{};
        GpuTexture t;
        if (img.empty()) {
            t.id = 0;  // unknown picture: drawn as plain colour
        } else {
            t = upload(img, true);
        }
        it = textures_.emplace(name, t).first;
    }
    return it->second;
}

const GlRenderer::GpuTexture&
GlRenderer::textTexture(const std::string& text, int pixelSize, int wrapPx, int align) {
    // The text comes last because it may contain '|' itself, while the numbers before it can't;
    // two different requests thus never share a key. Size 24 without wrapping, align 1 and the
    // text Play give 24|0|1|Play.
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapPx) + '|'
                      + std::to_string(align) + '|' + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        platform::Picture img = text_ ? text_(text, pixelSize, wrapPx, align) : platform::Picture{};
        GpuTexture t;
        if (!img.empty()) {
            t = upload(img, false);
        }
        it = texts_.emplace(key, t).first;
    }
    // Set on a hit as well as on a miss, since trimTextCache measures a label's age from it.
    it->second.lastUsed = frameNumber_;
    return it->second;
}

// Sweeps on every 120th frame and drops what has gone unused for more than 120. A label last used
// in frame 239 goes at frame 360, when its age is 121; one last used in frame 120 has an age of
// exactly 120 at frame 240, stays, and goes at 360.
void GlRenderer::trimTextCache() {
    // Labels that change every frame (timers, progress) would otherwise pile up.
    if (frameNumber_ % 120 != 0) {
        return;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frameNumber_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::buildBatches(const FrameDraw& frame) {
    // Meshes of one name, texture and material are drawn in one instanced call: a tiled
    // floor alone can be dozens of meshes, and a software rasteriser pays dearly per draw call.
    batches_.clear();
    instanceData_.clear();
    // The pointers lead into frame.meshes, so a Group is good only within this call. `first`
    // stands for the whole group in the comparisons and supplies its mesh, texture and material.
    struct Group {
        const MeshItem* first;
        int order;
        std::vector<const MeshItem*> items;
    };
    std::vector<Group> groups;
    auto sameKind = [](const MeshItem& a, const MeshItem& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.material == b.material
               && a.receiveShadows == b.receiveShadows;
    };
    for (const MeshItem& item : frame.meshes) {
        // A linear search over the groups: the cost is items times kinds, which stays small while
        // many items share few kinds.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return sameKind(*g.first, item); });
        if (it == groups.end()) {
            groups.push_back({&item, item.order, {}});
            it = std::prev(groups.end());
        }
        // The group is drawn at the lowest order among its items, so an item of order 5 grouped
        // with one of order 2 is drawn at 2. Groups of equal order keep the sequence in which they
        // first appeared, because the sort below is stable.
        it->order = std::min(it->order, item.order);
        it->items.push_back(&item);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.order < b.order; });
    for (const Group& group : groups) {
        const GpuMesh& g = mesh(group.first->mesh);
        if (g.count == 0) {
            continue;
        }
        // The item's own texture goes before the mesh's. If both names are empty, or the picture
        // is unknown, tex is 0 and drawMeshes takes the untextured variant.
        const std::string& textureName =
            group.first->texture.empty() ? g.texture : group.first->texture;
        const GLuint tex = textureName.empty() ? 0 : texture(textureName).id;
        // The floats stored so far, divided by the floats of one instance, give the index of this
        // batch's first instance. The two zeros are the counts, filled in once the instances have
        // been added.
        Batch batch{&g,
                    tex,
                    group.first->material == Material::Flat,
                    group.first->receiveShadows,
                    instanceData_.size() / floatsPerInstance,
                    0,
                    0};
        // An instance is the 16 floats of its matrix followed by 4 of colour, which bindInstances
        // reads back as five vec4 columns; floatsPerInstance has to agree with that.
        auto add = [&](const MeshItem* item) {
            instanceData_.insert(instanceData_.end(), std::begin(item->model.m),
                                 std::end(item->model.m));
            instanceData_.insert(instanceData_.end(),
                                 {item->color.r, item->color.g, item->color.b, item->color.a});
        };
        // Shadow casters first, so the depth pass draws a prefix of the batch.
        for (const MeshItem* item : group.items) {
            // Items less than half opaque cast no shadow. The second loop uses the exact opposite
            // of this test; if the two drifted apart, an item would be added twice or not at all.
            if (item->castShadow && item->color.a >= 0.5f) {
                add(item);
                ++batch.casters;
            }
        }
        for (const MeshItem* item : group.items) {
            if (!(item->castShadow && item->color.a >= 0.5f)) {
                add(item);
            }
        }
        batch.count = instanceData_.size() / floatsPerInstance - batch.first;
        batches_.push_back(batch);
    }
    // All batches share this one upload. Giving the buffer new storage each frame lets the driver
    // go on drawing from the old data without making this call wait.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
}

std::uint64_t GlRenderer::castersSignature(const Mat4& lightViewProj) const {
    // What the shadow map holds: the light's view and every caster's mesh and placement.
    Signature s;
    s.add(lightViewProj.m);
    for (const Batch& batch : batches_) {
        if (batch.casters == 0) {
            continue;
        }
        s.add(batch.mesh);
        s.add(batch.casters);
        // These bytes include the colour, so recolouring a caster also causes the map to be drawn
        // again, although its depth is the same. Instances after the casters are left out: moving
        // one of them keeps the map.
        s.add(instanceData_.data() + batch.first * floatsPerInstance,
              batch.casters * floatsPerInstance * sizeof(float));
    }
    return s.value();
}

void GlRenderer::bindInstances(const Batch& batch) {
    glBindVertexArray(batch.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride      = static_cast<GLsizei>(floatsPerInstance * sizeof(float));
    const std::size_t base = batch.first * floatsPerInstance * sizeof(float);
    for (GLuint col = 0; col < 5; ++col) {
        glEnableVertexAttribArray(3 + col);
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + col, 1);
    }
}

void GlRenderer::drawShadowMap(const Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // The viewport is left at the size of the map; drawScene sets its own before it draws.
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on faces steep to it. It works
    // together with the small offset in shadowFactor: too little speckles lit faces, too much
    // detaches shadows from their objects.
    glPolygonOffset(2.0f, 4.0f);
    // Both sides of a face are drawn, so a thin or open mesh casts a shadow whichever side faces
    // the light.
    glDisable(GL_CULL_FACE);
    if (depthProgram_ == 0) {
        depthProgram_       = link(depthVs, depthFs);
        depthLightViewProj_ = glGetUniformLocation(depthProgram_, "uLightViewProj");
    }
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, lightViewProj.m);
    for (const Batch& batch : batches_) {
        if (batch.casters == 0) {
            continue;
        }
        bindInstances(batch);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.casters));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint GlRenderer::meshProgram(int variant) {
    // Variant bits: 0 textured, 1 matte (lit per vertex), 2 shadowed.
    GLuint& program = meshProgram_[variant];
    // The failed flag keeps a variant that does not build from being compiled, and logged, again
    // for every batch of every frame.
    if (program == 0 && !meshProgramFailed_[variant]) {
        std::string defines;
        defines += (variant & 1) ? "#define WITH_TEXTURE 1\n" : "";
        defines += (variant & 2) ? "#define MATTE 1\n" : "";
        defines += (variant & 4) ? "#define WITH_SHADOWS 1\n" : "";
        program                     = link(meshVs, meshFs, defines.c_str());
        meshProgramFailed_[variant] = program == 0;
        if (program != 0) {
            MeshUniforms& u = meshUniforms_[variant];
            // A uniform that a variant does not use, such as uEye in the matte one, may have
            // location -1. GL ignores writes to that, so drawMeshes can set all five without
            // asking which variant it has.
            u.viewProj      = glGetUniformLocation(program, "uViewProj");
            u.lightViewProj = glGetUniformLocation(program, "uLightViewProj");
            u.lightDir      = glGetUniformLocation(program, "uLightDir");
            u.lightColor    = glGetUniformLocation(program, "uLightColor");
            u.eye           = glGetUniformLocation(program, "uEye");
            glUseProgram(program);
            // Units 0 and 1 must match the ones to which drawMeshes binds the colour texture and
            // the shadow map.
            glUniform1i(glGetUniformLocation(program, "uTex"), 0);
            glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
        }
    }
    return program;
}

void GlRenderer::drawMeshes(const FrameDraw& frame,
                            const Mat4& viewProj,
                            const Mat4& lightViewProj) {
    // Variants: plain or textured, lit per pixel or matte, with the shadow map or without;
    // each gets this frame's uniforms when it is first used in the frame.
    const Vec3 l = frame.lightDir.normalized();
    auto use     = [&](GLuint program, const MeshUniforms& u) {
        glUseProgram(program);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, lightViewProj.m);
        glUniform3f(u.lightDir, l.x, l.y, l.z);
        glUniform3f(u.lightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
        glUniform3f(u.eye, frame.eye.x, frame.eye.y, frame.eye.z);
    };
    // The shadow map stays on unit 1 for the whole pass. Unit 0 is then made active again, because
    // the binds below, in upload and in drawQuads all go to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    GLuint current = 0;
    for (const Batch& batch : batches_) {
        const GLuint tex     = batch.texture;
        const bool shadowed  = frame.shadows && batch.receivesShadows;
        // The bits are those of meshProgram: a textured, flat, shadowed batch is 1 + 2 + 4 = 7.
        // With frame.shadows off bit 2 is never set, so an outdated shadow map is not read.
        const int variant    = (tex ? 1 : 0) + (batch.flat ? 2 : 0) + (shadowed ? 4 : 0);
        const GLuint program = meshProgram(variant);
        if (program == 0) {
            continue;  // the variant did not compile (logged once)
        }
        // Batches come in draw order and not by program, so a program can return later in the
        // loop; it is then simply given the same values again.
        if (program != current) {
            use(program, meshUniforms_[variant]);
            current = program;
        }
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex_);
        bindInstances(batch);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
    }
    // The passes that follow draw flat quads that may be seen from behind or be mirrored by their
    // model, so culling must not stay on.
    glDisable(GL_CULL_FACE);
}

void GlRenderer::drawBlobs(const FrameDraw& frame, const Mat4& viewProj) {
    if (frame.blobs.empty()) {
        return;
    }
    if (blobProgram_ == 0) {
        blobProgram_ = link(blobVs, blobFs);
    }
    // Two triangles a blob, with the diagonal of the unit quad, all in one draw call.
    static constexpr float corners[4][2] = {
        {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    blobData_.clear();
    for (const BlobItem& b : frame.blobs) {
        const Mat4 mvp = viewProj * b.model;
        float clip[4][4];
        for (int k = 0; k < 4; ++k) {
            // The quad lies in the model's x/z plane: the corner's second value goes in as z, with
            // y at 0.
            toClip(mvp, corners[k][0], 0, corners[k][1], clip[k]);
        }
        // Triangles 0 1 2 and 0 2 3 share the diagonal from corner 0 to corner 2. Doubling a
        // corner turns -0.5..0.5 into -1..1, the range in which the blob shader measures its
        // radius.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            blobData_.insert(blobData_.end(), std::begin(clip[k]), std::end(clip[k]));
            blobData_.insert(blobData_.end(), {corners[k][0] * 2, corners[k][1] * 2, b.opacity});
        }
    }
    glUseProgram(blobProgram_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobData_.size() * sizeof(float)),
                 blobData_.data(), GL_STREAM_DRAW);
    // Blobs are tested against depth but don't write it, so overlapping ones blend and hide
    // nothing drawn later. The negative offset pulls them towards the viewer, which stops them
    // from flickering against a surface in the same plane.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blobData_.size() / floatsPerBlobVertex));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes have to be on again, since glClear also obeys the mask and the next clear would
    // leave the old depth in place.
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawQuads() {
    // Collecting has to be finished before the runs and vertices are read. The caller has cleared
    // quads_ and filled it, and sets the depth and scissor state that it wants.
    quads_.finish();
    if (quads_.runs().empty()) {
        return;
    }
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(quads_.vertices().size() * sizeof(QuadVertex)),
                 quads_.vertices().data(), GL_STREAM_DRAW);
    // No usable program or texture has the name 0, so the first run binds both; after that only
    // changes are bound.
    GLuint program = 0, texture = 0;
    for (const QuadRun& run : quads_.runs()) {
        // A run on whiteTex_ needs no lookup and takes the plain-colour program: rounded and white
        // is 1 + 2 = 3. Runs are drawn in the order they were collected, so later quads cover
        // earlier ones.
        const GLuint wanted =
            quadPrograms_[(run.rounded ? 1 : 0) + (run.texture == whiteTex_ ? 2 : 0)];
        if (wanted != program) {
            program = wanted;
            glUseProgram(program);
        }
        if (run.texture != texture) {
            texture = run.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
}

void GlRenderer::drawSprites(const FrameDraw& frame, const Mat4& viewProj) {
    quads_.clear();
    for (const SpriteItem& s : frame.sprites) {
        // A clear sprite (a square's mark while unmarked) would cost a shaded quad.
        if (s.color.a <= 0.002f) {
            continue;
        }
        const GpuTexture& t = texture(s.image);
        const Mat4 mvp      = viewProj * s.model;
        float clip[4][4];
        // Sprites stand in the model's x/y plane, unlike blobs, and their four corners go round
        // the quad.
        toClip(mvp, -0.5f, -0.5f, 0, clip[0]);
        toClip(mvp, 0.5f, -0.5f, 0, clip[1]);
        toClip(mvp, 0.5f, 0.5f, 0, clip[2]);
        toClip(mvp, -0.5f, 0.5f, 0, clip[3]);
        quads_.addQuad(clip, UvRect::flipped(s.flipX, s.flipY), s.color, t.id ? t.id : whiteTex_);
    }
    // Sprites can be hidden by meshes but leave the depth alone, so the clear edge of one does not
    // cut into the next. They are not sorted here: where they overlap, the order in frame.sprites
    // decides.
    glDepthMask(GL_FALSE);
    drawQuads();
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawUi(const FrameDraw& frame, int widthPx, int heightPx) {
    if (frame.ui.empty()) {
        return;
    }
    CanvasMapping map = CanvasMapping::forWindow(widthPx, heightPx);
    const PixelToClip clip{static_cast<float>(widthPx), static_cast<float>(heightPx)};
    // Canvas units to window pixels.
    auto rect = [&](float x, float y, float w, float h, GLuint tex, const Rgba& c, float radius,
                    const UvRect& uv) {
        quads_.addRect(map.offsetX + x * map.scale, map.offsetY + y * map.scale, w * map.scale,
                       h * map.scale, uv, c, tex, radius * map.scale, clip);
    };
    quads_.clear();
    for (const UiItem& item : frame.ui) {
        if (item.color.a <= 0.002f) {
            continue;
        }
        if (item.kind == UiItem::Kind::Image) {
            GLuint tex = whiteTex_;
            if (!item.image.empty()) {
                const GpuTexture& t = texture(item.image);
                tex                 = t.id ? t.id : whiteTex_;
            }
            rect(item.x, item.y, item.w, item.h, tex, item.color, item.cornerRadius,
                 UvRect::flipped(item.flipX, item.flipY));
            continue;
        }
        if (item.text.empty()) {
            continue;
        }
        // Text is rasterised at the window's scale so it stays sharp when the canvas grows.
        int px              = std::max(1, static_cast<int>(std::lround(item.fontSize * map.scale)));
        // A wrap width of 0 stands for no wrapping, so a wrapped item gets at least 1.
        int wrapPx          = item.wrap ? std::max(1, static_cast<int>(item.w * map.scale)) : 0;
        const GpuTexture& t = textTexture(item.text, px, wrapPx, item.align);
        if (!t.id) {
            continue;
        }
        // Back to canvas units, because rect multiplies by the scale again; the texture then
        // covers exactly as many pixels as it has.
        float w = static_cast<float>(t.width) / map.scale;
        float h = static_cast<float>(t.height) / map.scale;
        float x = item.x;
        // Align 1 centres and 2 moves the text to the far edge; other values leave it at item.x.
        // Text wider than its box sticks out equally on both sides when centred.
        if (item.align == 1) {
            x = item.x + (item.w - w) / 2;
        } else if (item.align == 2) {
            x = item.x + item.w - w;
        }
        float y = item.y + (item.h - h) / 2;
        // valign 0 puts the text at item.y, 2 against the other end of the box, and other values
        // keep it centred.
        if (item.valign == 0) {
            y = item.y;
        } else if (item.valign == 2) {
            y = item.y + item.h - h;
        }
        // Snap to whole window pixels so glyphs are not resampled.
        x = (std::round(x * map.scale + map.offsetX) - map.offsetX) / map.scale;
        // At scale 1.5 with no offset, 10.2 is pixel 15.3; it is rounded to 15 and goes back as
        // 10.
        y = (std::round(y * map.scale + map.offsetY) - map.offsetY) / map.scale;
        rect(x, y, w, h, t.id, item.color, 0, UvRect{});
    }
    // The UI covers the scene in item order, so the depth left behind by the meshes must not
    // reject it.
    glDisable(GL_DEPTH_TEST);
    // Widgets parked beside the canvas (slid out of view) stay out of the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(map.offsetX), static_cast<GLint>(map.offsetY),
              static_cast<GLsizei>(std::lround(map.width * map.scale)),
              static_cast<GLsizei>(std::lround(map.height * map.scale)));
    drawQuads();
    // Clears and blits obey the scissor box too, so leaving it on would confine the next frame's
    // to the canvas.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::drawScene(const FrameDraw& frame,
                           int widthPx,
                           int heightPx,
                           const Mat4& viewProj,
                           const Mat4& lightViewProj) {
    // One clear in the camera's colour for the whole window: any bars beside the canvas
    // then read as more of the same background.
    glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scene fills the canvas area, so what the pointer picks matches what is drawn.
    CanvasMapping map = CanvasMapping::forWindow(widthPx, heightPx);
    // glClear ignores the viewport, which is why the clear above also reaches the bars.
    glViewport(static_cast<GLint>(map.offsetX), static_cast<GLint>(map.offsetY),
               static_cast<GLsizei>(map.width * map.scale),
               static_cast<GLsizei>(map.height * map.scale));
    // Draws into whichever framebuffer render has bound. Meshes go first because they write the
    // depth that blobs and sprites are tested against and supply the colours these blend with. A
    // frame without a camera gets the clear colour only.
    if (frame.hasCamera) {
        drawMeshes(frame, viewProj, lightViewProj);
        drawBlobs(frame, viewProj);
        drawSprites(frame, viewProj);
    }
}

// Makes sure there is a target of exactly the window's size and tells whether it can be used. A
// change of size gives new storage to the same GL names, which loses the picture, so sceneValid_
// is reset. If the target proves incomplete, sceneKeepable_ turns false and it is not tried again.
bool GlRenderer::sceneTarget(int widthPx, int heightPx) {
    if (!sceneKeepable_) {
        return false;
    }
    if (sceneFbo_ != 0 && sceneWidth_ == widthPx && sceneHeight_ == heightPx) {
        return true;
    }
    if (sceneFbo_ == 0) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, widthPx, heightPx, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks, so it is set
    // explicitly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, widthPx, heightPx);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // Without a usable target the scene is drawn straight into the window, every frame.
    sceneKeepable_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth_  = widthPx;
    sceneHeight_ = heightPx;
    sceneValid_  = false;
    return sceneKeepable_;
}

void GlRenderer::render(const FrameDraw& frame, int widthPx, int heightPx) {
    // Also serves as the clock of the text cache, both for the time of last use and for the sweep.
    ++frameNumber_;
    if (!ok_) {
        return;
    }
    Mat4 viewProj      = frame.projection * frame.view;
    Mat4 lightViewProj = lightViewProjection(frame);

    glEnable(GL_DEPTH_TEST);
    // Accepting equal depth lets something drawn later show on a surface at the same depth.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Runs even if the scene turns out to be unchanged, because the casters' signature is taken
    // from the batches. Without a camera batches_ keeps the previous frame's contents, so
    // everything that uses them tests hasCamera as well.
    if (frame.hasCamera) {
        buildBatches(frame);
    }
    if (frame.hasCamera && frame.shadows && !batches_.empty()) {
        // The map is drawn again only when a caster or the light has moved.
        const std::uint64_t casters = castersSignature(lightViewProj);
        // The map keeps its contents from frame to frame, so a matching signature means that
        // nothing needs drawing. The check comes before the scene is drawn, since drawMeshes reads
        // the map.
        if (!shadowMapValid_ || casters != shadowMapSignature_) {
            drawShadowMap(lightViewProj);
            shadowMapSignature_ = casters;
            shadowMapValid_     = true;
            ++shadowMapDraws_;
        }
    }
    if (frame.hasCamera && keepScene_ && sceneTarget(widthPx, heightPx)) {
        // The scene is drawn into a picture of its own, kept while it is unchanged: a frame
        // that changes only the UI (a progress bar, a clock, a button's hover) copies it.
        Signature scene;
        // The window's size is passed in with the frame, as it too shapes the picture.
        addScene(scene, frame, widthPx, heightPx);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        if (!sceneValid_ || scene.value() != sceneSignature_) {
            drawScene(frame, widthPx, heightPx, viewProj, lightViewProj);
            sceneSignature_ = scene.value();
            sceneValid_     = true;
        }
        // Only the drawing side moves to the window; the scene framebuffer stays bound for reading
        // and is the source of the copy. Afterwards both sides are set to the window for the UI.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, widthPx, heightPx, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        drawScene(frame, widthPx, heightPx, viewProj, lightViewProj);
    }
    // UI corners are worked out against the whole window, while drawScene may have narrowed the
    // viewport to the canvas.
    glViewport(0, 0, widthPx, heightPx);
    drawUi(frame, widthPx, heightPx);
    // Comes after the UI is drawn, so no texture is deleted while a collected quad still refers to
    // it.
    trimTextCache();
}

// Reads the back buffer, so it belongs after render and before the buffers are swapped, when the
// contents become undefined. A size that gives an empty picture returns at once without touching
// GL.
platform::Picture GlRenderer::readPixels(int widthPx, int heightPx) const {
    platform::Picture img(widthPx, heightPx);
    if (img.empty()) {
        return img;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const auto row = static_cast<std::size_t>(widthPx * 4);
    // GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3, row
    // 0 of the picture comes from row 2 of the data.
    for (int y = 0; y < heightPx; ++y) {
        std::copy_n(
            raw.begin()
                + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(heightPx - 1 - y)),
            row, img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return img;
}

}  // namespace korvane::sdl
