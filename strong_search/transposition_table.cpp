/*
 * Keeps search results in a fixed array of slots that several threads read and write without
 * locks. A key's low bits pick a pair of neighbouring slots; probe looks in both, and store
 * overwrites the matching one or else the one worth least. Each slot holds a packed data word and
 * that word XORed with the key, so a slot whose halves don't belong together reads as a miss. The
 * generation stamped into each entry drives replacement and the fill figure.
 */
#include "strong_search/transposition_table.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace korvane::strong_search {

namespace {

// data: move 16 | score 16 | eval 16 | depth 8 | bound 2 | generation 6
std::uint64_t pack(Move move, int score, int eval, int depth, Bound bound, unsigned generation) {
    // The narrow unsigned casts stop a negative score or eval from spreading its sign bits over
    // higher fields: -1 is stored as 0xFFFF, and probe gets it back through int16_t. Values must
    // therefore fit in 16 signed bits.
    return std::uint64_t{move.raw()} | (std::uint64_t{static_cast<std::uint16_t>(score)} << 16)
           | (std::uint64_t{static_cast<std::uint16_t>(eval)} << 32)
           | (std::uint64_t{static_cast<std::uint8_t>(std::clamp(depth, 0, 255))} << 48)
           | (std::uint64_t{static_cast<unsigned>(bound)} << 56)
           | (std::uint64_t{generation & 63} << 58);
}

int depthOf(std::uint64_t data) {
    return static_cast<int>((data >> 48) & 255);
}
unsigned generationOf(std::uint64_t data) {
    return static_cast<unsigned>(data >> 58);
}

}  // namespace

// The slots on pages of 2 MB where the system offers them: a search reads the table at
// random, and with small pages nearly every read also misses the address cache.
TranspositionTable::SlotArray TranspositionTable::allocateSlots(std::size_t count) {
    constexpr std::size_t HUGE_PAGE = 2 * 1024 * 1024;
    const std::size_t bytes         = count * sizeof(Slot);
    const std::size_t alignment     = bytes >= HUGE_PAGE ? HUGE_PAGE : alignof(Slot);
    // aligned_alloc expects a size that is a multiple of the alignment, hence the rounding up.
    void* memory = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (!memory) {
        throw std::bad_alloc();
    }
#if defined(MADV_HUGEPAGE)
    if (bytes >= HUGE_PAGE) {
        // Only a hint: the memory works the same if the system declines it, so the result is not
        // checked.
        madvise(memory, bytes, MADV_HUGEPAGE);
    }
#endif
    Slot* slots = static_cast<Slot*>(memory);
    std::uninitialized_default_construct_n(slots, count);
    return SlotArray(slots);
}

TranspositionTable::TranspositionTable(std::size_t megabytes) {
    resize(megabytes);
}

void TranspositionTable::resize(std::size_t megabytes) {
    megabytes         = std::clamp<std::size_t>(megabytes, 1, 65536);
    std::size_t want  = megabytes * 1024 * 1024 / sizeof(Slot);
    std::size_t count = 1;
    // Rounds down to a power of two, which the mask `_count - 1` depends on: room for 100 slots
    // gives 64.
    while (count * 2 <= want) {
        count *= 2;
    }
    // Releasing the old array first avoids holding two tables at once; its entries are lost.
    _slots.reset();
    _slots     = allocateSlots(count);
    _count     = count;
    _megabytes = megabytes;
}

void TranspositionTable::clear() {
    for (std::size_t i = 0; i < _count; ++i) {
        _slots[i].check.store(0, std::memory_order_relaxed);
        _slots[i].data.store(0, std::memory_order_relaxed);
    }
    _generation = 0;
}

// Each key may sit in either slot of an aligned pair.
bool TranspositionTable::probe(std::uint64_t key, TableEntry& entry) const {
    // With 8 slots, key 13 masks to 5 and then to 4, so its pair is slots 4 and 5.
    const std::size_t base = static_cast<std::size_t>(key) & (_count - 1) & ~std::size_t{1};
    for (std::size_t i = base; i < base + 2; ++i) {
        const std::uint64_t data  = _slots[i].data.load(std::memory_order_relaxed);
        const std::uint64_t check = _slots[i].check.load(std::memory_order_relaxed);
        // The two loads may see halves of different stores, and the XOR then fails to give the
        // key. The zero test keeps an empty slot from matching key 0.
        if ((check ^ data) == key && data != 0) {
            entry.move  = Move::fromRaw(static_cast<std::uint16_t>(data));
            entry.score = static_cast<std::int16_t>(data >> 16);
            entry.eval  = static_cast<std::int16_t>(data >> 32);
            entry.depth = depthOf(data);
            entry.bound = static_cast<Bound>((data >> 56) & 3);
            return true;
        }
    }
    return false;
}

void TranspositionTable::store(
    std::uint64_t key, Move move, int score, int eval, int depth, Bound bound) {
    const std::size_t base = static_cast<std::size_t>(key) & (_count - 1) & ~std::size_t{1};
    std::size_t target     = base;
    int worst              = 1 << 20;
    for (std::size_t i = base; i < base + 2; ++i) {
        const std::uint64_t data  = _slots[i].data.load(std::memory_order_relaxed);
        const std::uint64_t check = _slots[i].check.load(std::memory_order_relaxed);
        if ((check ^ data) == key) {
            // The same position: keep its move when the new result has none, and keep a
            // deeper result of this search over a shallow bound.
            if (move.isNone()) {
                move = Move::fromRaw(static_cast<std::uint16_t>(data));
            }
            // An entry at depth 10 survives a new bound at depth 6 but not at depth 7. An exact
            // result always replaces it.
            if (bound != ExactBound && generationOf(data) == _generation
                && depthOf(data) > depth + 3) {
                return;
            }
            target = i;
            break;
        }
        // The mask makes ages wrap: from generation 62 to 2 is 4. Each generation costs 8 plies,
        // so an entry of depth 20 and age 4 is worth -12 and goes before a current one of depth 0.
        const int age   = static_cast<int>((_generation - generationOf(data)) & 63);
        const int value = depthOf(data) - 8 * age;
        if (value < worst) {
            worst  = value;
            target = i;
        }
    }
    const std::uint64_t data = pack(move, score, eval, depth, bound, _generation);
    _slots[target].data.store(data, std::memory_order_relaxed);
    _slots[target].check.store(key ^ data, std::memory_order_relaxed);
}

int TranspositionTable::hashfull() const {
    int used                 = 0;
    const std::size_t sample = std::min<std::size_t>(1000, _count);
    for (std::size_t i = 0; i < sample; ++i) {
        const std::uint64_t data = _slots[i].data.load(std::memory_order_relaxed);
        // Entries left from other generations count as free, since store gives them up sooner.
        used += data != 0 && generationOf(data) == _generation;
    }
    return static_cast<int>(used * 1000 / static_cast<int>(sample));
}

}  // namespace korvane::strong_search
