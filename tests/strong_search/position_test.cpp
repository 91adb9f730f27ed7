#include "strong_search/position.h"
#include "tests/strong_search/perft_cases.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane::strong_search;

namespace {

Position at(std::string_view fen) {
    std::string why;
    std::optional<Position> p = Position::fromFen(fen, &why);
    EXPECT_TRUE(p) << fen << ": " << why;
    return p ? *p : Position();
}

}  // namespace

// Depths 1 to 4 of every published position (5 runs in the deep perft test), and the
// board unchanged after each tree: every make is taken back exactly.
TEST(StrongPerft, MatchesThePublishedCountsToDepthFour) {
    for (const PerftCase& c : PERFT_CASES) {
        Position p = at(c.fen);
        for (int depth = 1; depth <= 4; ++depth) {
            EXPECT_EQ(perft(p, depth), c.leaves[static_cast<std::size_t>(depth - 1)])
                << c.name << " depth " << depth;
        }
        EXPECT_EQ(p.fen(), at(c.fen).fen()) << c.name;
        EXPECT_EQ(p.key(), at(c.fen).key()) << c.name;
    }
}

TEST(StrongPosition, WritesBackTheFenItRead) {
    for (const PerftCase& c : PERFT_CASES) {
        EXPECT_EQ(at(c.fen).fen(), c.fen) << c.name;
    }
    // An en-passant square no pawn can take on is left out, and rights without their rook.
    EXPECT_EQ(at("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1").fen(), "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(at("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1").fen(), "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    EXPECT_EQ(at("r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1").fen(), "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1");
    EXPECT_EQ(at("4k3/8/8/8/8/8/8/4K3 w - -").fen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

// Malformed text and positions no game can reach are refused with a reason, never a crash.
TEST(StrongPosition, RefusesMalformedAndUnreachableFens) {
    const char* refused[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "rnbqkbnx/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqX - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1",
        "8/8/8/8/8/8/8/8 w - - 0 1",              // no kings
        "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",         // two white kings
        "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",         // a pawn on the first rank
        "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1",        // the side not to move is in check
        "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",  // nine pawns
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
    };
    for (const char* fen : refused) {
        std::string why;
        EXPECT_FALSE(Position::fromFen(fen, &why)) << fen;
        EXPECT_FALSE(why.empty()) << fen;
    }
}

TEST(StrongPosition, ReadsMovesAsCoordinateTextWithEveryPromotion) {
    Position p = at("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    for (const char* text : {"b7b8q", "b7b8r", "b7b8b", "b7b8n"}) {
        const std::optional<Move> m = p.parseMove(text);
        ASSERT_TRUE(m) << text;
        EXPECT_EQ(moveText(*m), text);
    }
    for (const char* text : {"b7b8", "b7b8k", "e1e3", "e1g1", "", "zzzz", "b7b8qq"}) {
        EXPECT_FALSE(p.parseMove(text)) << text;
    }
    Position start;
    ASSERT_TRUE(start.parseMove("e2e4"));
    EXPECT_FALSE(start.parseMove("e2e5"));
}

// Repetitions count inside the search at the second occurrence, before it at the third;
// bare material is a draw.
TEST(StrongPosition, KnowsRepetitionsAndBareMaterial) {
    Position p;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        p.makeMove(*p.parseMove(m));
    }
    EXPECT_TRUE(p.isRepetition(4));
    EXPECT_FALSE(p.isRepetition(0));
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        p.makeMove(*p.parseMove(m));
    }
    EXPECT_TRUE(p.isRepetition(0));

    const struct {
        const char* fen;
        bool drawn;
    } material[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/2B1K1B1 w - - 0 1", true},  // both bishops on dark squares
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/7P/4K3 w - - 0 1", false},
    };
    for (const auto& m : material) {
        EXPECT_EQ(at(m.fen).insufficientMaterial(), m.drawn) << m.fen;
    }
}

TEST(StrongPosition, StaticExchangeCountsTheWholeExchange) {
    const struct {
        const char* fen;
        const char* move;
        int threshold;
        bool atLeast;
    } cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 100, true},   // a free pawn
        {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1, false},  // pawn for pawn
        {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", 0, false},  // queen for a pawn
        {"4k3/8/8/3r4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 500, true},  // rook, defended
        {"3rk3/8/8/3r4/8/8/3R4/4K3 w - - 0 1", "d2d5", 0, true},    // rook for rook
        {"3rk3/8/8/3r4/8/8/3R4/4K3 w - - 0 1", "d2d5", 1, false},
        {"3rk3/8/8/3r4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 500, true},  // and one more
    };
    for (const auto& c : cases) {
        Position p                  = at(c.fen);
        const std::optional<Move> m = p.parseMove(c.move);
        ASSERT_TRUE(m) << c.fen;
        EXPECT_EQ(p.seeAtLeast(*m, c.threshold), c.atLeast) << c.fen << " " << c.move;
    }
}

// givesCheck agrees with making the move, over every move of the perft positions' trees.
TEST(StrongPosition, PredictsChecksAndKeysOfEveryMove) {
    for (const PerftCase& c : PERFT_CASES) {
        Position p = at(c.fen);
        MoveList first;
        p.legalMoves(first);
        for (Move a : first) {
            p.makeMove(a);
            MoveList second;
            p.legalMoves(second);
            for (Move b : second) {
                const bool predicted = p.givesCheck(b);
                p.makeMove(b);
                EXPECT_EQ(p.inCheck(), predicted)
                    << c.name << " " << moveText(a) << " " << moveText(b);
                std::optional<Position> reread = Position::fromFen(p.fen());
                ASSERT_TRUE(reread);
                EXPECT_EQ(reread->key(), p.key()) << p.fen();
                p.unmakeMove();
                EXPECT_TRUE(p.pseudoLegal(b));
            }
            p.unmakeMove();
        }
    }
}
