/*
 * Speaks the UCI protocol for the levels. handleLine() reads a command at a time on the caller's
 * thread; go() turns its limits into a cgLevelPlayer and starts runSearch() on a second thread,
 * which sends the info and bestmove lines. The two threads share _player and the hold and ponder
 * fields under _stateMutex, while _outMutex keeps their output lines apart. An answer to `go
 * infinite` or `go ponder` waits on _stateChanged until stop(), ponderHit() or joinSearch()
 * releases it. Position changes and a new go join the earlier search first, so at most one runs.
 */
#include "opponent/uci_level_session.h"

#include "opponent/level_position.h"
#include "opponent/strength.h"
#include "rules/coordinate_move.h"
#include "uci_text/uci_text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>

namespace uci_text = korvane::uci_text;

namespace {

// The score of the first listed move for the side to move, as UCI writes it: centipawns
// (the first engine counts a pawn as 1000), or moves to a mate once a king capture is seen.
std::string scoreText(std::int32_t whiteScore, bool white) {
    // Widened before the sign flips, as the lowest 32-bit value has no positive counterpart.
    const std::int64_t own = white ? whiteScore : -static_cast<std::int64_t>(whiteScore);
    const std::int64_t k   = cgEngine::KingCaptureScore;
    // A mate in 2 scores k - 5, and (5 - 1) / 2 gives 2 back.
    if (own > k - 1000) {
        return "mate " + std::to_string((k - own - 1) / 2);
    }
    // For the side being mated, -k + 6 gives (6 - 2) / 2, hence mate -2.
    if (own < -(k - 1000)) {
        return "mate -" + std::to_string((k + own - 2) / 2);
    }
    return "cp " + std::to_string(own / 10);
}

bool isGoKeyword(std::string_view w) {
    static constexpr std::string_view keywords[] = {
        "searchmoves", "ponder", "wtime", "btime", "winc",     "binc",
        "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    return std::find(std::begin(keywords), std::end(keywords), w) != std::end(keywords);
}

}  // namespace

cgUciLevelSession::cgUciLevelSession(std::ostream& out)
    : _out(out), _elo(levelFor(defaultLevel).figure), _board(cgBoard()) {}

cgUciLevelSession::~cgUciLevelSession() {
    // A std::thread destroyed while still joinable ends the program, so the search is joined here.
    finish();
}

void cgUciLevelSession::send(const std::string& line) {
    // Called from the command thread and the search thread. The flush matters because a GUI waits
    // for the line before it goes on.
    std::lock_guard lock(_outMutex);
    _out << line << '\n';
    _out.flush();
}

int cgUciLevelSession::playingLevel() const {
    // An Elo of 1500 lies 150 from both 1350 and 1650, and the tie goes to the lower, level 5.
    return _limitStrength ? levelForElo(_elo) : _level;
}

bool cgUciLevelSession::handleLine(std::string_view line) {
    const std::vector<std::string_view> words = uci_text::words(line);
    if (words.empty()) {
        return true;
    }
    const std::string_view command = words[0];
    if (command == "uci") {
        send("id name Korvane levels");
        send("id author Korvane Chess");
        send("option name Level type spin default " + std::to_string(defaultLevel) + " min "
             + std::to_string(minLevel) + " max " + std::to_string(maxLevel));
        send("option name Seed type spin default 0 min 0 max 2147483647");
        send("option name Ponder type check default false");
        send("option name UCI_LimitStrength type check default false");
        send("option name UCI_Elo type spin default "
             + std::to_string(levelFor(defaultLevel).figure) + " min "
             + std::to_string(levelTable.front().figure) + " max "
             + std::to_string(levelTable.back().figure));
        send("uciok");
    } else if (command == "isready") {
        // Put off until isready, so that several options set in a row yield one description, of
        // the level that finally plays.
        if (_describeLevel) {
            const int level = playingLevel();
            send("info string Level " + std::to_string(level) + ": " + levelDescription(level));
            _describeLevel = false;
        }
        // A strong level's table is made now rather than on the first move's clock.
        bool searching = false;
        {
            // _player stays set after its search has answered, until the next joinSearch(); a
            // finished search thus also skips the preparation.
            std::lock_guard lock(_stateMutex);
            searching = _player != nullptr;
        }
        if (!searching) {
            cgStrongLevelPlayer::prepare(playingLevel());
        }
        send("readyok");
    } else if (command == "setoption") {
        setOption(words);
    } else if (command == "ucinewgame") {
        joinSearch();
        _board              = cgBoard();
        _startHalfMoveClock = 0;
        _positionBase       = "startpos";
        _positionMoves.clear();
    } else if (command == "position") {
        // Joined first so that the earlier search's bestmove goes out before anything said about
        // the new position.
        joinSearch();
        setPosition(words);
    } else if (command == "go") {
        // go() assigns to _search, which must not be joinable by then: that too would end the
        // program.
        joinSearch();
        go(words);
    } else if (command == "stop") {
        stop();
    } else if (command == "ponderhit") {
        ponderHit();
    } else if (command == "quit") {
        // stop() comes first, or the join would wait for the search to run its full length.
        stop();
        joinSearch();
        return false;
    }
    return true;
}

void cgUciLevelSession::setOption(const std::vector<std::string_view>& words) {
    using uci_text::sameWord;
    // A running search was handed its level and seed when it started, so options set meanwhile
    // count from the next go.
    const auto [name, value]         = uci_text::readSetOption(words);
    const std::optional<long long> n = uci_text::number(value, uci_text::OutOfRange::None);
    if (sameWord(name, "Level")) {
        if (n && *n >= minLevel && *n <= maxLevel) {
            _level         = static_cast<int>(*n);
            _describeLevel = true;
        } else {
            send("info string Level must be " + std::to_string(minLevel) + " to "
                 + std::to_string(maxLevel) + "; it stays " + std::to_string(_level));
        }
    } else if (sameWord(name, "Seed")) {
        if (n && *n >= 0) {
            _seed = static_cast<std::uint64_t>(*n);
        } else {
            send("info string Seed must be a whole number from 0");
        }
    } else if (sameWord(name, "UCI_LimitStrength")) {
        if (sameWord(value, "true") || sameWord(value, "false")) {
            _limitStrength = sameWord(value, "true");
            _describeLevel = true;
        } else {
            send("info string UCI_LimitStrength must be true or false");
        }
    } else if (sameWord(name, "UCI_Elo")) {
        if (n) {
            // Clamped rather than refused, unlike Level: 3000 becomes 2350 and 100 becomes 300.
            _elo = std::clamp<long long>(*n, levelTable.front().figure, levelTable.back().figure);
            _describeLevel = true;
        } else {
            send("info string UCI_Elo must be a whole number");
        }
    } else if (sameWord(name, "Ponder")) {
        // The levels ponder whenever a GUI sends `go ponder`; the option only says so.
    }
}

void cgUciLevelSession::setPosition(const std::vector<std::string_view>& words) {
    std::size_t i = 1;
    std::string base;  // "startpos" or the FEN, as the command gives it
    if (i < words.size() && words[i] == "startpos") {
        base = "startpos";
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        ++i;
        std::string fen;
        while (i < words.size() && words[i] != "moves") {
            // Single spaces between the fields make the same FEN compare equal next time, however
            // the command spaced it.
            fen += (fen.empty() ? "" : " ") + std::string(words[i++]);
        }
        base = "fen " + fen;
    }
    // With neither startpos nor fen, base is empty here and positionOf() supplies the refusal.
    std::vector<std::string> moves;
    if (i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            moves.emplace_back(words[i]);
        }
    }
    // A game in progress sends the whole game again before every go: when the list only
    // adds moves to the position already set, those alone are played. Replaying the game
    // would cost every move of it a legality check, on the mover's clock.
    if (_board && !base.empty() && base == _positionBase && moves.size() >= _positionMoves.size()
        && std::equal(_positionMoves.begin(), _positionMoves.end(), moves.begin())) {
        // With 20 moves already played and 22 in the list, k runs over 20 and 21; an unchanged
        // list plays nothing.
        for (std::size_t k = _positionMoves.size(); k < moves.size(); ++k) {
            if (std::optional<std::string> refused = playLevelMove(*_board, moves[k])) {
                // The board took some of the new moves: the position it stood for again.
                _board = positionOf(_positionBase, _positionMoves).board;
                send("info string refused: " + *refused + " (move " + std::to_string(k + 1)
                     + " of the list); the position stays as it was");
                return;
            }
        }
        // Stored once the new moves have all been accepted, as the rebuild above relies on the old
        // list. The base is the same, so _startHalfMoveClock still holds.
        _positionMoves = std::move(moves);
        return;
    }
    // Built aside, so a refusal leaves the current board and its record untouched.
    cgLevelPosition position = positionOf(base, moves);
    if (!position.board) {
        send("info string refused: " + position.refusal + "; the position stays as it was");
        return;
    }
    // These four change together: the next command's shortcut relies on base and moves to describe
    // _board.
    _board              = std::move(position.board);
    _startHalfMoveClock = position.halfMoveClock;
    _positionBase       = std::move(base);
    _positionMoves      = std::move(moves);
}

