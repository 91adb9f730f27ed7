/*
 * Fills a scene with a static chess position: camera, light, board frame, 64 squares, 32 pieces,
 * and a canvas with a title and a quit button. Meshes are given by name only, and positions are
 * computed from file and rank on a board centred on the origin. No rules or moves are attached;
 * the only action wired up here is the quit button's.
 */
#include "apps/korvane/demo_scene.h"

#include "platform/engine.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <array>
#include <string>

namespace korvane::app {

void buildDemoScene(platform::Scene& scene) {
    using platform::Color;
    auto& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera       = cameraObject.addComponent<platform::Camera>();
    camera.background  = {0.13f, 0.14f, 0.17f, 1};
    camera.fieldOfView = 45;
    auto& orbit        = cameraObject.addComponent<platform::OrbitCamera>();
    orbit.distance     = 14;
    orbit.pitch        = 52;

    auto& light = scene.createObject("Directional Light");
    light.lookAt({0.45f, -1.0f, -0.6f});
    // The shadow preference is read once, while the scene is built. A missing entry counts as 0,
    // which means no shadows.
    light.addComponent<platform::Light>().shadows = scene.engine().prefs().getInt("RTS", 0) != 0
                                                        ? platform::ShadowMode::Soft
                                                        : platform::ShadowMode::None;

    auto& frame                                         = scene.createObject("BoardFrame");
    frame.addComponent<platform::MeshRenderer>().mesh   = "board.frame";
    frame.getComponent<platform::MeshRenderer>()->color = {0.47f, 0.31f, 0.2f, 1};
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            // Files and ranks count from 0, so file 4 and rank 3 make the name "e4".
            std::string name{static_cast<char>('a' + file), static_cast<char>('1' + rank)};
            auto& square = scene.createObject(name);
            // Squares are one unit wide and these are their centres: a1 lies at x -3.5, z 3.5 and
            // h8 at x 3.5, z -3.5. White's side is therefore towards positive z.
            square.setPosition(
                {-3.5f + static_cast<float>(file), 0, 3.5f - static_cast<float>(rank)});
            auto& r = square.addComponent<platform::MeshRenderer>();
            r.mesh  = "board.square";
            // An odd sum is a light square: a1 has 0 and is dark, h1 has 7 and is light.
            r.color = (file + rank) % 2 == 1 ? Color{0.93f, 0.86f, 0.73f, 1}
                                             : Color{0.55f, 0.38f, 0.26f, 1};
        }
    }
    // Indexed by file from a to h, for both colours, which puts the queens on d and the kings on
    // e.
    const std::array<const char*, 8> back = {"rook", "knight", "bishop", "queen",
                                             "king", "bishop", "knight", "rook"};
    for (int file = 0; file < 8; ++file) {
        const float x = -3.5f + static_cast<float>(file);
        for (int side = 0; side < 2; ++side) {
            const bool white = side == 0;
            const Color color =
                white ? Color{0.93f, 0.9f, 0.83f, 1} : Color{0.19f, 0.19f, 0.22f, 1};
            // Row 0 is the back rank and row 1 the pawns, counted from each side's own edge.
            for (int row = 0; row < 2; ++row) {
                auto& piece = scene.createObject("piece");
                piece.setTag("piece");
                // Rows run towards the middle: white's pawns get z 2.5 (rank 2) and black's -2.5
                // (rank 7).
                float z = white ? 3.5f - static_cast<float>(row) : -3.5f + static_cast<float>(row);
                piece.setPosition({x, 0, z});
                if (!white) {
                    piece.rotateLocal({0, 1, 0}, 180);  // models face -z: turn black's round
                }
                auto& r = piece.addComponent<platform::MeshRenderer>();
                r.mesh  = std::string("piece.")
                         + (row == 0 ? back[static_cast<std::size_t>(file)] : "pawn");
                r.color = color;
                piece.addComponent<platform::BlobShadow>();
            }
        }
    }

    auto& canvas = scene.createObject("Canvas");
    auto& title  = scene.createObject("Title", &canvas);
    // Canvas points start at the bottom left, so on a canvas 1280 wide this is centred near the
    // top.
    title.setPosition({640, 670, 0});
    title.addComponent<platform::UiRect>().size = {900, 60};
    auto& text                                  = title.addComponent<platform::Text>();
    text.text                                   = "Korvane Chess";
    text.fontSize                               = 40;
    auto& quit                                  = scene.createObject("qb", &canvas);
    quit.setPosition({1180, 50, 0});
    quit.addComponent<platform::UiRect>().size = {160, 56};
    auto& button                               = quit.addComponent<platform::Button>();
    button.label                               = "Quit";
    button.color                               = {0.75f, 0.3f, 0.27f, 1};
    // The click handler runs after this function has returned, so it keeps a copy of the pointer,
    // and the engine must outlive the button.
    platform::Engine* engine                   = &scene.engine();
    button.addOnClick([engine] { engine->app().quit(); });
}

}  // namespace korvane::app
