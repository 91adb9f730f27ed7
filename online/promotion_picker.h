#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <array>
#include <functional>
#include <string>

namespace platform {
class Button;
class GameObject;
class Image;
class Scene;
}  // namespace platform

namespace korvane::online {

// The chooser of the piece a pawn becomes on its last rank: four squares in a column from
// the promotion square towards the middle of the board, queen first, each showing its
// piece as the board does. A tap on one chooses it; Escape, or a tap anywhere else, takes
// the move back. It is one of a scene's widgets, on top of the board.
class PromotionPicker : public platform::Component {
public:
    // The piece kinds offered, in order: queen, rook, bishop, knight.
    static constexpr std::array<int, 4> KINDS = {5, 2, 4, 3};

    // The widgets it works with, made by buildPromotionPicker.
    platform::GameObject* layer = nullptr;  // holds everything below; hidden when closed
    std::array<platform::Button*, KINDS.size()> choices{};
    std::array<platform::Image*, KINDS.size()> backs{};

    // Shows the choices on the square centred at `square` (cell pixels wide), running
    // down the screen when `downward`, with `labels` for the four pieces. `chosen` gets the
    // piece kind picked; `cancelled` runs when the move is taken back.
    void open(platform::Vec2 square,
              float cell,
              bool downward,
              const std::array<std::string, KINDS.size()>& labels,
              std::function<void(int)> chosen,
              std::function<void()> cancelled);
    bool isOpen() const { return _open; }
    // Picks the choice at `index` (0 queen .. 3 knight); nothing when closed.
    void choose(std::size_t index);
    // Takes the move back; nothing when closed.
    void cancel();

    void update() override;

private:
    void _close();

    bool _open = false;
    std::function<void(int)> _chosen;
    std::function<void()> _cancelled;
};

// Builds the picker's widgets (closed) into `scene`, over what is there, covering a canvas
// of `canvas` pixels, and returns it.
PromotionPicker& buildPromotionPicker(platform::Scene& scene, platform::Vec2 canvas);

}  // namespace korvane::online
