#pragma once

#include <array>
#include <cstdint>

namespace Vantor::Chess::Engine {

constexpr int ZOBRIST_KEY_NO   = 789;
constexpr int ZOBRIST_SIDE     = 768;
constexpr int ZOBRIST_CASTLE   = 769;  // + bit number of the right (1, 2, 4, 8)
constexpr int ZOBRIST_EP_RANK6 = 773;  // + file
constexpr int ZOBRIST_EP_RANK3 = 781;  // + file

// The fixed position-hash keys, drawn from a SplitMix64 stream with a constant seed so
// the opening books built from them stay valid across builds. Each key has bit 31 equal
// to bit 63; the folded 32-bit hash (high half XOR low half) therefore never has its
// sign bit set, and every book position gets the positive key the built-in book needs.
constexpr std::array<std::int64_t, ZOBRIST_KEY_NO> makeZobristKeys() {
    std::array<std::int64_t, ZOBRIST_KEY_NO> keys{};
    std::uint64_t state = 0x5641'4E54'4F52'2021ULL;
    for (auto& key : keys) {
        state += 0x9E37'79B9'7F4A'7C15ULL;
        std::uint64_t z = state;
        z               = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
        z               = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
        z ^= z >> 31;
        z   = (z & ~(1ULL << 31)) | ((z >> 63) << 31);
        key = static_cast<std::int64_t>(z);
    }
    return keys;
}

inline constexpr std::array<std::int64_t, ZOBRIST_KEY_NO> zobristKeys = makeZobristKeys();

}  // namespace Vantor::Chess::Engine
