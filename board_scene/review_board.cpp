/*
 * Draws a review's findings around the board: an arrow for the better move, an evaluation bar and
 * marks in the move log. Each frame update() compares what the review panel and the board now show
 * with what was drawn last, so the arrow and the marks are redone only on a change. Nothing here
 * alters the review; it is read through the panel, whose revision number tells when the log needs
 * new marks. buildReviewOnBoard makes the objects hidden, and the bar gets its real place and size
 * the first time it is shown.
 */
#include "board_scene/review_board.h"

#include "board_scene/chess_board_script.h"
#include "board_scene/log_view.h"
#include "board_scene/review_panel.h"
#include "board_scene/scene_layout.h"
#include "board_scene/screen_layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "review/move_class.h"
#include "review/win_chances.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane::board {

namespace {

using platform::Color;
using platform::GameObject;
using review::MoveClass;

constexpr Color ARROW{0.22f, 0.55f, 0.95f, 0.82f};
constexpr Color BAR_BLACK{0.16f, 0.16f, 0.18f, 1};
constexpr Color BAR_WHITE{0.92f, 0.92f, 0.88f, 1};
constexpr Color LABEL{0.86f, 0.87f, 0.90f, 1};
// The arrow, in board units (a square is 1): it lies just above the squares and their marks.
constexpr float ARROW_HEIGHT = 0.04f;
constexpr float SHAFT_WIDTH  = 0.16f;
constexpr float HEAD_LENGTH  = 0.44f;
constexpr float HEAD_WIDTH   = 0.52f;
// The shaft starts off the piece's centre, so that the piece stays in view under it.
constexpr float TAIL_GAP     = 0.28f;
// In canvas units, unlike the arrow's sizes above. barPlace takes it off the length of an upright
// bar, so a taller label makes a shorter bar.
constexpr float LABEL_HEIGHT = 18;

// The square a coordinate text names at `at` ("e2" in "e2e4"), 0 (a8) .. 63 (h1), or -1.
int squareAt(const std::string& text, std::size_t at) {
    // Only two characters are read, so text after them does no harm; a text that ends too early,
    // or is empty, gives -1 instead of a read past its end.
    if (text.size() < at + 2) {
        return -1;
    }
    const char file = text[at], rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') {
        return -1;
    }
    // For "e2" this is (8 - 2) * 8 + 4 = 52; "a8" gives 0 and "h1" gives 63.
    return (8 - (rank - '0')) * 8 + (file - 'a');
}

}  // namespace

// The canvas's y grows upwards, so board.y is the area's lower edge. In the Wide case the bar's
// top is at board.h - 26 above that edge; the score, 18 high and starting 2 above the bar, then
// ends 6 below the area's top.
platform::Rect ReviewOnBoard::barPlace(const BoardScreenLayout& l, bool& across) {
    across                      = l.shape == ScreenShape::Portrait;
    const platform::Rect& board = l.boardArea;
    switch (l.shape) {
    case ScreenShape::Wide:
        // In the board's left margin, clear of the near corner of the board seen in 3D and
        // of the flat board's frame; its score above its top.
        return {board.x + 6, board.y + 94, BAR_THICKNESS, board.h - 94 - LABEL_HEIGHT - 8};
    case ScreenShape::Tablet:
        return {board.x + 8, board.y + 64, BAR_THICKNESS, board.h - 64 - LABEL_HEIGHT - 16};
    case ScreenShape::Portrait:
        break;
    }
    // Across the top of the band under the board (the review panel leaves it free), its
    // score at its right end.
    const float left  = std::min(l.bottomPanel.x, l.log.x);
    const float right = std::max(l.bottomPanel.x + l.bottomPanel.w, l.log.x + l.log.w);
    const float top   = std::max(l.bottomPanel.y + l.bottomPanel.h, l.log.y + l.log.h);
    // The 60 taken off the width is for the score, which _placeBar starts 6 past the bar's right
    // end.
    return {left, top - ReviewPanel::BAND_EVAL_STRIP + 8, right - left - 60, BAR_THICKNESS};
}

