#pragma once

#include "second_engine/chess_engine.h"
#include "second_engine/search_limits.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Vantor::Chess::Engine {

// The engine as a UCI engine: reads one command line at a time and writes its answers to
// a stream. Commands are read at once, whatever runs:
// - `uci`, `isready`, `stop`, `ponderhit` and `quit` act the moment they are read;
// - `position`, `ucinewgame`, `setoption` and `go` take effect in the order they came:
//   while a search runs they wait in a queue, and a search runs on its own thread.
// `stop` ends every search and count read before it, running or waiting, and returns
// once each has answered (a stopped search answers the best move found so far, or the
// first legal move); a stop is never lost, however soon after `go` it comes. `quit` does
// the same and ends the session. An infinite or pondering search gives its `bestmove`
// only after `stop` (or, pondering, `ponderhit`), or when another command waits behind
// it. `go ponder` searches the position with the ponder move played, without a time
// limit; `ponderhit` turns it into the normal search of its `go` line, its time counted
// from then on. `go searchmoves` limits the root to the moves named, `go mate N` looks
// for a mate in N moves (to the engine's largest depth). A `position` that no game can
// reach, or whose move list holds a move that is not legal, is refused with an
// `info string` naming why: the position stays as it was and a `go` answers
// `bestmove 0000` until a `position` is accepted. Unknown commands are ignored.
class UciSession {
public:
    // Commands that may wait behind a search; a reader that sends more waits for room.
    static constexpr std::size_t MAX_QUEUED = 1024;

    explicit UciSession(std::ostream& out);
    // As `quit`: everything still waiting is stopped and answered.
    ~UciSession();
    UciSession(const UciSession&)            = delete;
    UciSession& operator=(const UciSession&) = delete;

    // Handles one command line; false after `quit`.
    bool handleLine(std::string_view line);

    // Lets every command read so far take effect and every search finish on its own (also
    // when input ends); an infinite or pondering search is stopped instead.
    void waitForSearch();

    // The current position as FEN text, for tests (once the commands read have run).
    std::string positionFen() const { return _position.ToFEN(); }

private:
    enum class SearchKind {
        Normal,
        Infinite,
        Ponder
    };
    struct Queued {
        std::string line;
        long long seq = 0;
    };
    // The search (or count) under way, as far as the input thread needs to know it.
    struct Current {
        long long seq      = 0;  // 0: none
        SearchKind kind    = SearchKind::Normal;
        bool stopped       = false;
        bool hit           = false;  // a ponder search that became a normal one
        long long budgetMs = -1;     // the time a ponder search gets once it is hit
    };

    void send(const std::string& line);
    void execute(const std::string& line, long long seq);
    void runQueue();
    void setPosition(const std::vector<std::string_view>& words);
    bool playMove(std::string_view text);
    void setOption(const std::vector<std::string_view>& words);
    void go(const std::vector<std::string_view>& words, long long seq);
    void search(const GoLimits& limits, long long seq);
    void runPerft(int depth, long long seq);
    std::vector<Move> chooseRootMoves(const std::vector<std::string>& texts);
    std::string repetitionCandidate();
    bool endsWaiting(const Current& search) const;
    void stopUpTo(long long seq);
    void drain(bool stopEverything);

    std::ostream& _out;
    std::mutex _outMutex;

    // Read and changed only by the thread that runs commands: the input thread while the
    // queue is idle, the queue's thread while it is busy.
    MailboxBoard _position;
    std::vector<int> _seenHashes;  // positions since the last capture or pawn move
    std::string _positionRefusal;  // why the last `position` was refused, or ""
    bool _ponderOption = false;
    ChessEngine _engine{true};
    std::chrono::steady_clock::time_point _searchStart;
    std::vector<Move> _lastLine;  // the line of the search's last finished depth

    // Only the input thread: the number of the last line read.
    long long _readSeq = 0;

    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    std::deque<Queued> _queue;
    bool _busy              = false;  // the queue's thread is running
    long long _doneSeq      = 0;      // the last queued command that has taken effect
    long long _stopSeq      = 0;      // every search read before this line is stopped
    long long _ponderHitSeq = 0;      // every ponder search read before this line is hit
    bool _draining          = false;  // waitForSearch: infinite searches end at once
    Current _current;
    std::thread _runner;
};

}  // namespace Vantor::Chess::Engine
