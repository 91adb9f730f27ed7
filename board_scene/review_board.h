#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {
class GameObject;
class Image;
class Scene;
class SpriteRenderer;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessBoardScript;
class LogView;
class ReviewPanel;
struct BoardScreenLayout;

// What a review shows on and beside the board while it is of the game on the board:
// - the better move as an arrow from its square to its target, lying on the board (so it
//   is seen in 2D and 3D alike), for the move the review shows when that move was not the
//   best; its sentence stands in the review panel beside the board;
// - the class of every reviewed half-move in the move log, its mark after the move in the
//   class's colour;
// - an evaluation bar while the review panel is open: white's share of the shown
//   position's winning chances, its score at the bar's end ("+0.35", "M3"; "1-0" for a
//   mate on the board). It stands beside the board on desktops and tablets, across the
//   top of the band under the board on phones.
class ReviewOnBoard : public platform::Component {
public:
    static constexpr float BAR_THICKNESS = 12;

    cgChessBoardScript* board = nullptr;
    ReviewPanel* review       = nullptr;

    // Set by buildReviewOnBoard.
    platform::GameObject* arrow          = nullptr;  // under the board's root
    platform::SpriteRenderer* arrowShaft = nullptr;
    platform::SpriteRenderer* arrowHead  = nullptr;
    platform::GameObject* evalBar        = nullptr;
    platform::Image* evalWhite           = nullptr;
    platform::Text* evalText             = nullptr;
    // What the review reads each frame, found once.
    const platform::GameObject* whitePanel = nullptr;
    const platform::GameObject* blackPanel = nullptr;
    LogView* log                           = nullptr;

    void update() override;

    // The arrow's squares (0 is a8, 63 is h1) while it is shown.
    std::optional<std::pair<int, int>> arrowSquares() const { return _arrow; }
    // White's share of the bar (0..1) and its text while the bar is shown.
    std::optional<float> evalShare() const { return _share; }
    std::string evalLabel() const;

    // Where the evaluation bar goes on a layout, and whether it runs across (phones).
    static platform::Rect barPlace(const BoardScreenLayout& layout, bool& across);

private:
    void _showArrow();
    void _showBar();
    void _markLog();
    void _placeBar();

    std::optional<std::pair<int, int>> _arrow;
    std::optional<float> _share;
    std::uint64_t _markedRevision = ~std::uint64_t{0};
    bool _marked                  = false;
    platform::Vec2 _placedCanvas{-1, -1};
    platform::Rect _bar;
    bool _across = false;
};

// Adds the arrow under "BoardRoot" ("ReviewArrow" with "ReviewArrowShaft" and
// "ReviewArrowHead") and the bar on the canvas ("EvalBar" with "EvalBarWhite" and
// "EvalBarText"), and the component on the controller.
ReviewOnBoard&
buildReviewOnBoard(platform::Scene& scene, cgChessBoardScript& board, ReviewPanel& review);

}  // namespace korvane::board
