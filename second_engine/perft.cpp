#include "second_engine/perft.h"

#include "second_engine/mailbox_board.h"

namespace Vantor::Chess::Engine {

std::uint64_t perft(MailboxBoard& board, int depth) {
    if (depth <= 0) {
        return 1;
    }
    if (!board.hasMoveRoom()) {
        return 0;
    }
    board.GeneratePlyMoves();
    std::uint64_t leaves = 0;
    for (int i = board.plyBegin(); i < board.plyEnd(); ++i) {
        if (!board.Make(board.moveList[i].move)) {
            continue;
        }
        leaves += depth == 1 ? 1 : perft(board, depth - 1);
        board.TakeBack();
    }
    return leaves;
}

}  // namespace Vantor::Chess::Engine
