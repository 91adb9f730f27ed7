#include "opponent/level_guard.h"

#include "opponent/repetition.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int pieceMaterial(std::int8_t code) {
    switch (code < 0 ? -code : code) {
    case 1:
        return 1;
    case 2:
        return 5;
    case 3:
    case 4:
        return 3;
    case 5:
        return 9;
    default:
        return 0;
    }
}

// Whether `m` captures or moves a pawn, so that the fifty-move count starts again.
bool resetsCount(const cgBoard& board, const cgSimpleMove& m) {
    if (m.isEnPassant()) {
        return true;
    }
    if (m.from >= board.squares.size() || m.to >= board.squares.size()) {
        return false;
    }
    return board.squares[m.to] != 0 || std::abs(board.squares[m.from]) == 1;
}

// Whether the opponent, after `m`, has a reply that completes a repetition.
bool opponentCanRepeat(cgBoard& board, cgSimpleMove m, bool asWhite) {
    board.move(m);
    bool repeats = false;
    const cgPositionHistory after(board);
    for (const cgSimpleMove& reply : board.findStrictLegalMoves(!asWhite)) {
        if (after.drawsByRepetition(board, reply)) {
            repeats = true;
            break;
        }
    }
    board.revert();
    return repeats;
}

// Whether `m` lets the queen of the side that moves be taken for a minor piece or less:
// the material after the opponent's best queen capture and the mover's best recapture on
// that square, against the material before `m`.
bool hangsQueen(cgBoard& board, cgSimpleMove m, bool asWhite) {
    const int before           = materialLead(board, asWhite);
    const std::int8_t ownQueen = asWhite ? 5 : -5;
    board.move(m);
    bool hangs = false;
    for (cgSimpleMove reply : board.findStrictLegalMoves(!asWhite)) {
        if (reply.to >= board.squares.size() || board.squares[reply.to] != ownQueen) {
            continue;
        }
        board.move(reply);
        int best = materialLead(board, asWhite);
        for (cgSimpleMove back : board.findStrictLegalMoves(asWhite)) {
            if (back.to != reply.to) {
                continue;
            }
            board.move(back);
            best = std::max(best, materialLead(board, asWhite));
            board.revert();
        }
        board.revert();
        if (best - before <= -6) {
            hangs = true;
            break;
        }
    }
    board.revert();
    return hangs;
}

// Whether `m` lets the game be drawn: it stalemates, completes a repetition, leaves the
// fifty-move count where the opponent's reply completes it, or lets the opponent complete
// a repetition.
bool drawsAway(cgBoard& board,
               bool asWhite,
               const cgSimpleMove& m,
               const cgPositionHistory& history,
               int clock) {
    if (moveOutcome(board, m) == cgMoveOutcome::Stalemates || history.drawsByRepetition(board, m)) {
        return true;
    }
    // After a move that leaves 99 half-moves without capture or pawn move, nearly every
    // reply of the opponent completes the hundred.
    if (!resetsCount(board, m) && clock + 1 >= 99) {
        return true;
    }
    return opponentCanRepeat(board, m, asWhite);
}

// The opponent's non-pawn material.
int piecesMaterial(const cgBoard& board, bool white) {
    int total = 0;
    for (const std::int8_t code : board.squares) {
        if ((code > 0) == white && code != 0 && std::abs(code) != 1) {
            total += pieceMaterial(code);
        }
    }
    return total;
}