cgLevelPosition cgUciLevelSession::positionOf(const std::string& base,
                                              const std::vector<std::string>& moves) {
    cgLevelPosition position;
    if (base == "startpos") {
        position.board = cgBoard();
    } else if (base.rfind("fen ", 0) == 0) {
        position = levelPositionFromFen(std::string_view(base).substr(4));
    } else {
        position.refusal = "position needs startpos or fen";
    }
    for (std::size_t k = 0; position.board && k < moves.size(); ++k) {
        if (std::optional<std::string> refused = playLevelMove(*position.board, moves[k])) {
            position.board.reset();
            position.refusal = *refused + " (move " + std::to_string(k + 1) + " of the list)";
        }
    }
    return position;
}

void cgUciLevelSession::go(const std::vector<std::string_view>& words) {
    if (!_board) {
        // A GUI waits for a bestmove after every go, so the null move is sent even without a
        // search.
        send("info string no position the board can play: nothing to search");
        send("bestmove 0000");
        return;
    }
    const bool white = _board->whiteTurnToMove();
    bool infinite = false, ponder = false;
    std::optional<long long> ownTime, ownIncrement, movesToGo, moveTime;
    cgSearchLimits limits;
    limits.startHalfMoveClock = _startHalfMoveClock;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view w = words[i];
        // The value is not skipped: as the next word it matches no keyword and falls through.
        const std::optional<long long> next =
            i + 1 < words.size() ? uci_text::number(words[i + 1], uci_text::OutOfRange::None)
                                 : std::nullopt;
        if (w == "infinite") {
            infinite = true;
        } else if (w == "ponder") {
            ponder = true;
        } else if (w == "searchmoves") {
            // Leaves i on the last move word; the outer loop then steps to the keyword after it.
            for (; i + 1 < words.size() && !isGoKeyword(words[i + 1]); ++i) {
                if (std::optional<cgSimpleMove> m = findCoordinateMove(*_board, words[i + 1])) {
                    limits.searchMoves.push_back(*m);
                } else {
                    const std::string_view word = words[i + 1].substr(0, 24);
                    send("info string searchmoves: " + std::string(word)
                         + (word.size() < words[i + 1].size() ? "..." : "")
                         + " is not a legal move here; left out");
                }
            }
        } else if (next) {
            const long long v = *next;
            if (w == (white ? "wtime" : "btime")) {
                ownTime = v;
            } else if (w == (white ? "winc" : "binc")) {
                ownIncrement = v;
            } else if (w == "movestogo") {
                movesToGo = v;
            } else if (w == "movetime") {
                moveTime = v;
            } else if (w == "depth") {
                limits.depth = static_cast<int>(std::clamp(v, 1LL, 64LL));
            } else if (w == "nodes") {
                // Raised to 1 before the cast, which would turn a negative count into a huge one.
                limits.nodes = static_cast<std::uint64_t>(std::max(1LL, v));
            } else if (w == "mate") {
                limits.mateIn = static_cast<int>(std::clamp(v, 1LL, 64LL));
            }
        }
    }
    // The answer's time: the clock's share and the move time, whichever is shorter.
    std::optional<std::chrono::milliseconds> budget;
    if (ownTime) {
        budget = clockShare(*ownTime, ownIncrement.value_or(0), movesToGo.value_or(0));
    }
    if (moveTime) {
        // 10 ms are held back: 1000 becomes 990, and 5 becomes 1.
        const auto own =
            std::chrono::milliseconds(std::max(1LL, std::clamp(*moveTime, 0LL, 1000000000LL) - 10));
        budget = budget ? std::min(*budget, own) : own;
    }
    // `go infinite` gets no deadline even with a clock given; for a ponder search the budget is
    // kept for ponderHit().
    if (budget && !infinite && !ponder) {
        limits.deadline = std::chrono::steady_clock::now() + *budget;
    }
    // While pondering the opponent's clock runs: the deadline waits for the hit, but the
    // search already deepens ply by ply, so that a hit with little time finds a ranking.
    limits.deepen = ponder;
    if (limits.searchMoves.empty()
        && std::find(words.begin(), words.end(), "searchmoves") != words.end()) {
        send("info string searchmoves names no legal move: every move is searched");
    }
    // One seed per position of the game, so that the same game is answered the same way.
    const std::uint64_t seed = _seed * 0x9E3779B97F4A7C15ull + _board->moves.size() + 1;
    const int level          = playingLevel();
    {
        // Set before the thread starts, since runSearch() reads _player straight away.
        std::lock_guard lock(_stateMutex);
        _holdAnswer     = infinite || ponder;
        _pondering      = ponder;
        _ponderBudget   = ponder ? budget : std::nullopt;
        _player         = std::make_unique<cgLevelPlayer>(levelFor(level));
        _player->limits = std::move(limits);
    }
    _search = std::thread(&cgUciLevelSession::runSearch, this, _board->duplicate(), level, seed);
}

