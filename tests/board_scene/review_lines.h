#pragma once

#include "review/analyser.h"

#include <string>
#include <utility>
#include <vector>

namespace board_test {

// An engine's line: its score and its moves.
inline korvane::review::AnalysisLine lineOf(korvane::review::Score score,
                                            std::vector<std::string> moves) {
    korvane::review::AnalysisLine line;
    line.score = score;
    line.moves = std::move(moves);
    return line;
}

// 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6: the engine agrees with every move but the last, which
// lets a mate in one in (it wanted 3... g6).
inline constexpr const char* GAME = "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 ";

}  // namespace board_test