int kingSquare(const cgBoard& board, bool white) {
    for (std::size_t i = 0; i < board.squares.size(); ++i) {
        if (board.squares[i] == (white ? 6 : -6)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// How well `m` drives a lone king (one with pawns or a minor piece at most) to a mate: the
// fewer moves the king has afterwards, the nearer it is to the edge and the nearer the
// own king, the more it is worth (at most a third of a pawn, below any material).
std::int32_t driveBonus(cgBoard& board, bool asWhite, cgSimpleMove m) {
    board.move(m);
    int kingMoves   = 0;
    const int their = kingSquare(board, !asWhite);
    for (const cgSimpleMove& reply : board.findStrictLegalMoves(!asWhite)) {
        kingMoves += static_cast<int>(reply.from) == their ? 1 : 0;
    }
    const int ours = kingSquare(board, asWhite);
    board.revert();
    if (their < 0 || ours < 0 || board.boardWidth != 8 || board.squares.size() != 64) {
        return 0;
    }
    const int r = their / 8, c = their % 8;
    const int edge     = 3 - std::min(std::min(r, 7 - r), std::min(c, 7 - c));  // 0 centre, 3 edge
    const int distance = std::max(std::abs(r - ours / 8), std::abs(c - ours % 8));
    return 30 * (8 - std::min(8, kingMoves)) + 15 * edge + 10 * (7 - distance);
}

// Keeps the moves `drop` refuses to, unless it refuses them all.
template <typename Drop>
void keepUnlessAll(cgMoveList& moves, Drop drop) {
    cgMoveList kept;
    for (const cgSimpleMove& m : moves) {
        if (!drop(m)) {
            kept.push_back(m);
        }
    }
    if (!kept.empty()) {
        moves = std::move(kept);
    }
}

}  // namespace

int materialLead(const cgBoard& board, bool white) {
    int lead = 0;
    for (const std::int8_t code : board.squares) {
        const int value = pieceMaterial(code);
        lead += (code > 0) == white ? value : -value;
    }
    return lead;
}

int halfMoveClock(const cgBoard& board, int startHalfMoveClock) {
    cgBoard walk = board.duplicate();
    int count    = 0;
    while (!walk.moves.empty()) {
        const cgSimpleMove last = walk.moves.back();
        walk.revert();
        if (board.isNullMove(last)) {
            continue;
        }
        if (last.capturedType != 0 || last.isEnPassant()
            || (last.from < walk.squares.size() && std::abs(walk.squares[last.from]) == 1)) {
            return count;
        }
        if (++count >= 100) {
            return count;
        }
    }
    return count + std::max(0, startHalfMoveClock);
}

bool throwsAwayWin(cgBoard& board, bool asWhite, const cgSimpleMove& m, int startHalfMoveClock) {
    if (board.whiteTurnToMove() != asWhite || materialLead(board, asWhite) < materialLeadToKeep
        || moveOutcome(board, m) == cgMoveOutcome::Mates) {
        return false;
    }
    const cgPositionHistory history(board);
    return drawsAway(board, asWhite, m, history, halfMoveClock(board, startHalfMoveClock));
}

cgMoveOutcome moveOutcome(cgBoard& board, cgSimpleMove m) {
    const bool mover = board.whiteTurnToMove();
    board.move(m);
    cgMoveOutcome outcome = cgMoveOutcome::Plays;
    if (board.findStrictLegalMoves(!mover).empty()) {
        outcome = board.isChecked(!mover) ? cgMoveOutcome::Mates : cgMoveOutcome::Stalemates;
    }
    board.revert();
    return outcome;
}

cgMoveList guardLevelMoves(
    const cgLevel& level, cgBoard& board, bool asWhite, cgMoveList ranked, int startHalfMoveClock) {
    if (board.whiteTurnToMove() != asWhite) {
        return ranked;
    }
    const cgMoveList legal = board.findStrictLegalMoves(asWhite);
    if (legal.empty()) {
        return ranked;
    }

    // A mate at once: the ranking's own first, else any legal one.
    for (const cgSimpleMove& m : ranked) {
        if (moveOutcome(board, m) == cgMoveOutcome::Mates) {
            return cgMoveList{m};
        }
    }
    for (cgSimpleMove m : legal) {
        if (moveOutcome(board, m) == cgMoveOutcome::Mates) {
            const std::int32_t win = cgEngine::KingCaptureScore - 3;
            m.val                  = asWhite ? win : -win;
            return cgMoveList{m};
        }
    }

    if (materialLead(board, asWhite) >= materialLeadToKeep) {
        const cgPositionHistory history(board);
        const int clock = halfMoveClock(board, startHalfMoveClock);
        keepUnlessAll(ranked, [&](const cgSimpleMove& m) {
            return drawsAway(board, asWhite, m, history, clock);
        });
    }

    if (materialLead(board, asWhite) >= 5 && piecesMaterial(board, !asWhite) <= 3) {
        // A lone king: among moves the search scores alike, the one that hems it in.
        for (cgSimpleMove& m : ranked) {
            const std::int32_t bonus = driveBonus(board, asWhite, m);
            m.val += asWhite ? bonus : -bonus;
        }
        std::stable_sort(ranked.begin(), ranked.end(), [asWhite](const auto& a, const auto& b) {
            return asWhite ? a.val > b.val : a.val < b.val;
        });
    }

    if (level.guardsQueen) {
        keepUnlessAll(ranked, [&](const cgSimpleMove& m) { return hangsQueen(board, m, asWhite); });
    }
    return ranked;
}
