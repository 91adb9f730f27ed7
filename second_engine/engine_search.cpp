/*
 * Searches for the best move by deepening one level at a time and leaves its line in pv[0].
 * Think() calls Search(), which recurses over the moves and hands over to QuiescentSearch() at
 * depth 0. All levels share one board, move list and ply, so each successful Make() needs its
 * TakeBack(). A stop is an exception that leaves moves made, which Think() then undoes.
 * Initialize() and a raised `thinking` must come first.
 */
#include "second_engine/chess_engine.h"

#include <utility>

namespace Vantor::Chess::Engine {

namespace {

// Thrown through the search when `thinking` is cleared; caught by Think, which keeps the
// best line found so far.
struct SearchAborted {};

}  // namespace

void ChessEngine::checkThinking() const {
    if (!thinking.load(std::memory_order_acquire) || stopRequested.load(std::memory_order_acquire)
        || (nodeLimit > 0 && nodes >= nodeLimit)) {
        throw SearchAborted{};
    }
    // 0 is a multiple too, so a deadline already past ends the search at its first node.
    if (nodes % DEADLINE_CHECK_NODES != 0) {
        return;
    }
    const auto until = deadline.load(std::memory_order_relaxed);
    if (until != std::chrono::steady_clock::time_point::max()
        && std::chrono::steady_clock::now() >= until) {
        throw SearchAborted{};
    }
    if (pausePoint) {
        pausePoint();
    }
}

// Call it after TakeBack(), with ply back at the parent. pvLength holds an end index, not a count:
// at ply 2 with pvLength[3] = 5, entries 3 and 4 are copied behind the move and pvLength[2]
// becomes 5.
void ChessEngine::copyLine(Move move) {
    pv[ply][ply] = move;
    for (int j = ply + 1; j < pvLength[ply + 1]; ++j) {
        pv[ply][j] = pv[ply + 1][j];
    }
    pvLength[ply] = pvLength[ply + 1];
}

void ChessEngine::Think(int depth) {
    const int rootPly = ply;
    try {
        for (int d = 1; d <= depth; ++d) {
            followPV    = true;
            const int x = Search(-10000, 10000, d);
            if (onIteration) {
                IterationReport report{d, x, nodes, {}};
                for (int j = 0; j < pvLength[0]; ++j) {
                    report.line.push_back(pv[0][j]);
                }
                onIteration(report);
            }
            // A score this far out is a forced mate, so deepening further is not needed.
            if (x > 9000 || x < -9000) {
                break;
            }
        }
    } catch (const SearchAborted&) {
        while (ply > rootPly) {
            TakeBack();
        }
    }
}

int ChessEngine::Search(int alpha, int beta, int depth) {
    checkThinking();
    if (depth == 0) {
        return QuiescentSearch(alpha, beta);
    }
    ++nodes;
    pvLength[ply] = ply;
    // The root move named by repMove scores 0, like a draw: it beats moves below 0 and loses to
    // moves above.
    if (ply == 1 && history[0].move == repMove) {
        return 0;
    }
    if (!hasMoveRoom()) {
        return Evaluate();
    }
    const bool check = InCheck(side);
    if (check) {
        ++depth;
    }
    GeneratePlyMoves();
    if (followPV) {
        SortPV();
    }
    QuickSortMoveList(plyBegin(), plyEnd() - 1);

    bool anyLegal = false;
    for (int i = plyBegin(); i < plyEnd(); ++i) {
        const Move move = moveList[i].move;
        if ((ply == 0 && !allowedAtRoot(move)) || !Make(move)) {
            continue;
        }
        anyLegal    = true;
        const int x = -Search(-beta, -alpha, depth - 1);
        TakeBack();
        if (x > alpha) {
            heuristicHistory[move.from][move.to] += depth;
            if (x >= beta) {
                return beta;
            }
            alpha = x;
            copyLine(move);
        }
    }
    // Adding ply makes the quicker mate count more: mate at ply 3 is -9997, at ply 5 -9995. It is
    // settled before the fifty-move test, so mate outranks that draw.
    if (!anyLegal) {
        return check ? -10000 + ply : 0;
    }
    if (fifty >= 100) {
        return 0;
    }
    return alpha;
}

int ChessEngine::QuiescentSearch(int alpha, int beta) {
    checkThinking();
    ++nodes;
    pvLength[ply] = ply;
    // The side to move may decline every capture, so the static score serves as a lower bound.
    int x         = Evaluate();
    if (!hasMoveRoom()) {
        return x;
    }
    if (x >= beta) {
        return beta;
    }
    if (x > alpha) {
        alpha = x;
    }
    GeneratePlyCaptureMoves();
    if (followPV) {
        SortPV();
    }
    QuickSortMoveList(plyBegin(), plyEnd() - 1);
    for (int i = plyBegin(); i < plyEnd(); ++i) {
        const Move move = moveList[i].move;
        if (!Make(move)) {
            continue;
        }
        x = -QuiescentSearch(-beta, -alpha);
        TakeBack();
        if (x > alpha) {
            if (x >= beta) {
                return beta;
            }
            alpha = x;
            copyLine(move);
        }
    }
    return alpha;
}

// Must run between generating and sorting. followPV stays on while the list holds the earlier
// line's move for this ply; a miss turns it off until Think() sets it again.
void ChessEngine::SortPV() {
    followPV = false;
    for (int i = plyBegin(); i < plyEnd(); ++i) {
        if (moveList[i].move == pv[0][ply]) {
            followPV = true;
            moveList[i].score += 10000000;
            return;
        }
    }
}

void ChessEngine::QuickSortMoveList(int from, int to) {
    while (from < to) {
        const int p = PartitionMoveList(from, to);
        QuickSortMoveList(from, p - 1);
        from = p + 1;
    }
}

// Orders descending around the first score and returns that score's final index: 5, 9, 3, 7
// becomes 7, 9, 5, 3 and gives 2.
int ChessEngine::PartitionMoveList(int from, int to) {
    const int pivot = moveList[from].score;
    int i           = from + 1;
    int j           = to;
    while (i <= j) {
        while (i <= j && moveList[i].score > pivot) {
            ++i;
        }
        while (j >= i && moveList[j].score <= pivot) {
            --j;
        }
        if (i < j) {
            std::swap(moveList[i], moveList[j]);
            ++i;
            --j;
        }
    }
    std::swap(moveList[from], moveList[j]);
    return j;
}

}  // namespace Vantor::Chess::Engine
