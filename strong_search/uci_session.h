#pragma once

#include "strong_search/search.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The strong search behind the UCI protocol: `uci`, `isready`, `setoption` (Hash, Threads,
// MultiPV), `ucinewgame`, `position startpos|fen ... [moves ...]`, `go` with depth,
// movetime, wtime/btime/winc/binc/movestogo, nodes, mate, searchmoves, infinite and ponder,
// `stop`, `ponderhit` and `quit`. The search runs on a thread of its own, so `stop` is
// answered at once. A FEN no game can reach or a move that is not legal is refused with an
// `info string`, and a `go` without a position answers `bestmove 0000`. Times below zero
// count as zero, times beyond a day as a day, `movestogo 0` as no count given. A `go`
// without a limit thinks for the profile's budget, or until `stop` when it has none.
namespace korvane::strong_search {

struct UciProfile {
    long long budgetMs        = 0;  // the time of a `go` without limits; 0: until stop
    int maxDepth              = 0;  // the deepest iteration whatever the limits; 0: none
    long long maxMoveMs       = 0;  // the longest move whatever the limits; 0: none
    std::uint64_t maxNodes    = 0;  // the most positions a move may visit; 0: none
    int threads               = 1;
    std::size_t hashMegabytes = 64;
};

class UciSession {
public:
    using Output = std::function<void(const std::string&)>;

    explicit UciSession(Output out, UciProfile profile = {});
    ~UciSession();
    UciSession(const UciSession&)            = delete;
    UciSession& operator=(const UciSession&) = delete;

    // Handles one command line; false after `quit`.
    bool handleLine(std::string_view line);
    // Waits for a running search and its answer; an infinite one is stopped first.
    void finish();
    // Takes a new profile (threads, table size, budget); waits for a running search first.
    void setProfile(const UciProfile& profile);

private:
    void send(const std::string& line);
    void setPosition(const std::vector<std::string_view>& words);
    void setOption(const std::vector<std::string_view>& words);
    void go(const std::vector<std::string_view>& words);
    // Waits for a running search; an infinite one is stopped first, since it would never end.
    void joinSearch();

    Output _out;
    std::mutex _outMutex;
    UciProfile _profile;
    std::unique_ptr<Searcher> _searcher;
    std::optional<Position> _position;
    int _multiPv = 1;
    std::thread _thread;
    bool _infinite = false;  // the running search waits for stop
};

// "info depth 12 seldepth 18 multipv 1 score cp 35 nodes ... pv e2e4 e7e5".
std::string uciInfoLine(const SearchProgress& progress);

}  // namespace korvane::strong_search