std::string ReviewOnBoard::evalLabel() const {
    return evalText ? evalText->text : std::string();
}

void ReviewOnBoard::update() {
    if (!board || !review) {
        return;
    }
    _showArrow();
    _showBar();
    _markLog();
}

void ReviewOnBoard::_showArrow() {
    std::optional<std::pair<int, int>> wanted;
    const auto shown = review->shownMove();
    // shownMove counts moves from 0 while shownPly counts half-moves played, so move 0 belongs to
    // ply 1. The arrow therefore shows only while the board stands just after the reviewed move,
    // and goes once the board is stepped elsewhere.
    if (review->reviewShown() && shown && static_cast<int>(*shown) + 1 == board->shownPly()) {
        const review::GameReview& r    = review->currentReview();
        const std::vector<bool>& known = review->knownPositions();
        // The positions before and after the move must both have a score before its class counts.
        // _markLog and the panel's dots use the same test, so the three agree while a review is
        // still running.
        if (*shown < r.moves.size() && *shown + 1 < known.size() && known[*shown]
            && known[*shown + 1]) {
            const review::MoveReview& m = r.moves[*shown];
            const int from              = squareAt(m.bestCoordinates, 0);
            const int to                = squareAt(m.bestCoordinates, 2);
            // bestSan is empty until the better move has been described. Equal squares are turned
            // away because the arrow's length would be 0, and the direction below is divided by
            // it.
            if (m.judgement.moveClass != MoveClass::Best && !m.bestSan.empty() && from >= 0
                && to >= 0 && from != to) {
                wanted = std::pair{from, to};
            }
        }
    }
    // The usual way out: an unchanged arrow is neither moved nor drawn anew. Without an arrow
    // object _arrow stays empty, so arrowSquares() reports nothing that is not on the board.
    if (wanted == _arrow || !arrow) {
        return;
    }
    _arrow = wanted;
    if (wanted && arrow->parent()) {
        // The last of the board's parts, drawn after the pieces that the board placed since.
        GameObject* root = arrow->parent();
        // The parent is kept in root before this, since it can't be asked for once the arrow is
        // detached. Detaching first is what makes the arrow join again as the last child.
        arrow->setParent(nullptr);
        arrow->setParent(root);
    }
    arrow->setActive(wanted.has_value());
    if (!wanted || !arrowShaft || !arrowHead) {
        return;
    }
    const platform::Vec3 from = squarePosition(wanted->first);
    const platform::Vec3 to   = squarePosition(wanted->second);
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::hypot(dx, dz);
    // (ux, uz) is the move's direction with length 1, so multiplying it by a distance gives a
    // point that far along the move.
    const float ux = dx / length, uz = dz / length;
    // A sprite's image runs with its top towards the object's -z: turned about the
    // vertical so that -z points along the move.
    const float degrees       = std::atan2(-dx, -dz) * 180.0f / 3.14159265f;
    // A move along -z (dx 0, dz -2) gives 0 degrees, and one along +x (dx 2, dz 0) gives -90.
    const platform::Quat turn = platform::Quat::fromAxisAngle({0, 1, 0}, degrees);
    const float shaft         = length - HEAD_LENGTH;
    GameObject& shaftObject   = arrowShaft->gameObject();
    shaftObject.setLocalPosition({from.x + ux * shaft / 2, ARROW_HEIGHT, from.z + uz * shaft / 2});
    shaftObject.setLocalRotation(turn);
    arrowShaft->size       = {SHAFT_WIDTH, shaft};
    GameObject& headObject = arrowHead->gameObject();
    // The position is the middle of the head, half its length short of the target, so that the tip
    // meets the target square's centre: for a length of 2 the middle is at 1.78.
    headObject.setLocalPosition({from.x + ux * (length - HEAD_LENGTH / 2), ARROW_HEIGHT,
                                 from.z + uz * (length - HEAD_LENGTH / 2)});
    headObject.setLocalRotation(turn);
    arrowHead->size = {HEAD_WIDTH, HEAD_LENGTH};
    engine().requestRedraw();
}

