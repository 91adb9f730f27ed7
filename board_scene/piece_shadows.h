#pragma once

#include "platform/component.h"

namespace korvane::board {

// Shadows of the board scene. With real-time shadows on (stored "RTS" non-zero) the main
// light casts soft shadows and the pieces get none of their own; otherwise every piece gets
// a flat blob shadow, smaller under pawns.
class PieceShadows : public platform::Component {
public:
    void start() override;
    // Rebuilds the flat shadows of every object tagged "piece".
    void InitShadows();
    // Removes the flat shadows made last.
    void DestroyShadows();
    int shadowCount() const;
};

}  // namespace korvane::board
