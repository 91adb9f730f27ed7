#include "review/game_review.h"

#include "notation/san.h"
#include "review/win_chances.h"
#include "rules/coordinate_move.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvane::review {

namespace {

// The better line is shown up to this many half-moves; its material is counted over the
// engine's whole line, which usually ends in a quiet position.
constexpr std::size_t SHOWN_LINE_PLIES = 6;

// Pieces of each type (pawn, rook, knight, bishop, queen) a side has.
using PieceCounts = std::array<int, 6>;

PieceCounts countPieces(const cgBoard& board, bool white) {
    PieceCounts counts{};
    for (std::int8_t code : board.squares) {
        const int type = std::abs(code);
        if (type >= 1 && type <= 5 && (code > 0) == white) {
            ++counts[static_cast<std::size_t>(type)];
        }
    }
    return counts;
}

// What the mover gains over the line, in words ("winning a pawn"), or "" for nothing clear.
std::string materialGainText(const PieceCounts& ownBefore,
                             const PieceCounts& ownAfter,
                             const PieceCounts& theirsBefore,
                             const PieceCounts& theirsAfter) {
    // Net pieces won of each type: the opponent's losses minus the mover's own. A promoted
    // pawn shows as a pawn lost and a queen gained, as it should.
    auto net = [&](int type) {
        const auto t = static_cast<std::size_t>(type);
        return (theirsBefore[t] - theirsAfter[t]) - (ownBefore[t] - ownAfter[t]);
    };
    const int pawns = net(1), rooks = net(2), minors = net(3) + net(4), queens = net(5);
    const int value = pawns + 5 * rooks + 3 * minors + 9 * queens;
    if (value < 1) {
        return "";
    }
    if (queens > 0) {
        return "winning the queen";
    }
    if (rooks > 0 && minors < 0) {
        return "winning the exchange";
    }
    if (rooks > 0) {
        return "winning a rook";
    }
    if (minors > 0) {
        return "winning a piece";
    }
    if (pawns == 1) {
        return "winning a pawn";
    }
    if (pawns == 2) {
        return "winning two pawns";
    }
    return "winning material";
}

void count(SideReview& side, MoveClass c) {
    side.inaccuracies += c == MoveClass::Inaccuracy;
    side.mistakes += c == MoveClass::Mistake;
    side.blunders += c == MoveClass::Blunder;
}

}  // namespace

void describeBetterMove(const ReviewedGame& game,
                        std::size_t move,
                        const AnalysisLine& line,
                        MoveReview& out) {
    if (move >= game.fens.size()) {
        return;
    }
    FenReading reading = readFen(game.fens[move]);
    if (!reading.start) {
        return;
    }
    cgBoard board      = std::move(reading.start->board);
    const bool mover   = board.whiteTurnToMove();
    const auto ownFrom = countPieces(board, mover);
    const auto oppFrom = countPieces(board, !mover);

    std::string shown;
    std::size_t ply = move;
    for (std::size_t i = 0; i < line.moves.size(); ++i, ++ply) {
        std::optional<cgSimpleMove> m = findCoordinateMove(board, line.moves[i]);
        if (!m) {
            break;  // a line the rules do not follow any further
        }
        const std::string san = toSan(board, *m);
        if (i == 0) {
            out.bestSan         = san;
            out.bestCoordinates = line.moves[0];
        }
        if (i < SHOWN_LINE_PLIES) {
            const bool white = board.whiteTurnToMove();
            if (white || i == 0) {
                out.betterLine.push_back(game.moveNumberText(ply) + " " + san);
            } else {
                out.betterLine.push_back(san);
            }
        }
        board.move(*m);
    }
    if (out.bestSan.empty()) {
        return;
    }
    for (const std::string& part : out.betterLine) {
        shown += (shown.empty() ? "" : " ") + part;
    }
    std::string reason;
    if (line.score.mate && line.score.whiteMates == mover && line.score.mateIn > 1) {
        out.betterMateIn = line.score.mateIn;
        reason           = "mating in " + std::to_string(line.score.mateIn);
    } else if (!line.score.mate) {
        out.betterGain = materialGainText(ownFrom, countPieces(board, mover), oppFrom,
                                          countPieces(board, !mover));
        reason         = out.betterGain;
    }
    out.betterText =
        "Better was " + out.bestSan + (reason.empty() ? "" : ", " + reason) + ": " + shown;
}

