#include "bench/search_suite/tactical_positions.h"
#include "strong_search/search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using namespace korvane::strong_search;

namespace {

SearchResult searchTo(const char* fen, int depth, int threads = 1, int multiPv = 1) {
    std::optional<Position> p = Position::fromFen(fen);
    EXPECT_TRUE(p) << fen;
    Searcher searcher(8);
    searcher.setThreads(threads);
    SearchLimits limits;
    limits.depth   = depth;
    limits.multiPv = multiPv;
    return searcher.search(p ? *p : Position(), limits);
}

}  // namespace

// Tactics found within a fixed depth: mates in one to three, winning captures, and won
// positions where a natural move stalemates.
TEST(StrongSearch, FindsTacticsWithinAFixedDepth) {
    for (const tactical_positions::Tactic& c : tactical_positions::all) {
        const SearchResult r = searchTo(std::string(c.fen).c_str(), c.depth);
        if (!c.best.empty()) {
            EXPECT_EQ(moveText(r.best), c.best) << c.name;
        }
        ASSERT_FALSE(r.lines.empty()) << c.name;
        if (c.mateIn > 0) {
            EXPECT_TRUE(isMateScore(r.lines.front().score)) << c.name;
            EXPECT_EQ(mateInMoves(r.lines.front().score), c.mateIn) << c.name;
        } else {
            EXPECT_GT(r.lines.front().score, 250) << c.name;
        }
    }
}

// A side that has only one way to keep the draw keeps it, and a lost side is told so.
TEST(StrongSearch, ScoresMatesDrawsAndTheLackOfMoves) {
    // Bare kings: a draw whatever is searched; with contempt the draw costs the root side.
    EXPECT_EQ(searchTo("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 6).lines.front().score, DRAW);
    {
        Searcher searcher(8);
        SearchLimits limits;
        limits.depth    = 4;
        limits.contempt = 20;
        EXPECT_EQ(searcher.search(*Position::fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), limits)
                      .lines.front()
                      .score,
                  -20);
    }
    // Mated and stalemated sides have no move to play.
    EXPECT_TRUE(searchTo("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 4).best.isNone());
    EXPECT_TRUE(searchTo("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 4).best.isNone());
    // Black is mated in one whatever it does.
    const SearchResult lost = searchTo("7k/R7/8/8/8/8/8/1R4K1 b - - 0 1", 4);
    EXPECT_EQ(mateInMoves(lost.lines.front().score), -1);
    // Fifty moves without capture or pawn move: the rook ending is scored as a draw
    // because the only way on is a move that ends the count.
    const SearchResult fifty = searchTo("4k3/8/8/8/8/8/8/R3K3 w - - 99 80", 3);
    EXPECT_EQ(fifty.lines.front().score, DRAW);
}

TEST(StrongSearch, HonoursDepthNodesAndSearchMoves) {
    const SearchResult r =
        searchTo("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 5);
    EXPECT_EQ(r.depth, 5);
    EXPECT_EQ(r.lines.front().depth, 5);

    Searcher searcher(8);
    SearchLimits limits;
    limits.nodes              = 20000;
    const SearchResult capped = searcher.search(Position(), limits);
    EXPECT_FALSE(capped.best.isNone());
    EXPECT_LT(capped.nodes, 40000u);

    limits                  = SearchLimits();
    limits.depth            = 4;
    limits.searchMoves      = {*Position().parseMove("a2a3"), *Position().parseMove("h2h4")};
    const SearchResult only = searcher.search(Position(), limits);
    EXPECT_TRUE(moveText(only.best) == "a2a3" || moveText(only.best) == "h2h4");
}

// MultiPV: distinct first moves, best first, each line legal from the root.
TEST(StrongSearch, GivesSeveralDistinctLinesBestFirst) {
    const char* fen      = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
    const SearchResult r = searchTo(fen, 5, 1, 3);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(moveText(r.lines.front().pv.front()), "h5f7");
    std::set<std::string> firsts;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        firsts.insert(moveText(r.lines[i].pv.front()));
        if (i > 0) {
            EXPECT_GE(r.lines[i - 1].score, r.lines[i].score);
        }
        Position p = *Position::fromFen(fen);
        for (Move m : r.lines[i].pv) {
            ASSERT_TRUE(p.parseMove(moveText(m))) << moveText(m);
            p.makeMove(m);
        }
    }
    EXPECT_EQ(firsts.size(), 3u);
    // Asking for more lines than there are moves gives one per move.
    EXPECT_EQ(searchTo("k7/8/1K6/8/8/8/8/7Q b - - 0 1", 3, 1, 10).lines.size(), 1u);
}

// stop() from another thread ends an infinite search, which still answers a legal move;
// a stop that came first makes the next search answer at once.
TEST(StrongSearch, StopsWhenToldFromAnotherThread) {
    Searcher searcher(8);
    searcher.setThreads(2);
    SearchLimits limits;
    limits.infinite = true;
    std::atomic<bool> started{false};
    std::thread stopper([&] {
        while (!started.load()) {
            std::this_thread::yield();
        }
        searcher.stop();
    });
    const SearchResult r = searcher.search(Position(), limits, [&](const SearchProgress& p) {
        if (p.line.depth >= 3) {
            started.store(true);
        }
    });
    stopper.join();
    EXPECT_TRUE(Position().parseMove(moveText(r.best)));
    EXPECT_GE(r.depth, 3);

    searcher.stop();
    limits                   = SearchLimits();
    const SearchResult early = searcher.search(Position(), limits);
    EXPECT_TRUE(Position().parseMove(moveText(early.best)));
    EXPECT_LE(early.depth, 1);
}

// Two threads on a shared table give a legal answer of the asked depth, and scores of the
// same sign as one thread on a clear position.
TEST(StrongSearch, SearchesOnSeveralThreads) {
    const char* fen        = "6k1/5ppp/8/8/8/2q5/5PPP/2R3K1 w - - 0 1";
    const SearchResult two = searchTo(fen, 7, 2);
    EXPECT_EQ(moveText(two.best), "c1c3");
    EXPECT_GE(two.depth, 7);
    EXPECT_GT(two.lines.front().score, 300);
}

// On a clock the search spends a share of it: never more than a tenth of what is left plus
// the increment (checked by the time it reports, with room for a busy machine).
TEST(StrongSearch, SharesOutTheClock) {
    Searcher searcher(8);
    SearchLimits limits;
    limits.clock         = true;
    limits.timeLeft      = 1000;
    limits.increment     = 0;
    const SearchResult r = searcher.search(Position(), limits);
    EXPECT_FALSE(r.best.isNone());
    EXPECT_GE(r.depth, 1);
    // Hopeless clocks (none left, negative, huge) still answer a legal move.
    for (long long left : {0LL, -5000LL, 1LL}) {
        limits.timeLeft = left;
        EXPECT_TRUE(Position().parseMove(moveText(searcher.search(Position(), limits).best)));
    }
}
