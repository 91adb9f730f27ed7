#pragma once

#include "match/engine_process.h"
#include "review/analyser.h"

#include <atomic>
#include <memory>
#include <string>

namespace korvane::review {

// A review analyser on an outside UCI engine in a process of its own (the command line is
// run directly, never through a shell): `position fen START moves ...`, `go depth N` or
// `go movetime MS`, and the last full `info ... score ... pv ...` line before `bestmove`
// gives the line. A cancel sends `stop`. An engine that does not start, dies, or stays
// silent past its time gives no line (the review shows the position as not analysed).
class UciAnalyser : public PositionAnalyser {
public:
    // `options` are `setoption` pairs sent after the hand-shake ("Threads", "1").
    UciAnalyser(std::string command, std::vector<std::pair<std::string, std::string>> options);
    ~UciAnalyser() override;

    std::optional<AnalysisLine> analyse(const PositionTask& task,
                                        const AnalysisLimits& limits) override;
    void cancel() override { _cancel.store(true, std::memory_order_release); }

    // Why the engine could not be used, or "".
    const std::string& failure() const { return _failure; }

private:
    bool ensureStarted();

    std::string _command;
    std::vector<std::pair<std::string, std::string>> _options;
    std::unique_ptr<match::EngineProcess> _process;
    bool _started = false;
    std::atomic<bool> _cancel{false};
    std::string _failure;
};

// Reads one UCI `info` line into a line of analysis from the mover's side turned to
// white's (`whiteToMove` tells the mover); nothing for a line without a score and a pv,
// a bound (`lowerbound`/`upperbound`) or a multipv other than 1.
std::optional<AnalysisLine> readInfoLine(const std::string& line, bool whiteToMove);

}  // namespace korvane::review
