/*
 * Drives an outside UCI engine over its text lines and keeps the latest usable info line as the
 * answer. The first analyse call starts the process through ensureStarted; each call then sends
 * the position and a go command and hands the replies to readInfoLine until bestmove arrives. A
 * cancel only sets a flag, which the reading loop polls and turns into stop. Nothing clears that
 * flag, so a cancelled analyser gives no further lines.
 */
#include "review/uci_analyser.h"

#include "match/engine_process.h"

#include <charconv>
#include <sstream>

namespace korvane::review {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds START_LIMIT{10};
// How long past its own limit an engine may take to answer before it counts as silent.
constexpr std::chrono::seconds ANSWER_GRACE{30};

std::optional<int> number(const std::string& word) {
    int value         = 0;
    const char* first = word.data();
    const char* last  = word.data() + word.size();
    const auto result = std::from_chars(first, last, value);
    // The whole word must be a number: "12x" stops short of the end and is refused, as are an
    // empty word and a value too large for int.
    if (result.ec != std::errc{} || result.ptr != last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<AnalysisLine> readInfoLine(const std::string& line, bool whiteToMove) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "info") {
        return std::nullopt;
    }
    std::optional<int> cp, mate;
    std::vector<std::string> pv;
    while (in >> word) {
        if (word == "multipv") {
            std::string n;
            in >> n;
            if (n != "1") {
                return std::nullopt;
            }
        } else if (word == "lowerbound" || word == "upperbound") {
            // A bound is not an exact score, so the line is dropped and the caller keeps its
            // earlier one.
            return std::nullopt;
        } else if (word == "score") {
            std::string kind, value;
            in >> kind >> value;
            if (kind == "cp") {
                cp = number(value);
            } else if (kind == "mate") {
                mate = number(value);
            }
        } else if (word == "pv") {
            // UCI puts the pv at the end of the line, so the words after it are taken as moves, up
            // to 64.
            while (in >> word && pv.size() < 64) {
                pv.push_back(word);
            }
        }
    }
    if ((!cp && !mate) || pv.empty()) {
        return std::nullopt;
    }
    AnalysisLine result;
    // A mate takes precedence when both scores are present. Mate 0 has its own branch because
    // fromMover reads 0 as no mate.
    if (mate && *mate != 0) {
        result.score = Score::fromMover(whiteToMove, 0, *mate);
    } else if (mate) {
        result.score = Score::mateFor(!whiteToMove, 0);  // the mover is mated already
    } else {
        result.score = Score::fromMover(whiteToMove, *cp, 0);
    }
    result.moves = std::move(pv);
    return result;
}

UciAnalyser::UciAnalyser(std::string command,
                         std::vector<std::pair<std::string, std::string>> options)
    : _command(std::move(command)), _options(std::move(options)) {}

UciAnalyser::~UciAnalyser() {
    if (_process && _process->running()) {
        _process->writeLine("quit");
        _process->kill();
    }
}

bool UciAnalyser::ensureStarted() {
    // _started records the attempt, not its success: a failed start is not repeated, and later
    // calls only ask whether the process still runs.
    if (_started) {
        return _process && _process->running();
    }
    _started = true;
    _process = std::make_unique<match::EngineProcess>();
    if (!_process->start(_command)) {
        _failure = _process->error();
        return false;
    }
    auto waitFor = [this](const std::string& word) {
        // One deadline covers the whole wait, so an engine that keeps printing other lines cannot
        // extend it.
        const auto deadline = Clock::now() + START_LIMIT;
        std::string line;
        while (_process->readLine(line, deadline) == match::EngineProcess::ReadStatus::Line) {
            if (line == word || line.rfind(word + " ", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    _process->writeLine("uci");
    if (!waitFor("uciok")) {
        _failure = "the engine did not answer uci";
        _process->kill();
        return false;
    }
    for (const auto& [name, value] : _options) {
        _process->writeLine("setoption name " + name + " value " + value);
    }
    // The options go out before isready, so readyok also tells that the engine has worked through
    // them.
    _process->writeLine("isready");
    if (!waitFor("readyok")) {
        _failure = "the engine did not answer isready";
        _process->kill();
        return false;
    }
    return true;
}

std::optional<AnalysisLine> UciAnalyser::analyse(const PositionTask& task,
                                                 const AnalysisLimits& limits) {
    if (_cancel.load(std::memory_order_acquire) || !ensureStarted()) {
        return std::nullopt;
    }
    // The mover is read from task.fen while the engine gets startFen and the moves, so both must
    // describe the same position or the score turns to the wrong side.
    const bool whiteToMove = task.fen.find(" b ") == std::string::npos;
    std::string go         = "go";
    if (limits.depth > 0) {
        go += " depth " + std::to_string(limits.depth);
    }
    if (limits.movetimeMs > 0) {
        go += " movetime " + std::to_string(limits.movetimeMs);
    }
    if (go == "go") {
        go += " depth 12";
    }
    std::string position = "position fen " + task.startFen;
    if (!task.moves.empty()) {
        position += " moves";
        for (const std::string& m : task.moves) {
            position += " " + m;
        }
    }
    _process->writeLine(position);
    _process->writeLine(go);

    std::optional<AnalysisLine> best;
    bool stopSent = false;
    // A movetime of 1000 alone allows 31 seconds; depth 20 alone allows 330, since a depth search
    // has no time limit of its own.
    const auto giveUpAt =
        Clock::now() + std::chrono::milliseconds(limits.movetimeMs) + ANSWER_GRACE
        + (limits.depth > 0 ? std::chrono::seconds(300) : std::chrono::seconds(0));
    std::string line;
    for (;;) {
        if (_cancel.load(std::memory_order_acquire) && !stopSent) {
            _process->writeLine("stop");
            stopSent = true;
        }
        // Reading in slices of 20 ms lets the loop notice a cancel while the engine is silent.
        const auto status = _process->readLine(
            line, std::min(giveUpAt, Clock::now() + std::chrono::milliseconds(20)));
        if (status == match::EngineProcess::ReadStatus::Closed) {
            _failure = "the engine ended: " + _process->exitDescription();
            return std::nullopt;
        }
        if (status == match::EngineProcess::ReadStatus::Timeout) {
            if (Clock::now() >= giveUpAt) {
                _failure = "the engine stopped answering";
                _process->kill();
                return std::nullopt;
            }
            continue;
        }
        // Reading goes on to bestmove even after stop, so the engine has finished this search when
        // the loop ends.
        if (line.rfind("bestmove", 0) == 0) {
            break;
        }
        if (std::optional<AnalysisLine> info = readInfoLine(line, whiteToMove)) {
            best = std::move(info);
        }
    }
    // A line from a search cut short by a cancel is not handed out.
    if (_cancel.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    return best;
}

}  // namespace korvane::review
