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
    std::optional<AnalysisLine> analyse(const std::string& fen,
                                        const std::vector<std::string>&,
                                        const AnalysisLimits&,
                                        const std::atomic<bool>&) override {
        const auto it = _lines.find(fen);
        if (it == _lines.end()) {
            return std::nullopt;
        }
        return it->second;
    }

private:
    std::map<std::string, AnalysisLine> _lines;
};

}  // namespace korvane::review::testing
