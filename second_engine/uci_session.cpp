/*
 * Turns UCI command lines into work for one engine, with at most one search or count thread alive
 * at a time. handleLine splits a line and dispatches it; `position` stores a board and the hashes
 * seen, and `go` hands the worker copies of what it needs. The input thread and the worker share
 * the stop, done and infinite flags under _stateMutex and signal changes through _stateChanged.
 * The previous thread must be joined before a command replaces the position or starts new work.
 */
#include "second_engine/uci_session.h"

#include "second_engine/perft.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace Vantor::Chess::Engine {

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The words are views into `line`, so they are valid only as long as its text. Runs of blanks and
// a trailing carriage return give no empty words: "go  depth 5\r" gives "go", "depth", "5".
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') {
            ++pos;
        }
        if (pos > start) {
            words.push_back(line.substr(start, pos - start));
        }
    }
    return words;
}

std::string scoreText(int score) {
    if (score > 9000) {
        // Plies to mate become moves, rounded up: 9999 gives (1 + 1) / 2 = 1 and 9997 gives (3 +
        // 1) / 2 = 2.
        return "mate " + std::to_string((10000 - score + 1) / 2);
    }
    if (score < -9000) {
        // Mated in N moves; a side already checkmated at the root is "mate 0".
        const int moves = (10000 + score) / 2;
        return moves == 0 ? "mate 0" : "mate -" + std::to_string(moves);
    }
    return "cp " + std::to_string(score);
}

// Uses the board as scratch space and hands it back as it was: a move is legal when Make accepts
// it, and only an accepted move is taken back.
std::vector<Move> legalMoves(MailboxBoard& board) {
    std::vector<Move> legal;
    if (!board.hasMoveRoom()) {
        return legal;
    }
    board.GeneratePlyMoves();
    for (int i = board.plyBegin(); i < board.plyEnd(); ++i) {
        const Move move = board.moveList[i].move;
        if (board.Make(move)) {
            board.TakeBack();
            legal.push_back(move);
        }
    }
    return legal;
}

}  // namespace

UciSession::UciSession(std::ostream& out) : _out(out) {
    _position.ParseFEN(START_FEN);
    _seenHashes.push_back(_position.GetHashCode());
    _engine.onIteration = [this](const IterationReport& report) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - _searchStart)
                                 .count();
        std::string line = "info depth " + std::to_string(report.depth) + " score "
                           + scoreText(report.score) + " nodes " + std::to_string(report.nodes)
                           + " time " + std::to_string(elapsed) + " nps "
                           + std::to_string(report.nodes * 1000 / std::max<long long>(1, elapsed));
        if (!report.line.empty()) {
            line += " pv";
            for (const auto& move : report.line) {
                line += ' ' + move.ToString();
            }
        }
        send(line);
    };
}

UciSession::~UciSession() {
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program, so it is joined first.
    stopSearch();
}

void UciSession::send(const std::string& line) {
    // The lock keeps lines from the input thread and the worker whole; the flush lets a reader on
    // a pipe see each one at once.
    std::lock_guard lock(_outMutex);
    _out << line << '\n';
    _out.flush();
}

bool UciSession::handleLine(std::string_view line) {
    const auto words = splitWords(line);
    if (words.empty()) {
        return true;
    }
    const auto command = words[0];
    if (command == "uci") {
        send("id name Vantor");
        send("id author Korvane Chess");
        send("uciok");
    } else if (command == "isready") {
        send("readyok");
    } else if (command == "ucinewgame") {
        waitForSearch();
        setPosition({"position", "startpos"});
    } else if (command == "position") {
        waitForSearch();
        setPosition(words);
    } else if (command == "go") {
        waitForSearch();
        go(words);
    } else if (command == "stop") {
        stopSearch();
    } else if (command == "quit") {
        stopSearch();
        return false;
    }
    return true;
}

void UciSession::setPosition(const std::vector<std::string_view>& words) {
    std::size_t i = 1;
    std::string fen;
    if (i < words.size() && words[i] == "startpos") {
        fen = START_FEN;
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        ++i;
        while (i < words.size() && words[i] != "moves") {
            fen += std::string(words[i++]) + ' ';
        }
    } else {
        return;
    }
    // Parsed into a local board, so a refused position leaves _position and its hashes alone. The
    // stored reason still blocks `go` until a later position is accepted.
    MailboxBoard board;
    board.ParseFEN(fen);
    _positionRefusal = board.unreachableReason();
    if (!_positionRefusal.empty()) {
        send("info string refused position: " + _positionRefusal);
        return;
    }
    _position = board;
    _seenHashes.assign(1, _position.GetHashCode());
    if (i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            // Moves played before the first one that fails stay on the board.
            if (!playMove(words[i])) {
                break;
            }
        }
    }
}

bool UciSession::playMove(std::string_view text) {
    const Move wanted = Move::ParseRegularCAN(text);
    if (wanted.isEmpty()) {
        return false;
    }
    int promote = 0;
    if (text.size() >= 5) {
        const auto kind = std::string_view("nbrq").find(text[4]);
        // The index in "nbrq" plus one is the piece code: 'n' gives 1 and 'q' gives 4. Any other
        // letter gives 0, which the match below takes as a queen when the move promotes.
        promote         = kind == std::string_view::npos ? 0 : static_cast<int>(kind) + 1;
    }
    for (const Move move : legalMoves(_position)) {
        const bool promotionMatches =
            move.promote == promote || (promote == 0 && move.promote == QUEEN);
        if (move.from == wanted.from && move.to == wanted.to && promotionMatches) {
            _position.Make(move);
            // White to move after the move means Black has just played, which completes a full
            // move.
            if (_position.side == LIGHT) {
                ++_position.moves;
            }
            // The game is kept as a position, not as a stack of undo records, so games
            // of any length fit the engine's fixed ply stack.
            _position.ply = 0;
            // A capture or pawn move cannot be undone by later play, so no earlier position can
            // come back and the old hashes are dropped.
            if (_position.fifty == 0) {
                _seenHashes.clear();
            }
            _seenHashes.push_back(_position.GetHashCode());
            return true;
        }
    }
    return false;
}

