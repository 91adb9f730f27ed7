/*
 * Drives a UCI session in-process, line by line, and checks the text it writes. The fixture
 * collects that text in a locked buffer, because searches answer from their own thread while the
 * test reads. Tests send commands, wait either for a line to appear or for the search to end, and
 * then judge the collected lines. Since the output is never cleared, a test with several searches
 * has to count answers or remember where the new lines begin. Two further tests call the parsing
 * and time planning of `go` directly, without a session.
 */
#include "second_engine/uci_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

// An output stream whose text may be read while the search thread writes to it.
class SharedBuffer : public std::stringbuf {
public:
    // Returns a copy taken under the lock, so the caller can split it while the search thread goes
    // on writing.
    std::string text() {
        std::lock_guard lock(_mutex);
        return str();
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard lock(_mutex);
        return std::stringbuf::xsputn(s, n);
    }
    int_type overflow(int_type c) override {
        std::lock_guard lock(_mutex);
        return std::stringbuf::overflow(c);
    }

private:
    // Recursive because the base class xsputn may call the virtual overflow on the same thread,
    // which takes the lock a second time; a plain mutex would deadlock there.
    std::recursive_mutex _mutex;
};

// The order of the members matters: they are destroyed in reverse, so the session goes first,
// while the stream and buffer it writes to still exist.
class Uci : public ::testing::Test {
protected:
    SharedBuffer buffer;
    std::ostream out{&buffer};
    UciSession session{out};