MoveClass combinedClass(MoveClass first, MoveClass deeper) {
    if (first == MoveClass::Blunder && deeper == MoveClass::Blunder) {
        return MoveClass::Blunder;
    }
    if (std::max(first, deeper) >= MoveClass::Mistake) {
        return MoveClass::Mistake;
    }
    return std::max(first, deeper);
}

std::optional<Score> positionScore(const ReviewedGame& game,
                                   std::size_t index,
                                   const std::optional<AnalysisLine>& analysis) {
    if (index + 1 == game.fens.size()) {
        if (game.endsInMate) {
            // The side to move in the last position is the one mated.
            const bool matedIsWhite = game.moverIsWhite(game.moveCount());
            return Score::mateFor(!matedIsWhite, 0);
        }
        if (game.endsInStalemate) {
            return Score::fromCentipawns(0);
        }
    }
    if (analysis) {
        return analysis->score;
    }
    return std::nullopt;
}

GameReview buildReview(const ReviewedGame& game,
                       const std::vector<std::optional<AnalysisLine>>& analyses,
                       BetterMoves better) {
    GameReview review;
    const std::size_t positions = game.fens.size();
    for (std::size_t i = 0; i < positions; ++i) {
        const std::optional<AnalysisLine> none;
        const std::optional<Score> s =
            positionScore(game, i, i < analyses.size() ? analyses[i] : none);
        review.scores.push_back(s.value_or(Score{}));
        review.whiteWin.push_back(whiteWinPercent(review.scores.back()));
    }

    std::vector<double> accuracies;
    for (std::size_t m = 0; m < game.moveCount(); ++m) {
        MoveReview r;
        r.san         = game.sans[m];
        r.coordinates = game.coordinates[m];
        r.white       = game.moverIsWhite(m);
        r.moveNumber  = game.moveNumberText(m);
        r.before      = review.scores[m];
        r.after       = review.scores[m + 1];

        const std::optional<AnalysisLine>& line = m < analyses.size() ? analyses[m] : std::nullopt;
        // The move is judged by its own score from its position's search where the runner
        // found one (as deep as the best line), else by the next position's score.
        r.judged    = line && line->played ? *line->played : r.after;
        r.winBefore = winPercentFor(r.white, r.before);
        r.winAfter  = winPercentFor(r.white, r.judged);
        // Coordinate text is lower case on both sides ("e7e8q"), as UCI writes it.
        const bool playedBest = line && !line->moves.empty() && line->moves[0] == r.coordinates;
        r.judgement           = judgeMove(r.white, r.before, r.judged, playedBest);
        if (line && line->firstLook && r.judgement.moveClass != MoveClass::Best) {
            // Looked at twice: the move is judged by both looks (see combinedClass), and
            // its loss is the mean of the two.
            const AnalysisLine::FirstLook& first = *line->firstLook;
            const MoveJudgement firstJudgement =
                judgeMove(r.white, first.score, first.played, first.bestMove == r.coordinates);
            r.judgement.moveClass = combinedClass(firstJudgement.moveClass, r.judgement.moveClass);
            const double firstDrop =
                winPercentFor(r.white, first.score) - winPercentFor(r.white, first.played);
            r.winAfter = r.winBefore - (firstDrop + (r.winBefore - r.winAfter)) / 2.0;
        }
        r.accuracy = moveAccuracy(r.winBefore, r.winAfter);
        // A move judged best (the engine's own, or one that gives mate) has no better one,
        // even where the engine's line starts with another move.
        if (better == BetterMoves::Described && line && r.judgement.moveClass != MoveClass::Best
            && !line->moves.empty()) {
            describeBetterMove(game, m, *line, r);
        }
        count(r.white ? review.white : review.black, r.judgement.moveClass);
        accuracies.push_back(r.accuracy);
        review.moves.push_back(std::move(r));
    }
    const GameAccuracy acc = gameAccuracy(review.whiteWin, accuracies, game.whiteMovesFirst);
    review.white.accuracy  = acc.white;
    review.black.accuracy  = acc.black;
    return review;
}

std::optional<std::size_t>
nextError(const GameReview& review, bool white, std::optional<std::size_t> from) {
    const std::size_t n     = review.moves.size();
    const std::size_t start = from ? *from + 1 : 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        const MoveReview& m = review.moves[i];
        if (m.white == white && m.judgement.moveClass >= MoveClass::Inaccuracy) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace korvane::review
