#include "opponent/engine.h"
#include "opponent/level_guard.h"
#include "opponent/level_position.h"
#include "opponent/strength.h"
#include "opponent/uci_level_session.h"
#include "rules/coordinate_move.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace {

// An output the session writes on its search thread while the test reads it.
class LockedText : public std::streambuf {
public:
    std::string text() {
        std::lock_guard lock(_mutex);
        return _text;
    }

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            std::lock_guard lock(_mutex);
            _text.push_back(static_cast<char>(c));
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard lock(_mutex);
        _text.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::mutex _mutex;
    std::string _text;
};

struct LiveSession {
    LockedText buffer;
    std::ostream out{&buffer};
    cgUciLevelSession session{out};

    void send(std::initializer_list<const char*> lines) {
        for (const char* l : lines) {
            session.handleLine(l);
        }
    }
    // Waits (at most a minute, so a fault fails rather than hangs) for `part` in the output.
    bool waitFor(const std::string& part) {
        for (int i = 0; i < 6000; ++i) {
            if (buffer.text().find(part) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> all;
        std::istringstream in(buffer.text());
        for (std::string l; std::getline(in, l);) {
            all.push_back(l);
        }
        return all;
    }
    std::string bestMove() {
        const auto all = lines();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->rfind("bestmove ", 0) == 0) {
                return it->substr(9);
            }
        }
        return "";
    }
    std::string infoLine() {
        for (const std::string& l : lines()) {
            if (l.rfind("info depth ", 0) == 0) {
                return l;
            }
        }
        return "";
    }
};

cgBoard boardOf(const std::string& fen, const std::string& moves = "") {
    cgLevelPosition p = levelPositionFromFen(fen);
    cgBoard board     = p.board ? std::move(*p.board) : cgBoard();
    playCoordinateMoves(board, moves);
    return board;
}

constexpr const char* MIDDLEGAME =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";

// A raised stop ends the first engine's search; a stop flag that stays low changes
// neither a score nor the node count.
TEST(LevelStop, StopFlagEndsTheSearchAndChangesNothingUntilRaised) {
    const cgBoard board = boardOf(MIDDLEGAME);
    cgMoveList plain, flagged;
    // One thread: on several, which thread searches which root move (and so its move
    // ordering, and the node count) varies from run to run.
    cgEngine reference(3, 3);
    reference.searchThreads = 1;
    reference.makeMove(board.duplicate(), true, [&](cgMoveList l) { plain = std::move(l); });
    std::atomic<bool> low{false};
    cgEngine watched(3, 3);
    watched.searchThreads = 1;
    watched.stop          = &low;
    watched.makeMove(board.duplicate(), true, [&](cgMoveList l) { flagged = std::move(l); });
    EXPECT_FALSE(watched.stopped);
    EXPECT_EQ(watched.nodesSearched, reference.nodesSearched);
    ASSERT_EQ(plain.size(), flagged.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].val, flagged[i].val) << i;
    }

    std::atomic<bool> raised{true};
    cgEngine stopped(6, 6);
    stopped.stop = &raised;
    stopped.makeMove(board.duplicate(), true, [](cgMoveList) {});
    EXPECT_TRUE(stopped.stopped);
}

