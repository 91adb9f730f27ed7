#include "second_engine/uci_session.h"

#include "second_engine/perft.h"

#include <algorithm>
#include <optional>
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

// A word of outside input as it may be shown in an `info string`: printable ASCII only,
// at most 16 characters.
std::string shown(std::string_view word) {
    std::string text;
    for (const char c : word.substr(0, 16)) {
        text += c > ' ' && c < 0x7f ? c : '?';
    }
    return text;
}

// The legal move that coordinate text names: "e2e4", "e7e8q" (a promotion without its
// letter is the queen's). Anything else, a fifth character other than a piece letter
// included, names none.
std::optional<Move> legalMoveNamed(MailboxBoard& board, std::string_view text) {
    if (text.size() != 4 && text.size() != 5) {
        return std::nullopt;
    }
    const Move wanted = Move::ParseRegularCAN(text);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    int promote = 0;
    if (text.size() == 5) {
        const char letter =
            static_cast<char>(text[4] >= 'A' && text[4] <= 'Z' ? text[4] + 32 : text[4]);
        const auto kind = std::string_view("nbrq").find(letter);
        if (kind == std::string_view::npos) {
            return std::nullopt;
        }
        promote = static_cast<int>(kind) + 1;
    }
    for (const Move move : board.legalMoves()) {
        const bool promotionMatches =
            move.promote == promote || (promote == 0 && move.promote == QUEEN);
        if (move.from == wanted.from && move.to == wanted.to && promotionMatches) {
            return move;
        }
    }
    return std::nullopt;
}

// Plays a legal move on a game kept as a position, not as a stack of undo records, so
// games of any length fit the engine's fixed ply stack; `seen` holds the positions since
// the last capture or pawn move.
void playOn(MailboxBoard& board, std::vector<int>& seen, Move move) {
    board.Make(move);
    if (board.side == LIGHT) {
        ++board.moves;
    }
    board.ply = 0;
    if (board.fifty == 0) {
        seen.clear();
    }
    seen.push_back(board.GetHashCode());
}

}  // namespace

