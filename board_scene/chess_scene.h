#pragma once

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace korvane::board {

// The name the board scene is registered and loaded under.
inline constexpr const char* CHESS_SCENE_NAME = "Chess_3D";

// Registers the board scene "Chess_3D" with the engine.
void registerChessScene(platform::Engine& engine);

// Builds the board scene's objects into `scene`: camera and light, the board with its 64
// square views, the controller "ChessBoard", the piece template, the sound objects and the
// in-game interface on the 1280x720 canvas.
void buildChessScene(platform::Scene& scene);

}  // namespace korvane::board