// `go mate 3` in a middlegame is a long search at any level; `stop` ends it with a legal move.
TEST(LevelUciSession, StopEndsAFirstEngineSearch) {
    LiveSession s;
    s.send({"setoption name Level value 2", (std::string("position fen ") + MIDDLEGAME).c_str(),
            "go mate 3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.send({"stop"});
    ASSERT_TRUE(s.waitFor("bestmove"));
    cgBoard board = boardOf(MIDDLEGAME);
    EXPECT_TRUE(findCoordinateMove(board, s.bestMove()).has_value()) << s.bestMove();
    s.session.finish();
}

// No answer while pondering, however long; the answer once ponderhit or stop comes.
TEST(LevelUciSession, PondersUntilPonderhitOrStop) {
    for (const char* release : {"ponderhit", "stop"}) {
        LiveSession s;
        s.send({"setoption name Level value 1", "position startpos moves e2e4 e7e5",
                "go ponder wtime 60000 btime 60000"});
        ASSERT_TRUE(s.waitFor("info depth")) << release;  // the search itself is done
        s.send({"isready"});
        ASSERT_TRUE(s.waitFor("readyok"));
        EXPECT_EQ(s.buffer.text().find("bestmove"), std::string::npos) << release;
        s.send({release});
        ASSERT_TRUE(s.waitFor("bestmove")) << release;
        s.session.finish();
    }
    // Ponder is advertised as the check option it is.
    LiveSession s;
    s.send({"uci"});
    ASSERT_TRUE(s.waitFor("uciok"));
    EXPECT_NE(s.buffer.text().find("option name Ponder type check"), std::string::npos);
}

TEST(LevelUciSession, SearchmovesKeepsTheChoiceAmongTheMovesNamed) {
    for (int level : {0, 3, 6}) {
        LiveSession s;
        s.send({("setoption name Level value " + std::to_string(level)).c_str(),
                "position startpos", "go depth 3 searchmoves a2a3 h2h4 e2e5"});
        ASSERT_TRUE(s.waitFor("bestmove"));
        s.session.finish();
        const std::string move = s.bestMove();
        EXPECT_TRUE(move == "a2a3" || move == "h2h4") << level << ": " << move;
        EXPECT_NE(s.buffer.text().find("info string searchmoves: e2e5"), std::string::npos);
    }
}

// The info line carries depth, score, nodes, nps, time and the move as pv, for both engines
// (out of the second engine's book, which answers without a search); `go nodes` stops the
// search near its cap.
TEST(LevelUciSession, InfoLinesAndNodeCap) {
    for (int level : {2, 6}) {
        LiveSession s;
        s.send({("setoption name Level value " + std::to_string(level)).c_str(),
                (std::string("position fen ") + MIDDLEGAME).c_str(), "go"});
        ASSERT_TRUE(s.waitFor("bestmove"));
        s.session.finish();
        const std::string info = s.infoLine();
        for (const char* field : {" score ", " nodes ", " nps ", " time ", " pv "}) {
            EXPECT_NE(info.find(field), std::string::npos) << level << ": " << info;
        }
        EXPECT_NE(info.find(" pv " + s.bestMove()), std::string::npos) << info;
    }
    LiveSession s;
    s.send({"setoption name Level value 5", (std::string("position fen ") + MIDDLEGAME).c_str(),
            "go nodes 5000"});
    ASSERT_TRUE(s.waitFor("bestmove"));
    s.session.finish();
    const std::string info = s.infoLine();
    const std::size_t at   = info.find(" nodes ");
    ASSERT_NE(at, std::string::npos) << info;
    const long long nodes = std::stoll(info.substr(at + 7));
    // The cap is checked every pause interval on each of the level's threads, beside the
    // depth-1 ranking: far below the level's whole search, which visits about a million.
    EXPECT_LT(nodes, 5000 + 8 * 1024 + 2000) << info;
}

// `go mate 2` finds a mate in two at the weakest level and says so.
TEST(LevelUciSession, GoMateFindsTheMate) {
    constexpr const char* fen = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
    LiveSession s;
    s.send({"setoption name Level value 0", (std::string("position fen ") + fen).c_str(),
            "go mate 2"});
    ASSERT_TRUE(s.waitFor("bestmove"));
    s.session.finish();
    EXPECT_NE(s.infoLine().find("score mate 2"), std::string::npos) << s.infoLine();
    // Every black reply then leaves a mate at once.
    cgBoard board = boardOf(fen, s.bestMove());
    for (const cgSimpleMove& reply : board.findStrictLegalMoves(false)) {
        cgSimpleMove r = reply;
        board.move(r);
        bool mates = false;
        for (const cgSimpleMove& m : board.findStrictLegalMoves(true)) {
            mates = mates || moveOutcome(board, m) == cgMoveOutcome::Mates;
        }
        board.revert();
        EXPECT_TRUE(mates) << s.bestMove() << " " << coordinateText(board, reply);
    }
}

// A move list with an illegal move is named and changes nothing: `go` then plays from the
// position set before it.
TEST(LevelUciSession, IllegalMoveListLeavesThePositionAsItWas) {
    LiveSession s;
    s.send({"setoption name Level value 1", "position startpos moves e2e4 e7e5",
            "position startpos moves e2e4 e7e5 g1f3 g1f3 b8c6", "go depth 1"});
    ASSERT_TRUE(s.waitFor("bestmove"));
    s.session.finish();
    EXPECT_NE(s.buffer.text().find("info string refused: illegal move g1f3 (move 4 of the list)"),
              std::string::npos)
        << s.buffer.text();
    cgBoard before =
        boardOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4 e7e5");
    EXPECT_TRUE(findCoordinateMove(before, s.bestMove()).has_value()) << s.bestMove();
}

// A game sends its whole move list before every go: a list that adds moves plays only
// those, and one that takes moves back, changes one or starts elsewhere is set anew. The
// answer is a move of the last position set, whatever came before.
TEST(LevelUciSession, EachPositionCommandSetsItsOwnPosition) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    struct Case {
        std::vector<const char*> positions;
        std::string fen, moves;  // the last position
    };
    const Case cases[] = {
        {{"position startpos moves e2e4", "position startpos moves e2e4 e7e5",
          "position startpos moves e2e4 e7e5 g1f3"},
         start,
         "e2e4 e7e5 g1f3"},
        {{"position startpos moves e2e4 e7e5 g1f3", "position startpos moves e2e4"}, start, "e2e4"},
        {{"position startpos moves e2e4 e7e5", "position startpos moves d2d4 d7d5"},
         start,
         "d2d4 d7d5"},
        {{"position startpos moves e2e4",
          "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4"},
         "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
         "e2e4"},
    };
    for (const Case& c : cases) {
        LiveSession s;
        s.send({"setoption name Level value 1"});
        for (const char* line : c.positions) {
            s.send({line});
        }
        s.send({"go depth 1"});
        ASSERT_TRUE(s.waitFor("bestmove"));
        s.session.finish();
        cgBoard last = boardOf(c.fen, c.moves);
        EXPECT_TRUE(findCoordinateMove(last, s.bestMove()).has_value())
            << c.moves << ": " << s.bestMove();
        EXPECT_EQ(s.buffer.text().find("refused"), std::string::npos) << s.buffer.text();
    }
}

// A move list may promote to any piece; the levels play on from it. A letter that names no
// piece is refused like any illegal move.
TEST(LevelUciSession, MoveListsWithEveryPromotion) {
    struct Case {
        const char* move;
        std::int8_t piece;  // on a8 afterwards; 0: refused
    };
    const Case cases[] = {{"a7a8q", 5}, {"a7a8r", 2}, {"a7a8b", 4}, {"a7a8n", 3},
                          {"a7a8N", 3}, {"a7a8", 5},  {"a7a8k", 0}, {"a7a8p", 0}};
    for (const Case& c : cases) {
        const std::string moves = std::string(c.move) + " h7g6";
        LiveSession s;
        s.send({"setoption name Level value 3",
                ("position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves " + moves).c_str(),
                "go depth 2"});
        ASSERT_TRUE(s.waitFor("bestmove")) << c.move;
        s.session.finish();
        const bool refused = s.buffer.text().find("info string refused") != std::string::npos;
        EXPECT_EQ(refused, c.piece == 0) << c.move << ": " << s.buffer.text();
        cgBoard board =
            boardOf(c.piece == 0 ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                                 : "8/P6k/8/8/8/8/8/K7 w - - 0 1",
                    c.piece == 0 ? "" : moves);
        if (c.piece != 0) {
            EXPECT_EQ(board.squares[0], c.piece) << c.move;
        }
        EXPECT_TRUE(findCoordinateMove(board, s.bestMove()).has_value())
            << c.move << " " << s.bestMove();
    }
}

TEST(LevelUciSession, UciEloPicksTheNearestMeasuredLevel) {
    struct Case {
        const char* elo;
        int level;
    };
    const int nearTo4       = levelFor(4).figure - 10;
    const std::string near4 = std::to_string(nearTo4);
    const Case cases[]      = {{"0", 0}, {near4.c_str(), 4}, {"99999", maxLevel}};
    for (const Case& c : cases) {
        LiveSession s;
        s.send({"setoption name UCI_LimitStrength value true",
                (std::string("setoption name UCI_Elo value ") + c.elo).c_str(), "isready"});
        ASSERT_TRUE(s.waitFor("readyok"));
        EXPECT_NE(s.buffer.text().find("info string Level " + std::to_string(c.level) + ":"),
                  std::string::npos)
            << c.elo << ": " << s.buffer.text();
    }
    EXPECT_EQ(levelForElo(levelFor(2).figure), 2);
    // Off again, Level rules; a word that is no number is named.
    LiveSession s;
    s.send({"setoption name Level value 5", "setoption name UCI_LimitStrength value true",
            "setoption name UCI_Elo value 0", "setoption name UCI_LimitStrength value false",
            "setoption name UCI_Elo value many", "isready"});
    ASSERT_TRUE(s.waitFor("readyok"));
    EXPECT_NE(s.buffer.text().find("info string Level 5:"), std::string::npos) << s.buffer.text();
    EXPECT_NE(s.buffer.text().find("info string UCI_Elo must be"), std::string::npos);
}

// Clocks of any size, even run out or negative, and movestogo 0 still get a legal move.
TEST(LevelUciSession, AnyClockGetsALegalMove) {
    const char* gos[] = {"go wtime 1 btime 1", "go wtime -500 btime -500 winc -3 binc -3",
                         "go wtime 9223372036854775807 btime 1 movestogo 0", "go movetime 0",
                         "go wtime 100 btime 100 movestogo 1"};
    for (int level : {0, 5, 7}) {
        for (const char* go : gos) {
            LiveSession s;
            s.send({("setoption name Level value " + std::to_string(level)).c_str(),
                    (std::string("position fen ") + MIDDLEGAME).c_str(), go});
            ASSERT_TRUE(s.waitFor("bestmove")) << level << " " << go;
            s.session.finish();
            cgBoard board = boardOf(MIDDLEGAME);
            EXPECT_TRUE(findCoordinateMove(board, s.bestMove()).has_value())
                << level << " " << go << ": " << s.bestMove();
        }
    }
}

}  // namespace
