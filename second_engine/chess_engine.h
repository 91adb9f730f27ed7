#pragma once

#include "second_engine/mailbox_board.h"
#include "second_engine/opening_book.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor::Chess::Engine {

constexpr int Settings_Default_ChessEngineMaxDepth  = 10;
constexpr int Settings_Default_OpeningBookMaxMoveNo = 5;

constexpr int DOUBLED_PAWN_PENALTY      = 10;
constexpr int ISOLATED_PAWN_PENALTY     = 20;
constexpr int BACKWARDS_PAWN_PENALTY    = 8;
constexpr int PASSED_PAWN_BONUS         = 20;
constexpr int ROOK_SEMI_OPEN_FILE_BONUS = 10;
constexpr int ROOK_OPEN_FILE_BONUS      = 15;
constexpr int ROOK_ON_SEVENTH_BONUS     = 20;

// One finished iteration of the deepening loop, for front-ends that report progress.
struct IterationReport {
    int depth       = 0;
    int score       = 0;
    long long nodes = 0;
    std::vector<Move> line;
};

// The mailbox engine: answers "which move for this FEN?" from its opening books in the
// first five moves, otherwise by an iterative-deepening negamax alpha-beta search with a
// principal variation, check extension, history heuristic and a capture-only quiescence
// search over a material, piece-square, pawn, rook-file and king-safety evaluation.
// Scores are in hundredths of a pawn from the side to move's point of view.
class ChessEngine : public MailboxBoard {
public:
    static const std::array<int, 6> pieceValue;
    static const std::array<int, 64> flip;
    static const std::array<int, 64> pawnPcSq;
    static const std::array<int, 64> knightPcSq;
    static const std::array<int, 64> bishopPcSq;
    static const std::array<int, 64> kingPcSq;
    static const std::array<int, 64> kingEndgamePcSq;

    std::array<std::array<int, 10>, 2> pawnRank{};
    std::array<int, 2> pieceMat{};
    std::array<int, 2> pawnMat{};
    std::array<std::array<Move, MAX_PLY>, MAX_PLY> pv{};
    std::array<int, MAX_PLY> pvLength{};
    bool followPV = false;
    std::atomic<bool> thinking{false};
    Move repMove;

    OBookMem builtInBook;
    std::unordered_map<int, std::vector<std::int16_t>> book;
    bool bookLoaded = false;
    std::mt19937 random;

    // Nodes visited by the current request, and an optional observer of each finished
    // iteration (called on the searching thread).
    long long nodes = 0;
    // When positive, the search also stops (as by Stop) once this many nodes are visited.
    long long nodeLimit = 0;
    // The search also stops (as by Stop) once the clock passes this moment; checked every
    // DEADLINE_CHECK_NODES nodes, quiescence included. Another thread may move it while
    // the search runs (a front-end whose pondering search becomes a timed one).
    std::atomic<std::chrono::steady_clock::time_point> deadline =
        std::chrono::steady_clock::time_point::max();
    static constexpr long long DEADLINE_CHECK_NODES = 1024;
    // Set by Stop and kept until the next request ends (or ClearStop): a stop sent while a
    // request is on its way to the searching thread, before it has raised `thinking`, still
    // ends that request's search at its first node.
    std::atomic<bool> stopRequested{false};
    // When not empty, the moves the root may play: the search looks at no other root move,
    // and a book move outside them is not answered. Left as it is from one request to
    // the next.
    std::vector<Move> rootMoves;
    // Why the last GetNextMove refused its position (see unreachableReason), or "".
    std::string refusal;
    std::function<void(const IterationReport&)> onIteration;
    // Called on the searching thread every DEADLINE_CHECK_NODES nodes: a caller that shares
    // the machine with something more urgent may hold the search there for a moment.
    std::function<void()> pausePoint;

    explicit ChessEngine(bool withOpeningBook);

    void Initialize(std::string_view fen);
    void InitializeOpeningBook();
    void LoadOpeningBook(std::span<const std::uint8_t> bytes);

    // The move text for the side to move of `fen`, or "" when there is none (no legal
    // move, a position no game can reach, with the reason in `refusal`, or a search is
    // already running on this engine). A search stopped before it has scored a root move
    // answers the first legal move.
    std::string
    GetNextMove(std::string_view fen, std::string_view repetitionMoveCandidate, int depth);

    // The book answer for the position set up by Initialize, or "" when neither book
    // holds it or the full-move number is past the book's range.
    std::string BookMove();

    // Stops the search from any thread: a running search stops at its next node and the
    // best line found so far is kept; a request not yet searching stops at its first node.
    void Stop() {
        stopRequested.store(true, std::memory_order_release);
        thinking.store(false, std::memory_order_release);
    }
    // Drops a stop left over from before, by the thread that starts the next request,
    // before it hands the request to the searching thread.
    void ClearStop() { stopRequested.store(false, std::memory_order_release); }

    void Think(int depth);
    int Search(int alpha, int beta, int depth);
    int QuiescentSearch(int alpha, int beta);
    void SortPV();
    void QuickSortMoveList(int from, int to);
    int PartitionMoveList(int from, int to);

    int Evaluate();
    int EvalLightPawn(int square);
    int EvalDarkPawn(int square);
    int EvalLightKing(int square);
    int EvalDarkKing(int square);
    int EvalLightKingPawn(int file);
    int EvalDarkKingPawn(int file);

private:
    std::string firstLegalMove();
    // Whether the root may play `move` in this request (see rootMoves).
    bool allowedAtRoot(Move move) const {
        return _root.empty() || std::find(_root.begin(), _root.end(), move) != _root.end();
    }
    void checkThinking() const;
    void copyLine(Move move);

    // The legal moves of rootMoves for the request under way; empty: any move.
    std::vector<Move> _root;
};

}  // namespace Vantor::Chess::Engine
