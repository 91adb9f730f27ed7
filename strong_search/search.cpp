/*
 * Picks a move by iterative deepening: each worker runs an alpha-beta search from the root at
 * growing depths, and quiescence settles captures and checks at the leaves. The workers have their
 * own boards, histories and killers and share the position table, the stop flag and each other's
 * node counters. Searcher::search sets up the root moves and the time budget, fills the workers
 * before their threads start, runs worker 0 on the calling thread and takes the answer from it.
 * Scores are from the side to move's view, so they change sign at each ply. Once the stop flag is
 * set, returned scores mean nothing and callers must drop them.
 */
#include "strong_search/search.h"

#include "strong_search/evaluation.h"
#include "strong_search/move_picker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

namespace korvane::strong_search {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long A_DAY_MS = 24LL * 3600 * 1000;
// Stands for "no static evaluation", as when in check. The table holds it as a positive number,
// while local variables and staticEval use -NO_EVAL, which compares below real evaluations.
constexpr int NO_EVAL        = 32002;

// Late-move reductions by depth and move number: about ln(depth) * ln(moves) / 2.
struct ReductionTable {
    // Row and column 0 are set to zero because the logarithm of 0 is not finite. Depth 10, move
    // 20: 2.303 * 2.996 / 2.1 = 3.29, plus 0.5, cut to 3 plies.
    int r[64][64];
    ReductionTable() {
        for (int d = 0; d < 64; ++d) {
            for (int m = 0; m < 64; ++m) {
                r[d][m] =
                    d == 0 || m == 0 ? 0 : static_cast<int>(0.5 + std::log(d) * std::log(m) / 2.1);
            }
        }
    }
};
const ReductionTable REDUCTIONS;

// Depths and move numbers past 63 share the last row or column. Neither argument may be negative.
int reduction(int depth, int moveCount) {
    return REDUCTIONS.r[std::min(depth, 63)][std::min(moveCount, 63)];
}

// In the search a mate score counts plies from the root, but one table entry may be reached at
// different plies, so it is stored counting from its own node. A mate at ply 7 seen from ply 3 is
// MATE - 7 and is stored as MATE - 4.
int scoreToTable(int score, int ply) {
    return score >= MATE_BOUND ? score + ply : score <= -MATE_BOUND ? score - ply : score;
}
// The inverse of scoreToTable, with the ply of the reading node: MATE - 4 read at ply 5 becomes
// MATE - 9, a mate nine plies from the root.
int scoreFromTable(int score, int ply) {
    return score >= MATE_BOUND ? score - ply : score <= -MATE_BOUND ? score + ply : score;
}

// Negative times become 0, and the upper limit keeps the sums and products of the time budget far
// from overflow.
long long clampTime(long long ms) {
    return std::clamp(ms, 0LL, A_DAY_MS);
}

// The quiet moves a node tried before its cut, left unset until written.
struct QuietMoves {
    // The empty constructor together with the union keeps the 64 moves from being constructed at
    // each node. The search stops adding at 64 and reads only below its own count.
    QuietMoves() {}
    union {
        Move moves[64];
    };
};

// A score of -INFINITE_SCORE means the move has not beaten alpha in its latest search, or was not
// searched yet. previousScore then serves as the fallback, and bound tells whether score is exact
// or cut off by the window.
struct RootMove {
    Move move;
    int score         = -INFINITE_SCORE;
    int previousScore = -INFINITE_SCORE;
    int selDepth      = 0;
    Bound bound       = ExactBound;
    std::vector<Move> pv;
};

}  // namespace

bool isMateScore(int score) {
    return std::abs(score) >= MATE_BOUND;
}

// Turns plies into full moves, negative when the side to move gets mated. MATE - 3 gives (3 + 1) /
// 2 = 2, and -MATE + 4 gives -2.
int mateInMoves(int score) {
    return score > 0 ? (MATE - score + 1) / 2 : -(MATE + score) / 2;
}

// One searching thread: its own board, histories and principal variations.
struct Searcher::Worker {
    // The way to what the threads share: the table, the stop flag and the list of workers.
    Searcher& owner;
    int index;
    Position position;
    std::vector<RootMove> rootMoves;
    SearchLimits limits;
    Clock::time_point start;
    // Holds twice the time after which no new iteration is begun, since iterate() compares against
    // softMs / 2. hardMs is the point at which a running iteration is broken off.
    long long softMs = 0;
    long long hardMs = 0;
    bool timed       = false;
    // Written by the worker's own thread while it searches and read by others that add up the
    // total, hence atomic.
    std::atomic<std::uint64_t> nodes{0};
    int selDepth  = 0;
    // The root line being searched. Root moves in front of it already belong to better lines and
    // are left out.
    int pvIndex   = 0;
    // Depth of the last finished iteration. The hard time limit and stopWhen wait until it is
    // above 0, so that there is a scored move to answer with.
    int completed = 0;
    std::function<void(const SearchProgress&)> progress;
    std::uint64_t (*totalNodes)(const Searcher&) = nullptr;

