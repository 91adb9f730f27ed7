/*
 * Counts the move sequences of a given length by playing and reverting legal moves on the caller's
 * board, which needs each move paired with its revert. perftDivide splits that count by first
 * move, calling perftCount one ply shallower.
 */
#include "rules/perft.h"

#include "rules/coordinate_move.h"

namespace {

// One reusable move list per ply keeps the count free of allocations once warm.
std::uint64_t countLeaves(cgBoard& board,
                          int depth,
                          cgPromotions promotions,
                          std::vector<std::vector<cgSimpleMove>>& lists) {
    // Indexed by remaining depth, so the recursion below never overwrites the list being walked
    // here.
    auto& list = lists[static_cast<std::size_t>(depth)];
    board.findStrictLegalMoves(board.whiteTurnToMove(), list, promotions);
    // At the last ply the number of moves is the count, so none is played.
    if (depth == 1) {
        return list.size();
    }
    std::uint64_t total = 0;
    for (cgSimpleMove& m : list) {
        board.move(m);
        total += countLeaves(board, depth - 1, promotions, lists);
        board.revert();
    }
    return total;
}
}  // namespace

std::uint64_t perftCount(cgBoard& board, int depth, cgPromotions promotions) {
    if (depth <= 0) {
        return 1;
    }
    // One extra slot because depth itself is an index; slot 0 stays unused.
    std::vector<std::vector<cgSimpleMove>> lists(static_cast<std::size_t>(depth) + 1);
    return countLeaves(board, depth, promotions, lists);
}

std::vector<std::pair<std::string, std::uint64_t>>
perftDivide(cgBoard& board, int depth, cgPromotions promotions) {
    std::vector<std::pair<std::string, std::uint64_t>> result;
    if (depth <= 0) {
        return result;
    }
    std::vector<cgSimpleMove> roots =
        board.findStrictLegalMoves(board.whiteTurnToMove(), promotions);
    for (cgSimpleMove& m : roots) {
        // Written before the move is played, while its side is still to move.
        std::string text = coordinateText(board, m);
        board.move(m);
        result.emplace_back(std::move(text), perftCount(board, depth - 1, promotions));
        board.revert();
    }
    return result;
}
