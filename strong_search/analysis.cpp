/*
 * Answers an analysis request in a player's terms. The moves are replayed from the FEN, a position
 * without a legal move is settled at once, and otherwise the searcher runs and its lines are
 * converted for the report. Progress reports and the final one go through the same conversion, so
 * their scores read alike. One mutex lets a single analysis run at a time, while the cancel flag
 * stays raised across analyses until reset() lowers it.
 */
#include "strong_search/analysis.h"

#include <cstdio>

namespace korvane::strong_search {

AnalysisScore analysisScore(int searchScore) {
    if (isMateScore(searchScore)) {
        return AnalysisScore{true, mateInMoves(searchScore)};
    }
    return AnalysisScore{false, searchScore};
}

std::string scoreText(const AnalysisScore& score) {
    if (score.mate) {
        return "#" + std::to_string(score.value);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", score.value / 100.0);
    return text;
}

std::optional<Position>
positionFrom(const std::string& fen, const std::vector<std::string>& moves, std::string& error) {
    std::optional<Position> position =
        fen.empty() ? std::optional<Position>(Position()) : Position::fromFen(fen, &error);
    if (!position) {
        error = "FEN refused: " + error;
        return std::nullopt;
    }
    // Each move is parsed in the position the earlier ones led to, so the order matters and the
    // error quotes the board just before the refused move.
    for (const std::string& text : moves) {
        const std::optional<Move> m = position->parseMove(text);
        if (!m) {
            error = "move " + text + " is not legal in " + position->fen();
            return std::nullopt;
        }
        position->makeMove(*m);
    }
    return position;
}

Analyser::Analyser(std::size_t hashMegabytes, int threads) : _searcher(hashMegabytes) {
    _searcher.setThreads(threads);
}

void Analyser::cancel() {
    // The flag goes up before the stop request; analyse() relies on this order when it clears an
    // old stop.
    _cancelled.store(true);
    _searcher.stop();
}

void Analyser::reset() {
    _cancelled.store(false);
}

namespace {

AnalysisLine lineOf(const SearchLine& line, bool whiteToMove) {
    AnalysisLine out;
    out.rank     = line.multiPv;
    out.depth    = line.depth;
    out.selDepth = line.selDepth;
    out.forMover = analysisScore(line.score);
    // White's view is the mover's turned round: a mate in N for black is a mate in -N for
    // white (negating the search score instead would count the plies to the mate anew and
    // turn black's mate in one into "mate in 0").
    out.forWhite =
        whiteToMove ? out.forMover : AnalysisScore{out.forMover.mate, -out.forMover.value};
    // The bound goes with forWhite: at least +50 for black is at most -50 for white, so the two
    // kinds swap.
    out.bound = line.bound;
    if (!whiteToMove) {
        out.bound = line.bound == LowerBound   ? UpperBound
                    : line.bound == UpperBound ? LowerBound
                                               : line.bound;
    }
    out.moves = line.pv;
    for (Move m : line.pv) {
        out.pv.push_back(moveText(m));
    }
    return out;
}

}  // namespace

AnalysisReport Analyser::analyse(const AnalysisRequest& request,
                                 const std::function<void(const AnalysisReport&)>& progress) {
    // Held through the progress calls too, so `progress` must not call analyse() on the same
    // object. cancel() takes no lock and can therefore interrupt.
    std::lock_guard lock(_runMutex);
    AnalysisReport report;
    std::optional<Position> position = positionFrom(request.fen, request.moves, report.error);
    if (!position) {
        return report;
    }
    report.ok          = true;
    report.whiteToMove = position->sideToMove() == White;
    MoveList legal;
    position->legalMoves(legal);
    // Tested before the draw rules, so a mate given as the halfmove clock reaches 100 is still a
    // mate.
    if (legal.size == 0) {
        report.state = position->inCheck() ? PositionState::Checkmate : PositionState::Stalemate;
        return report;
    }
    if (position->halfmoveClock() >= 100 || position->isRepetition(0)
        || position->insufficientMaterial()) {
        report.state = PositionState::Drawn;
    }
    if (_cancelled.load()) {
        report.cancelled = true;
        return report;
    }
    SearchLimits limits;
    limits.depth         = request.depth;
    limits.moveTime      = request.moveTimeMs;
    limits.nodes         = request.nodes;
    limits.multiPv       = std::max(1, request.multiPv);
    limits.infinite      = false;
    // A depth or time of zero or less counts as not given.
    const bool unbounded = request.depth <= 0 && request.moveTimeMs <= 0 && request.nodes == 0;
    if (unbounded) {
        limits.depth = MAX_PLY - 1;
    }
    // With two legal moves and multiPv 5 this is 2; waiting for a fifth line would mean progress
    // is never reported.
    const int wanted       = std::min(limits.multiPv, legal.size);
    AnalysisReport partial = report;
    auto onProgress        = [&](const SearchProgress& p) {
        if (!progress) {
            return;
        }
        // Rank 1 opens a new set and rank `wanted` completes it, so the caller is never handed a
        // half-filled one.
        if (p.line.multiPv == 1) {
            partial.lines.clear();
        }
        partial.lines.push_back(lineOf(p.line, report.whiteToMove));
        partial.depth  = p.line.depth;
        partial.nodes  = p.nodes;
        partial.timeMs = p.timeMs;
        if (p.line.multiPv == wanted) {
            progress(partial);
        }
    };
    // A cancel() arriving before this reset loses its stop request, but its flag is already up and
    // the check below sees it.
    _searcher.resetStop();
    if (_cancelled.load()) {
        report.cancelled = true;
        return report;
    }
    const SearchResult result = _searcher.search(*position, limits, onProgress);
    // Read after the search, so a cancel() that comes just as the search finishes also marks the
    // report.
    report.cancelled          = _cancelled.load();
    report.depth              = result.depth;
    report.nodes              = result.nodes;
    report.timeMs             = result.timeMs;
    for (const SearchLine& line : result.lines) {
        report.lines.push_back(lineOf(line, report.whiteToMove));
    }
    return report;
}

}  // namespace korvane::strong_search
