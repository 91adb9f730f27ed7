/*
 * Looks up pairs of search depths in two fixed tables and gives no depths for a number outside the
 * table's range.
 */
#include "opponent/strength.h"

#include <array>

namespace {

constexpr std::array<cgSearchDepths, 6> strengthDepths{{
    {1, 1},
    {1, 2},
    {2, 2},
    {3, 3},
    {4, 4},
    {4, 5},
}};

constexpr std::array<cgSearchDepths, 4> difficultyDepths{{
    {3, 3},
    {3, 4},
    {4, 4},
    {4, 5},
}};

}  // namespace

std::optional<cgSearchDepths> depthsForStrength(int strength) {
    if (strength < minStrength || strength > maxStrength) {
        return std::nullopt;
    }
    return strengthDepths[static_cast<std::size_t>(strength)];
}

std::optional<cgSearchDepths> depthsForDifficulty(int difficulty) {
    if (difficulty < 1 || difficulty > static_cast<int>(difficultyDepths.size())) {
        return std::nullopt;
    }
    // Difficulty counts from 1: 1 reads entry 0, {3, 3}, and 4 reads entry 3, {4, 5}.
    return difficultyDepths[static_cast<std::size_t>(difficulty - 1)];
}
