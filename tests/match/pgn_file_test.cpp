#include "match/pgn_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane::match;
namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const char* name) {
    const fs::path folder =
        fs::temp_directory_path() / ("korvane_pgn_" + std::string(name) + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PgnFile, AppendsGamesAndSyncsTheFile) {
    const auto folder = freshFolder("append");
    const auto path   = folder / "games.pgn";
    { std::ofstream(path) << "[Event \"old\"]\n\n*\n\n"; }
    PgnFile file;
    ASSERT_TRUE(file.open(path.string())) << file.error();
    EXPECT_TRUE(file.append("[Event \"a\"]\n\n1-0\n\n"));
    EXPECT_TRUE(file.append("[Event \"b\"]\n\n0-1\n\n"));
    EXPECT_EQ(file.pendingGames(), 0u);
    EXPECT_TRUE(file.finish()) << file.error();
    EXPECT_EQ(contents(path),
              "[Event \"old\"]\n\n*\n\n[Event \"a\"]\n\n1-0\n\n[Event \"b\"]\n\n0-1\n\n");
    fs::remove_all(folder);
}

// A device that takes no byte (as a full disk does) fails every write: the games are kept,
// in order, and the failure is told at the first game and again at the end.
TEST(PgnFile, KeepsEveryGameAFullDeviceRefuses) {
    PgnFile file;
    ASSERT_TRUE(file.open("/dev/full")) << file.error();
    EXPECT_FALSE(file.append("game one\n\n"));
    EXPECT_NE(file.error().find("No space left"), std::string::npos) << file.error();
    EXPECT_FALSE(file.append("game two\n\n"));
    EXPECT_FALSE(file.finish());
    EXPECT_EQ(file.pendingGames(), 2u);
    EXPECT_EQ(file.pending(), "game one\n\ngame two\n\n");
}

// What cannot be opened for writing is refused at once, a FIFO nobody reads included
// (opening it would otherwise wait for ever).
TEST(PgnFile, RefusesWhatCannotBeOpenedWithoutWaiting) {
    const auto folder = freshFolder("refuse");
    const auto fifo   = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {folder, fifo, folder / "missing" / "games.pgn"}) {
        PgnFile file;
        EXPECT_FALSE(file.open(path.string())) << path;
        EXPECT_FALSE(file.error().empty()) << path;
        EXPECT_FALSE(file.isOpen());
    }
    fs::remove_all(folder);
}
