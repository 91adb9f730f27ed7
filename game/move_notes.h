#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::game {

// What a game's record says about one of its moves beside the move itself: the annotation
// glyphs (NAGs, "!" is 1), the comments after it, and the alternatives to it, each kept as
// the movetext read (nested alternatives and their comments inside, never replayed).
struct MoveNotes {
    std::vector<std::uint8_t> nags;
    std::vector<std::string> comments;
    std::vector<std::string> variations;

    bool empty() const { return nags.empty() && comments.empty() && variations.empty(); }
};

}  // namespace korvane::game
