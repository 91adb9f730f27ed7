/*
 * Checks the UCI client from single option lines up to whole dialogues with an engine process. The
 * first tests feed literal lines, identities and names to the parsing functions; the later ones
 * start fake_uci through os::PosixProgramStarter, where the mode word on the command line picks
 * how the engine behaves. A dialogue runs in a fixed order: handshake, newGame, then bestMove,
 * each with its own deadline. The last test changes PATH for the whole process and puts its value
 * back before checking results.
 */
#include "platform/os/pipe_process.h"
#include "scripted_engine.h"
#include "uci_client/uci_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace korvane;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string fake(const std::string& mode) {
    // The path is quoted by commandForPath, so a build folder with spaces stays one word and the
    // mode still arrives as the program's first argument.
    return uci::commandForPath(FAKE_UCI) + " " + mode;
}

TEST(UciOptions, ParsedFromTheirLines) {
    struct Case {
        const char* line;
        bool parsed;
        const char* name;
        const char* type;
        int min, max;
    };
    // Each line is what follows the word "option". A name runs over spaces up to "type", and a
    // line lacking either a name or a type is refused. Bad numbers do not refuse it: "x" and
    // 99999999999, too large for a 32-bit int, both leave 0.
    const Case cases[] = {
        {" name Skill Level type spin default 20 min 0 max 20", true, "Skill Level", "spin", 0, 20},
        {" name UCI_Elo type spin default 1500 min 1320 max 3190", true, "UCI_Elo", "spin", 1320,
         3190},
        {" name Clear Hash type button", true, "Clear Hash", "button", 0, 0},
        {" name Style type combo default Normal var Solid var Normal", true, "Style", "combo", 0,
         0},
        {" name Hash type spin min x max 99999999999", true, "Hash", "spin", 0, 0},
        {" type spin min 0 max 3", false, "", "", 0, 0},
        {" name Orphan", false, "", "", 0, 0},
        {"", false, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        const auto option = uci::parseOption(c.line);
        // The parse result is asserted first, so the fields below are read only from an option
        // that exists.
        ASSERT_EQ(option.has_value(), c.parsed) << c.line;
        if (option) {
            EXPECT_EQ(option->name, c.name) << c.line;
            EXPECT_EQ(option->type, c.type) << c.line;
            EXPECT_EQ(option->min, c.min) << c.line;
            EXPECT_EQ(option->max, c.max) << c.line;
        }
    }
}

TEST(UciOptions, StrengthByRatingBeforeSkillAndClamped) {
    // The fields of an option stand in the order name, type, default, min, max.
    uci::Identity both{"E",
                       "",
                       {{"Skill Level", "spin", "20", 0, 20},
                        {"UCI_LimitStrength", "check", "false", 0, 0},
                        {"UCI_Elo", "spin", "1500", 1000, 2800}}};
    const auto elo = uci::strengthRange(both);
    EXPECT_EQ(elo.kind, uci::StrengthRange::Kind::Elo);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(uci::strengthOptions(elo, 1600),
              (Pairs{{"UCI_LimitStrength", "true"}, {"UCI_Elo", "1600"}}));
    // 9000 lies above the engine's maximum, so 2800 is sent; 1600 above lies between 1000 and 2800
    // and passes unchanged.
    EXPECT_EQ(uci::strengthOptions(elo, 9000),
              (Pairs{{"UCI_LimitStrength", "true"}, {"UCI_Elo", "2800"}}));
    EXPECT_TRUE(uci::strengthOptions(elo, -1).empty());  // full strength

    // UCI_Elo without UCI_LimitStrength beside it does not count as a rating range, so the choice
    // falls back to Skill Level.
    uci::Identity skillOnly{
        "E", "", {{"Skill Level", "spin", "20", 0, 20}, {"UCI_Elo", "spin", "1500", 1000, 2800}}};
    const auto skill = uci::strengthRange(skillOnly);
    EXPECT_EQ(skill.kind, uci::StrengthRange::Kind::Skill);
    EXPECT_EQ(uci::strengthOptions(skill, 5), (Pairs{{"Skill Level", "5"}}));

    // A range from 3 to 3 leaves nothing to choose, and Hash is a spin option but no measure of
    // strength, so the kind is None.
    uci::Identity none{
        "E", "", {{"Skill Level", "spin", "3", 3, 3}, {"Hash", "spin", "16", 1, 64}}};
    EXPECT_EQ(uci::strengthRange(none).kind, uci::StrengthRange::Kind::None);
}

TEST(UciNames, CandidatesAndQuotedPaths) {
    for (const char* name : {"stockfish", "Stockfish", "korvane-uci", "vantor-uci", "fruit",
                             "fake_uci", "uci", "uci.sh"}) {
        EXPECT_TRUE(uci::looksLikeUciEngine(name)) << name;
    }
    // "lucid" and "fluci" contain "uci" only inside a longer word, which is not enough. The ending
    // matters too: "stockfish.sh" is refused although "uci.sh" above is accepted.
    for (const char* name :
         {"rm", "shutdown", "stockfish.sh", "ls", "xboard", "", "lucid", "fluci"}) {
        EXPECT_FALSE(uci::looksLikeUciEngine(name)) << name;
    }
    // Quoting and splitting must undo each other. The second path holds a backslash right before a
    // quote, so both characters need escaping to come back as one unchanged word.
    for (const std::string path : {"/opt/my engines/sf", "/a/\"quoted\\\"/b", "/x/it's"}) {
        const auto words = os::PipeProcess::splitCommand(uci::commandForPath(path));
        ASSERT_TRUE(words) << path;
        EXPECT_EQ(*words, std::vector<std::string>{path});
    }
}

// Every outcome of asking a program `uci`, through the real pipes: an engine, one that never
// finishes, one that floods, one that says nothing, a directory, a missing file.
TEST(UciProbe, TellsEnginesFromOtherPrograms) {
    os::PosixProgramStarter starter;
    const auto good = uci::probeEngine(starter, fake("good"));
    ASSERT_TRUE(good.engine) << good.failure;
    EXPECT_EQ(good.identity.name, "Fake good");
    EXPECT_EQ(uci::strengthRange(good.identity).kind, uci::StrengthRange::Kind::Elo);

    const std::string folder = std::filesystem::temp_directory_path().string();
    // The flood case shows that the time limit covers the whole probe: lines keep coming, so a
    // wait renewed at each line would never end. The temporary folder exists but cannot be run as
    // a program.
    for (const std::string& command :
         {fake("mute"), fake("flood"), fake("silent"), uci::commandForPath(folder),
          uci::commandForPath(folder + "/missing-engine-file")}) {
        const auto started = Clock::now();
        const auto probe   = uci::probeEngine(starter, command, milliseconds(300));
        EXPECT_FALSE(probe.engine) << command;
        EXPECT_FALSE(probe.failure.empty()) << command;
        // The probe gets 300 ms; the wider bound leaves room for starting and ending a process on
        // a busy machine.
        EXPECT_LT(Clock::now() - started, milliseconds(2500)) << command;
    }
}

TEST(UciClient, AnswersStallsDiesAndCheats) {
    os::PosixProgramStarter starter;
    // Brings an engine to the point where it can be asked for a move. No mode here carries a
    // count, so misbehaviour starts at the first go. The checks are EXPECT because ASSERT returns
    // without a value, which a lambda returning the client cannot do.
    auto session = [&](const std::string& mode) {
        std::string error;
        auto client = std::make_unique<uci::Client>(starter.start(fake(mode), error));
        EXPECT_TRUE(client->handshake(Clock::now() + milliseconds(2000))) << mode;
        EXPECT_TRUE(client->newGame(Clock::now() + milliseconds(2000))) << mode;
        return client;
    };
    using Status = uci::Client::Answer::Status;
    {
        auto c       = session("good");
        const auto a = c->bestMove("position startpos moves e2e4", "go movetime 10",
                                   Clock::now() + milliseconds(2000));
        EXPECT_EQ(a.status, Status::Move);
        cgBoard board;
        board.generateHypotheticalMoves();
        // A true result means that the move list was refused, hence ASSERT_FALSE. The board must
        // reach the position the engine was given before its answer can be looked up.
        ASSERT_FALSE(playCoordinateMoves(board, "e2e4"));
        EXPECT_TRUE(findCoordinateMove(board, a.move)) << a.move;
    }
    {
        auto c             = session("stall");
        // Taken after the handshake, so only the wait for the move is measured against the 200 ms
        // deadline.
        const auto started = Clock::now();
        const auto a =
            c->bestMove("position startpos", "go movetime 10", started + milliseconds(200));
        EXPECT_EQ(a.status, Status::TimedOut);
        EXPECT_LT(Clock::now() - started, milliseconds(1500));
    }
    {
        auto c = session("die");
        const auto a =
            c->bestMove("position startpos", "go movetime 10", Clock::now() + milliseconds(2000));
        EXPECT_EQ(a.status, Status::Closed);
        // The 3 is what fake_uci returns from main in die mode, so the real exit code has to reach
        // the answer's detail.
        EXPECT_NE(a.detail.find("exit code 3"), std::string::npos) << a.detail;
    }
    {
        auto c = session("cheat");
        const auto a =
            c->bestMove("position startpos", "go movetime 10", Clock::now() + milliseconds(2000));
        // The client passes the move on as received; whether it is legal is for the caller to
        // check.
        EXPECT_EQ(a.status, Status::Move);
        EXPECT_EQ(a.move, "a1a1");
    }
    {
        // A cancel ends the wait at once.
        auto c = session("stall");
        // Already true when the call begins, so the answer is Cancelled although the engine stays
        // silent and the deadline is five seconds off.
        std::atomic<bool> cancel{true};
        const auto a = c->bestMove("position startpos", "go infinite",
                                   Clock::now() + milliseconds(5000), &cancel);
        EXPECT_EQ(a.status, Status::Cancelled);
    }
}

TEST(ProgramsOnPath, OnlyExecutableCandidatesOfAbsoluteFolders) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("korvane-path-" + std::to_string(::getpid()));
    fs::create_directories(root / "a" / "dir-uci");
    fs::create_directories(root / "b");
    auto program = [](const fs::path& p, bool executable) {
        // The temporary stream closes at the end of this statement, so the file is written before
        // its permissions are narrowed.
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    program(root / "a" / "one-uci", true);
    // The right name without the execute bit; the next file is the reverse, executable under a
    // name that is no candidate.
    program(root / "a" / "notes-uci", false);
    program(root / "a" / "ls", true);
    program(root / "b" / "one-uci", true);  // the first folder's wins
    program(root / "b" / "stockfish", true);
    const char* old         = std::getenv("PATH");
    // Copied, because the pointer from getenv may not survive the setenv below.
    const std::string saved = old ? old : "";
    ::setenv("PATH", ((root / "a").string() + "::relative:" + (root / "b").string()).c_str(), 1);
    os::PosixProgramStarter starter;
    // PATH now holds folder a, an empty entry, the word "relative" and folder b; only the two
    // absolute folders may add programs.
    const auto found = starter.programsOnPath(&uci::looksLikeUciEngine);
    ::setenv("PATH", saved.c_str(), 1);
    // Results follow the order of PATH, and b/one-uci is left out because a already gave that
    // name.
    EXPECT_EQ(found, (std::vector<std::string>{(root / "a" / "one-uci").string(),
                                               (root / "b" / "stockfish").string()}));
    // A directory normally has execute bits too, so the bit alone must not make it a program.
    EXPECT_FALSE(starter.isExecutableFile((root / "a" / "dir-uci").string()));
    EXPECT_FALSE(starter.isExecutableFile((root / "a" / "notes-uci").string()));
    fs::remove_all(root);
}

}  // namespace