// The first root move that returns to a position already seen in this game: the search
// scores it as a draw.
std::string UciSession::repetitionCandidate() {
    for (const Move move : legalMoves(_position)) {
        _position.Make(move);
        const int hash = _position.GetHashCode();
        // Taken back before the comparison, so _position is restored on the early return too.
        _position.TakeBack();
        if (std::find(_seenHashes.begin(), _seenHashes.end(), hash) != _seenHashes.end()) {
            return move.ToString();
        }
    }
    return {};
}

void UciSession::go(const std::vector<std::string_view>& words) {
    const GoLimits limits = readGoLimits(words);
    if (!_positionRefusal.empty()) {
        send("info string no position to search: " + _positionRefusal);
        // Even a refused request gets its closing line, because the caller waits for one; the
        // limits are read first to know which kind it expects.
        send(limits.perftDepth >= 0 ? "Nodes searched: 0" : "bestmove 0000");
        return;
    }
    if (limits.perftDepth >= 0) {
        startThread(false);
        _search = std::thread(&UciSession::runPerft, this, _position, limits.perftDepth);
        return;
    }
    const SearchPlan plan = planSearch(limits, _position.side);
    _engine.nodeLimit     = limits.nodes;
    _searchStart          = std::chrono::steady_clock::now();
    // A negative budget means no time limit, so the deadline is put at the largest time point.
    _engine.deadline = plan.budgetMs >= 0 ? _searchStart + std::chrono::milliseconds(plan.budgetMs)
                                          : std::chrono::steady_clock::time_point::max();
    startThread(limits.infinite);
    // The position text and the repetition move are worked out on this thread before the worker
    // starts, so the worker never reads _position.
    _search = std::thread(&UciSession::searchThread, this, _position.ToFEN(), repetitionCandidate(),
                          plan.depth, limits.infinite);
}

// Everything a new search or count needs is set here, on the input thread, before the
// thread starts: a `stop` read after this line is for that search and is never lost.
void UciSession::startThread(bool infinite) {
    std::lock_guard lock(_stateMutex);
    _stopRequested  = false;
    // Cleared before the thread exists: if it were cleared later, a quick worker's `true` could be
    // overwritten and waitForSearch would wait forever.
    _searchDone     = false;
    _infiniteSearch = infinite;
    _engine.ClearStop();
}

void UciSession::searchThread(std::string fen, std::string repetition, int depth, bool infinite) {
    // Empty only when the side to move has no legal move.
    const std::string answer = _engine.GetNextMove(fen, repetition, depth);
    std::unique_lock lock(_stateMutex);
    if (infinite) {
        // In infinite mode the answer waits for `stop`.
        _stateChanged.wait(lock, [this] { return _stopRequested; });
    }
    // Sent while _stateMutex is held. This cannot deadlock, because send takes only _outMutex and
    // never asks for _stateMutex.
    send("bestmove " + (answer.empty() ? std::string("0000") : answer));
    _searchDone = true;
    _stateChanged.notify_all();
}

void UciSession::stopSearch() {
    {
        std::lock_guard lock(_stateMutex);
        // Set under the mutex so that the change cannot fall between the worker's test of the flag
        // and its sleep, which would lose the wake-up.
        _stopRequested = true;
        _engine.Stop();
    }
    _stateChanged.notify_all();
    // Joined only after the lock is released, since the worker needs _stateMutex to finish. After
    // a search, `bestmove` is therefore out before this returns.
    if (_search.joinable()) {
        _search.join();
    }
}

void UciSession::waitForSearch() {
    {
        std::unique_lock lock(_stateMutex);
        // With no search yet, _searchDone is true and this passes at once. An infinite search
        // passes too, and the call below ends it; for a finite one that call only has to join.
        _stateChanged.wait(lock, [this] { return _searchDone || _infiniteSearch; });
    }
    stopSearch();
}

// One "move: count" line per root move, then "Nodes searched: N"; a stopped count says
// so in an `info string` instead of a total that would be only part of the tree.
void UciSession::runPerft(MailboxBoard board, int depth) {
    const std::atomic<bool>* stop = &_engine.stopRequested;
    const auto rootMoves          = legalMoves(board);
    std::uint64_t total           = 0;
    std::size_t counted           = 0;
    for (; counted < rootMoves.size(); ++counted) {
        const Move move = rootMoves[counted];
        board.Make(move);
        const std::uint64_t leaves =
            depth <= 1 ? (depth == 1 ? 1 : 0) : perft(board, depth - 1, stop);
        board.TakeBack();
        // Tested before the subtotal is added, so a count cut short inside this move is dropped
        // and `counted` covers finished moves only.
        if (stop->load(std::memory_order_acquire)) {
            break;
        }
        total += leaves;
        if (depth >= 1) {
            send(move.ToString() + ": " + std::to_string(leaves));
        }
    }
    if (counted < rootMoves.size()) {
        send("info string perft stopped after " + std::to_string(counted) + " of "
             + std::to_string(rootMoves.size()) + " root moves");
    } else {
        send("");
        send("Nodes searched: " + std::to_string(depth == 0 ? 1 : total));
    }
    std::lock_guard lock(_stateMutex);
    _searchDone = true;
    _stateChanged.notify_all();
}

}  // namespace Vantor::Chess::Engine
