#pragma once
// The menu scene "Menu_Free": the first scene the game opens. It is built in code: the
// game-mode buttons, the continue-or-new choice, the difficulty and side panel, the
// two-player profiles, the options panel, the quit question, the loading overlay and the
// privacy consent panel, laid out off screen and slid in by the menu controller.

#include <string_view>

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace korvane::menus {

inline constexpr std::string_view kMenuSceneName  = "Menu_Free";
inline constexpr std::string_view kBoardSceneName = "Chess_3D";

// Registers "Menu_Free" with the engine (it does not load it).
void registerMenuScene(platform::Engine& engine);

// Builds the menu's objects into an empty scene.
void buildMenuScene(platform::Scene& scene);

}  // namespace korvane::menus
