/*
 * Turns a signed piece code into asset names: the magnitude picks the kind, the sign the colour,
 * and zero or a magnitude above 6 gives an empty name.
 */
#include "board_scene/scene_layout.h"

#include <array>

namespace korvane::board {

namespace {
const std::array<const char*, 6> KIND_NAMES = {"pawn", "rook", "knight", "bishop", "queen", "king"};

const char* kindName(int code) {
    const int kind = code < 0 ? -code : code;
    return kind >= 1 && kind <= 6 ? KIND_NAMES[static_cast<std::size_t>(kind - 1)] : nullptr;
}
}  // namespace

std::string pieceImageName(int code) {
    const char* kind = kindName(code);
    if (!kind) {
        return {};
    }
    // Zero has already returned, so not positive means black: -2 gives "piece2d.black.rook".
    return std::string("piece2d.") + (code > 0 ? "white." : "black.") + kind;
}

std::string pieceMeshName(int code) {
    const char* kind = kindName(code);
    return kind ? std::string("piece.") + kind : std::string{};
}

}  // namespace korvane::board