void cgUciLevelSession::runSearch(cgBoard board, int level, std::uint64_t seed) {
    const auto started = std::chrono::steady_clock::now();
    const bool white   = board.whiteTurnToMove();
    cgLevelPlayer* player;
    {
        // The pointer stays valid without the lock, because joinSearch() resets _player only after
        // the join; keeping the lock through the search would shut out stop().
        std::lock_guard lock(_stateMutex);
        player = _player.get();
    }
    player->seed            = seed;
    player->log             = [this](const std::string& line) { send("info string " + line); };
    const cgMoveList ranked = player->search(board.duplicate(), white);
    std::string answer      = "0000";
    if (ranked.empty()) {
        send("info string no legal move");
    } else {
        const std::size_t pick = chooseLevelMove(levelFor(level), ranked, board.moves.size(), seed);
        const auto ms          = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        const cgSearchReport& report = player->report();
        answer                       = coordinateText(board, ranked[pick]);
        std::string info             = "info depth " + std::to_string(std::max(1, report.depth));
        if (report.whiteScore) {
            info += " score " + scoreText(*report.whiteScore, white);
        }
        // A search under 1 ms counts as 1 ms, which avoids dividing by zero; 30000 nodes in 250 ms
        // give 120000.
        const std::uint64_t nps =
            report.nodes * 1000 / static_cast<std::uint64_t>(std::max<long long>(1, ms));
        info += " nodes " + std::to_string(report.nodes) + " nps " + std::to_string(nps) + " time "
                + std::to_string(ms) + " pv " + answer;
        send(info);
    }
    {
        // The condition is tested under the lock, so a release that came before this wait is seen
        // and not missed.
        std::unique_lock lock(_stateMutex);
        _stateChanged.wait(lock, [this] { return !_holdAnswer; });
    }
    send("bestmove " + answer);
}

