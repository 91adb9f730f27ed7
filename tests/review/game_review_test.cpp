/*
 * Runs short games through the whole review without an engine. A PGN text is read into a list of
 * positions, a scripted analysis is set beside each position, and buildReview turns the two into
 * judged moves, counts and accuracies for each side. The results are checked directly, and once
 * more after being written to PGN and read back. The analysis at index i belongs to the position
 * before move i, so a game of n moves has n + 1 entries, and the score after a move is the one at
 * the next index.
 */
#include "fake_analyser.h"
#include "notation/pgn.h"
#include "review/game_review.h"
#include "review/review_pgn.h"
#include "review/win_chances.h"

#include <gtest/gtest.h>

using namespace korvane::review;

namespace {

// Pass only text that parses: the expectation records the reader's error but does not stop the
// function, and the game is used on the next line.
ReviewedGame gameOf(const char* pgn) {
    PgnReading r = readPgn(pgn);
    EXPECT_TRUE(r.game) << r.error;
    return reviewedGameFrom(r.game->board, r.game->start);
}

// 1. e4 e5 2. Qg4 Qh4?? 3. Nf3?? Qxg4: black puts its queen en prise, white lets it be and
// loses its own. Each position's scripted analysis, best line first.
struct QueenGame {
    ReviewedGame game                                 = gameOf("1. e4 e5 2. Qg4 Qh4 3. Nf3 Qxg4 *");
    // Seven entries for six moves, scored from White's side. Entry 4 (+9.00) serves twice: it is
    // the result of Black's 2... Qh4 and the starting point for White's 3. Nf3, so changing one
    // score moves the judgement of two moves.
    std::vector<std::optional<AnalysisLine>> analyses = {
        AnalysisLine{Score::fromCentipawns(30), {"e2e4"}},
        AnalysisLine{Score::fromCentipawns(30), {"e7e5"}},
        AnalysisLine{Score::fromCentipawns(30), {"g1f3"}},
        AnalysisLine{Score::fromCentipawns(-50), {"g8f6"}},
        AnalysisLine{Score::fromCentipawns(900), {"g4h4", "g7g5", "h4g5"}},
        AnalysisLine{Score::fromCentipawns(-900), {"h4g4"}},
        AnalysisLine{Score::fromCentipawns(-900), {"f3e5"}},
    };
};

}  // namespace

TEST(GameReview, ClassesEveryMoveAndNamesTheBetterOne) {
    QueenGame q;
    ASSERT_EQ(q.game.moveCount(), 6u);
    const GameReview r = buildReview(q.game, q.analyses);
    ASSERT_EQ(r.moves.size(), 6u);
    // The moves at 0, 1 and 5 are the ones their analysis names, hence best. 2. Qg4 goes from 0.30
    // to -0.50, about 7 points of winning chances, which makes it an inaccuracy.
    const MoveClass expected[] = {MoveClass::Best,    MoveClass::Best,    MoveClass::Inaccuracy,
                                  MoveClass::Blunder, MoveClass::Blunder, MoveClass::Best};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r.moves[i].judgement.moveClass, expected[i]) << r.moves[i].san;
    }
    EXPECT_EQ(r.moves[4].moveNumber, "3.");
    EXPECT_EQ(r.moves[4].bestSan, "Qxh4");
    // The coordinate moves g4h4, g7g5, h4g5 are replayed from the position before the move to get
    // their notation and numbers. The gain is named because the line takes the queen; the line for
    // move 3 takes nothing, so its text has no such clause.
    EXPECT_EQ(r.moves[4].betterText, "Better was Qxh4, winning the queen: 3. Qxh4 g5 4. Qxg5");
    EXPECT_EQ(r.moves[3].betterText, "Better was Nf6: 2... Nf6");
    EXPECT_EQ(r.moves[4].betterGain, "winning the queen");
    EXPECT_TRUE(r.moves[3].betterGain.empty());
    EXPECT_EQ(r.white.inaccuracies, 1);
    EXPECT_EQ(r.white.blunders, 1);
    EXPECT_EQ(r.black.blunders, 1);
    EXPECT_EQ(r.black.mistakes, 0);
    // The seven scores are those of the GameAccuracy test in formulas_test.cpp, so these figures
    // must agree with the ones there.
    EXPECT_NEAR(r.white.accuracy.accuracy, 11.16, 0.05);
    EXPECT_NEAR(r.black.accuracy.accuracy, 17.87, 0.05);

    // Skipped, the better moves are left to describe one at a time, to the same words.
    const GameReview bare = buildReview(q.game, q.analyses, BetterMoves::Skipped);
    ASSERT_EQ(bare.moves.size(), 6u);
    EXPECT_TRUE(bare.moves[4].betterText.empty());
    EXPECT_EQ(bare.moves[4].judgement.moveClass, MoveClass::Blunder);
    // Compared exactly, since leaving out the texts must not touch the numbers.
    EXPECT_EQ(bare.white.accuracy.accuracy, r.white.accuracy.accuracy);
    MoveReview described = bare.moves[4];
    describeBetterMove(q.game, 4, *q.analyses[4], described);
    EXPECT_EQ(described.betterText, r.moves[4].betterText);
    EXPECT_EQ(described.betterLine, r.moves[4].betterLine);
    EXPECT_EQ(described.bestCoordinates, "g4h4");
    MoveReview outside;
    describeBetterMove(q.game, 99, *q.analyses[4], outside);  // no such move: nothing
    EXPECT_TRUE(outside.bestSan.empty());

    // The search keeps to one side's moves and starts at the beginning when no move is given.
    // White's errors are at 2 and 4, and the one at 2 shows that an inaccuracy already counts.
    EXPECT_EQ(nextError(r, true, std::nullopt), 2u);
    EXPECT_EQ(nextError(r, true, 2u), 4u);
    EXPECT_EQ(nextError(r, true, 4u), 2u);  // wraps round
    EXPECT_EQ(nextError(r, false, std::nullopt), 3u);
}

