#pragma once

#include "platform/math.h"

#include <string>
#include <vector>

namespace korvane::sdl {

using platform::Mat4;
using platform::Vec3;

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// How a mesh is lit: per pixel (curved) or per vertex (flat faces).
enum class Material {
    Smooth,
    Flat
};

// One lit mesh: a generated mesh by name, its world matrix and colour; `texture`, when
// set, replaces the mesh's own; lower `order` draws first.
struct MeshItem {
    std::string mesh;
    Mat4 model;
    Rgba color;
    bool castShadow     = true;
    bool receiveShadows = true;
    Material material   = Material::Smooth;
    int order           = 0;
    std::string texture;
};

// A textured quad in the world: unit square in the local x/y plane, centred on the origin.
struct SpriteItem {
    std::string image;
    Mat4 model;
    Rgba color;
    bool flipX = false;
    bool flipY = false;
};

// A soft dark disc on the ground: unit square in the local x/z plane.
struct BlobItem {
    Mat4 model;
    float opacity = 0.5f;
};

// A screen-space element on the reference canvas (pixels, origin bottom-left, y up).
struct UiItem {
    enum class Kind {
        Image,
        Text
    };
    Kind kind = Kind::Image;
    std::string image;  // Image: picture name; empty means plain colour
    std::string text;   // Text: UTF-8 string
    float x = 0, y = 0, w = 0, h = 0;
    Rgba color;
    float fontSize     = 24;
    int align          = 1;      // text: 0 left, 1 centre, 2 right within the rectangle
    int valign         = 1;      // text: 0 bottom, 1 middle, 2 top
    bool wrap          = false;  // text: break lines to fit the rectangle's width
    float cornerRadius = 0;
    bool flipX         = false;
    bool flipY         = false;
};

// Everything one frame draws, in drawing order: 3D scene, then UI on top.
struct FrameDraw {
    Rgba clear{0.11f, 0.12f, 0.14f, 1};
    Mat4 view;
    Mat4 projection;
    Vec3 eye;
    bool hasCamera = true;

    Vec3 lightDir{-0.4f, 1.0f, 0.55f};  // towards the light
    Rgba lightColor{1.0f, 0.96f, 0.9f, 1};
    bool shadows = false;

    std::vector<MeshItem> meshes;
    std::vector<BlobItem> blobs;
    std::vector<SpriteItem> sprites;
    std::vector<UiItem> ui;
};

}  // namespace korvane::sdl
