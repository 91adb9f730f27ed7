#pragma once

#include "review/analyser.h"

#include <memory>

namespace korvane::strong_search {
class Analyser;
}

namespace korvane::review {

// The review's analyser on the project's strong search, in this process: one search
// thread and a table of its own per analyser, so that a review runs one analyser per core.
class StrongAnalyser : public PositionAnalyser {
public:
    explicit StrongAnalyser(std::size_t hashMegabytes = 16);
    ~StrongAnalyser() override;

    std::optional<AnalysisLine> analyse(const PositionTask& task,
                                        const AnalysisLimits& limits) override;
    void cancel() override;

private:
    std::unique_ptr<strong_search::Analyser> _analyser;
};

}  // namespace korvane::review
