#pragma once

#include "second_engine/chess_engine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Vantor::Chess::Engine {

// The engine as a UCI engine: reads one command line at a time and writes its answers to
// a stream. The search runs on its own thread so that `stop`, `isready` and `quit` are
// served while it thinks; `bestmove` is what GetNextMove answers for the position (book
// moves in the first five moves). A `position`, `go` or `ucinewgame` that arrives during
// a search waits for it to finish (an infinite search is stopped), so piped scripts
// behave like a GUI that waits for `bestmove`. Unknown commands and malformed arguments are ignored;
// a move in `position ... moves` that is not legal ends the list there.
class UciSession {
public:
    explicit UciSession(std::ostream& out);
    ~UciSession();
    UciSession(const UciSession&)            = delete;
    UciSession& operator=(const UciSession&) = delete;

    // Handles one command line; false after `quit`.
    bool handleLine(std::string_view line);

    // Lets a running search finish on its own (also when input ends); an infinite search
    // is stopped instead.
    void waitForSearch();

    // The current position as FEN text, for tests.
    std::string positionFen() const { return _position.ToFEN(); }

private:
    struct GoLimits {
        int depth                = 0;
        long long moveTimeMs     = -1;
        long long timeLeftMs[2]  = {-1, -1};
        long long incrementMs[2] = {0, 0};
        int movesToGo            = 0;
        bool infinite            = false;
        int perftDepth           = -1;
        long long nodes          = 0;
    };

    void send(const std::string& line);
    void setPosition(const std::vector<std::string_view>& words);
    bool playMove(std::string_view text);
    void go(const std::vector<std::string_view>& words);
    void runPerft(int depth);
    std::string repetitionCandidate();
    void stopSearch();
    void searchThread(std::string fen, std::string repetition, int depth, bool infinite);

    std::ostream& _out;
    std::mutex _outMutex;

    MailboxBoard _position;
    std::vector<int> _seenHashes;  // positions since the last capture or pawn move

    ChessEngine _engine{true};
    std::thread _search;
    std::thread _timer;
    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    bool _stopRequested  = false;
    bool _searchDone     = true;
    bool _infiniteSearch = false;
    std::chrono::steady_clock::time_point _searchStart;
};

}  // namespace Vantor::Chess::Engine
