/*
 * Looks up opening moves by position hash in two forms of book data. OBookMem scans the generated
 * index in place and picks one candidate with its own random generator, while readBookRecords
 * turns a byte stream, such as the one findEmbeddedResource returns, into a hash map.
 */
#include "second_engine/opening_book.h"

#include "second_engine/generated_book_data.h"

#include <chrono>

namespace Vantor::Chess::Engine {

std::mt19937 makeClockSeededRandom() {
    const auto now   = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return std::mt19937(static_cast<std::uint32_t>(ticks));
}

OBookMem::OBookMem()
    : ob_random(makeClockSeededRandom()), ob_idx(generated::bookIndex, generated::bookIndexSize),
      ob_moves(generated::bookMoves, generated::bookMovesSize) {}

int OBookMem::OBookGet(int ob_hashkey) {
    long long key     = 0;
    std::size_t first = 0;
    for (std::size_t pair = 0; 2 * pair + 1 < ob_idx.size(); ++pair) {
        // Keys ascend from 0, so the scan can stop once the sum reaches the hash; a hash of 0 or
        // below finds nothing.
        if (key >= ob_hashkey) {
            break;
        }
        key += ob_idx[2 * pair];
        const auto count = static_cast<std::size_t>(ob_idx[2 * pair + 1]);
        // With pairs (5, 2) and (3, 1), hash 8 is met at the second pair with first = 2, so
        // ob_moves[2] is returned. A zero count must not get through, since count - 1 would wrap.
        if (key == ob_hashkey && count > 0 && first + count <= ob_moves.size()) {
            std::uniform_int_distribution<std::size_t> pick(0, count - 1);
            return ob_moves[first + pick(ob_random)];
        }
        first += count;
    }
    return 0;
}

std::unordered_map<int, std::vector<std::int16_t>>
readBookRecords(std::span<const std::uint8_t> bytes) {
    std::unordered_map<int, std::vector<std::int16_t>> book;
    const std::size_t whole = bytes.size() / BOOK_RECORD_BYTES;
    book.reserve(whole);
    for (std::size_t r = 0; r < whole; ++r) {
        const std::uint8_t* p = bytes.data() + r * BOOK_RECORD_BYTES;
        const std::uint32_t key =
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
            | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        const auto move = static_cast<std::uint16_t>(p[4] | p[5] << 8);
        // Records sharing a key collect in one list even when they are not adjacent.
        book[static_cast<int>(key)].push_back(static_cast<std::int16_t>(move));
    }
    return book;
}

std::span<const std::uint8_t> findEmbeddedResource(std::string_view name) {
    if (name == BOOK_RESOURCE_NAME) {
        return {generated::bookResource, generated::bookResourceSize};
    }
    return {};
}

}  // namespace Vantor::Chess::Engine