void ReviewOnBoard::_placeBar() {
    const platform::Vec2 canvas = engine().canvasSize();
    // The layout depends on the canvas size alone, so it is worked out again only when that
    // changes. _placedCanvas starts at -1, -1, which no real canvas has, so the first call places
    // the bar.
    if (canvas.x == _placedCanvas.x && canvas.y == _placedCanvas.y) {
        return;
    }
    _placedCanvas = canvas;
    // barPlace also sets _across, which the label below and white's part in _showBar rely on.
    _bar          = barPlace(boardScreenLayout(canvas), _across);
    evalBar->setLocalPosition({_bar.x, _bar.y, 0});
    evalBar->getComponent<platform::UiRect>()->size = {_bar.w, _bar.h};
    if (evalText) {
        GameObject& label = evalText->gameObject();
        if (_across) {
            label.setLocalPosition({_bar.w + 6, (_bar.h - LABEL_HEIGHT) / 2, 0});
            evalText->alignment = platform::TextAlign::MiddleLeft;
        } else {
            label.setLocalPosition({-4, _bar.h + 2, 0});
            evalText->alignment = platform::TextAlign::MiddleLeft;
        }
        label.getComponent<platform::UiRect>()->size = {56, LABEL_HEIGHT};
    }
}

void ReviewOnBoard::_showBar() {
    if (!evalBar) {
        return;
    }
    // The bar needs the panel to be open; the arrow and the log's marks need only reviewShown(),
    // so they can outlast it.
    const bool shown = review->reviewShown() && review->open();
    if (evalBar->activeSelf() != shown) {
        evalBar->setActive(shown);
    }
    if (!shown) {
        _share.reset();
        return;
    }
    // Must come before the sizes below, which are shares of _bar.
    _placeBar();
    const review::GameReview& r    = review->currentReview();
    const std::vector<bool>& known = review->knownPositions();
    // A negative ply would turn into a huge index in the cast, so it counts as the start position.
    const auto ply                 = static_cast<std::size_t>(std::max(0, board->shownPly()));
    std::optional<float> share;
    std::string label = "\u2026";
    if (ply < known.size() && known[ply] && ply < r.scores.size()) {
        const review::Score& score = r.scores[ply];
        // whiteWin is in percent: 62.5 becomes a share of 0.625.
        share = static_cast<float>(std::clamp(r.whiteWin[ply] / 100.0, 0.0, 1.0));
        if (score.mate && score.mateIn == 0) {
            label = score.whiteMates ? "1-0" : "0-1";  // mate on the board
        } else {
            label = review::displayText(score);
        }
    }
    _share        = share;
    // A position without a score yet gets a bar split in the middle and the label "…". _share
    // stays empty, so evalShare() still tells that apart from a real half.
    const float s = share.value_or(0.5f);
    auto* whiteRect =
        evalWhite ? evalWhite->gameObject().getComponent<platform::UiRect>() : nullptr;
    if (whiteRect) {
        // White's part starts at white's end of the board: the bottom, or the top while
        // the board is seen from black's side (black's panel then stands lower).
        const bool blackBelow = whitePanel && blackPanel
                                && blackPanel->localPosition().y < whitePanel->localPosition().y;
        // With _bar.h 300 and s 0.7 white's part is 210 high; seen from black's side it starts at
        // 90, so that it ends at the bar's top. A bar that runs across fills from the left
        // whichever side the board is seen from.
        whiteRect->size =
            _across ? platform::Vec2{_bar.w * s, _bar.h} : platform::Vec2{_bar.w, _bar.h * s};
        evalWhite->gameObject().setLocalPosition(
            {0, !_across && blackBelow ? _bar.h * (1 - s) : 0, 0});
    }
    if (evalText && evalText->text != label) {
        evalText->text = label;
    }
}

