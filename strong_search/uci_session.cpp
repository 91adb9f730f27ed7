/*
 * Turns UCI command lines into calls on one Searcher and sends back its progress and results as
 * text. handleLine runs on the caller's thread and picks the command; a search runs on _thread,
 * which sends its own info and bestmove lines, so both threads meet in send. Commands that change
 * the position, the options or the searcher first wait in joinSearch, which keeps that state still
 * while a search uses it. The position is kept between commands: `position` sets or empties it,
 * and `go` copies it into the new thread.
 */
#include "strong_search/uci_session.h"

#include "uci_text/uci_text.h"

#include <algorithm>

namespace korvane::strong_search {

namespace {

constexpr long long A_DAY_MS = 24LL * 3600 * 1000;

std::string scoreWords(int score) {
    if (isMateScore(score)) {
        return "mate " + std::to_string(mateInMoves(score));
    }
    return "cp " + std::to_string(score);
}

}  // namespace

std::string uciInfoLine(const SearchProgress& p) {
    std::string text = "info depth " + std::to_string(p.line.depth) + " seldepth "
                       + std::to_string(p.line.selDepth) + " multipv "
                       + std::to_string(p.line.multiPv) + " score " + scoreWords(p.line.score);
    // An exact score gets no extra word; only a one-sided bound is marked.
    if (p.line.bound == LowerBound) {
        text += " lowerbound";
    } else if (p.line.bound == UpperBound) {
        text += " upperbound";
    }
    // Whole nodes per second: 5000 nodes in 20 ms give 250000. A time of 0 ms reports 0, which
    // avoids dividing by zero.
    const long long nps =
        p.timeMs > 0 ? static_cast<long long>(p.nodes * 1000 / static_cast<std::uint64_t>(p.timeMs))
                     : 0;
    text += " nodes " + std::to_string(p.nodes) + " nps " + std::to_string(nps) + " hashfull "
            + std::to_string(p.hashfull) + " time " + std::to_string(p.timeMs) + " pv";
    for (Move m : p.line.pv) {
        text += ' ' + moveText(m);
    }
    return text;
}

// The session starts with a default Position, so a `go` before the first `position` command has
// something to search.
UciSession::UciSession(Output out, UciProfile profile)
    : _out(std::move(out)), _profile(profile),
      _searcher(std::make_unique<Searcher>(profile.hashMegabytes)), _position(Position()) {
    _searcher->setThreads(profile.threads);
}

// The stop comes first so that a search with a limit ends early too; joinSearch alone would wait
// for it. The join must happen here, because the thread uses this object and destroying a joinable
// std::thread terminates the program.
UciSession::~UciSession() {
    _searcher->stop();
    joinSearch();
}

// The lock keeps lines of the two threads from mixing. It is held while _out runs, so the output
// function must not call back into anything that sends on this session.
void UciSession::send(const std::string& line) {
    std::lock_guard lock(_outMutex);
    _out(line);
}

void UciSession::setProfile(const UciProfile& profile) {
    joinSearch();
    // Compared before _profile is overwritten at the end, so an unchanged size leaves the table
    // alone.
    if (profile.hashMegabytes != _profile.hashMegabytes) {
        _searcher->setHashSize(profile.hashMegabytes);
    }
    _searcher->setThreads(profile.threads);
    _profile = profile;
}

bool UciSession::handleLine(std::string_view line) {
    const std::vector<std::string_view> words = uci_text::words(line);
    if (words.empty()) {
        return true;
    }
    const std::string_view command = words[0];
    if (command == "uci") {
        send("id name Korvane strong search");
        send("id author Korvane Chess");
        send("option name Hash type spin default " + std::to_string(_profile.hashMegabytes)
             + " min 1 max 4096");
        send("option name Threads type spin default " + std::to_string(_profile.threads)
             + " min 1 max 64");
        send("option name MultiPV type spin default 1 min 1 max 64");
        send("uciok");
    } else if (command == "isready") {
        // Answered without joinSearch, so a running search does not delay it.
        send("readyok");
    } else if (command == "setoption") {
        setOption(words);
    } else if (command == "ucinewgame") {
        joinSearch();
        _searcher->newGame();
        _position = Position();
    } else if (command == "position") {
        joinSearch();
        setPosition(words);
    } else if (command == "go") {
        // Needed before go assigns _thread: assigning over a thread that is still joinable
        // terminates the program.
        joinSearch();
        go(words);
    } else if (command == "stop" || command == "ponderhit") {
        // Only asks the search to end and returns; the search thread then sends the bestmove
        // itself.
        _searcher->stop();
    } else if (command == "quit") {
        _searcher->stop();
        finish();
        return false;
    }
    return true;
}

void UciSession::setOption(const std::vector<std::string_view>& words) {
    const auto [name, value]         = uci_text::readSetOption(words);
    // Text that is no number leaves n empty, which the range checks below refuse like a value out
    // of range.
    const std::optional<long long> n = uci_text::number(value);
    joinSearch();
    if (uci_text::sameWord(name, "Hash")) {
        if (n && *n >= 1 && *n <= 4096) {
            _profile.hashMegabytes = static_cast<std::size_t>(*n);
            _searcher->setHashSize(_profile.hashMegabytes);
        } else {
            send("info string Hash must be 1 to 4096 megabytes");
        }
    } else if (uci_text::sameWord(name, "Threads")) {
        if (n && *n >= 1 && *n <= 64) {
            _profile.threads = static_cast<int>(*n);
            _searcher->setThreads(_profile.threads);
        } else {
            send("info string Threads must be 1 to 64");
        }
    } else if (uci_text::sameWord(name, "MultiPV")) {
        if (n && *n >= 1 && *n <= 64) {
            _multiPv = static_cast<int>(*n);
        } else {
            send("info string MultiPV must be 1 to 64");
        }
    }
}

// Builds the position in a local and stores it at the end. After a refusal _position is empty, so
// a later `go` cannot search the position of an earlier command.
void UciSession::setPosition(const std::vector<std::string_view>& words) {
    std::size_t i = 1;
    std::optional<Position> position;
    std::string refusal;
    if (i < words.size() && words[i] == "startpos") {
        position = Position();
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        std::string fen;
        for (++i; i < words.size() && words[i] != "moves"; ++i) {
            fen += (fen.empty() ? "" : " ") + std::string(words[i]);
        }
        position = Position::fromFen(fen, &refusal);
        if (!position) {
            refusal = "FEN refused: " + refusal;
        }
    } else {
        refusal = "position needs startpos or fen";
    }
    if (position && i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            // Each move is read against the position reached so far: in `moves e2e4 e7e5` the
            // second is parsed after the first is made. One refused move drops the whole position.
            const std::optional<Move> m = position->parseMove(words[i]);
            if (!m) {
                refusal = "move " + std::string(words[i].substr(0, 16)) + " is not legal";
                position.reset();
                break;
            }
            position->makeMove(*m);
        }
    }
    _position = std::move(position);
    if (!_position) {
        send("info string refused: " + refusal);
    }
}

