#include "opponent/uci_level_session.h"

#include "opponent/level_position.h"
#include "opponent/strength.h"
#include "rules/coordinate_move.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ostream>

namespace {

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::optional<long long> numberOf(std::string_view text) {
    long long value = 0;
    auto [ptr, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The score of the first listed move for the side to move, as UCI writes it: centipawns
// (the first engine counts a pawn as 1000), or moves to a mate once a king capture is seen.
std::string scoreText(std::int32_t whiteScore, bool white) {
    const std::int64_t own = white ? whiteScore : -static_cast<std::int64_t>(whiteScore);
    const std::int64_t k   = cgEngine::KingCaptureScore;
    if (own > k - 1000) {
        return "mate " + std::to_string((k - own - 1) / 2);
    }
    if (own < -(k - 1000)) {
        return "mate -" + std::to_string((k + own - 2) / 2);
    }
    return "cp " + std::to_string(own / 10);
}

}  // namespace

cgUciLevelSession::cgUciLevelSession(std::ostream& out)
    : _out(out), _board(cgBoard()), _strong(std::make_unique<korvane::strong_search::UciSession>(
                                        [this](const std::string& line) { send(line); })) {}

bool cgUciLevelSession::_forwardToStrong(std::string_view line, std::string_view command) {
    const bool strongLevel = levelFor(_level).engine == cgLevelEngine::Strong;
    if (command == "position") {
        _positionLine  = std::string(line);
        _strongCurrent = strongLevel;
        _boardCurrent  = !strongLevel;
    } else if (command == "ucinewgame") {
        _strong->handleLine(line);
        _positionLine  = "position startpos";
        _strongCurrent = true;
        _boardCurrent  = true;
        return false;
    } else if (command == "go" && !strongLevel && !_boardCurrent) {
        joinSearch();
        setPosition(wordsOf(_positionLine));
        _boardCurrent = true;
    }
    if (!strongLevel
        || (command != "position" && command != "go" && command != "stop"
            && command != "ponderhit")) {
        return false;
    }
    if (command == "go") {
        const cgStrongLevelSettings settings = strongLevelSettings(_level);
        korvane::strong_search::UciProfile profile;
        profile.budgetMs      = settings.budgetMs;
        profile.maxMoveMs     = settings.maxMoveMs;
        profile.maxDepth      = settings.maxDepth;
        profile.maxNodes      = settings.maxNodes;
        profile.threads       = settings.threads;
        profile.hashMegabytes = settings.hashMegabytes;
        _strong->setProfile(profile);
        if (!_strongCurrent) {
            _strong->handleLine(_positionLine);
            _strongCurrent = true;
        }
    }
    _strong->handleLine(line);
    return true;
}

cgUciLevelSession::~cgUciLevelSession() {
    finish();
}

void cgUciLevelSession::send(const std::string& line) {
    std::lock_guard lock(_outMutex);
    _out << line << '\n';
    _out.flush();
}

bool cgUciLevelSession::handleLine(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty()) {
        return true;
    }
    const std::string_view command = words[0];
    if (_forwardToStrong(line, command)) {
        return true;
    }
    if (command == "uci") {
        send("id name Korvane levels");
        send("id author Korvane Chess");
        send("option name Level type spin default " + std::to_string(defaultLevel) + " min "
             + std::to_string(minLevel) + " max " + std::to_string(maxLevel));
        send("option name Seed type spin default 0 min 0 max 2147483647");
        send("uciok");
    } else if (command == "isready") {
        if (_describeLevel) {
            send("info string Level " + std::to_string(_level) + ": " + levelDescription(_level));
            _describeLevel = false;
        }
        send("readyok");
    } else if (command == "setoption") {
        setOption(words);
    } else if (command == "ucinewgame") {
        joinSearch();
        _board = cgBoard();
    } else if (command == "position") {
        joinSearch();
        setPosition(words);
    } else if (command == "go") {
        joinSearch();
        go(words);
    } else if (command == "stop") {
        stop();
    } else if (command == "quit") {
        finish();
        return false;
    }
    return true;
}

void cgUciLevelSession::setOption(const std::vector<std::string_view>& words) {
    // setoption name <id> value <x>; names are matched without regard to case.
    std::string_view name, value;
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "name") {
            name = words[i + 1];
        } else if (words[i] == "value") {
            value = words[i + 1];
        }
    }
    const std::optional<long long> n = numberOf(value);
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
    }
}

void cgUciLevelSession::setPosition(const std::vector<std::string_view>& words) {
    std::size_t i = 1;
    cgLevelPosition position;
    if (i < words.size() && words[i] == "startpos") {
        position.board = cgBoard();
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        ++i;
        std::string fen;
        while (i < words.size() && words[i] != "moves") {
            fen += (fen.empty() ? "" : " ") + std::string(words[i++]);
        }
        position = levelPositionFromFen(fen);
    } else {
        position.refusal = "position needs startpos or fen";
    }
    if (position.board && i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            if (std::optional<std::string> refused = playLevelMove(*position.board, words[i])) {
                position.board.reset();
                position.refusal = *refused;
                break;
            }
        }
    }
    _board = std::move(position.board);
    if (!_board) {
        send("info string refused: " + position.refusal);
    }
}

void cgUciLevelSession::go(const std::vector<std::string_view>& words) {
    bool hold = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        hold = hold || words[i] == "infinite" || words[i] == "ponder";
    }
    if (!_board) {
        send("info string no position the board can play: nothing to search");
        send("bestmove 0000");
        return;
    }
    // One seed per position of the game, so that the same game is answered the same way.
    std::uint64_t seed = _seed * 0x9E3779B97F4A7C15ull + _board->moves.size() + 1;
    {
        std::lock_guard lock(_stateMutex);
        _holdAnswer = hold;
        _player     = std::make_unique<cgLevelPlayer>(levelFor(_level));
    }
    _search = std::thread(&cgUciLevelSession::runSearch, this, _board->duplicate(), _level, seed);
}

void cgUciLevelSession::runSearch(cgBoard board, int level, std::uint64_t seed) {
    const auto started = std::chrono::steady_clock::now();
    const bool white   = board.whiteTurnToMove();
    cgLevelPlayer* player;
    {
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
        const cgLevel& played = levelFor(level);
        std::string info =
            "info depth "
            + std::to_string(played.engine == cgLevelEngine::First ? played.depths.strong
                                                                   : played.secondEngineDepth);
        if (levelFor(level).engine == cgLevelEngine::First) {
            info += " score " + scoreText(ranked.front().val, white);
        }
        send(info + " time " + std::to_string(ms) + " pv " + coordinateText(board, ranked[pick]));
        answer = coordinateText(board, ranked[pick]);
    }
    {
        std::unique_lock lock(_stateMutex);
        _stateChanged.wait(lock, [this] { return !_holdAnswer; });
    }
    send("bestmove " + answer);
}

void cgUciLevelSession::stop() {
    std::lock_guard lock(_stateMutex);
    if (_player) {
        _player->stop();
    }
    _holdAnswer = false;
    _stateChanged.notify_all();
}

// A command that needs the search's end lets a held answer go first, as `stop` would, but
// leaves a running search to finish its work.
void cgUciLevelSession::joinSearch() {
    {
        std::lock_guard lock(_stateMutex);
        _holdAnswer = false;
        _stateChanged.notify_all();
    }
    if (_search.joinable()) {
        _search.join();
    }
    std::lock_guard lock(_stateMutex);
    _player.reset();
}

void cgUciLevelSession::finish() {
    _strong->finish();
    stop();
    joinSearch();
}
