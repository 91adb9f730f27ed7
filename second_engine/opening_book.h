#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor::Chess::Engine {

constexpr int BOOK_RECORD_BYTES               = 6;
constexpr std::string_view BOOK_RESOURCE_NAME = "vantor_quendra.book.bin";

// A generator seeded with the low 32 bits of the current time in 100-nanosecond ticks,
// so two runs pick differently among the same book candidates.
std::mt19937 makeClockSeededRandom();

// The built-in book compiled into the program: pairs of (key delta, move count) in
// ascending key order, and the moves of each position one after another.
class OBookMem {
public:
    std::mt19937 ob_random;
    std::span<const std::int32_t> ob_idx;
    std::span<const std::int16_t> ob_moves;

    OBookMem();

    // The book move (origin * 256 + destination) picked at random for the position with
    // this hash, or 0 when the position is not in the book.
    int OBookGet(int ob_hashkey);
};

// Reads book records (a little-endian 32-bit key, then a 16-bit move) into a map from
// key to its moves in record order. Only whole records are read: a short stream or a
// trailing partial record loads what is whole.
std::unordered_map<int, std::vector<std::int16_t>>
readBookRecords(std::span<const std::uint8_t> bytes);

// The program's embedded resources by name; an empty span when there is none.
std::span<const std::uint8_t> findEmbeddedResource(std::string_view name);

}  // namespace Vantor::Chess::Engine
