#pragma once

#include <atomic>
#include <cstdint>

namespace Vantor::Chess::Engine {

class MailboxBoard;

// Counts the leaf positions of the legal-move tree of the given depth from the board's
// current position (make and take-back, so the board is left as it was). The depth is
// capped so that the move stack and the ply stack always have room. When `stop` is given
// and becomes true, the count ends early and what it returns is only a part of the tree.
std::uint64_t perft(MailboxBoard& board, int depth, const std::atomic<bool>* stop = nullptr);

}  // namespace Vantor::Chess::Engine
