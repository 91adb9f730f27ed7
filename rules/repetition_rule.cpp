/*
 * Tests whether a move history ends in one cycle of four half-moves played over.
 */
#include "rules/repetition_rule.h"

namespace {

bool sameSquares(const cgSimpleMove& a, const cgSimpleMove& b) {
    return a.from == b.from && a.to == b.to;
}

}  // namespace

bool repeatsMoveSquares(const std::vector<cgSimpleMove>& h) {
    const std::size_t n = h.size();
    // The oldest entry read is h[n - 10], so a shorter history has nothing there to compare.
    if (n < 10) {
        return false;
    }
    return sameSquares(h[n - 1], h[n - 5]) && sameSquares(h[n - 1], h[n - 9])
           && sameSquares(h[n - 2], h[n - 6]) && sameSquares(h[n - 2], h[n - 10]);
}