TEST(GameReview, AMateOnTheBoardNeedsNoEngineAndUnknownPositionsStayOpen) {
    const ReviewedGame mate = gameOf("1. f3 e5 2. g4 Qh4# 0-1");
    ASSERT_TRUE(mate.endsInMate);
    // Five empty entries for four moves; only the position before 2... Qh4# gets an analysis.
    std::vector<std::optional<AnalysisLine>> analyses(mate.fens.size());
    analyses[3]        = AnalysisLine{Score::mateFor(false, 1), {"d8h4"}};
    const GameReview r = buildReview(mate, analyses);
    // The last position has no analysis: its score comes from the mate on the board, given by
    // Black, at distance 0.
    EXPECT_EQ(r.scores.back(), Score::mateFor(false, 0));
    EXPECT_EQ(r.moves[3].judgement.moveClass, MoveClass::Best);
    EXPECT_TRUE(r.moves[3].betterText.empty());
    // A mate given where the engine named another move is best too, and never reads
    // "Better was" itself.
    analyses[3]         = AnalysisLine{Score::mateFor(false, 2), {"d8e7", "e1f2"}};
    const GameReview r2 = buildReview(mate, analyses);
    EXPECT_EQ(r2.moves[3].judgement.moveClass, MoveClass::Best);
    EXPECT_TRUE(r2.moves[3].betterText.empty()) << r2.moves[3].betterText;
    EXPECT_TRUE(r2.moves[3].bestSan.empty());
    // Positions 0..2 were not analysed: they read as level, and nothing crashes.
    EXPECT_EQ(r.scores[0], Score{});

    // Black to move has no legal move and is not in check. The game has a single position and no
    // moves, and its level score needs no analysis, so the empty list below is accepted.
    const ReviewedGame stalemate = reviewedGameFrom(
        readFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").start->board, GameStart{cgBoard{}});
    EXPECT_EQ(stalemate.moveCount(), 0u);
    EXPECT_FALSE(stalemate.endsInMate);
    EXPECT_TRUE(stalemate.endsInStalemate);
    EXPECT_EQ(buildReview(stalemate, {}).scores, std::vector<Score>{Score::fromCentipawns(0)});
}

TEST(GameReview, GamesFromAPositionCountTheirMovesOn) {
    const ReviewedGame g =
        gameOf("[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\"]\n\n40... Kd7 41. e4 *");
    ASSERT_EQ(g.moveCount(), 2u);
    EXPECT_FALSE(g.whiteMovesFirst);
    // Numbers follow the starting position, not the index alone: Black moves first at move 40, so
    // index 0 is "40..." and index 1 is already White's 41st.
    EXPECT_EQ(g.moveNumberText(0), "40...");
    EXPECT_EQ(g.moveNumberText(1), "41.");
    EXPECT_FALSE(g.moverIsWhite(0));
}

TEST(ReviewPgn, CarriesEvalsAndNagsThatTheReaderReadsBack) {
    QueenGame q;
    PgnReading source = readPgn(
        "[Event \"Club night\"]\n[White \"Ann\"]\n\n1. e4 {a good start} e5 2. Qg4 Qh4 3. Nf3 "
        "{[%eval 3.00]} Qxg4 *");
    ASSERT_TRUE(source.game);
    // The review is built from the fixture's game and written onto the source's, which works
    // because both hold the same six moves.
    const GameReview review = buildReview(q.game, q.analyses);
    const std::string pgn   = reviewedPgn(*source.game, review);
    EXPECT_NE(pgn.find("[Event \"Club night\"]"), std::string::npos) << pgn;

    const PgnReading back = readPgn(pgn);
    ASSERT_TRUE(back.game) << back.error << "\n" << pgn;
    ASSERT_EQ(back.game->moves.size(), 6u);
    EXPECT_EQ(back.game->tag("White"), "Ann");
    // The eval is that of the position after the move, entry 1 of the analyses, and it goes in
    // front of the comment that was there.
    EXPECT_EQ(back.game->moves[0].comments,
              (std::vector<std::string>{"[%eval 0.30]", "a good start"}));
    EXPECT_EQ(back.game->moves[2].nags, (std::vector<std::uint8_t>{6}));  // 2. Qg4?!
    EXPECT_EQ(back.game->moves[3].nags, (std::vector<std::uint8_t>{4}));  // 2... Qh4??
    // The old eval is replaced, not doubled.
    EXPECT_EQ(back.game->moves[4].comments, (std::vector<std::string>{"[%eval -9.00]"}));
    EXPECT_TRUE(back.game->moves[5].nags.empty());

    const ReviewedGame mate = gameOf("1. f3 e5 2. g4 Qh4# 0-1");
    const GameReview mated =
        buildReview(mate, std::vector<std::optional<AnalysisLine>>(mate.fens.size()));
    const std::string matePgn = reviewedPgn(*readPgn("1. f3 e5 2. g4 Qh4# 0-1").game, mated);
    EXPECT_EQ(matePgn.find("#0"), std::string::npos) << matePgn;  // no eval after the mate itself
}

TEST(GameReview, AMoveLookedAtTwiceIsABlunderOnlyWhenBothLooksSayItIs) {
    // In these rows the deeper look changes the class only by softening a blunder to a mistake. It
    // does not raise a mistake to a blunder, nor lower a mistake or an inaccuracy.
    const struct {
        MoveClass first, deeper, expected;
    } cases[] = {
        {MoveClass::Blunder, MoveClass::Blunder, MoveClass::Blunder},
        {MoveClass::Blunder, MoveClass::Good, MoveClass::Mistake},
        {MoveClass::Mistake, MoveClass::Blunder, MoveClass::Mistake},
        {MoveClass::Mistake, MoveClass::Inaccuracy, MoveClass::Mistake},
        {MoveClass::Inaccuracy, MoveClass::Good, MoveClass::Inaccuracy},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(combinedClass(c.first, c.deeper), c.expected);
    }

    // 2. Qg4 judged by its own score (the runner's pairing), first as a blunder against
    // 2. Qh5 (+4.00), then, deeper, as a small loss: a mistake, its loss the mean of both.
    QueenGame q;
    // The entry before 2. Qg4. With a played score set, the move is judged by that score and not
    // by the next position's -0.50.
    AnalysisLine& line = *q.analyses[2];
    line.played        = Score::fromCentipawns(20);
    line.firstLook =
        AnalysisLine::FirstLook{Score::fromCentipawns(400), "d1h5", Score::fromCentipawns(20)};
    const GameReview r  = buildReview(q.game, q.analyses);
    const MoveReview& m = r.moves[2];
    EXPECT_EQ(m.judgement.moveClass, MoveClass::Mistake);
    EXPECT_EQ(m.judged, Score::fromCentipawns(20));
    EXPECT_EQ(m.after, Score::fromCentipawns(-50));  // the graph keeps the position's score
    const double firstDrop =
        whiteWinPercent(Score::fromCentipawns(400)) - whiteWinPercent(Score::fromCentipawns(20));
    const double deepDrop =
        whiteWinPercent(Score::fromCentipawns(30)) - whiteWinPercent(Score::fromCentipawns(20));
    // The first look loses about 29.5 points and the deeper one about 0.9, so the move is shown
    // with a loss of about 15.2.
    EXPECT_NEAR(m.winBefore - m.winAfter, (firstDrop + deepDrop) / 2, 1e-9);
}