    // Indexed by side, from-square and to-square. updateHistory keeps the values within about
    // 16384 either way.
    int history[2][64][64];
    // Two spare rows, because a node clears the killers of the ply after its own.
    Move killers[MAX_PLY + 2][2];
    Move counters[12][64];
    // A triangular table: row p holds the line from ply p onwards, starting at column p, and
    // pvLength[p] is the column just past its end.
    Move pv[MAX_PLY + 2][MAX_PLY + 2];
    int pvLength[MAX_PLY + 2];
    int staticEval[MAX_PLY + 2];
    std::unique_ptr<PawnCache> pawnCache = std::make_unique<PawnCache>();

    Worker(Searcher& s, int i) : owner(s), index(i) { clearHistory(); }

    void clearHistory() {
        std::memset(history, 0, sizeof(history));
        std::memset(static_cast<void*>(counters), 0, sizeof(counters));
    }

    // Relaxed order is enough, as the flag carries no other data with it. The helpers' results are
    // read after they are joined.
    bool stopped() const { return owner._stopped.load(std::memory_order_relaxed); }

    void countNode() {
        // A separate load and store loses no counts because just one thread writes here during a
        // search, and it avoids the cost of an atomic read-modify-write.
        nodes.store(nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    // The first thread watches the clock and the node limit every 1024 nodes.
    void checkLimits() {
        if (index != 0 || (nodes.load(std::memory_order_relaxed) & 1023) != 0) {
            return;
        }
        // The node limit is for all threads together, so it is compared with the sum. As the test
        // comes once per 1024 nodes of the first worker, the total can end somewhat above the
        // limit.
        if (limits.nodes && owner._workers.size() > 0) {
            std::uint64_t total = 0;
            for (const auto& w : owner._workers) {
                total += w->nodes.load(std::memory_order_relaxed);
            }
            if (total >= limits.nodes) {
                owner.stop();
            }
        }
        if (timed && !limits.infinite && completed > 0 && elapsedMs() >= hardMs) {
            owner.stop();
        }
        if (limits.stopWhen && completed > 0 && limits.stopWhen()) {
            owner.stop();
        }
    }

    // The second term pulls the value back towards zero, more strongly the larger it is, so it
    // cannot run away. From 8192 a bonus of 1600 adds 1600 - 800 = 800, and a bonus of -1600 takes
    // off 2400. The position must be the one the move is played from, since the side is read from
    // it.
    void updateHistory(Move m, int bonus) {
        int& h = history[position.sideToMove()][m.from()][m.to()];
        h += bonus - h * std::abs(bonus) / 16384;
    }

    // At a hundred halfmoves a side in check may already be mated, and mate comes before the
    // fifty-move draw, so that case is left for the move loop to find out.
    bool drawnHere(int ply) const {
        return (position.halfmoveClock() >= 100 && !position.inCheck())
               || position.isRepetition(ply) || position.insufficientMaterial();
    }

    // A draw is worth the contempt less to the side that moves at the root, and as much
    // more to its opponent.
    int drawScore(int ply) const { return (ply & 1) != 0 ? limits.contempt : -limits.contempt; }

    // Out of check the side may decline to capture, so the static score serves as a lower bound
    // and moves are tried to improve on it. In check there is no such choice: nothing is pruned,
    // and having no legal move means mate.
    int quiescence(int alpha, int beta, int ply) {
        countNode();
        checkLimits();
        // The 0 is a filler. Callers test stopped() after taking the move back and do not use it.
        if (stopped()) {
            return 0;
        }
        if (drawnHere(ply)) {
            return drawScore(ply);
        }
        selDepth           = std::max(selDepth, ply);
        const bool inCheck = position.inCheck();
        if (ply >= MAX_PLY) {
            return inCheck ? DRAW : evaluate(position, pawnCache.get());
        }
        const bool pvNode = beta - alpha > 1;
        TableEntry entry;
        const bool hit = owner._table.probe(position.key(), entry);
        // The entry's depth is not compared, since an entry of depth 0 is already as deep as this
        // search. Nodes with an open window go on, so that a principal variation is not cut short
        // by a stored score.
        if (hit && !pvNode) {
            const int s = scoreFromTable(entry.score, ply);
            if ((entry.bound == LowerBound && s >= beta)
                || (entry.bound == UpperBound && s <= alpha) || entry.bound == ExactBound) {
                return s;
            }
        }
        int bestScore = -MATE + ply;
        int standPat  = -NO_EVAL;
        if (!inCheck) {
            if (hit && entry.eval != NO_EVAL) {
                standPat = entry.eval;
            } else {
                // Far outside the window the full evaluation cannot change the outcome.
                const int rough = placementScore(position);
                // The margin is taken off before comparing, so the value returned still reaches
                // beta. Nothing is stored for this node.
                if (rough - LAZY_MARGIN >= beta) {
                    return rough - LAZY_MARGIN;
                }
                standPat = evaluate(position, pawnCache.get());
            }
            // Declining all captures is already good enough, so the opponent would avoid this
            // position.
            if (standPat >= beta) {
                return standPat;
            }
            alpha     = std::max(alpha, standPat);
            bestScore = standPat;
        }
        const Move ttMove = hit ? entry.move : Move();
        MovePicker picker(position, ttMove, history[position.sideToMove()], inCheck);
        Move bestMove;
        int legalCount = 0;
        while (const Move m = picker.next()) {
            if (!inCheck) {
                const int victim = m.kind() == EnPassantMove ? Pawn
                                   : position.pieceOn(m.to()) == NO_PIECE
                                       ? -1
                                       : typeOf(position.pieceOn(m.to()));
                // With a static score of 100, a victim worth 100 and alpha at 600, 100 + 100 + 180
                // = 380 cannot reach alpha and the capture is skipped. Promotions are exempt
                // because they gain more than the victim.
                if (m.kind() != PromotionMove && victim >= 0
                    && standPat + PIECE_VALUE[victim] + 180 <= alpha) {
                    continue;  // even winning the piece leaves the score below alpha
                }
                // Captures that lose material by exchange are dropped. Like the test above, this
                // must not run in check, or an unsearched evasion could make the position look
                // like mate.
                if (!position.seeAtLeast(m, 0)) {
                    continue;
                }
            }
            if (!position.legal(m)) {
                continue;
            }
            ++legalCount;
            // Asked for before the move is made, so that the memory can arrive while the board is
            // being updated.
            owner._table.prefetch(position.keyAfter(m));
            position.makeMove(m);
            const int score = -quiescence(-beta, -alpha, ply + 1);
            position.unmakeMove();
            // Tested after unmakeMove, so that the stack of states stays balanced when the search
            // is abandoned.
            if (stopped()) {
                return 0;
            }
            if (score > bestScore) {
                bestScore = score;
                // The best move is noted only when it raises alpha. If all moves fail low there is
                // just a bound, and an empty move goes to the table.
                if (score > alpha) {
                    bestMove = m;
                    alpha    = score;
                    if (score >= beta) {
                        break;
                    }
                }
            }
        }
        if (inCheck && legalCount == 0) {
            return -MATE + ply;
        }
        // Quiescence stores depth 0 and either a lower or an upper bound, so its entries are not
        // taken for exact scores.
        owner._table.store(position.key(), bestMove, scoreToTable(bestScore, ply),
                           inCheck ? NO_EVAL : standPat, 0,
                           bestScore >= beta ? LowerBound : UpperBound);
        return bestScore;
    }

    // Principal variation search: the first move gets the full window, and later ones must first
    // prove with a zero-width window that they beat alpha. The result may lie outside the window
    // and is then a bound. cutNode says the node is expected to fail high, which makes late quiet
    // moves be reduced by one more ply.
    int search(int alpha, int beta, int depth, int ply, bool cutNode) {
        const bool pvNode = beta - alpha > 1;
        const bool root   = ply == 0;
        // Has to come before the early returns: the parent reads this length after the call, and a
        // stale one would append moves of another line.
        pvLength[ply]     = ply;
        // Handed over before countNode(), as quiescence counts the node itself.
        if (depth <= 0) {
            return quiescence(alpha, beta, ply);
        }
        countNode();
        checkLimits();
        if (stopped()) {
            return 0;
        }
        const bool inCheck = position.inCheck();
        if (!root) {
            // Left out at the root, which must produce a move even when the position is already
            // drawn.
            if (drawnHere(ply)) {
                return drawScore(ply);
            }
            if (ply >= MAX_PLY) {
                return inCheck ? DRAW : evaluate(position, pawnCache.get());
            }
            // The best possible result here is mating with the next move, the worst is being mated
            // already. If a mate at ply 3 is known, alpha is MATE - 3; at ply 2 beta becomes MATE
            // - 3 as well, and the node returns since it cannot be quicker.
            alpha = std::max(alpha, -MATE + ply);
            beta  = std::min(beta, MATE - ply - 1);
            if (alpha >= beta) {
                return alpha;
            }
        }
        selDepth = std::max(selDepth, ply);

        TableEntry entry;
        const bool hit    = owner._table.probe(position.key(), entry);
        const int ttScore = hit ? scoreFromTable(entry.score, ply) : 0;
        Move ttMove;
        if (root) {
            // At the root the move at pvIndex plays the part of the table move, so the depth is
            // not lowered below for want of one.
            ttMove = rootMoves[static_cast<std::size_t>(pvIndex)].move;
        } else if (hit && position.pseudoLegal(entry.move)) {
            // Taken only after the pseudo-legality test, since two positions can share a slot or a
            // key and the move might not fit this board.
            ttMove = entry.move;
        }
        if (!pvNode && hit && entry.depth >= depth
            && (entry.bound == ExactBound || (entry.bound == LowerBound && ttScore >= beta)
                || (entry.bound == UpperBound && ttScore <= alpha))) {
            // A quiet move that cuts through the table earns the same history bonus as one that
            // cuts by search, so it stays well ordered.
            if (ttScore >= beta && ttMove && !position.isCapture(ttMove)) {
                updateHistory(ttMove, std::min(16 * depth * depth, 1600));
            }
            return ttScore;
        }

        int eval = -NO_EVAL;
        if (!inCheck) {
            eval = hit && entry.eval != NO_EVAL ? entry.eval : evaluate(position, pawnCache.get());
            // A lower bound may only raise the estimate and an upper bound only lower it. With an
            // evaluation of 40, a lower bound of 90 gives 90, while an upper bound of 90 leaves
            // 40.
            if (hit && entry.bound != NoBound
                && ((entry.bound & LowerBound) ? ttScore > eval : ttScore < eval)) {
                eval = ttScore;  // the table's bound is a better guess than the static score
            }
        }
        staticEval[ply]      = inCheck ? -NO_EVAL : eval;
        // Compares with this side's previous turn, two plies back. If it was in check then, the
        // value there is -NO_EVAL and the node counts as improving.
        const bool improving = !inCheck && ply >= 2 && staticEval[ply] > staticEval[ply - 2];
        // Killers of the next ply are to come from the children of this node, not from those of a
        // distant one searched earlier.
        killers[ply + 1][0] = killers[ply + 1][1] = Move();
        const Color us                            = position.sideToMove();
        // With pawns and king alone, having to move is often a disadvantage. Null move and the
        // pruning of moves rely on the opposite and are switched off then.
        const bool hasPieces                      = position.nonPawnMaterial(us) > 0;

        // Estimates cannot prove or refute a mate, so these shortcuts stay away from mate windows
        // and from positions in check.
        if (!pvNode && !inCheck && std::abs(beta) < MATE_BOUND) {
            // Reverse futility: far above beta at a shallow depth.
            if (depth <= 7 && eval - (85 - 20 * improving) * depth >= beta) {
                return eval;
            }
            // Null move: let the opponent move twice; if that still fails high, cut.
            if (depth >= 3 && eval >= beta && hasPieces && position.lastMove()) {
                // At depth 12 with eval 450 above beta, r = 3 + 3 + 2 = 8, and the reply is
                // searched to depth 4. The lastMove() test above prevents two null moves in a row,
                // which would just return the same position at less depth.
                const int r = 3 + depth / 4 + std::min(3, (eval - beta) / 200);
                position.makeNullMove();
                const int score = -search(-beta, -beta + 1, depth - r, ply + 1, !cutNode);
                position.unmakeNullMove();
                if (stopped()) {
                    return 0;
                }
                if (score >= beta) {
                    // A mate found after passing is not proven for real play, so only beta is
                    // claimed.
                    return score >= MATE_BOUND ? beta : score;
                }
            }
            // Razoring: hopeless at the last plies; look at captures only.
            if (depth <= 2 && eval + 300 * depth < alpha) {
                // At depth 2 this needs eval more than 600 below alpha. If the captures do reach
                // above alpha, the normal search goes on.
                const int score = quiescence(alpha, alpha + 1, ply);
                if (score <= alpha) {
                    return score;
                }
            }
        }
        // Without a table move, a shallower search of a principal variation node finds one.
        if (pvNode && !ttMove && depth >= 6) {
            // The lowered depth holds for the rest of the node, including the depth stored in the
            // table.
            --depth;
        }

        // Replies are filed under the piece that has just moved and its target square. After a
        // null move there is nothing to answer, and no counter is used.
        const Move counter =
            position.lastMove()
                ? counters[position.pieceOn(position.lastMove().to())][position.lastMove().to()]
                : Move();
        // At the root the picker starts without moves and gets the root moves in their sorted
        // order from pvIndex on. They were legal when collected, which is why the loop skips the
        // legality test there.
        MovePicker picker = root ? MovePicker(position, history[us])
                                 : MovePicker(position, ttMove, killers[ply][0], killers[ply][1],
                                              counter, history[us]);
        if (root) {
            for (std::size_t i = static_cast<std::size_t>(pvIndex); i < rootMoves.size(); ++i) {
                picker.addOrdered(rootMoves[i].move);
            }
        }

        QuietMoves quietsTried;
        int quietCount = 0;
        std::optional<Position::CheckSquares> checks;  // found at the first move that asks
        int bestScore = -INFINITE_SCORE;
        Move bestMove;
        int moveCount           = 0;
        const int originalAlpha = alpha;
        while (const Move m = picker.next()) {
            if (!root && !position.legal(m)) {
                continue;
            }
            // Counted before pruning, so that a node whose moves are pruned is not mistaken for
            // mate or stalemate.
            ++moveCount;
            const bool capture  = position.isCapture(m);
            const bool quiet    = !capture && m.kind() != PromotionMove;
            const int histScore = history[us][m.from()][m.to()];
            // bestScore starts at -INFINITE_SCORE, so nothing is pruned until some move has shown
            // a way out of being mated.
            const bool prunable = !root && bestScore > -MATE_BOUND && hasPieces;

            if (prunable) {
                // Checks are never pruned as quiet moves; whether a move checks is asked
                // only here, where it matters.
                if (quiet && depth <= 8) {
                    // At depth 3 the limit is 12 moves when improving and 12 / 2 = 6 otherwise.
                    const bool late   = moveCount > (3 + depth * depth) / (2 - improving);
                    // At depth 2 the static score must be at least 280 below alpha.
                    const bool futile = depth <= 6 && !inCheck && eval + 100 + 90 * depth <= alpha;
                    if (late || futile || (depth <= 7 && !position.seeAtLeast(m, -50 * depth))) {
                        if (!checks) {
                            checks = position.checkSquares();
                        }
                        if (!position.givesCheck(m, *checks)) {
                            continue;
                        }
                        // A check that loses material: the looser exchange bound of the
                        // moves that are not quiet.
                        if (depth <= 6 && !position.seeAtLeast(m, -110 * depth)) {
                            continue;
                        }
                    }
                } else if (depth <= 6 && !position.seeAtLeast(m, -110 * depth)) {
                    continue;
                }
            }
            owner._table.prefetch(position.keyAfter(m));
            position.makeMove(m);
            // Check extension: a move that gives check is searched a ply deeper.
            const int extension = position.inCheck() ? 1 : 0;
            // From here to unmakeMove() the board is the opponent's, so inCheck() tells whether
            // the move gave check.
            const int newDepth  = depth - 1 + extension;
            int score           = 0;
            if (moveCount == 1) {
                // Below the first move of a zero-window node, expected cut nodes and full nodes
                // alternate.
                score = -search(-beta, -alpha, newDepth, ply + 1, !pvNode && !cutNode);
            } else {
                int r = 0;
                if (depth >= 3 && moveCount > 1 + (pvNode ? 1 : 0)
                    && (quiet || !position.inCheck())) {
                    r = reduction(depth, moveCount);
                    if (quiet) {
                        // Depth 10, move 20 starts at 3. In an expected cut node, not improving,
                        // with a history of 7000, this gives 3 + 1 + 1 - 0 - 1 = 4, so a newDepth
                        // of 9 is searched to 5.
                        r += !pvNode + cutNode - improving - histScore / 6000;
                        if (m == killers[ply][0] || m == killers[ply][1]) {
                            --r;
                        }
                    } else {
                        r = r / 2;
                    }
                    if (position.inCheck()) {
                        --r;
                    }
                    // Leaves at least one ply of normal search. As depth is 3 or more here,
                    // newDepth is at least 2 and the upper limit of the clamp is not below its
                    // lower one.
                    r = std::clamp(r, 0, newDepth - 1);
                }
                // The cheap question first: does the move beat alpha at all? If a reduced search
                // says yes it is asked again at full depth, and only a score strictly inside an
                // open window is searched once more for its exact value.
                score = -search(-alpha - 1, -alpha, newDepth - r, ply + 1, true);
                if (score > alpha && r > 0) {
                    score = -search(-alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
                }
                if (pvNode && score > alpha && score < beta) {
                    score = -search(-beta, -alpha, newDepth, ply + 1, false);
                }
            }
            position.unmakeMove();
            if (stopped()) {
                return 0;
            }

            if (root) {
                // The search always finds an entry, because the picker was filled from this very
                // list.
                RootMove& rm = *std::find_if(rootMoves.begin(), rootMoves.end(),
                                             [m](const RootMove& r) { return r.move == m; });
                if (moveCount == 1 || score > alpha) {
                    rm.score    = score;
                    rm.selDepth = selDepth;
                    rm.bound    = score >= beta    ? LowerBound
                                  : score <= alpha ? UpperBound
                                                   : ExactBound;
                    rm.pv.assign(1, m);
                    for (int k = ply + 1; k < pvLength[ply + 1]; ++k) {
                        rm.pv.push_back(pv[ply + 1][k]);
                    }
                } else {
                    // The zero window showed only that the move is no better than alpha, so it
                    // gets no score. The stable sort then leaves such moves behind the scored ones
                    // in their former order.
                    rm.score = -INFINITE_SCORE;
                }
            }
            if (score > bestScore) {
                bestScore = score;
                if (score > alpha) {
                    bestMove = m;
                    if (pvNode) {
                        pv[ply][ply] = m;
                        for (int k = ply + 1; k < pvLength[ply + 1]; ++k) {
                            pv[ply][k] = pv[ply + 1][k];
                        }
                        // The child's line follows this move. The maximum makes the length cover
                        // the move itself even when the child has no line.
                        pvLength[ply] = std::max(pvLength[ply + 1], ply + 1);
                    }
                    if (score >= beta) {
                        if (quiet) {
                            // The test keeps the two killers different; otherwise a repeated cut
                            // would push out the second one.
                            if (killers[ply][0] != m) {
                                killers[ply][1] = killers[ply][0];
                                killers[ply][0] = m;
                            }
                            // Depth 4 gives 256, and from depth 10 on the bonus stays at 1600. The
                            // quiet moves tried before lose as much, since they were ordered too
                            // early.
                            const int bonus = std::min(16 * depth * depth, 1600);
                            updateHistory(m, bonus);
                            for (int q = 0; q < quietCount; ++q) {
                                updateHistory(quietsTried.moves[q], -bonus);
                            }
                            if (position.lastMove()) {
                                // The board is back at this node, so lastMove() is the opponent's
                                // move that is being answered.
                                counters[position.pieceOn(position.lastMove().to())]
                                        [position.lastMove().to()] = m;
                            }
                        }
                        break;
                    }
                    alpha = score;
                }
            }
            // Reached only when the move did not cut, so the list holds earlier failures when a
            // later move does. Pruned moves are not in it and lose no history.
            if (quiet && m != bestMove && quietCount < 64) {
                quietsTried.moves[quietCount++] = m;
            }
        }
        if (moveCount == 0) {
            // No legal move: mate, scored by its distance from the root so that shorter mates are
            // preferred, or stalemate.
            return inCheck ? -MATE + ply : drawScore(ply);
        }
        // Later root lines search without the best moves, and their result would overwrite the
        // true best move of the root position.
        if (!root || pvIndex == 0) {
            const Bound bound = bestScore >= beta                     ? LowerBound
                                : pvNode && bestScore > originalAlpha ? ExactBound
                                                                      : UpperBound;
            owner._table.store(position.key(), bestMove, scoreToTable(bestScore, ply),
                               inCheck ? NO_EVAL : staticEval[ply], depth, bound);
        }
        return bestScore;
    }

    void report(int depth, std::size_t lineCount) {
        if (!progress) {
            return;
        }
        for (std::size_t i = 0; i < lineCount; ++i) {
            const RootMove& rm = rootMoves[i];
            SearchProgress p;
            p.line.multiPv      = static_cast<int>(i) + 1;
            p.line.depth        = depth;
            p.line.selDepth     = rm.selDepth;
            const bool fresh    = rm.score != -INFINITE_SCORE;
            // A line without a score in this iteration shows the one from the iteration before,
            // marked as exact.
            p.line.score        = fresh ? rm.score : rm.previousScore;
            p.line.bound        = fresh ? rm.bound : ExactBound;
            p.line.pv           = rm.pv;
            std::uint64_t total = 0;
            for (const auto& w : owner._workers) {
                total += w->nodes.load(std::memory_order_relaxed);
            }
            p.nodes    = total;
            p.timeMs   = elapsedMs();
            p.hashfull = owner._table.hashfull();
            progress(p);
        }
    }

    // Iterative deepening; the first worker also decides when to stop.
    void iterate() {
        const int maxDepth = limits.depth > 0 ? std::min(limits.depth, MAX_PLY - 1) : MAX_PLY - 1;
        // There cannot be more lines than root moves, and at least one is searched.
        const std::size_t lines = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(1, limits.multiPv)), rootMoves.size());
        for (int depth = 1; depth <= maxDepth; ++depth) {
            // Helpers start one iteration ahead now and then, so the threads spread out.
            const int searchDepth = index > 0 && depth > 1 && (index + depth) % 3 == 0
                                        ? std::min(depth + 1, maxDepth)
                                        : depth;
            for (RootMove& rm : rootMoves) {
                rm.previousScore = rm.score;
            }
            for (pvIndex = 0; pvIndex < static_cast<int>(lines); ++pvIndex) {
                selDepth       = 0;
                const int prev = rootMoves[static_cast<std::size_t>(pvIndex)].previousScore;
                int delta      = 20;
                int alpha      = -INFINITE_SCORE;
                int beta       = INFINITE_SCORE;
                if (depth >= 4 && prev != -INFINITE_SCORE && std::abs(prev) < MATE_BOUND) {
                    // From depth 4 the window starts 20 either side of the last score: 35 gives 15
                    // to 55. Mate scores jump too much between iterations for this and get the
                    // full window.
                    alpha = std::max(prev - delta, -INFINITE_SCORE);
                    beta  = std::min(prev + delta, INFINITE_SCORE);
                }
                while (true) {
                    const int score = search(alpha, beta, searchDepth, 0, false);
                    // Only the part from pvIndex on is sorted, so lines already settled stay in
                    // front. It comes before the stop test, so that a better move found just
                    // before the stop still moves up.
                    std::stable_sort(
                        rootMoves.begin() + pvIndex, rootMoves.end(),
                        [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
                    if (stopped()) {
                        break;
                    }
                    if (score <= alpha) {
                        // After failing low, beta is drawn in to the middle and alpha drops below
                        // the score. With 15 to 55 and a score of 5, the next window is -15 to 35.
                        beta  = (alpha + beta) / 2;
                        alpha = std::max(score - delta, -INFINITE_SCORE);
                    } else if (score >= beta) {
                        beta = std::min(score + delta, INFINITE_SCORE);
                    } else {
                        break;
                    }
                    // The margin grows 20, 35, 57, 90 and so on. Beyond 1000 the window is opened
                    // fully, so the loop cannot go on widening for long.
                    delta += delta / 2 + 5;
                    if (delta > 1000) {
                        alpha = -INFINITE_SCORE;
                        beta  = INFINITE_SCORE;
                    }
                }
                // A later line can turn out better than an earlier one, so the finished lines are
                // put in order again.
                std::stable_sort(
                    rootMoves.begin(), rootMoves.begin() + pvIndex + 1,
                    [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
                if (stopped()) {
                    break;
                }
            }
            if (stopped()) {
                // A partial iteration keeps its best move only when it was searched fully.
                if (rootMoves.front().score == -INFINITE_SCORE) {
                    // Nothing at the front was scored, so the scores from before this iteration
                    // are restored and decide the order.
                    for (RootMove& rm : rootMoves) {
                        rm.score = rm.previousScore;
                    }
                    std::stable_sort(
                        rootMoves.begin(), rootMoves.end(),
                        [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
                }
                break;
            }
            completed = searchDepth;
            if (index != 0) {
                // Helpers do not look at the time or the mate limit. They go on until the stop
                // flag is set or their last depth is done.
                continue;
            }
            report(depth, lines);
            const int best = rootMoves.front().score;
            if (limits.mate > 0 && best >= MATE_BOUND && mateInMoves(best) <= limits.mate) {
                break;
            }
            // An iteration usually takes longer than the one before, so one begun late would
            // hardly finish.
            if (timed && !limits.infinite && elapsedMs() >= softMs / 2) {
                break;
            }
            // A lone legal move needs no thought when the clock runs.
            if (timed && !limits.infinite && rootMoves.size() == 1 && depth >= 4) {
                break;
            }
        }
    }
};

Searcher::Searcher(std::size_t hashMegabytes) : _table(hashMegabytes) {}

// Defined here because destroying the workers needs the complete Worker type.
Searcher::~Searcher() = default;

void Searcher::setHashSize(std::size_t megabytes) {
    _table.resize(megabytes);
}

// Takes effect at the next search, which creates missing workers. With a lower number the surplus
// ones are kept but stay idle.
void Searcher::setThreads(int threads) {
    _threads = std::clamp(threads, 1, 64);
}

// Histories and counter moves otherwise live on from one search to the next, as does the table.
void Searcher::newGame() {
    _table.clear();
    for (auto& w : _workers) {
        w->clearHistory();
    }
}

// Just raises the flag, so another thread may call it. The workers notice at their next node and
// unwind.
void Searcher::stop() {
    _stopped.store(true);
}

// Runs one search and returns when all its threads have ended. Two calls must not overlap on one
// Searcher, as they would share workers, table and stop flag. limits.searchMoves, when not empty,
// restricts the root moves.
SearchResult Searcher::search(const Position& root,
                              const SearchLimits& limits,
                              const std::function<void(const SearchProgress&)>& progress) {
    const auto start = Clock::now();
    SearchResult result;
    MoveList legal;
    root.legalMoves(legal);
    std::vector<RootMove> rootMoves;
    for (Move m : legal) {
        if (limits.searchMoves.empty()
            || std::find(limits.searchMoves.begin(), limits.searchMoves.end(), m)
                   != limits.searchMoves.end()) {
            RootMove rm;
            rm.move = m;
            rootMoves.push_back(std::move(rm));
        }
    }
    // Mate, stalemate or a restriction that no legal move meets: the result keeps its defaults and
    // has no lines. The code below relies on at least one root move.
    if (rootMoves.empty()) {
        return result;
    }
    // Workers are kept between searches for the sake of their histories. The list must be complete
    // before threads start, since they walk through it to add up nodes.
    while (static_cast<int>(_workers.size()) < _threads) {
        _workers.push_back(std::make_unique<Worker>(*this, static_cast<int>(_workers.size())));
    }
    _table.newSearch();

    // Time: a fixed time is spent whole; on a clock a share of what is left, never more
    // than a tenth of it plus the increment, and never so much that the clock runs out.
    long long softMs = 0, hardMs = 0;
    bool timed = false;
    if (limits.moveTime > 0) {
        timed  = true;
        // 1000 ms gives a hard limit of 998. The soft value below is doubled because iterate()
        // halves it: 1996 without a soft time, 800 for a soft time of 400.
        softMs = hardMs = std::max(1LL, clampTime(limits.moveTime) - 2);
        // A fixed time ends by the hard limit, not between iterations, unless a soft time
        // is given.
        softMs = limits.softMoveTime > 0 ? std::min(hardMs, clampTime(limits.softMoveTime)) * 2
                                         : hardMs * 2;
    } else if (limits.clock) {
        timed                = true;
        const long long left = clampTime(limits.timeLeft);
        const long long inc  = clampTime(limits.increment);
        // Without an increment the clock only runs down: a share for a long game (a game of
        // sudden death often lasts past a hundred moves), so that the last moves still have
        // more time than it takes to answer at all.
        const long long moves = limits.movesToGo > 0 ? std::min(limits.movesToGo, 40)
                                : inc > 0            ? 30
                                                     : 50;
        // In sudden death every move still to come costs a few milliseconds however short
        // its search: some of the clock is kept back for them.
        const long long reserve = inc == 0 && limits.movesToGo == 0 ? std::min(left / 4, 200LL) : 0;
        // With 60000 ms left, no increment and no move count, the reserve is 200 and spare is
        // 59770. hardMs is 6000, then 5695 after the deductions below, and softMs is 59770 / 50 =
        // 1195, so no iteration starts after 597 ms.
        const long long spare   = std::max(0LL, left - 30 - reserve);  // after the overhead
        hardMs                  = std::min(left / 10 + inc, spare / 2);
        if (limits.movesToGo == 1) {
            hardMs = std::min(hardMs, spare * 3 / 4);
        }
        // What answering costs beyond the search (the answer's way out, the threads'
        // joining) is kept back too.
        hardMs = std::max(1LL, hardMs - 5 - hardMs / 20);
        softMs = std::max(1LL, std::min(hardMs, spare / moves + inc * 3 / 4));
    }

    // Helper threads pay for their start only when the move has time: a move of a few
    // milliseconds (the end of a fast game) is searched on the calling thread alone.
    const int threadCount =
        timed && hardMs < 40 ? 1 : std::min<int>(_threads, static_cast<int>(_workers.size()));
    // All fields are set before the helpers are created. Starting a thread makes these plain
    // writes visible to it, so they need no lock.
    for (int i = 0; i < threadCount; ++i) {
        Worker& w   = *_workers[static_cast<std::size_t>(i)];
        w.position  = root;
        w.rootMoves = rootMoves;
        w.limits    = limits;
        w.start     = start;
        w.softMs    = softMs;
        w.hardMs    = hardMs;
        w.timed     = timed;
        w.nodes.store(0, std::memory_order_relaxed);
        w.completed = 0;
        w.progress  = i == 0 ? progress : std::function<void(const SearchProgress&)>{};
        // Killers belong to plies counted from the old root and would not fit the new one.
        for (auto& k : w.killers) {
            k[0] = k[1] = Move();
        }
    }
    // Searchers that are not part of this run count no nodes.
    for (std::size_t i = static_cast<std::size_t>(threadCount); i < _workers.size(); ++i) {
        _workers[i]->nodes.store(0, std::memory_order_relaxed);
    }
    std::vector<std::thread> helpers;
    for (int i = 1; i < threadCount; ++i) {
        helpers.emplace_back([this, i] { _workers[static_cast<std::size_t>(i)]->iterate(); });
    }
    Worker& main = *_workers[0];
    main.iterate();
    // An infinite search (or one that was told to wait) answers only after stop().
    while (limits.infinite && !_stopped.load()
           && !(limits.infiniteEndsBySearch && limits.stopWhen && limits.stopWhen())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The first worker is done, so the helpers are told to end. Without this the joins would wait
    // until they reach their last depth.
    _stopped.store(true);
    for (std::thread& t : helpers) {
        t.join();
    }
    // Lowered only after the joins, or a helper could miss the signal. It is not lowered at the
    // start, so a stop() that arrives before the workers begin still counts.
    _stopped.store(false);

    const std::size_t lines = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(1, limits.multiPv)), main.rootMoves.size());
    // The answer is the first worker's alone; helpers contribute through the entries they left in
    // the shared table.
    result.best  = main.rootMoves.front().move;
    result.depth = main.completed;
    for (const auto& w : _workers) {
        result.nodes += w->nodes.load(std::memory_order_relaxed);
    }
    result.timeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    for (std::size_t i = 0; i < lines; ++i) {
        const RootMove& rm = main.rootMoves[i];
        SearchLine line;
        line.multiPv  = static_cast<int>(i) + 1;
        line.depth    = main.completed;
        line.selDepth = rm.selDepth;
        line.score    = rm.score != -INFINITE_SCORE ? rm.score : rm.previousScore;
        line.bound    = rm.score != -INFINITE_SCORE ? rm.bound : ExactBound;
        if (line.score == -INFINITE_SCORE) {
            line.score = DRAW;  // stopped before any iteration: no score known
            line.bound = NoBound;
        }
        // A root move that never got a line is shown as a line of one move, so front() and the
        // ponder test below have something to read.
        line.pv = rm.pv.empty() ? std::vector<Move>{rm.move} : rm.pv;
        result.lines.push_back(std::move(line));
    }
    if (result.lines.front().pv.size() > 1) {
        result.ponder = result.lines.front().pv[1];
    }
    return result;
}

}  // namespace korvane::strong_search
