/*
 * Writes a review into a game's PGN annotations, matching moves by index. Both functions take the
 * game by value, so the caller's copy stays unannotated.
 */
#include "review/review_pgn.h"

#include <algorithm>

namespace korvane::review {

PgnGame annotatedForReview(PgnGame game, const GameReview& review) {
    const std::vector<cgSimpleMove>& played = game.board.moves;
    // When the counts differ, the entries are refitted to the board's moves; those that survive
    // the resize keep their comments and NAGs.
    if (game.moves.size() != played.size()) {
        game.moves.resize(played.size());
        for (std::size_t i = 0; i < played.size(); ++i) {
            game.moves[i].move = played[i];
        }
    }
    const std::size_t count = std::min(game.moves.size(), review.moves.size());
    for (std::size_t i = 0; i < count; ++i) {
        PgnMove& m = game.moves[i];
        // Runs before the mate test, so an old eval also goes from a mating move, which gets no
        // new one.
        std::erase_if(m.comments, [](const std::string& c) { return c.rfind("[%eval ", 0) == 0; });
        const Score& after = review.moves[i].after;
        if (!(after.mate && after.mateIn == 0)) {
            m.comments.insert(m.comments.begin(), "[%eval " + evalText(after) + "]");
        }
        const int nag = nagOf(review.moves[i].judgement.moveClass);
        // Looking first keeps a second review from adding the same NAG twice.
        if (nag != 0 && std::find(m.nags.begin(), m.nags.end(), nag) == m.nags.end()) {
            m.nags.push_back(static_cast<std::uint8_t>(nag));
        }
    }
    return game;
}

std::string reviewedPgn(PgnGame game, const GameReview& review) {
    return writePgn(annotatedForReview(std::move(game), review));
}

}  // namespace korvane::review