void UciSession::go(const std::vector<std::string_view>& words) {
    if (!_position) {
        send("info string no position to search");
        send("bestmove 0000");
        return;
    }
    SearchLimits limits;
    limits.multiPv     = _multiPv;
    const Color us     = _position->sideToMove();
    // -1 means no clock was given, which differs from a clock of 0.
    long long times[2] = {-1, -1};
    long long incs[2]  = {0, 0};
    bool ponder        = false;
    auto clampMs       = [](long long v) { return std::clamp(v, 0LL, A_DAY_MS); };
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view w = words[i];
        const std::optional<long long> given =
            i + 1 < words.size() ? uci_text::number(words[i + 1]) : std::nullopt;
        const long long value = given.value_or(0);
        if (w == "infinite") {
            limits.infinite = true;
        } else if (w == "ponder") {
            ponder = true;
        } else if (w == "searchmoves") {
            // Takes words for as long as they parse as moves; the first that does not is left for
            // the outer loop to read as a keyword.
            while (i + 1 < words.size()) {
                const std::optional<Move> m = _position->parseMove(words[i + 1]);
                if (!m) {
                    break;
                }
                limits.searchMoves.push_back(*m);
                ++i;
            }
        } else if (given) {
            ++i;
            if (w == "wtime") {
                times[White] = clampMs(value);
            } else if (w == "btime") {
                times[Black] = clampMs(value);
            } else if (w == "winc") {
                incs[White] = clampMs(value);
            } else if (w == "binc") {
                incs[Black] = clampMs(value);
            } else if (w == "movestogo") {
                limits.movesToGo = static_cast<int>(std::clamp(value, 0LL, 1000LL));
            } else if (w == "depth") {
                // Kept within 1 to MAX_PLY - 1: `depth 0` becomes 1 and `depth 500` becomes 127.
                limits.depth = static_cast<int>(std::clamp(value, 1LL, MAX_PLY - 1LL));
            } else if (w == "movetime") {
                // At least 1, since a moveTime of 0 stands for no limit below.
                limits.moveTime = std::max(1LL, clampMs(value));
            } else if (w == "nodes") {
                limits.nodes = value > 0 ? static_cast<std::uint64_t>(value) : 0;
            } else if (w == "mate") {
                limits.mate = static_cast<int>(std::clamp(value, 0LL, 100LL));
            } else {
                // An unknown word does not claim the number after it, so the step over that number
                // is undone.
                --i;
            }
        }
    }
    // Only the clock of the side to move counts: `go wtime 1000` with black to move sets no clock
    // and is treated as having no limit.
    if (times[us] >= 0) {
        limits.clock     = true;
        limits.timeLeft  = times[us];
        limits.increment = incs[us];
    }
    const bool bounded = limits.clock || limits.moveTime > 0 || limits.depth > 0 || limits.nodes > 0
                         || limits.mate > 0;
    // Decided before the profile's caps are applied, so a cap on depth or nodes does not count as
    // a limit of the `go` and the budget still holds.
    if (!bounded && !limits.infinite && !ponder && _profile.budgetMs > 0) {
        limits.moveTime = _profile.budgetMs;
    }
    // The smaller of the two wins, and a missing depth takes the cap: with maxDepth 12, depth 20
    // becomes 12, depth 8 stays and none becomes 12. Nodes follow the same rule.
    if (_profile.maxDepth > 0) {
        limits.depth =
            limits.depth > 0 ? std::min(limits.depth, _profile.maxDepth) : _profile.maxDepth;
    }
    if (_profile.maxNodes > 0) {
        limits.nodes =
            limits.nodes > 0 ? std::min(limits.nodes, _profile.maxNodes) : _profile.maxNodes;
    }
    if (_profile.maxMoveMs > 0) {
        // A cap on every move: a fixed time shrinks to it, a clock search stops at it.
        if (limits.moveTime > 0 || !limits.clock) {
            limits.moveTime =
                limits.moveTime > 0 ? std::min(limits.moveTime, _profile.maxMoveMs) : 0;
        }
        if (limits.clock) {
            limits.timeLeft = std::min(limits.timeLeft, _profile.maxMoveMs * 10);
        }
    }
    // Pondering and infinite searches answer only at stop (ponderhit stops a ponder).
    limits.infinite = limits.infinite || ponder;
    _infinite       = limits.infinite;
    // Done before the thread starts, so that an earlier stop does not carry over and a `stop`
    // arriving just after this `go` is not wiped out.
    _searcher->resetStop();
    Position position = *_position;
    // The thread owns copies of the position and limits, since go returns while it is still
    // searching.
    _thread           = std::thread([this, position = std::move(position), limits] {
        const SearchResult result = _searcher->search(
                      position, limits, [this](const SearchProgress& p) { send(uciInfoLine(p)); });
        if (result.best.isNone()) {
            send(std::string("info string no legal move: ")
                           + (position.inCheck() ? "checkmate" : "stalemate"));
            send("bestmove 0000");
            return;
        }
        SearchProgress last;
        // A result with a best move must hold at least one line here. This closing info line
        // carries the final node count and time.
        last.line   = result.lines.front();
        last.nodes  = result.nodes;
        last.timeMs = result.timeMs;
        send(uciInfoLine(last));
        send("bestmove " + moveText(result.best)
                       + (result.ponder ? " ponder " + moveText(result.ponder) : ""));
    });
}

// A search with limits runs to its end and sends its bestmove before this returns. With no thread
// to join it does nothing lasting: _infinite may still be set from an earlier search, but go
// resets the stop before the next one.
void UciSession::joinSearch() {
    if (_infinite) {
        _searcher->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
}

void UciSession::finish() {
    joinSearch();
}

}  // namespace korvane::strong_search
