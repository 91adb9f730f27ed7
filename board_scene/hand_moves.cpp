#include "board_scene/hand_moves.h"

#include "board_scene/board_presentation.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/piece_handling.h"
#include "board_scene/square_script.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/orbit_camera.h"
#include "platform/scene.h"
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

namespace korvane::board {

namespace {
// How far a dragged piece rides above the board: over every other piece, in 3D and in the
// flat view's drawing order alike.
constexpr float DRAG_LIFT = 0.6f;
// A piece dropped where it cannot go slides back to its square in this many seconds.
constexpr float SLIDE_BACK_SECONDS = 0.12f;
}  // namespace

HandMoves::Taken HandMoves::followInput() {
    if (_promotion.isOpen()) {
        _followPicker();
        return Taken::All;
    }
    if (_followMoveBox()) {
        return Taken::Keys;
    }
    return _followCursor() ? Taken::Keys : Taken::Nothing;
}

void HandMoves::forget() {
    closePromotionPicker();
    _drag.clear();
}

void HandMoves::_play(const std::vector<cgSimpleMove>& moves) {
    if (moves.size() > 1) {
        offerPromotion(moves);
    } else if (!moves.empty()) {
        _board._makeMove(moves.front());
    }
}

// --- the promotion picker ------------------------------------------------------------------

// The picker's four pieces stand in the pieces' own look (3D models or flat images, as the
// board shows them) over the squares they cover, whose own views step aside until the
// choice is made.
void HandMoves::offerPromotion(const std::vector<cgSimpleMove>& moves) {
    closePromotionPicker();
    const game::Game& game = _board.game();
    if (!_promotion.open(moves, game.whiteToMove())) {
        return;
    }
    const auto& names     = game.board().SquareNames;
    PieceHandling& pieces = _board.pieces();
    // The flat images of every piece face the player at the bottom; the picker's do too.
    std::optional<platform::Quat> imageTurn;
    for (cgChessPieceScript* piece : _board.presentation().livePieces()) {
        if (piece->twoDPieceHolder) {
            imageTurn = piece->twoDPieceHolder->localRotation();
            break;
        }
    }
    const auto& views = _board.views();
    platform::GameObject* parent =
        views.chessPieceHolder ? views.chessPieceHolder->parent() : nullptr;
    const auto& squares = _promotion.squares();
    for (std::size_t slot = 0; slot < squares.size(); ++slot) {
        if (squares[slot] >= names.size()) {
            continue;
        }
        const std::string& name = names[squares[slot]];
        if (cgChessPieceScript* covered = pieces._getPieceOn(name)) {
            covered->gameObject().setActive(false);
            _pickerCovered.push_back(covered);
        }
        cgSquareScript* square = pieces._getSquare(name);
        platform::GameObject* view =
            square ? _board.scene().instantiate(views.ChessPiecePrefab, parent) : nullptr;
        auto* piece = view ? view->getComponent<cgChessPieceScript>() : nullptr;
        if (!piece) {
            continue;  // the scene supplies no piece template: the marked squares still choose
        }
        view->setName("PromotionChoice");
        view->setLocalScale({1, 1, 1});
        view->setActive(true);
        piece->displayAs3D = _board.presentation().displaysIn3d();
        piece->SetType(_promotion.pieceCodeAt(slot));
        if (imageTurn && piece->twoDPieceHolder) {
            piece->twoDPieceHolder->setLocalRotation(*imageTurn);
        }
        view->setPosition(square->gameObject().position());
        _pickerViews.push_back(view);
    }
    _board.presentation().refreshMarks();
}

void HandMoves::closePromotionPicker() {
    for (platform::GameObject* view : _pickerViews) {
        if (!view->destroyed()) {
            _board.scene().destroyNow(view);
        }
    }
    _pickerViews.clear();
    for (cgChessPieceScript* covered : _pickerCovered) {
        if (!covered->destroyed()) {
            covered->gameObject().setActive(true);
        }
    }
    _pickerCovered.clear();
    const bool wasOpen = _promotion.isOpen();
    _promotion.close();
    if (wasOpen) {
        _board.presentation().refreshMarks();
    }
}

void HandMoves::_followPicker() {
    const game::Game& game = _board.game();
    if (game.over() || !_board.playerCanMove()) {
        closePromotionPicker();
        return;
    }
    const platform::Input& in = _board.input();
    if (in.keyPressed(platform::Key::Escape) || in.secondaryDown()) {
        closePromotionPicker();
        return;
    }
    if (!in.pointerDown() || in.pressStartedOnUi()) {
        return;
    }
    std::optional<cgSimpleMove> chosen;
    if (const auto hit = _board.scene().raycastFromScreen(in.pointerPosition(), 1000.0f);
        hit && hit->object && hit->object->name() != "tab1") {
        if (cgSquareScript* square = _board.pieces()._findSquareAt(hit->point)) {
            chosen = _promotion.choiceOn(game.board().IndexFromCellName(square->uniqueName));
        }
    }
    // A press anywhere but on a choice takes the move back: the pawn stays where it was.
    closePromotionPicker();
    if (chosen) {
        _board._makeMove(*chosen);
    }
}

// --- dragging --------------------------------------------------------------------------------

std::optional<platform::Vec3> HandMoves::_boardPointAt(platform::Vec2 screen) const {
    const std::vector<cgSquareScript*> squares = _board.getSquares();
    const std::optional<platform::Ray> ray     = _board.scene().screenPointToRay(screen);
    if (!ray || squares.empty() || std::abs(ray->direction.y) < 1e-6f) {
        return std::nullopt;
    }
    const float surface = squares.front()->gameObject().position().y;
    const float t       = (surface - ray->origin.y) / ray->direction.y;
    if (t < 0) {
        return std::nullopt;
    }
    const platform::Vec3 point = ray->at(t);
    // Off the board: further from every square's centre than its corners are.
    cgSquareScript* nearest = _board.pieces()._findSquareAt(point);
    if (!nearest || platform::Vec3::distance(nearest->gameObject().position(), point) > 0.71f) {
        return std::nullopt;
    }
    return point;
}

void HandMoves::followDrag() {
    const platform::Input& in = _board.input();
    const game::Game& game    = _board.game();
    PieceHandling& pieces     = _board.pieces();
    if (in.pointerDown()) {
        _drag.clear();
        if (in.pressStartedOnUi() || !_board.playerCanMove() || game.over()
            || pieces.moveAnimating() || _board.presentation().boardTurning()
            || pieces.blockerActive()) {
            return;
        }
        const auto hit = _board.scene().raycastFromScreen(in.pointerPosition(), 1000.0f);
        auto* piece =
            hit && hit->object ? hit->object->getComponent<cgChessPieceScript>() : nullptr;
        const auto& live = _board.presentation().livePieces();
        if (piece && !piece->dead && piece->square && piece->white() == game.whiteToMove()
            && std::find(live.begin(), live.end(), piece) != live.end()) {
            _drag.press(piece, in.pointerPosition());
            // The press moves the piece, not the camera.
            if (auto* orbit = _board.scene().findComponent<platform::OrbitCamera>()) {
                orbit->ignoreCurrentPress();
            }
        }
        return;
    }
    cgChessPieceScript* piece = _drag.piece();
    if (!piece) {
        return;
    }
    if (piece->destroyed() || !piece->square || game.over()) {
        _drag.clear();
        return;
    }
    // A right-click during a drag puts the piece back, as Escape does a lifted one.
    if (in.secondaryDown()) {
        const bool wasLive = _drag.live();
        _drag.clear();
        if (wasLive) {
            _drop(*piece, std::nullopt);
        }
        return;
    }
    // The press ends with a release, or without one when the window lost the pointer (it
    // went to the background, or the button came up where the window did not see it): the
    // piece then goes back.
    if (in.pointerUp() || !in.pointerHeld() || in.inBackground()) {
        const bool wasLive = _drag.live();
        _drag.clear();
        if (wasLive) {
            const bool dropped = in.pointerUp() && !in.inBackground();
            _drop(*piece, dropped ? _boardPointAt(in.pointerPosition()) : std::nullopt);
        }
        return;
    }
    if (!_drag.moveTo(in.pointerPosition())) {
        return;
    }
    if (pieces.selectedPiece() != piece) {
        pieces._pieceDown(*piece);  // selected, so its targets show while it moves
    }
    if (const std::optional<platform::Vec3> point = _boardPointAt(in.pointerPosition())) {
        _board.tweens().stop(piece->gameObject());
        piece->gameObject().setPosition(
            {point->x, piece->square->gameObject().position().y + DRAG_LIFT, point->z});
    }
}

void HandMoves::_drop(cgChessPieceScript& piece, std::optional<platform::Vec3> at) {
    PieceHandling& pieces                 = _board.pieces();
    cgSquareScript* target                = at ? pieces._findSquareAt(*at) : nullptr;
    const std::vector<cgSimpleMove> moves = target && _board.playerCanMove()
                                                ? pieces.movesTouching(piece, *target)
                                                : std::vector<cgSimpleMove>{};
    // Back to its square with a short slide: from a drop that is no move, and for a
    // promotion, whose picker then asks for the piece.
    if (moves.size() != 1) {
        platform::TweenOptions options;
        options.time = SLIDE_BACK_SECONDS;
        options.ease = platform::Ease::InOutSine;
        _board.tweens().moveTo(piece.gameObject(), piece.square->gameObject().position(), options);
    }
    if (moves.empty()) {
        pieces.deselect();
        return;
    }
    pieces.forget();
    _play(moves);
}

}  // namespace korvane::board
