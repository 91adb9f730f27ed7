#pragma once

#include "strong_search/types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The table of searched positions shared by every thread of a search. An entry is two
// 64-bit words: the position key mixed with the data, and the data itself, so that a
// torn write (two threads storing at once) reads back as a miss rather than as another
// position's result. The words are relaxed atomics: plain loads and stores on common
// hardware, and race-free for the language.
namespace korvane::strong_search {

enum Bound : int {
    NoBound    = 0,
    UpperBound = 1,  // the score is at most this
    LowerBound = 2,  // the score is at least this
    ExactBound = 3,
};

struct TableEntry {
    Move move;
    int score   = 0;
    int eval    = 0;
    int depth   = 0;
    Bound bound = NoBound;
};

class TranspositionTable {
public:
    explicit TranspositionTable(std::size_t megabytes = 16);

    // Resizes (and clears) the table; at least one megabyte.
    void resize(std::size_t megabytes);
    void clear();
    // Marks a new search, so that entries of earlier searches are replaced first.
    void newSearch() { _generation = (_generation + 1) & 63; }

    bool probe(std::uint64_t key, TableEntry& entry) const;
    // Asks the processor to fetch the key's slots ahead of the probe.
    void prefetch(std::uint64_t key) const {
        __builtin_prefetch(&_slots[static_cast<std::size_t>(key) & (_count - 1) & ~std::size_t{1}]);
    }
    void store(std::uint64_t key, Move move, int score, int eval, int depth, Bound bound);
    // Permille of a sample of slots used by the current search.
    int hashfull() const;
    std::size_t megabytes() const { return _megabytes; }

private:
    struct Slot {
        std::atomic<std::uint64_t> check{0};
        std::atomic<std::uint64_t> data{0};
    };
    struct FreeSlots {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    using SlotArray = std::unique_ptr<Slot[], FreeSlots>;
    static SlotArray allocateSlots(std::size_t count);
    SlotArray _slots;
    std::size_t _count     = 0;  // a power of two
    std::size_t _megabytes = 0;
    unsigned _generation   = 0;
};

}  // namespace korvane::strong_search
