#include "board_scene/board_presentation.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/hand_moves.h"
#include "board_scene/piece_handling.h"
#include "board_scene/square_script.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace korvane::board {

namespace {

// The square one file and rank step from `index` on an 8x8 board (a8 is 0), if any.
std::optional<std::uint8_t> step(std::uint8_t index, int files, int ranks) {
    const int file = index % 8 + files;
    const int row  = index / 8 - ranks;
    if (file < 0 || file > 7 || row < 0 || row > 7) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(row * 8 + file);
}

}  // namespace

// The arrows move the cursor as the player sees the board: of the four neighbouring squares,
// the one whose picture lies most in the arrow's direction, so that a board turned for
// black, or the flat view, moves it the way the arrow points.
std::optional<std::uint8_t> HandMoves::_cursorNeighbour(platform::Vec2 direction) const {
    if (!_cursor) {
        return std::nullopt;
    }
    const platform::Camera* camera = _board.scene().mainCamera();
    const auto& names              = _board.game().board().SquareNames;
    auto onScreen                  = [&](std::uint8_t index) -> std::optional<platform::Vec2> {
        cgSquareScript* square =
            index < names.size() ? _board.pieces()._getSquare(names[index]) : nullptr;
        return camera && square ? camera->worldToScreenPoint(square->gameObject().position())
                                                 : std::nullopt;
    };
    const std::optional<platform::Vec2> here = onScreen(*_cursor);
    std::optional<std::uint8_t> best;
    float bestScore = 0;
    for (const auto& [files, ranks] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const std::optional<std::uint8_t> next    = step(*_cursor, files, ranks);
        const std::optional<platform::Vec2> there = next ? onScreen(*next) : std::nullopt;
        if (!here || !there) {
            continue;
        }
        const platform::Vec2 d = *there - *here;
        const float score      = d.x * direction.x + d.y * direction.y;
        if (score > bestScore) {
            best      = next;
            bestScore = score;
        }
    }
    return best;
}

bool HandMoves::_followCursor() {
    using platform::Key;
    const platform::Input& in = _board.input();
    const game::Game& game    = _board.game();
    if (game.over() || game.board().squares.size() != 64) {
        _cursor.reset();
        return false;
    }
    const bool up = in.keyPressed(Key::Up), down = in.keyPressed(Key::Down);
    const bool left = in.keyPressed(Key::Left), right = in.keyPressed(Key::Right);
    if (!_cursor) {
        // Up or Down shows it (Left and Right step through the game until then), on the
        // lifted piece's square or on the king of the side to move.
        if (!up && !down) {
            return false;
        }
        if (std::optional<std::uint8_t> selected = _board.pieces().selectedSquare()) {
            _cursor = selected;
        } else {
            const std::int8_t king = game.whiteToMove() ? 6 : -6;
            const auto& squares    = game.board().squares;
            for (std::size_t i = 0; i < squares.size(); ++i) {
                if (squares[i] == king) {
                    _cursor = static_cast<std::uint8_t>(i);
                }
            }
        }
        _board.presentation().refreshMarks();
        return _cursor.has_value();
    }
    bool took = false;
    for (const auto& [pressed, direction] :
         {std::pair{up, platform::Vec2{0, 1}}, std::pair{down, platform::Vec2{0, -1}},
          std::pair{left, platform::Vec2{-1, 0}}, std::pair{right, platform::Vec2{1, 0}}}) {
        if (pressed) {
            if (std::optional<std::uint8_t> next = _cursorNeighbour(direction)) {
                _cursor = next;
            }
            took = true;
        }
    }
    if (in.keyPressed(Key::Space) || in.keyPressed(Key::Enter)) {
        _cursorPick();
        took = true;
    }
    if (in.keyPressed(Key::Escape) && !_board.pieces().selectedPiece()) {
        _cursor.reset();  // a lifted piece goes back first (the board's Escape)
        took = true;
    }
    if (took) {
        _board.presentation().refreshMarks();
    }
    return took;
}

// Space or Enter on the cursor: puts the lifted piece down there (a move when it can go
// there), or lifts the side to move's piece under the cursor.
void HandMoves::_cursorPick() {
    PieceHandling& pieces = _board.pieces();
    if (!_cursor || !_board.playerCanMove() || pieces.moveAnimating()
        || _board.presentation().boardTurning()) {
        return;
    }
    const auto& names = _board.game().board().SquareNames;
    if (*_cursor >= names.size()) {
        return;
    }
    cgSquareScript* square    = pieces._getSquare(names[*_cursor]);
    cgChessPieceScript* under = pieces._getPieceOn(names[*_cursor]);
    if (cgChessPieceScript* lifted = pieces.selectedPiece(); lifted && square) {
        const std::vector<cgSimpleMove> moves = pieces.movesTouching(*lifted, *square);
        if (!moves.empty()) {
            pieces.forget();
            _play(moves);
            return;
        }
        if (lifted == under || !under || under->white() != _board.game().whiteToMove()) {
            pieces.deselect();  // put down where it stands
            return;
        }
    }
    if (under && under->white() == _board.game().whiteToMove()) {
        pieces._pieceDown(*under);
    }
}

}  // namespace korvane::board
