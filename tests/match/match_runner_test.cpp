#include "match/match_runner.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace korvane::match;
using std::chrono::milliseconds;

namespace {

// The mode and count become the engine's arguments: fake("crash", 2) plays two legal moves and
// aborts when asked for a third. FAKE_ENGINE has to be defined by the build as a string.
EngineSpec fake(const std::string& mode, int goodMoves = 0) {
    EngineSpec engineSpec;
    engineSpec.command = std::string(FAKE_ENGINE) + " " + mode + " " + std::to_string(goodMoves);
    engineSpec.control = TimeControl::perMove(20);
    return engineSpec;
}

// These limits decide how long the hanging and mute cases take, since those engines never answer
// and each such game lasts until a limit expires.
ArbiterSettings quickLimits() {
    ArbiterSettings limits;
    limits.margin       = milliseconds(150);
    limits.depthLimit   = milliseconds(300);
    limits.startupLimit = milliseconds(2000);
    return limits;
}

std::vector<MatchGame> play(EngineSpec first, EngineSpec second, int games, int concurrency = 2) {
    MatchConfig config;
    config.first       = std::move(first);
    config.second      = std::move(second);
    config.games       = games;
    config.concurrency = concurrency;
    config.arbiter     = quickLimits();
    config.openings    = {{"e2e4", "e7e5"}};
    std::vector<MatchGame> games_;
    std::mutex lock;
    runMatch(config, [&](const MatchGame& game) {
        // Games run side by side may report from different threads, and push_back on a shared
        // vector needs them one at a time.
        std::lock_guard<std::mutex> guard(lock);
        games_.push_back(game);
    });
    return games_;
}

}  // namespace

// Each misbehaviour loses the game for the engine that showed it, in either colour,
// with the reason recorded, and the match goes on.
TEST(MatchRunner, ScoresAMisbehavingEngineAsALossWithItsReason) {
    struct Case {
        EngineSpec engine;
        const char* termination;
        const char* reason;
    };
    EngineSpec hanging;
    hanging.command    = std::string("sh ") + HANGING_ENGINE;
    // A fixed depth sets no time of its own, so a time forfeit here has to come from the arbiter's
    // limits.
    hanging.control    = TimeControl::fixedDepth(5);
    // Signal 6 is the SIGABRT raised by abort(), and exit code 3 is the status the fake engine
    // returns in "exit" mode. The reasons are fragments because the full text also names the loser
    // and may go on with details.
    const Case cases[] = {
        {fake("crash", 2), "abandoned", "engine crashed (signal 6)"},
        {fake("exit", 1), "abandoned", "engine crashed (exit code 3)"},
        {fake("hang", 3), "time forfeit", "engine did not move in time (no move after"},
        {hanging, "time forfeit", "engine did not move in time"},
        {fake("garbage"), "rules infraction", "engine sent an illegal move: ~~~~~~~~"},
        {fake("illegal", 1), "rules infraction", "engine sent an illegal move: a1c4"},
        {fake("empty"), "rules infraction", "engine sent an empty bestmove"},
        {fake("mute"), "abandoned", "did not answer 'uciok' in time"},
    };
    for (const auto& c : cases) {
        // The faulty engine is always second and two games give it each colour once, so the first
        // engine should score 1.0 in both.
        const auto games = play(fake("good"), c.engine, 2);
        ASSERT_EQ(games.size(), 2u) << c.reason;
        for (const auto& game : games) {
            EXPECT_EQ(game.firstScore(), 1.0) << c.reason << ": " << game.record.reason;
            EXPECT_EQ(game.record.termination, c.termination) << c.reason;
            EXPECT_NE(game.record.reason.find(c.reason), std::string::npos) << game.record.reason;
            const char* loser = game.firstIsWhite ? "Black" : "White";
            EXPECT_EQ(game.record.reason.rfind(loser, 0), 0u) << game.record.reason;
        }
    }
}

TEST(MatchRunner, KeepsPlayingThroughFloodsAndRestartsCrashedEngines) {
    // A flood of lines and a megabyte line before each move do not stop the game. Reading
    // them takes time of its own on a slow or busy machine: the flooding side gets a few
    // seconds a move, so only a stopped game could fail here, never a slow read.
    EngineSpec flood   = fake("flood");
    flood.control      = TimeControl::perMove(3000);
    const auto flooded = play(fake("good"), flood, 2);
    ASSERT_EQ(flooded.size(), 2u);
    for (const auto& game : flooded) {
        EXPECT_EQ(game.record.termination, "normal") << game.record.reason;
    }

    // An engine that crashes in every game is started afresh for the next one.
    const auto crashes = play(fake("crash", 1), fake("good"), 5, 1);
    ASSERT_EQ(crashes.size(), 5u);
    for (const auto& game : crashes) {
        EXPECT_EQ(game.firstScore(), 0.0);
        EXPECT_EQ(game.record.termination, "abandoned");
        // The opening and the engine's one good move were played.
        EXPECT_GE(game.record.san.size(), 3u);
    }
}

