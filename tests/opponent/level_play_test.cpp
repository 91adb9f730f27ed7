/*
 * Checks that the levels answer the same through UCI as through direct calls, and that their move
 * choice keeps its limits. Most UCI tests feed a script to a session writing into a string stream,
 * finish it and then search the collected lines for bestmove or info string answers. Found moves
 * are looked up on a separately built board, so the rules code judges what the search returned.
 * The remaining tests call the move chooser, the second engine's move generator and the position
 * reader directly, with fixed seeds or positions.
 */
#include "opponent/level_play.h"
#include "opponent/level_position.h"
#include "opponent/strength.h"
#include "opponent/uci_level_session.h"
#include "rules/coordinate_move.h"
#include "second_engine/mailbox_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a scripted UCI session to its end and returns what it answered, one line each.
std::vector<std::string> session(const std::vector<std::string>& commands) {
    std::ostringstream out;
    {
        // The inner block finishes and destroys the session before the stream is read, so an
        // answer written late by a search is still among the lines.
        cgUciLevelSession s(out);
        for (const std::string& c : commands) {
            // A false return ends the script: later commands are not sent, but finish still runs.
            if (!s.handleLine(c)) {
                break;
            }
        }
        s.finish();
    }
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Searches from the back, so with several go commands the last answer counts. The prefix "bestmove
// " is nine characters, hence substr(9): "bestmove e7e8q" gives "e7e8q". Without an answer the
// result is empty, which matches no move.
std::string lastBestMove(const std::vector<std::string>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->rfind("bestmove ", 0) == 0) {
            return it->substr(9);
        }
    }
    return "";
}

bool saysInfo(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines) {
        if (l.rfind("info string", 0) == 0 && l.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A short game from the start, past the opening's variety.
constexpr const char* GAME = "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 c2c3 d7d6 e1g1";

TEST(LevelUci, IntroducesItsOptionsAndDescribesTheLevel) {
    const auto lines =
        session({"uci", "isready", "setoption name Level value 6", "isready", "quit"});
    // The whole output is compared, so order counts too: the level's description must stand
    // between the two readyok lines. The Elo figures come from the level table, so a newly
    // measured level needs no change here.
    const std::vector<std::string> expected = {
        "id name Korvane levels",
        "id author Korvane Chess",
        "option name Level type spin default 3 min 0 max 9",
        "option name Seed type spin default 0 min 0 max 2147483647",
        "option name Ponder type check default false",
        "option name UCI_LimitStrength type check default false",
        "option name UCI_Elo type spin default " + std::to_string(levelFor(3).figure) + " min "
            + std::to_string(levelTable.front().figure) + " max "
            + std::to_string(levelTable.back().figure),
        "uciok",
        "readyok",
        "info string Level 6: " + levelDescription(6),
        "readyok",
    };
    EXPECT_EQ(lines, expected);
}

// korvane-uci answers what the game's two stages answer: the level's search, then its
// choice with the seed of the position.
TEST(LevelUci, PlaysWhatTheLevelPlays) {
    for (int level : {0, 2}) {
        cgBoard board;
        ASSERT_FALSE(playCoordinateMoves(board, GAME));
        // This must equal the seed the session derives from its Seed option, or the two choices
        // may differ. GAME has eleven half-moves, so 12 is added to the product, which wraps
        // modulo 2^64 as unsigned arithmetic does.
        const std::uint64_t seed = 7 * 0x9E3779B97F4A7C15ull + board.moves.size() + 1;
        cgLevelPlayer player(levelFor(level));
        // The search gets a duplicate, so the board still stands after GAME when its move count
        // and the move's text are needed below.
        const cgMoveList ranked = player.search(board.duplicate(), board.whiteTurnToMove());
        const std::size_t pick = chooseLevelMove(levelFor(level), ranked, board.moves.size(), seed);
        const std::string expected = coordinateText(board, ranked[pick]);

        const auto lines =
            session({"setoption name Level value " + std::to_string(level),
                     "setoption name Seed value 7", std::string("position startpos moves ") + GAME,
                     "go wtime 300000 btime 300000 winc 10 binc 10", "isready"});
        EXPECT_EQ(lastBestMove(lines), expected) << level;
        // isready is answered while the search runs, before or after its answer.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "readyok"), lines.end());
    }
}

TEST(LevelUci, RefusesWhatTheBoardCannotHoldAndGoesOn) {
    struct Case {
        const char* position;
        const char* named;  // a part of the info string
    };
    // In turn: a king moving two ranks, a board of four ranks, two black kings, fifteen white
    // knights, and a word that is neither startpos nor fen.
    const Case cases[] = {
        {"position startpos moves e2e4 e7e5 e1e3", "illegal move e1e3"},
        {"position fen 8/8/8/8 w - -", "refused"},
        {"position fen kk6/8/8/8/8/8/8/K7 w - - 0 1", "refused"},
        {"position fen 4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/NNNNKNNN w - - 0 1", "refused"},
        {"position sideways", "refused"},
    };
    for (const Case& c : cases) {
        // The first go directly follows the refused command, the second a valid one. The script
        // does not wait between them, yet each go must get its own bestmove.
        const auto lines = session({c.position, "go depth 3", "position startpos", "go"});
        EXPECT_TRUE(saysInfo(lines, c.named)) << c.position;
        // The refused position leaves the one before (the start): both answers are moves
        // from the start position.
        std::vector<std::string> answers;
        for (const std::string& l : lines) {
            if (l.rfind("bestmove ", 0) == 0) {
                answers.push_back(l.substr(9));
            }
        }
        ASSERT_EQ(answers.size(), 2u) << c.position;
        cgBoard start;
        for (const std::string& a : answers) {
            EXPECT_TRUE(findCoordinateMove(start, a).has_value()) << c.position << ": " << a;
        }
    }
}

TEST(LevelUci, HoldsAnInfiniteAnswerUntilStop) {
    std::ostringstream out;
    cgUciLevelSession s(out);
    s.handleLine("setoption name Level value 0");
    s.handleLine("position startpos");
    s.handleLine("go infinite");
    s.handleLine("isready");
    EXPECT_EQ(out.str().find("bestmove"), std::string::npos) << out.str();
    s.handleLine("stop");
    // Finishing first ensures that the released answer is in the stream before it is read.
    s.finish();
    EXPECT_NE(out.str().find("bestmove"), std::string::npos);
}

// The second engine plays levels 6 and 7 for the board: book moves first, and only moves
// the board can play, a queen promotion where a pawn promotes.
TEST(LevelUci, SecondEngineLevelsPlayMovesTheBoardCanPlay) {
    const auto opening = session({"setoption name Level value 6", "position startpos", "go"});
    cgBoard start;
    EXPECT_TRUE(findCoordinateMove(start, lastBestMove(opening)).has_value());

    // White's pawn promotes; only a queen is a promotion the board knows.
    const auto promotion = session(
        {"setoption name Level value 6", "position fen 8/4P1k1/8/8/8/8/8/K7 w - - 0 1", "go"});
    EXPECT_EQ(lastBestMove(promotion), "e7e8q");
}

TEST(LevelUci, QueenOnlySwitchLeavesOneMovePerPromotionSquare) {
    Vantor::Chess::Engine::MailboxBoard board;
    board.ParseFEN("1n6/P6k/8/8/8/8/8/K7 w - - 0 1");
    // Has to be set before the moves are generated, since the list is filled by that call. The
    // pawn on a7 can advance to a8 or take the knight on b8; with four pieces to choose from,
    // chess would allow eight promotions here.
    board.queenPromotionsOnly = true;
    board.GeneratePlyMoves();
    int promotions = 0;
    for (int i = board.plyBegin(); i < board.plyEnd(); ++i) {
        const auto& m = board.moveList[static_cast<std::size_t>(i)].move;
        if (m.promote != 0) {
            ++promotions;
            EXPECT_EQ(m.promote, Vantor::Chess::Engine::QUEEN);
        }
    }
    EXPECT_EQ(promotions, 2);  // a8 and the capture on b8
}

TEST(LevelChoice, VariesInTheOpeningAmongTheNearBestOnly) {
    cgMoveList ranked(6);
    // The list is ranked best first. At half-move 4 the picks are the moves at most 20 behind the
    // best; the fourth, 60 behind, must never appear. At half-move 10 only the best is left.
    const int vals[] = {100, 90, 80, 40, 0, -50};
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        ranked[i].val = vals[i];
    }
    std::set<std::size_t> opening, later;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        opening.insert(chooseLevelMove(levelFor(3), ranked, 4, seed));
        later.insert(chooseLevelMove(levelFor(3), ranked, 10, seed));
        // With the last argument false the first move is chosen for every seed, even in the
        // opening.
        EXPECT_EQ(chooseLevelMove(levelFor(3), ranked, 4, seed, false), 0u);
    }
    EXPECT_EQ(opening, (std::set<std::size_t>{0, 1, 2}));
    EXPECT_EQ(later, (std::set<std::size_t>{0}));
}

