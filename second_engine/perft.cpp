/*
 * Counts leaves by depth-first recursion on one shared board, pairing each successful Make with a
 * TakeBack.
 */
#include "second_engine/perft.h"

#include "second_engine/mailbox_board.h"

namespace Vantor::Chess::Engine {

std::uint64_t perft(MailboxBoard& board, int depth, const std::atomic<bool>* stop) {
    if (depth <= 0) {
        return 1;
    }
    if (!board.hasMoveRoom() || (stop != nullptr && stop->load(std::memory_order_relaxed))) {
        return 0;
    }
    board.GeneratePlyMoves();
    std::uint64_t leaves = 0;
    for (int i = board.plyBegin(); i < board.plyEnd(); ++i) {
        // A refused move leaves the position unchanged, so it must skip TakeBack, which would undo
        // an earlier move.
        if (!board.Make(board.moveList[i].move)) {
            continue;
        }
        leaves += depth == 1 ? 1 : perft(board, depth - 1, stop);
        board.TakeBack();
    }
    return leaves;
}

}  // namespace Vantor::Chess::Engine
