#pragma once

#include "review/accuracy.h"
#include "review/analyser.h"
#include "review/move_class.h"
#include "review/reviewed_game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::review {

// The review of one move of a game.
struct MoveReview {
    std::string san;
    std::string coordinates;
    bool white = true;
    std::string moveNumber;  // "14." or "14..."
    Score before;            // the position the move was played in
    Score after;             // the position it led to
    Score judged;            // the move as judged: its own score where the runner paired it,
                             // else `after`
    // The mover's Win% before and after, as the move is judged (`before`, `judged`).
    double winBefore = 50.0;
    double winAfter  = 50.0;
    double accuracy  = 100.0;
    MoveJudgement judgement;
    std::string bestSan;  // the engine's move in the position, in SAN
    std::string bestCoordinates;
    std::vector<std::string>
        betterLine;          // its line in SAN with move numbers, when the move was no best
    std::string betterText;  // "Better was Nxe5, winning a pawn: 14. Nxe5 Bxe5 15. Qxd5"
    // What the better move gains, for a caller that words the sentence itself: the
    // material ("winning a pawn", one of MATERIAL_GAINS) or a forced mate in N; neither
    // when nothing clear.
    std::string betterGain;
    int betterMateIn = 0;
};

// Every phrase `betterGain` can hold.
inline constexpr const char* MATERIAL_GAINS[] = {
    "winning the queen", "winning the exchange", "winning a rook",  "winning a piece",
    "winning a pawn",    "winning two pawns",    "winning material"};

struct SideReview {
    SideAccuracy accuracy;
    int inaccuracies = 0;
    int mistakes     = 0;
    int blunders     = 0;
};

// A whole game's review: a score for every position, and for every move its judgement.
struct GameReview {
    std::vector<Score> scores;  // positions 0..n, from white's side
    std::vector<double> whiteWin;
    std::vector<MoveReview> moves;
    SideReview white;
    SideReview black;
};

// The class of a move looked at twice, first at the review's depth and then deeper: a
// blunder only when both looks see one, since one search's swing alone is too often a
// horizon the other does not share; a mistake when either sees a mistake or worse, so a
// swing that one look finds is not dismissed either; else the worse of the two.
MoveClass combinedClass(MoveClass first, MoveClass deeper);

// Whether a review names the better move of each move: its SAN, its line and the sentence,
// by far the dearest part of putting a review together (the line is played out and written
// in SAN), which a caller that rebuilds the review as positions come in does once a move.
enum class BetterMoves : std::uint8_t {
    Described,
    Skipped,
};

// Puts the analyses of every position (one per position of `game`, the best line first)
// together into the review. A mate or stalemate on the board needs no analysis: its entry
// may be empty and is scored by the rules (mate in 0, or 0.00).
GameReview buildReview(const ReviewedGame& game,
                       const std::vector<std::optional<AnalysisLine>>& analyses,
                       BetterMoves better = BetterMoves::Described);

// Names the better move of move `move` (counted from 0), from the analysis of the position
// it was played in: `bestSan`, `bestCoordinates`, `betterLine`, `betterText`, `betterGain`
// and `betterMateIn` of `out`. buildReview does it for every move not judged best.
void describeBetterMove(const ReviewedGame& game,
                        std::size_t move,
                        const AnalysisLine& line,
                        MoveReview& out);

// The score of position `index` of the game: the analysis, or the rules' verdict on a
// last position that is mate or stalemate, or nothing when neither is known yet.
std::optional<Score> positionScore(const ReviewedGame& game,
                                   std::size_t index,
                                   const std::optional<AnalysisLine>& analysis);

// Where the next of the player's errors stands after move `from` (moves counted from 0):
// the first move of `white`'s side after it whose class is an inaccuracy or worse,
// wrapping round to the start; nothing when that side made none.
std::optional<std::size_t>
nextError(const GameReview& review, bool white, std::optional<std::size_t> from);

}  // namespace korvane::review