// Does not join: the command thread stays free while the search winds up and sends its bestmove.
void cgUciLevelSession::stop() {
    std::lock_guard lock(_stateMutex);
    if (_player) {
        _player->stop();
    }
    _holdAnswer = false;
    _pondering  = false;
    _stateChanged.notify_all();
}

// The opponent played the move pondered on: the search goes on as an ordinary one, its
// clock's share counted from now, and the answer is no longer held.
void cgUciLevelSession::ponderHit() {
    std::lock_guard lock(_stateMutex);
    // A late ponderhit, after stop or for an ordinary search, must not set a deadline.
    if (!_pondering) {
        return;
    }
    _pondering = false;
    // The deadline is in place before the answer is released; without a time in the go command
    // there is no budget and none is set.
    if (_player && _ponderBudget) {
        _player->setDeadline(std::chrono::steady_clock::now() + *_ponderBudget);
    }
    _holdAnswer = false;
    _stateChanged.notify_all();
}

// A command that needs the search's end lets a held answer go first, as `stop` would, but
// leaves a running search to finish its work.
void cgUciLevelSession::joinSearch() {
    {
        // The lock is dropped before the join: runSearch() needs it to leave its wait, and holding
        // it would deadlock.
        std::lock_guard lock(_stateMutex);
        _holdAnswer = false;
        _pondering  = false;
        _stateChanged.notify_all();
    }
    if (_search.joinable()) {
        _search.join();
    }
    // Destroyed after the join, as runSearch() uses the player through a bare pointer.
    std::lock_guard lock(_stateMutex);
    _player.reset();
}

void cgUciLevelSession::finish() {
    joinSearch();
}
