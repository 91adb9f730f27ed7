#pragma once

#include <cstdint>
#include <optional>

// How the computer's strength becomes the two search depths of cgEngine. The weak depth is
// used for ordinary root moves, the strong depth for root moves with a positional gain above
// 20 (captures, castling and strong developing moves).
struct cgSearchDepths {
    std::uint8_t weak;
    std::uint8_t strong;

    friend constexpr bool operator==(const cgSearchDepths&, const cgSearchDepths&) = default;
};

// Depths the board scene keeps when the stored strength is outside 0..5.
inline constexpr cgSearchDepths defaultSearchDepths{4, 4};

// Lowest and highest stored strength ("ChessStr"); 3 is the stored default.
inline constexpr int minStrength     = 0;
inline constexpr int maxStrength     = 5;
inline constexpr int defaultStrength = 3;

// Depths of a stored strength 0..5: weak 1 1 2 3 4 4, strong 1 2 2 3 4 5. Any other value
// gives no depths, and the caller keeps the ones it has.
std::optional<cgSearchDepths> depthsForStrength(int strength);

// Depths of the board scene's own difficulty slider 1..4: weak 3 3 4 4, strong 3 4 4 5.
// Any other value gives no depths.
std::optional<cgSearchDepths> depthsForDifficulty(int difficulty);
