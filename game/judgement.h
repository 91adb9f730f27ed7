#pragma once

#include "game/game_end.h"
#include "rules/board.h"

#include <optional>

namespace korvane::game {

// What the rules say of a position once a move has been played on it.
struct Judgement {
    bool inCheck = false;        // the side to move is in check
    std::optional<GameEnd> end;  // the game ends here, and why
};

// The one place that decides whether a game ends on the board. In order:
// - checkmate: the side to move is in check and has no legal move;
// - check: in check with a legal move left (the game goes on);
// - stalemate: not in check and no legal move;
// - otherwise bare material (see isInsufficientMaterial);
// and then, unless the game has already ended, the repetition rule of the move squares (see
// rules/repetition_rule.h), which may also end a game in which the side to move is in check.
Judgement judgePosition(const cgBoard& board);

// The end of a game whose side `white` ran out of time: a loss, or a draw when the other
// side has too little left to mate.
GameEnd flagFall(const cgBoard& board, bool white);

}  // namespace korvane::game
