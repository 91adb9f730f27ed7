#pragma once

#include "platform/math.h"

namespace korvane::board {

class cgChessPieceScript;

// A press on a piece of the side to move, followed until its release. It becomes a drag
// once the pointer has moved further than a click's wander; until then the press is a
// click, and the piece's own touch selects it as before.
class PieceDrag {
public:
    // Canvas pixels a click may wander without becoming a drag.
    static constexpr float START_DISTANCE = 10.0f;

    void press(cgChessPieceScript* piece, platform::Vec2 at) {
        _piece   = piece;
        _pressAt = at;
        _live    = false;
    }
    // Follows the pointer to `at`; true once the press is a drag.
    bool moveTo(platform::Vec2 at) {
        if (_piece && !_live) {
            const platform::Vec2 d = at - _pressAt;
            _live                  = d.x * d.x + d.y * d.y >= START_DISTANCE * START_DISTANCE;
        }
        return _live;
    }
    void clear() {
        _piece = nullptr;
        _live  = false;
    }
    cgChessPieceScript* piece() const { return _piece; }
    bool live() const { return _piece && _live; }

private:
    cgChessPieceScript* _piece = nullptr;
    platform::Vec2 _pressAt;
    bool _live = false;
};

}  // namespace korvane::board
