/*
 * Renders a finished review either as aligned text or as JSON. Both walk the moves in order and
 * then add the totals for White and Black, taking scores, class names and marks from the same
 * helpers so that the two forms agree. Nothing is judged again here.
 */
#include "review/review_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace korvane::review {

namespace {

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string sideLine(const char* name, const SideReview& side) {
    std::string line = std::string(name) + ": accuracy ";
    // Without moves there is no accuracy to show, so a dash stands in place of the number; the
    // JSON uses null for the same case.
    line += side.accuracy.hasMoves ? oneDecimal(side.accuracy.accuracy) : "-";
    line += ", " + std::to_string(side.inaccuracies) + " inaccuracies, "
            + std::to_string(side.mistakes) + " mistakes, " + std::to_string(side.blunders)
            + " blunders\n";
    return line;
}

nlohmann::json sideJson(const SideReview& side) {
    nlohmann::json j;
    // Scaling by ten around the rounding leaves one decimal: 87.46 becomes 874.6, then 875, then
    // 87.5.
    j["accuracy"]     = side.accuracy.hasMoves
                            ? nlohmann::json(std::round(side.accuracy.accuracy * 10) / 10)
                            : nlohmann::json(nullptr);
    j["inaccuracies"] = side.inaccuracies;
    j["mistakes"]     = side.mistakes;
    j["blunders"]     = side.blunders;
    return j;
}

}  // namespace

std::string reviewText(const GameReview& review) {
    std::string out;
    for (const MoveReview& m : review.moves) {
        char line[160];
        const std::string mark = std::string(annotationMark(m.judgement.moveClass));
        // Column widths are minimums, so a long SAN shifts the rest of its line instead of being
        // cut; only the buffer's 159 characters limit the whole. The temporary strings behind the
        // c_str() calls live until the call ends, and className's view is copied because %s needs
        // a terminated string.
        std::snprintf(line, sizeof line, "%-7s %-9s %7s  best %-7s %s", m.moveNumber.c_str(),
                      (m.san + mark).c_str(), evalText(m.after).c_str(),
                      m.bestSan.empty() ? m.san.c_str() : m.bestSan.c_str(),
                      std::string(className(m.judgement.moveClass)).c_str());
        out += line;
        // Appended outside the buffer, so this note is not subject to its limit.
        if (m.judgement.missedMate > 0) {
            out += " (missed mate in " + std::to_string(m.judgement.missedMate) + ")";
        }
        out += "\n";
    }
    out += sideLine("White", review.white);
    out += sideLine("Black", review.black);
    return out;
}

std::string reviewJson(const GameReview& review) {
    nlohmann::json moves = nlohmann::json::array();
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        const MoveReview& m = review.moves[i];
        nlohmann::json j;
        // Plies count from 1 while the vector counts from 0.
        j["ply"]         = i + 1;
        j["san"]         = m.san;
        j["score"]       = evalText(m.after);
        // Can differ from "score" when the move was given a score of its own.
        j["move_score"]  = evalText(m.judged);
        // An empty bestSan falls back to the played move, as in the text report.
        j["best"]        = m.bestSan.empty() ? m.san : m.bestSan;
        j["class"]       = std::string(className(m.judgement.moveClass));
        j["mark"]        = std::string(annotationMark(m.judgement.moveClass));
        j["missed_mate"] = m.judgement.missedMate;
        j["better"]      = m.betterText;
        moves.push_back(std::move(j));
    }
    nlohmann::json out;
    out["moves"] = std::move(moves);
    out["white"] = sideJson(review.white);
    out["black"] = sideJson(review.black);
    return out.dump(1) + "\n";
}

}  // namespace korvane::review
