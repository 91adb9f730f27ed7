#pragma once

#include "platform/component.h"
#include "platform/scene.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace korvane::board {

// A simpler 2D/3D switch that shows or hides renderers instead of rebuilding the views.
class ViewMode : public platform::Component {
public:
    bool mode3D     = true;
    bool camInvoked = false;
    std::vector<platform::GameObject*> toHide;
    platform::Image* icon = nullptr;
    std::string twoD      = "ui.view2d";
    std::string threeD    = "ui.view3d";
    std::vector<platform::GameObject*> pieces3D;
    std::vector<platform::GameObject*> pieces2D;

    void update() override;
    void CallView();
    void CallForMode2D();
    void pieces2DTo3D();
    void pieces3DTo2D();
    void cameraSwitch();

private:
    void _collect();
    void _hideListed();
};

// A grid of boardSize x boardSize tiles at the integer positions (i, 0, j).
class Board : public platform::Component {
public:
    int boardSize = 8;
    platform::Prefab Tile;
    std::vector<platform::GameObject*> tiles;
    void start() override;
};

// Keeps the list of flat piece images (objects tagged "piece2d") up to date.
class SHD_Controller : public platform::Component {
public:
    std::vector<platform::GameObject*> pieces2d;
    void update() override;
};

}  // namespace korvane::board
