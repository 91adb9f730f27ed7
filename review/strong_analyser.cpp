/*
 * Runs the in-process strong search and converts its first reported line into the review's
 * AnalysisLine. Each analyser owns one search object, which analyse and cancel both address.
 */
#include "review/strong_analyser.h"

#include "strong_search/analysis.h"

namespace korvane::review {

StrongAnalyser::StrongAnalyser(std::size_t hashMegabytes)
    : _analyser(std::make_unique<strong_search::Analyser>(hashMegabytes, 1)) {}

// Defined here because unique_ptr needs the complete strong_search::Analyser to delete it, and the
// header only declares that class.
StrongAnalyser::~StrongAnalyser() = default;

void StrongAnalyser::cancel() {
    _analyser->cancel();
}

std::optional<AnalysisLine> StrongAnalyser::analyse(const PositionTask& task,
                                                    const AnalysisLimits& limits) {
    strong_search::AnalysisRequest request;
    request.fen                                = task.startFen;
    request.moves                              = task.moves;
    request.depth                              = limits.depth;
    request.moveTimeMs                         = limits.movetimeMs;
    const strong_search::AnalysisReport report = _analyser->analyse(request);
    // A cancelled search gives no line even when its report holds some.
    if (!report.ok || report.cancelled || report.lines.empty()) {
        return std::nullopt;
    }
    const strong_search::AnalysisLine& best = report.lines.front();
    AnalysisLine line;
    line.moves = best.pv;
    line.depth = best.depth;
    if (best.forWhite.mate) {
        // A mate value of 0 has no sign to name the winner, so the turn decides: the side to move
        // is the one mated. A value of -3 becomes black mating in 3.
        line.score = best.forWhite.value == 0
                         ? Score::mateFor(!report.whiteToMove, 0)
                         : Score::mateFor(best.forWhite.value > 0, std::abs(best.forWhite.value));
    } else {
        line.score = Score::fromCentipawns(best.forWhite.value);
    }
    return line;
}

}  // namespace korvane::review