UciSession::UciSession(std::ostream& out) : _out(out) {
    _position.ParseFEN(START_FEN);
    _seenHashes.push_back(_position.GetHashCode());
    _engine.onIteration = [this](const IterationReport& report) {
        _lastLine          = report.line;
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
    drain(true);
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
    const long long seq = ++_readSeq;
    const auto command  = words[0];
    if (command == "uci") {
        send("id name Vantor");
        send("id author Korvane Chess");
        send("option name Ponder type check default false");
        send("uciok");
    } else if (command == "isready") {
        send("readyok");
    } else if (command == "stop") {
        std::unique_lock lock(_stateMutex);
        stopUpTo(seq);
        _stateChanged.wait(lock, [this] { return !_busy; });
    } else if (command == "ponderhit") {
        std::lock_guard lock(_stateMutex);
        _ponderHitSeq = seq;
        if (_current.seq != 0 && _current.kind == SearchKind::Ponder && !_current.hit) {
            _current.hit = true;
            if (_current.budgetMs >= 0) {
                _engine.deadline =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(_current.budgetMs);
            }
        }
        _stateChanged.notify_all();
    } else if (command == "quit") {
        drain(true);
        return false;
    } else if (command == "position" || command == "ucinewgame" || command == "setoption"
               || command == "go") {
        std::unique_lock lock(_stateMutex);
        if (!_busy && command != "go") {
            lock.unlock();
            execute(std::string(line), seq);
            return true;
        }
        _stateChanged.wait(lock, [this] { return _queue.size() < MAX_QUEUED; });
        _queue.push_back({std::string(line), seq});
        // An infinite or pondering search would never end on its own: a command waiting
        // behind it ends it.
        if (_current.seq != 0 && _current.kind != SearchKind::Normal && !_current.hit) {
            _current.stopped = true;
            _engine.Stop();
        }
        _stateChanged.notify_all();
        if (!_busy) {
            _busy = true;
            lock.unlock();
            if (_runner.joinable()) {
                _runner.join();
            }
            _runner = std::thread(&UciSession::runQueue, this);
        }
    }
    return true;
}

// Called with the state lock held: every search and count read before line `seq` stops,
// the one under way at once and those waiting as they start.
void UciSession::stopUpTo(long long seq) {
    _stopSeq = std::max(_stopSeq, seq);
    if (_current.seq != 0) {
        _current.stopped = true;
        _engine.Stop();
    }
    _stateChanged.notify_all();
}

void UciSession::drain(bool stopEverything) {
    {
        std::unique_lock lock(_stateMutex);
        if (stopEverything) {
            stopUpTo(_readSeq + 1);
        } else {
            _draining = true;
            if (_current.seq != 0 && _current.kind != SearchKind::Normal && !_current.hit) {
                _current.stopped = true;
                _engine.Stop();
            }
            _stateChanged.notify_all();
        }
        _stateChanged.wait(lock, [this] { return !_busy; });
        _draining = false;
    }
    if (_runner.joinable()) {
        _runner.join();
    }
}

void UciSession::waitForSearch() {
    drain(false);
}

// The body of the queue's thread: runs the waiting commands in order until none is left.
void UciSession::runQueue() {
    std::unique_lock lock(_stateMutex);
    while (!_queue.empty()) {
        const Queued next = std::move(_queue.front());
        _queue.pop_front();
        _stateChanged.notify_all();
        lock.unlock();
        execute(next.line, next.seq);
        lock.lock();
    }
    _busy = false;
    _stateChanged.notify_all();
}

void UciSession::execute(const std::string& line, long long seq) {
    const auto words   = splitWords(line);
    const auto command = words[0];
    if (command == "position") {
        setPosition(words);
    } else if (command == "ucinewgame") {
        setPosition({"position", "startpos"});
    } else if (command == "setoption") {
        setOption(words);
    } else if (command == "go") {
        go(words, seq);
    }
}

// "setoption name Ponder value true": the one option, named without regard to case.
void UciSession::setOption(const std::vector<std::string_view>& words) {
    const auto lower = [](std::string_view word) {
        std::string text(word);
        for (char& c : text) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        return text;
    };
    if (words.size() == 5 && lower(words[1]) == "name" && lower(words[2]) == "ponder"
        && lower(words[3]) == "value") {
        _ponderOption = lower(words[4]) == "true";
    }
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
    MailboxBoard board;
    board.ParseFEN(fen);
    std::vector<int> seen{board.GetHashCode()};
    std::string refusal = board.unreachableReason();
    if (refusal.empty() && i < words.size() && words[i] == "moves") {
        for (std::size_t n = 1; ++i < words.size(); ++n) {
            const auto move = legalMoveNamed(board, words[i]);
            if (!move) {
                refusal = "move " + std::to_string(n) + " of the list, " + shown(words[i])
                          + ", is not legal";
                break;
            }
            playOn(board, seen, *move);
        }
    }
    _positionRefusal = refusal;
    if (!refusal.empty()) {
        send("info string refused position: " + refusal);
        return;
    }
    _position   = board;
    _seenHashes = std::move(seen);
}

// The first root move that returns to a position already seen in this game: the search
// scores it as a draw.
std::string UciSession::repetitionCandidate() {
    for (const Move move : _position.legalMoves()) {
        _position.Make(move);
        const int hash = _position.GetHashCode();
        _position.TakeBack();
        if (std::find(_seenHashes.begin(), _seenHashes.end(), hash) != _seenHashes.end()) {
            return move.ToString();
        }
    }
    return {};
}

// The legal moves of `go searchmoves`; a word that names none is left out with an `info
// string`, and a list with no legal move at all leaves every move to the search.
std::vector<Move> UciSession::chooseRootMoves(const std::vector<std::string>& texts) {
    std::vector<Move> moves;
    for (const auto& text : texts) {
        const auto move = legalMoveNamed(_position, text);
        if (!move) {
            send("info string searchmoves: " + shown(text) + " is not a legal move here");
        } else if (std::find(moves.begin(), moves.end(), *move) == moves.end()) {
            moves.push_back(*move);
        }
    }
    if (!texts.empty() && moves.empty()) {
        send("info string searchmoves: no legal move given, every move is searched");
    }
    return moves;
}

void UciSession::go(const std::vector<std::string_view>& words, long long seq) {
    const GoLimits limits = readGoLimits(words);
    if (!_positionRefusal.empty()) {
        send("info string no position to search: " + _positionRefusal);
        send(limits.perftDepth >= 0 ? "Nodes searched: 0" : "bestmove 0000");
        return;
    }
    if (limits.perftDepth >= 0) {
        runPerft(limits.perftDepth, seq);
    } else {
        search(limits, seq);
    }
}

bool UciSession::endsWaiting(const Current& search) const {
    return search.kind == SearchKind::Normal || search.hit || search.stopped || _draining
           || !_queue.empty();
}

void UciSession::search(const GoLimits& limits, long long seq) {
    const SearchPlan plan  = planSearch(limits, _position.side);
    const SearchKind kind  = limits.ponder     ? SearchKind::Ponder
                             : limits.infinite ? SearchKind::Infinite
                                               : SearchKind::Normal;
    const auto restriction = chooseRootMoves(limits.searchMoves);
    const std::string fen  = _position.ToFEN();
    const auto repetition  = repetitionCandidate();
    _lastLine.clear();
    {
        // The search is set up under the lock, so that a `stop` or `ponderhit` read at any
        // moment from here on finds it and acts on it.
        std::lock_guard lock(_stateMutex);
        _current = Current{seq, kind, false, kind == SearchKind::Ponder && seq < _ponderHitSeq,
                           plan.budgetMs};
        _current.stopped =
            seq < _stopSeq
            || (kind != SearchKind::Normal && !_current.hit && (_draining || !_queue.empty()));
        _searchStart = std::chrono::steady_clock::now();
        _engine.ClearStop();
        if (_current.stopped) {
            _engine.Stop();
        }
        _engine.nodeLimit = limits.nodes;
        _engine.rootMoves = restriction;
        const bool timed  = plan.budgetMs >= 0 && (kind != SearchKind::Ponder || _current.hit);
        _engine.deadline  = timed ? _searchStart + std::chrono::milliseconds(plan.budgetMs)
                                  : std::chrono::steady_clock::time_point::max();
    }
    // Empty only when the side to move has no legal move.
    const std::string answer = _engine.GetNextMove(fen, repetition, plan.depth);
    std::string line         = "bestmove " + (answer.empty() ? std::string("0000") : answer);
    if (_ponderOption) {
        // The reply the line of the answer expects: from the search's own line when the
        // answer came from it (a stopped depth may have found it), else from the line of
        // the last finished depth.
        if (_engine.pvLength[0] >= 2 && _engine.pv[0][0].ToString() == answer) {
            line += " ponder " + _engine.pv[0][1].ToString();
        } else if (_lastLine.size() >= 2 && _lastLine[0].ToString() == answer) {
            line += " ponder " + _lastLine[1].ToString();
        }
    }
    {
        std::unique_lock lock(_stateMutex);
        _stateChanged.wait(lock, [this] { return endsWaiting(_current); });
        _current = Current{};
    }
    send(line);
}

// One "move: count" line per root move, then "Nodes searched: N"; a stopped count says
// so in an `info string` instead of a total that would be only part of the tree.
void UciSession::runPerft(int depth, long long seq) {
    {
        std::lock_guard lock(_stateMutex);
        _current         = Current{};
        _current.seq     = seq;
        _current.stopped = seq < _stopSeq;
        _engine.ClearStop();
        if (_current.stopped) {
            _engine.Stop();
        }
    }
    const std::atomic<bool>* stop = &_engine.stopRequested;
    MailboxBoard board            = _position;
    const auto rootMoves          = board.legalMoves();
    std::uint64_t total           = 0;
    std::size_t counted           = 0;
    for (; counted < rootMoves.size(); ++counted) {
        const Move move = rootMoves[counted];
        board.Make(move);
        const std::uint64_t leaves =
            depth <= 1 ? (depth == 1 ? 1 : 0) : perft(board, depth - 1, stop);
        board.TakeBack();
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
    _current = Current{};
    _engine.ClearStop();
}

}  // namespace Vantor::Chess::Engine