void ReviewOnBoard::_markLog() {
    LogView* view = log;
    if (!view) {
        return;
    }
    if (!review->reviewShown()) {
        // The marks are cleared once, when the review goes away; _marked keeps later frames from
        // clearing an already clean log.
        if (_marked) {
            view->setMarks({});
            _marked = false;
        }
        return;
    }
    // The panel raises its revision whenever it rebuilds or drops the review. _marked is tested
    // too, so that marks taken away are set again even if the revision is the one already seen.
    if (review->revision() == _markedRevision && _marked) {
        return;
    }
    _markedRevision                = review->revision();
    const review::GameReview& r    = review->currentReview();
    const std::vector<bool>& known = review->knownPositions();
    // Indexed by ply: entry 0 is the start position and stays empty, and move m has its mark at m
    // + 1.
    std::vector<std::optional<LogView::Mark>> marks(r.moves.size() + 1);
    for (std::size_t m = 0; m < r.moves.size(); ++m) {
        const MoveClass c = r.moves[m].judgement.moveClass;
        // The comparison needs MoveClass to list its classes from best to worst. Better classes
        // than Inaccuracy leave their entry empty.
        if (m + 1 < known.size() && known[m] && known[m + 1] && c >= MoveClass::Inaccuracy) {
            marks[m + 1] = LogView::Mark{std::string(review::annotationMark(c)), moveClassColor(c)};
        }
    }
    view->setMarks(std::move(marks));
    _marked = true;
}

// Needs the board's own objects to be there already, as it finds them by name, inactive ones
// included. The move log may be missing; then _markLog does nothing.
ReviewOnBoard&
buildReviewOnBoard(platform::Scene& scene, cgChessBoardScript& board, ReviewPanel& review) {
    auto& onBoard  = board.gameObject().addComponent<ReviewOnBoard>();
    onBoard.board  = &board;
    onBoard.review = &review;

    // The arrow lies on the board under its root, so it turns with the board and shows in
    // both views; made after the pieces' holder, it is drawn over the flat pieces.
    GameObject* root  = scene.findIncludingInactive("BoardRoot");
    GameObject& arrow = scene.createObject("ReviewArrow", root);
    for (const char* part : {"ReviewArrowShaft", "ReviewArrowHead"}) {
        GameObject& object = scene.createObject(part, &arrow);
        auto& sprite       = object.addComponent<platform::SpriteRenderer>();
        sprite.color       = ARROW;
        // The name is compared as a std::string, because == on two char pointers would compare
        // addresses and not the text.
        sprite.image       = part == std::string("ReviewArrowHead") ? "ui.arrowhead" : "ui.white";
        (part == std::string("ReviewArrowHead") ? onBoard.arrowHead : onBoard.arrowShaft) = &sprite;
    }
    arrow.setActive(false);
    onBoard.arrow = &arrow;

    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, {0.25f, 0.25f, 0.3f, 1}, 14});
    GameObject* canvas = scene.findIncludingInactive("Canvas");
    // The place and the height of 100 only stand in until _placeBar sets both, which happens as
    // soon as the bar is shown.
    GameObject& bar    = ui.image("EvalBar", canvas, {0, 0}, {ReviewOnBoard::BAR_THICKNESS, 100},
                                  "ui.white", BAR_BLACK);
    onBoard.evalWhite  = ui.image("EvalBarWhite", &bar, {0, 0}, {0, 0}, "ui.white", BAR_WHITE)
                            .getComponent<platform::Image>();
    onBoard.evalText = ui.text("EvalBarText", &bar, {0, 0}, {56, LABEL_HEIGHT}, "", 14, LABEL,
                               platform::TextAlign::MiddleLeft)
                           .getComponent<platform::Text>();
    bar.setActive(false);
    onBoard.evalBar    = &bar;
    onBoard.whitePanel = scene.findIncludingInactive("P1Panel");
    onBoard.blackPanel = scene.findIncludingInactive("P2Panel");
    if (GameObject* logObject = scene.findIncludingInactive("MoveLog")) {
        onBoard.log = logObject->getComponent<LogView>();
    }
    return onBoard;
}

}  // namespace korvane::board
