#pragma once

#include "second_engine/chess_engine.h"
#include "second_engine/search_limits.h"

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
// a stream. Searches and perft counts run on their own thread so that `stop`, `isready`
// and `quit` are served while they run; a stop is never lost, however soon after `go` it
// comes. `bestmove` is what GetNextMove answers for the position (book moves in the first
// five moves). A `position`, `go` or `ucinewgame` that arrives during a search waits for it
// to finish (an infinite search is stopped), so piped scripts behave like a GUI that waits
// for `bestmove`. A position no game can reach is refused with an `info string` naming
// the reason, and a `go` for it answers `bestmove 0000`. Unknown commands and malformed
// arguments are ignored; a move in `position ... moves` that is not legal ends the list.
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
    void send(const std::string& line);
    void setPosition(const std::vector<std::string_view>& words);
    bool playMove(std::string_view text);
    void go(const std::vector<std::string_view>& words);
    void startThread(bool infinite);
    void runPerft(MailboxBoard board, int depth);
    std::string repetitionCandidate();
    void stopSearch();
    void searchThread(std::string fen, std::string repetition, int depth, bool infinite);
    void finishThread();

    std::ostream& _out;
    std::mutex _outMutex;

    MailboxBoard _position;
    std::vector<int> _seenHashes;  // positions since the last capture or pawn move
    std::string _positionRefusal;  // why the last `position` was refused, or ""

    ChessEngine _engine{true};
    std::thread _search;
    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    bool _stopRequested  = false;
    bool _searchDone     = true;
    bool _infiniteSearch = false;
    std::chrono::steady_clock::time_point _searchStart;
};

}  // namespace Vantor::Chess::Engine
