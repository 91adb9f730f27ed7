#include "opponent/level_play.h"
#include "opponent/strength.h"
#include "opponent/strong_level.h"
#include "opponent/uci_level_session.h"
#include "rules/coordinate_move.h"
#include "strong_search/search.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace ss = korvane::strong_search;

TEST(StrongLevels, AreTheTopOfTheTable) {
    EXPECT_EQ(maxLevel, 9);
    for (int level : {8, 9}) {
        EXPECT_EQ(levelFor(level).engine, cgLevelEngine::Strong) << level;
        EXPECT_EQ(levelIndexOf(levelFor(level)), level);
        EXPECT_GT(levelFor(level).figure, levelFor(level - 1).figure) << level;
        EXPECT_NE(levelDescription(level).find("strong search"), std::string::npos);
    }
    EXPECT_LE(strongLevelSettings(9).budgetMs, 1000);
}

// The board's game reaches the strong search whole: its repetitions count.
TEST(StrongLevels, CarryTheBoardsGameOver) {
    cgBoard board;
    ASSERT_FALSE(playCoordinateMoves(board, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"));
    const std::optional<ss::Position> p = strongPositionOf(board);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isRepetition(0));
    EXPECT_EQ(p->fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 8 5");
}

// A fixed-seed self-play game at each strong level's settings, held to a node budget so the
// test stays short: every move is legal on the rules core, and the game reaches its end
// (mate, stalemate, a draw by rule) or the ply limit without a stray.
TEST(StrongLevels, PlayWholeGamesOfLegalMoves) {
    for (int level : {8, 9}) {
        ss::Searcher searcher(strongLevelSettings(level).hashMegabytes);
        searcher.setThreads(1);
        ss::Position position;
        cgBoard board;
        int ply = 0;
        for (; ply < 300; ++ply) {
            ss::SearchLimits limits;
            limits.nodes             = level == 8 ? 3000 : 6000;
            const ss::SearchResult r = searcher.search(position, limits);
            if (r.best.isNone()) {
                break;
            }
            if (position.halfmoveClock() >= 100 || position.isRepetition(0)
                || position.insufficientMaterial()) {
                break;
            }
            const std::string text = ss::moveText(r.best);
            std::string boardText  = text;
            if (boardText.size() == 5) {
                boardText[4] = 'q';  // the rules core promotes to a queen
            }
            std::optional<cgSimpleMove> m = findCoordinateMove(board, boardText);
            ASSERT_TRUE(m) << "level " << level << " ply " << ply << ": " << text;
            if (text.size() == 5 && text[4] != 'q') {
                break;  // an under-promotion the rules core cannot follow
            }
            board.move(*m);
            position.makeMove(r.best);
        }
        EXPECT_GT(ply, 10) << level;
    }
}

// korvane-uci at a strong level: the go limits are read, the answer is a legal move, a
// level change back to a weak level plays from the same position, and a refused move list
// leaves the position as it was.
TEST(StrongLevels, PlayThroughKorvaneUci) {
    std::ostringstream out;
    {
        cgUciLevelSession session(out);
        for (const char* line :
             {"setoption name Level value 9", "position startpos moves e2e4 e7e5", "go depth 3",
              "setoption name Level value 8", "go movetime 50", "setoption name Level value 2",
              "go", "setoption name Level value 9", "position startpos moves e2e4 e7e8",
              "go depth 2"}) {
            session.handleLine(line);
        }
        session.finish();
    }
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> best;
    bool refused = false;
    while (std::getline(lines, line)) {
        if (line.rfind("bestmove ", 0) == 0) {
            best.push_back(line.substr(9, 4));
        }
        refused = refused || line.rfind("info string refused", 0) == 0;
    }
    ASSERT_EQ(best.size(), 4u) << out.str();
    for (std::size_t i = 0; i < best.size(); ++i) {
        cgBoard board;
        ASSERT_FALSE(playCoordinateMoves(board, "e2e4 e7e5"));
        EXPECT_TRUE(findCoordinateMove(board, best[i])) << best[i];
    }
    EXPECT_TRUE(refused);
}