TEST(MatchRunner, PlaysOpeningsTwiceWithColoursReversed) {
    MatchConfig config;
    config.first       = fake("good");
    config.second      = fake("good");
    config.first.name  = "First";
    config.second.name = "Second";
    config.games       = 4;
    config.concurrency = 3;
    config.arbiter     = quickLimits();
    config.openings    = {{"e2e4"}, {"d2d4", "d7d5"}};
    std::vector<MatchGame> games(4);
    // Rounds count from 1, so each game has its own slot in a vector already sized for all four.
    // That removes the need for a lock and makes the order of finishing irrelevant.
    const auto totals =
        runMatch(config, [&](const MatchGame& game) { games[game.record.round - 1] = game; });
    EXPECT_EQ(totals.wins + totals.draws + totals.losses, 4);
    // Each opening serves two games in a row: indexes 0 and 1 start with e2e4, 2 and 3 with d2d4,
    // and the first engine is White at the even ones.
    for (int i = 0; i < 4; ++i) {
        const auto& record = games[i].record;
        EXPECT_EQ(games[i].firstIsWhite, i % 2 == 0);
        EXPECT_EQ(record.white, i % 2 == 0 ? "First" : "Second");
        EXPECT_EQ(record.coordinates.front(), i < 2 ? "e2e4" : "d2d4");
        EXPECT_EQ(record.openingPlies, i < 2 ? 1 : 2);
        // In PGN "*" marks a game without a result, so each game must have been finished.
        EXPECT_NE(record.result, "*");
    }

    EngineSpec missing;
    missing.command = "/nonexistent/engine";
    EXPECT_NE(checkEngine(missing, quickLimits()).find("could not be started"), std::string::npos);
    EngineSpec named = fake("good");
    // An empty string means the engine works. The check also fills in a missing name from the
    // engine's "id name" line, which is why the spec is passed as a variable and read afterwards.
    EXPECT_EQ(checkEngine(named, quickLimits()), "");
    EXPECT_EQ(named.name, "Fake good");
}

TEST(MatchRunner, PlaysUnderPromotionsAsQueensWhenAsked) {
    for (const bool queensOnly : {false, true}) {
        MatchConfig config;
        config.first                       = fake("knight");
        config.second                      = fake("good");
        config.games                       = 1;
        config.arbiter                     = quickLimits();
        config.arbiter.queenPromotionsOnly = queensOnly;
        // White's pawn reaches b7 with b8 free: the next white move may promote.
        config.openings = {{"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"}};
        std::vector<MatchGame> games;
        runMatch(config, [&](const MatchGame& game) { games.push_back(game); });
        ASSERT_EQ(games.size(), 1u);
        const auto& record = games[0].record;
        ASSERT_GT(record.coordinates.size(), 8u);
        // Index 8 is White's first move after the eight opening half-moves. The pawn on b7 takes
        // the rook on a8, and dropping the two characters of its origin leaves the target and the
        // promotion letter.
        EXPECT_EQ(record.coordinates[8].substr(2), queensOnly ? "a8q" : "a8n");
        EXPECT_EQ(record.notes.empty(), !queensOnly);
        if (queensOnly) {
            ASSERT_FALSE(record.notes.empty());
            // A note holds the index of its half-move and a text; the move list has the queen that
            // was played, so the note alone preserves what the engine sent.
            EXPECT_EQ(record.notes[0].first, 8u);
            EXPECT_EQ(record.notes[0].second, "sent b7a8n, played as a queen");
        }
    }
}

// A newline in an option's value would end `setoption` early and send the rest as a
// command of its own: such an engine is not started at all.
TEST(MatchRunner, NeverSendsAnOptionHoldingAControlCharacter) {
    for (const auto& option : std::vector<std::pair<std::string, std::string>>{
             {"Hash", "1\nquit"}, {"Hash\r", "1"}, {"Threads", std::string("2\0", 2)}}) {
        EngineSpec engine = fake("good");
        engine.options    = {option};
        EXPECT_NE(checkEngine(engine, quickLimits()).find("holds a control character"),
                  std::string::npos);
    }
}