TEST(LevelChoice, StraysToAWeakerMoveAtItsMeasuredRate) {
    // A copy, so the settings below isolate the weaker-move rate without touching the level table.
    cgLevel level           = levelFor(0);
    level.strayTemperature  = 0;
    level.weakerMovePercent = 30;
    level.weakerMoveSpan    = 2;
    // Five moves with a span of 2 leave indices 3 and 4 as places a choice reaching too far would
    // show up.
    cgMoveList ranked(5);
    int weaker = 0;
    std::set<std::size_t> picked;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        const std::size_t i = chooseLevelMove(level, ranked, 20, seed);
        picked.insert(i);
        weaker += i != 0 ? 1 : 0;
    }
    // 30 percent of 2000 seeds is 600. The standard deviation is about 20, so a margin of 80
    // allows nearly four of them.
    EXPECT_NEAR(weaker, 600, 80);
    EXPECT_EQ(picked, (std::set<std::size_t>{0, 1, 2}));
    // The same seed, the same choice; the second engine's answer is never replaced.
    EXPECT_EQ(chooseLevelMove(level, ranked, 20, 99), chooseLevelMove(level, ranked, 20, 99));
    EXPECT_EQ(chooseLevelMove(levelFor(7), ranked, 20, 99), 0u);
}

TEST(LevelPosition, ReadsAFenAndPlaysEveryPromotion) {
    cgLevelPosition p = levelPositionFromFen("4k3/P7/8/8/8/8/8/4K2R w K - 0 1");
    ASSERT_TRUE(p.board.has_value()) << p.refusal;
    // An empty result means the move was played; otherwise it holds the reason. value_or turns
    // success into an empty string, so this line demands a reason. The board must stay unchanged,
    // with white still to move for the castling below.
    EXPECT_FALSE(playLevelMove(*p.board, "a7a9").value_or("").empty());
    EXPECT_FALSE(playLevelMove(*p.board, "e1g1").has_value());  // castling stands
    // Squares count from a8 = 0 along each rank, so g1 is 7 * 8 + 6 = 62; code 6 is the white
    // king.
    EXPECT_EQ(p.board->squares[62], 6);
    // Black has to move in between, as the promotion is white's next turn.
    EXPECT_FALSE(playLevelMove(*p.board, "e8d8").has_value());
    EXPECT_FALSE(playLevelMove(*p.board, "a7a8q").has_value());
    EXPECT_EQ(p.board->squares[0], 5);
}

}  // namespace