    // Splits everything written so far. The last entry may be a line still being written, since
    // getline also returns text without a closing newline.
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        std::istringstream in(buffer.text());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }
    // Polls the whole output every 2 ms, so a matching line from an earlier search satisfies it at
    // once. After a second `go`, use waitForSearch or count the lines instead.
    bool waitFor(const std::string& prefix, int timeoutMs = 20000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            for (const auto& line : lines()) {
                if (line.rfind(prefix, 0) == 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Gives the first answer of the whole test, with any " ponder ..." part still attached, or an
    // empty string when nothing has been answered yet.
    std::string bestMove() {
        for (const auto& line : lines()) {
            if (line.rfind("bestmove ", 0) == 0) {
                return line.substr(9);
            }
        }
        return {};
    }
};

TEST_F(Uci, HandshakeAndUnknownCommands) {
    EXPECT_TRUE(session.handleLine("uci"));
    EXPECT_TRUE(session.handleLine("xyzzy 1 2 3"));
    EXPECT_TRUE(session.handleLine("setoption name Hash value 16"));
    EXPECT_TRUE(session.handleLine("isready"));
    EXPECT_FALSE(session.handleLine("quit"));
    const auto got = lines();
    // Five lines in all also shows that the unknown command and the unsupported option were passed
    // over without any output.
    ASSERT_EQ(got.size(), 5U);
    EXPECT_EQ(got[0], "id name Vantor");
    EXPECT_EQ(got[2], "option name Ponder type check default false");
    EXPECT_EQ(got[3], "uciok");
    EXPECT_EQ(got[4], "readyok");
}

TEST_F(Uci, StartPositionAnswersFromTheBook) {
    session.handleLine("position startpos");
    session.handleLine("go depth 3");
    ASSERT_TRUE(waitFor("bestmove"));
    // Any of the seven book moves passes, as the test does not depend on which one is picked.
    const std::set<std::string> book = {"g2g3", "c2c4", "d2d3", "d2d4", "e2e4", "f2f4", "g1f3"};
    EXPECT_TRUE(book.count(bestMove())) << bestMove();
}

TEST_F(Uci, MovesAreAppliedAndTheSearchReportsInfo) {
    session.handleLine("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7");
    // Castling is sent as the king's move e1g1 and removes only White's rights. The half-move
    // clock is 4: the last pawn move was a7a6, followed by b5a4, g8f6, e1g1 and f8e7.
    EXPECT_EQ(session.positionFen(),
              "r1bqk2r/1pppbppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 4 6");
    session.handleLine("go depth 3");
    ASSERT_TRUE(waitFor("bestmove"));
    bool sawInfo = false;
    for (const auto& line : lines()) {
        sawInfo = sawInfo || line.rfind("info depth 3 score cp ", 0) == 0;
    }
    EXPECT_TRUE(sawInfo);
    // The same answer as the engine's own request for that position and depth.
    ChessEngine engine(true);
    // A fixed depth, unlike a time limit, makes the results of two separate engines comparable.
    EXPECT_EQ(bestMove(), engine.GetNextMove(session.positionFen(), "", 3));
}

// A move list with a move that is not legal is refused whole, with the move named: the
// position stays as it was, and a search has nothing to search until the next position.
TEST_F(Uci, IllegalMoveRefusesThePositionAndSaysSo) {
    session.handleLine("position startpos moves e2e4");
    const std::string before = session.positionFen();
    // The reason counts moves from 1 and names the first one that fails, so the legal d7d5 after
    // e1e3 is not mentioned. The cases cover a king moving two ranks, a stray letter after a legal
    // move, the null move, and a pawn blocked by another pawn.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"position startpos moves e2e4 e7e5 e1e3 d7d5", "move 3 of the list, e1e3, is not legal"},
        {"position startpos moves e2e4x", "move 1 of the list, e2e4x, is not legal"},
        {"position startpos moves e2e4 0000", "move 2 of the list, 0000, is not legal"},
        {"position startpos moves e2e4 e7e5 e4e5", "move 3 of the list, e4e5, is not legal"},
    };
    for (const auto& c : cases) {
        // Lines from earlier cases stay in the output, so this case is judged from here on.
        const std::size_t from = lines().size();
        session.handleLine(c.line);
        session.handleLine("go depth 1");
        session.waitForSearch();
        const auto got = lines();
        // One line for the refused position, then two for the `go`: the reason again and the null
        // answer. A GUI waiting for `bestmove` is thus never left without one.
        ASSERT_EQ(got.size(), from + 3) << c.line;
        EXPECT_EQ(got[from], std::string("info string refused position: ") + c.reason);
        EXPECT_EQ(got[from + 1], std::string("info string no position to search: ") + c.reason);
        EXPECT_EQ(got[from + 2], "bestmove 0000");
        EXPECT_EQ(session.positionFen(), before) << c.line;
    }
    // The next position that reads is searched as usual, a promotion letter included.
    session.handleLine("position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8N");
    // The capital N is accepted as the promotion letter, and the pawn move sets the half-move
    // clock to 0.
    EXPECT_EQ(session.positionFen(), "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1");
    session.handleLine("go depth 1");
    session.waitForSearch();
    EXPECT_NE(lines().back(), "bestmove 0000");
}

TEST_F(Uci, CheckmatedSideToMoveReportsMateZero) {
    // Black is mated already: the queen on g7 gives check, covers the flight squares and is
    // protected by the king on g6.
    session.handleLine("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    session.handleLine("go depth 2");
    ASSERT_TRUE(waitFor("bestmove"));
    EXPECT_EQ(bestMove(), "0000");
    bool sawMateZero = false;
    for (const auto& line : lines()) {
        // A mate distance of zero must be printed without a sign, whichever side the score is seen
        // from.
        EXPECT_EQ(line.find("mate -0"), std::string::npos) << line;
        sawMateZero = sawMateZero || line.rfind("info depth 1 score mate 0 ", 0) == 0;
    }
    EXPECT_TRUE(sawMateZero);
}

TEST_F(Uci, LongGamesFitTheFixedPlyStack) {
    std::string moves = "position startpos moves";
    for (int i = 0; i < 20; ++i) {
        moves += " g1f3 g8f6 f3g1 f6g8";
    }
    session.handleLine(moves);
    // Twenty rounds of four knight moves make 80 half-moves, so the clock reads 80 and the move
    // number is 1 + 40 = 41. The pieces end where they began, and the clock is still below the
    // limit of 100.
    EXPECT_EQ(session.positionFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 80 41");
    session.handleLine("go depth 2");
    ASSERT_TRUE(waitFor("bestmove"));
    EXPECT_NE(bestMove(), "0000");
}

TEST_F(Uci, StopEndsAnInfiniteSearchAndIsReadyIsAnsweredMeanwhile) {
    session.handleLine(
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6");
    session.handleLine("go infinite");
    session.handleLine("isready");
    EXPECT_TRUE(waitFor("readyok", 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Still no answer after 50 ms: an infinite search may not send `bestmove` before it is told to
    // stop.
    EXPECT_EQ(bestMove(), "");
    session.handleLine("stop");
    EXPECT_TRUE(waitFor("bestmove", 1000));
    EXPECT_FALSE(bestMove().empty());
    EXPECT_NE(bestMove(), "0000");
}

TEST_F(Uci, MoveTimeAndClockLimitTheSearch) {
    session.handleLine(
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6");
    const auto start = std::chrono::steady_clock::now();
    session.handleLine("go movetime 100");
    ASSERT_TRUE(waitFor("bestmove", 10000));
    session.handleLine(
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 2 6");
    session.handleLine("go wtime 1000 btime 300 winc 0 binc 0");
    // waitFor would return at once on the first search's `bestmove`, so the second is awaited
    // through the session.
    session.waitForSearch();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Black is to move in the second position, so its budget comes from the 300 ms of btime. The
    // bound is loose and catches only searches that ignore their limits.
    EXPECT_LT(elapsed, std::chrono::seconds(8));
    int bestmoves = 0;
    for (const auto& line : lines()) {
        bestmoves += line.rfind("bestmove ", 0) == 0;
    }
    EXPECT_EQ(bestmoves, 2);
}

// What a match runner does for hundreds of games, in small: self-play through the
// protocol, every answer checked against the position's legal moves.
TEST_F(Uci, SelfPlayAnswersOnlyLegalMoves) {
    for (int game = 0; game < 4; ++game) {
        MailboxBoard board;
        board.ParseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        std::string moves;
        for (int ply = 0; ply < 120 && board.fifty < 100; ++ply) {
            // Marks where this move's output begins, so that an answer from an earlier move cannot
            // be taken for the new one.
            const std::size_t before = lines().size();
            session.handleLine("position startpos" + (moves.empty() ? "" : " moves" + moves));
            // Even games limit the search by time and odd games by depth.
            session.handleLine(game % 2 ? "go depth 2" : "go movetime 5");
            session.waitForSearch();
            std::string answer;
            const auto got = lines();
            for (std::size_t i = before; i < got.size(); ++i) {
                if (got[i].rfind("bestmove ", 0) == 0) {
                    answer = got[i].substr(9);
                }
            }
            const auto legal = board.legalMoves();
            if (answer == "0000") {
                EXPECT_TRUE(legal.empty()) << moves;
                break;
            }
            const auto match = std::find_if(legal.begin(), legal.end(), [&](const Move& m) {
                // An answer without a promotion letter is taken as a queen: "b7b8" matches the
                // legal move "b7b8q".
                return m.ToString() == answer || (m.ToString() == answer + "q");
            });
            ASSERT_NE(match, legal.end()) << answer << " after" << moves;
            ASSERT_TRUE(board.Make(*match));
            // As the move is played for good, the next move generation starts at ply 0.
            board.ply = 0;
            moves += " " + answer;
        }
    }
}

TEST_F(Uci, NodeLimitEndsTheSearch) {
    session.handleLine(
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6");
    session.handleLine("go nodes 5000");
    session.waitForSearch();
    long long lastNodes = 0;
    for (const auto& line : lines()) {
        if (const auto at = line.find(" nodes ");
            line.rfind("info", 0) == 0 && at != std::string::npos) {
            // Skips the 7 characters of " nodes "; stoll stops at the first character that is not
            // part of the number. Later info lines overwrite earlier ones, so the last report
            // counts.
            lastNodes = std::stoll(line.substr(at + 7));
        }
    }
    // Without this check the upper limit would also hold when no info line had been found.
    EXPECT_GT(lastNodes, 0);
    EXPECT_LE(lastNodes, 5000);
    EXPECT_FALSE(bestMove().empty());
    EXPECT_NE(bestMove(), "0000");
}

TEST_F(Uci, PerftCountsFromTheCurrentPosition) {
    session.handleLine(
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    session.handleLine("go perft 2");
    session.waitForSearch();
    const auto got = lines();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "Nodes searched: 2039");
    // The position has 48 legal moves; with one line for each, two more lines remain, the last of
    // them the total.
    EXPECT_EQ(got.size(), 48U + 2U);
}

constexpr const char* MIDDLEGAME =
    "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6";

// `stop` (or a `go` that ends `go infinite`) the moment after `go`, before the search
// thread has started: the stop must reach that search, which would otherwise run to
// depth 10 and hold every later command. Run many times, since the window is short.
TEST_F(Uci, StopRightAfterGoIsNeverLost) {
    session.handleLine(MIDDLEGAME);
    for (int round = 0; round < 150; ++round) {
        session.handleLine("go depth 10");
        session.handleLine("stop");
        session.handleLine("go infinite");
        session.handleLine("go depth 10");
        session.handleLine("stop");
    }
    session.handleLine("isready");
    int bestmoves = 0;
    for (const auto& line : lines()) {
        if (line.rfind("bestmove ", 0) == 0) {
            ++bestmoves;
            EXPECT_NE(line, "bestmove 0000");
        }
    }
    // Each round has three searches: one ended by `stop`, the infinite one ended by the next `go`,
    // and that last one ended by `stop`. No wait is needed before counting, because each answer is
    // written by the time the `stop` returns.
    EXPECT_EQ(bestmoves, 3 * 150);
    EXPECT_EQ(lines().back(), "readyok");
}

TEST_F(Uci, UnreachablePositionIsRefusedWithAnInfoString) {
    session.handleLine("position fen 2Q22QKKppKpP/2KQ1qqqqPQPK/pqpkpkKpKpQk/KKqP1Q212kkQ/"
                       "k1qP2qpPqpKk/KPqQK22P2PK2/21kkp2QQqp1q/Pkqppkp22Qk1/2pqP2ppq11qp b "
                       "KQkq - 0 1");
    session.handleLine("go depth 2");
    session.handleLine("go perft 3");
    session.waitForSearch();
    const auto got = lines();
    // One line for the refusal and two for each of the two `go` commands. A refused perft ends
    // with a count of 0 in place of a `bestmove`.
    ASSERT_EQ(got.size(), 5U);
    const std::string reason = "a pawn stands on the first or last rank (b1)";
    EXPECT_EQ(got[0], "info string refused position: " + reason);
    EXPECT_EQ(got[1], "info string no position to search: " + reason);
    EXPECT_EQ(got[2], "bestmove 0000");
    EXPECT_EQ(got[4], "Nodes searched: 0");
    // A reachable position afterwards is searched as usual.
    session.handleLine("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20");
    session.handleLine("go depth 3");
    session.waitForSearch();
    // The rook mates on the back rank, since Black's own pawns on f7, g7 and h7 shut the king in.
    EXPECT_EQ(lines().back(), "bestmove a1a8");
}

// Clocks from 0 to far past any range: every value is clamped before any sum or product
// (the sanitizer build reports an overflow), and a clock under the margin answers at
// once from depth 1.
TEST(UciTime, GoValuesAreClampedAndPlanned) {
    // The input is paired with the plan expected for one side. A value that is missing or not a
    // number counts as not given: "go wtime x btime" plans like a bare "go", and in "go nodes
    // depth 2" the word depth is still read as a keyword.
    struct Case {
        const char* line;
        // Selects whose clock counts. With wtime 60000 and btime 40, White plans 60000 / 30 = 2000
        // ms at depth 10, while Black gets depth 1.
        int side;
        // A mate in N needs 2 * N half-moves: mate 3 gives depth 6, while mate 9 would give 18 and
        // is held at 10. An explicit depth takes precedence, so "mate 2 depth 3" gives 3.
        int depth;
        // Here -1 means no time limit, and a given time never plans below 1 ms, even when it is
        // zero or negative. A huge increment cannot push the budget past the clock less its
        // margin.
        long long budgetMs;
    } cases[] = {
        {"go movetime 9300000000000", LIGHT, 10, MAX_GO_TIME_MS},
        {"go wtime 9223372036854775807 btime 1", LIGHT, 10, MAX_GO_TIME_MS / 30},
        {"go wtime 9223372036854775807 btime 1", DARK, 1, 1},
        {"go wtime 100000 btime 100000 winc 9223372036854775807", LIGHT, 10,
         100000 - CLOCK_MARGIN_MS},
        {"go wtime 99999999999999999999999999 movestogo 99999999999", LIGHT, 10,
         MAX_GO_TIME_MS / MAX_MOVES_TO_GO},
        {"go wtime 60000 btime 40", DARK, 1, 40},
        {"go wtime 60000 btime 40", LIGHT, 10, 2000},
        {"go btime -9223372036854775808", DARK, 1, 1},
        {"go movetime 0", LIGHT, 1, 1},
        {"go movetime -5 depth 3", LIGHT, 1, 1},
        {"go depth 99999999999999999999", LIGHT, 100, -1},
        {"go nodes 99999999999999999999", LIGHT, 10, -1},
        {"go", LIGHT, DEFAULT_GO_DEPTH, -1},
        {"go wtime x btime", LIGHT, DEFAULT_GO_DEPTH, -1},
        {"go nodes depth 2", LIGHT, 2, -1},
        {"go infinite", LIGHT, 10, -1},
        {"go mate 3", LIGHT, 6, -1},
        {"go mate 9", LIGHT, 10, -1},
        {"go mate 2 depth 3", LIGHT, 3, -1},
        {"go mate 2 movetime 100", LIGHT, 4, 100},
        {"go ponder wtime 60000 btime 60000", LIGHT, 10, 2000},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> words;
        std::istringstream in(c.line);
        std::vector<std::string> store{std::istream_iterator<std::string>(in), {}};
        for (const auto& w : store) {
            // The views point into the strings of `store`, so the loop has to take them by
            // reference, and `store` must stay unchanged while `words` is in use.
            words.push_back(w);
        }
        const SearchPlan plan = planSearch(readGoLimits(words), c.side);
        EXPECT_EQ(plan.depth, c.depth) << c.line;
        EXPECT_EQ(plan.budgetMs, c.budgetMs) << c.line;
    }
}

TEST(UciTime, SearchMovesAreTheMoveWordsAfterTheKeyword) {
    std::vector<std::string> store = {"go",    "searchmoves", "e2e4",        "e7e8q", "x",
                                      "depth", "3",           "searchmoves", "a1a9",  "ponder"};
    std::vector<std::string_view> words(store.begin(), store.end());
    const GoLimits limits = readGoLimits(words);
    // "x" and "a1a9" do not have the form of a move and are left out, yet the depth and ponder
    // words that come after them are still read.
    EXPECT_EQ(limits.searchMoves, (std::vector<std::string>{"e2e4", "e7e8q"}));
    EXPECT_EQ(limits.depth, 3);
    EXPECT_TRUE(limits.ponder);
    store.assign(1, "go");
    store.push_back("searchmoves");
    store.insert(store.end(), 2 * MAX_SEARCH_MOVES, "a2a3");
    // Refilling `store` has invalidated the old views, so they are built again before the call.
    // Twice the allowed number of moves goes in, and only the maximum is kept.
    words.assign(store.begin(), store.end());
    EXPECT_EQ(readGoLimits(words).searchMoves.size(), MAX_SEARCH_MOVES);
}

TEST_F(Uci, TinyAndHugeClocksAreAnswered) {
    session.handleLine(
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 2 6");
    session.handleLine("go wtime 60000 btime 40");
    session.waitForSearch();
    for (const auto& line : lines()) {
        // Black has 40 ms left, which plans a search of depth 1, so no report for depth 2 may
        // appear.
        EXPECT_EQ(line.rfind("info depth 2", 0), std::string::npos) << line;
    }
    ASSERT_TRUE(waitFor("info depth 1 "));
    session.handleLine("go movetime 9300000000000");
    session.handleLine("stop");
    session.handleLine("go wtime 9223372036854775807 btime 9223372036854775807 binc "
                       "9223372036854775807 movestogo 1");
    session.handleLine("stop");
    int bestmoves = 0;
    for (const auto& line : lines()) {
        bestmoves += line.rfind("bestmove ", 0) == 0;
    }
    // One answer from the tiny clock and one from each of the two huge limits, which `stop` has to
    // cut short.
    EXPECT_EQ(bestmoves, 3);
}

TEST_F(Uci, PerftRunsOnTheSearchThreadAndStopEndsIt) {
    session.handleLine("position startpos");
    session.handleLine("go perft 7");
    session.handleLine("isready");
    EXPECT_TRUE(waitFor("readyok", 2000));
    session.handleLine("stop");
    // Read without waiting: once `stop` has returned, the perft thread has written its last line.
    const auto got = lines();
    ASSERT_FALSE(got.empty());
    // A count that was cut short must not be shown as a total, so this line takes the place of
    // "Nodes searched".
    EXPECT_EQ(got.back().rfind("info string perft stopped after ", 0), 0U) << got.back();
    for (const auto& line : got) {
        EXPECT_EQ(line.rfind("Nodes searched", 0), std::string::npos);
    }
}

// Pondering: no `bestmove` before `ponderhit` or `stop`, even when the search has long
// finished or its move time has long passed; after `ponderhit` the search of the `go`
// line ends on its own. With the Ponder option on, the answer names the move to ponder.
TEST_F(Uci, PonderingAnswersOnlyAfterPonderhitOrStop) {
    session.handleLine("setoption name Ponder value true");
    session.handleLine(MIDDLEGAME);
    session.handleLine("go ponder depth 2");
    ASSERT_TRUE(waitFor("info depth 2 "));
    session.handleLine("go ponder movetime 20");  // waits behind the first, which it ends
    ASSERT_TRUE(waitFor("bestmove"));
    // Ten times the move time of 20 ms, so the second search has run past its limit and must still
    // hold back its answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int bestmoves = 0;
    for (const auto& line : lines()) {
        bestmoves += line.rfind("bestmove ", 0) == 0;
    }
    EXPECT_EQ(bestmoves, 1);
    session.handleLine("ponderhit");
    session.waitForSearch();
    bestmoves = 0;
    for (const auto& line : lines()) {
        if (line.rfind("bestmove ", 0) == 0) {
            ++bestmoves;
            // "bestmove " is 9 characters and the move 4, which puts the ponder part at position
            // 13.
            EXPECT_EQ(line.find(" ponder "), 13U) << line;
        }
    }
    EXPECT_EQ(bestmoves, 2);

    const std::size_t from = lines().size();
    // Pondering without any limit, and no ponderhit: `stop` alone has to bring out the answer.
    session.handleLine("go ponder");
    session.handleLine("stop");
    ASSERT_EQ(lines().size() > from, true);
    EXPECT_EQ(lines().back().rfind("bestmove ", 0), 0U);
}

// `go searchmoves` keeps the root, and the book, to the moves named; a word that names
// no legal move is left out and said so.
TEST_F(Uci, SearchMovesLimitTheRootAndTheBook) {
    session.handleLine(MIDDLEGAME);
    session.handleLine("go depth 3 searchmoves a2a3 h2h3 e2e5");
    session.waitForSearch();
    const auto got = lines();
    EXPECT_EQ(got.front(), "info string searchmoves: e2e5 is not a legal move here");
    const std::string answer = bestMove();
    EXPECT_TRUE(answer == "a2a3" || answer == "h2h3") << answer;
    for (const auto& line : got) {
        // The first move of each reported line must be one of the two allowed, which shows that
        // the root itself was restricted and not just the final answer. The offset of 4 skips " pv
        // ".
        if (const auto pv = line.find(" pv "); pv != std::string::npos) {
            const auto first = line.substr(pv + 4, 4);
            EXPECT_TRUE(first == "a2a3" || first == "h2h3") << line;
        }
    }
    // None of the seven book moves from the start: the search answers instead.
    session.handleLine("position startpos");
    session.handleLine("go depth 1 searchmoves a2a3");
    session.waitForSearch();
    EXPECT_EQ(lines().back(), "bestmove a2a3");
}

// `go mate N` looks no deeper than a mate in N needs and ends with the mate found.
TEST_F(Uci, MateSearchFindsTheMateInTheMovesAsked) {
    // One solution is c6b6, after which a8b8 is forced and h1h8 mates.
    session.handleLine("position fen k7/8/2K5/8/8/8/8/7R w - - 0 1");
    session.handleLine("go mate 2");
    session.waitForSearch();
    bool sawMate = false;
    for (const auto& line : lines()) {
        sawMate = sawMate || line.find(" score mate 2 ") != std::string::npos;
        // Mate in 2 plans for a depth of 2 * 2 = 4, so a report for depth 5 would mean that the
        // limit was passed.
        EXPECT_EQ(line.rfind("info depth 5", 0), std::string::npos) << line;
    }
    EXPECT_TRUE(sawMate);
    EXPECT_NE(bestMove(), "");
}

// A `position` or `ucinewgame` sent during a long search is read at once: it waits for the
// search, while the `stop` after it still reaches the search, and then takes effect.
TEST_F(Uci, CommandsDuringALongSearchWaitWhileStopIsRead) {
    session.handleLine(MIDDLEGAME);
    session.handleLine("go depth 10");
    session.handleLine("ucinewgame");
    session.handleLine("position startpos moves e2e4");
    session.handleLine("isready");
    // `isready` overtakes the two commands that wait for the search, so its answer is already the
    // last line.
    EXPECT_EQ(lines().back(), "readyok");
    EXPECT_EQ(bestMove(), "");  // the depth-10 search is still running
    session.handleLine("stop");
    EXPECT_NE(bestMove(), "");
    // The waiting commands have run by the time `stop` returns, in the order they were sent. The
    // en passant square e3 comes from the double step e2e4.
    EXPECT_EQ(session.positionFen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");

    // `quit` is read behind a waiting command too, and ends the session at once.
    session.handleLine(MIDDLEGAME);
    session.handleLine("go depth 10");
    session.handleLine("position startpos");
    EXPECT_FALSE(session.handleLine("quit"));
    int bestmoves = 0;
    for (const auto& line : lines()) {
        bestmoves += line.rfind("bestmove ", 0) == 0;
    }
    // One answer from the search that `stop` ended and one from the search that `quit` ended:
    // leaving the session still answers a running `go`.
    EXPECT_EQ(bestmoves, 2);
}

}  // namespace
