#pragma once

#include "review/analyser.h"

#include <map>
#include <string>

namespace korvane::review::testing {

// An analyser that answers from a table by FEN, as a scripted engine: positions it does
// not know get no line.
class TableAnalyser : public PositionAnalyser {
public:
    explicit TableAnalyser(std::map<std::string, AnalysisLine> lines) : _lines(std::move(lines)) {}
    std::optional<AnalysisLine> analyse(const PositionTask& task, const AnalysisLimits&) override {
        const auto it = _lines.find(task.fen);
        if (it == _lines.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    void cancel() override {}

private:
    std::map<std::string, AnalysisLine> _lines;
};

}  // namespace korvane::review::testing
