#pragma once

#include <vector>

namespace korvane::review {

// A side's accuracy over a game, from the accuracy of each of its moves (see
// moveAccuracy) and the white Win% of every position of the game:
//
//   w       = clamp(moves / 10, 2, 8) positions, at most the number of positions;
//   window  = for move i, the w positions ending with the one the move led to; the moves
//             before the first full window use the first w positions;
//   weight  = the standard deviation of the white Win% in the move's window, held to
//             0.5..12, so moves in calm phases count less than moves where the game
//             swings;
//   wmean   = sum(weight * accuracy) / sum(weight) over the side's moves;
//   hmean   = n / sum(1 / max(accuracy, 1)) over the side's n moves (a move of accuracy
//             below 1 counts as 1, so one lost game does not make the figure zero);
//   accuracy = (wmean + hmean) / 2.
//
// The harmonic mean keeps one blunder from vanishing among twenty easy moves. A side
// without moves gets no figure.
struct SideAccuracy {
    bool hasMoves   = false;
    double accuracy = 0.0;
};

struct GameAccuracy {
    SideAccuracy white;
    SideAccuracy black;
};

// `whiteWin` holds the white Win% of positions 0..n (n moves); `moveAccuracies` the n
// move accuracies; the first move is white's when `whiteMovesFirst`.
GameAccuracy gameAccuracy(const std::vector<double>& whiteWin,
                          const std::vector<double>& moveAccuracies,
                          bool whiteMovesFirst);

}  // namespace korvane::review
