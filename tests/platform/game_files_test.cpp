/*
 * Checks the file helpers against a real temporary folder: where games are stored, atomic writing,
 * size-limited reading and the clearing of old temporary files. A last test covers the headless
 * clipboard. The fixture deletes its folder before and after each test, so a test starts without
 * it and creates what it needs. Failures are expected as empty or false results, some with a
 * message in the error string, and not as exceptions.
 */
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_files.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class GameFiles : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("korvane-files-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// Each step removes or spoils the setting used before it, so the next source decides. The first
// variable names the folder itself, while the other two are bases that get a subpath appended.
TEST_F(GameFiles, TheGamesFolderFollowsTheEnvironment) {
    ::setenv("KORVANE_DATA_DIR", "/data/own", 1);
    EXPECT_EQ(platform::gamesFolder(), fs::path("/data/own"));
    ::unsetenv("KORVANE_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(platform::gamesFolder(), fs::path("/data/xdg/korvane/games"));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules ask
    const char* home = std::getenv("HOME");
    ::setenv("HOME", "/home/anna", 1);
    EXPECT_EQ(platform::gamesFolder(), fs::path("/home/anna/.local/share/korvane/games"));
    ::unsetenv("XDG_DATA_HOME");
    home ? ::setenv("HOME", home, 1) : ::unsetenv("HOME");
}

TEST_F(GameFiles, WritesWholeFilesAndReadsBoundedOnes) {
    const fs::path file = dir / "sub" / "game.pgn";
    // Neither dir nor sub exists yet, so this write also has to create the parent folders. The
    // second write must replace the content, not append to it.
    ASSERT_TRUE(platform::writeFileAtomically(file, "first"));
    ASSERT_TRUE(platform::writeFileAtomically(file, "second"));
    EXPECT_EQ(platform::readSmallFile(file, 100), "second");
    // Nothing but the file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);

    std::string error;
    // The file holds the six bytes of "second", so a limit of 3 refuses it whole instead of
    // returning a cut text.
    EXPECT_FALSE(platform::readSmallFile(file, 3, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
    EXPECT_FALSE(platform::readSmallFile(dir / "none.pgn", 100, &error));
    EXPECT_FALSE(platform::readSmallFile(dir, 100, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);

    // A folder that cannot be made fails, and the old file stays.
    std::ofstream(dir / "blocker") << "x";
    // blocker is a regular file, so no folder of that name can be made.
    EXPECT_FALSE(platform::writeFileAtomically(dir / "blocker" / "g.pgn", "y", &error));
    EXPECT_EQ(platform::readSmallFile(file, 100), "second");
}

// A program killed between a game file's write and its rename leaves a hidden temporary file;
// the next start removes those older than a minute and nothing else.
TEST_F(GameFiles, LeftoverTemporaryFilesAreRemovedOnceOld) {
    fs::create_directories(dir);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    auto make      = [this, old](const std::string& name, bool aged) {
        // The stream is a temporary that closes at the end of this statement. The time is set
        // after that, since a later write would make the file new again.
        std::ofstream(dir / name) << "half a game";
        if (aged) {
            fs::last_write_time(dir / name, old);
        }
    };
    make(".2027-01-03_anna-vs-korvane.pgn.Ab3xYz", true);  // left by a kill: removed
    make(".other.pgn.Q1w2E3", false);                      // a write under way: kept
    make("game.pgn", true);
    make(".hidden.pgn", true);
    make(".notes.txt.Ab3xYz", true);
    fs::create_directories(dir / ".folder.pgn.Ab3xYz");
    fs::last_write_time(dir / ".folder.pgn.Ab3xYz", old);
    // Each file kept fails one or more conditions: too new, no leading dot, no ending after .pgn,
    // another extension, or being a folder. The result counts the removed files, here 1.
    EXPECT_EQ(platform::removeLeftoverTempFiles(dir, ".pgn", std::chrono::minutes(1)), 1);
    EXPECT_FALSE(fs::exists(dir / ".2027-01-03_anna-vs-korvane.pgn.Ab3xYz"));
    for (const char* kept : {".other.pgn.Q1w2E3", "game.pgn", ".hidden.pgn", ".notes.txt.Ab3xYz",
                             ".folder.pgn.Ab3xYz"}) {
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    }
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(platform::removeLeftoverTempFiles(dir / "none", ".pgn", std::chrono::minutes(1)), 0);
}

TEST(Clipboard, HeadlessKeepsItsOwnText) {
    platform::TestHarness h;
    EXPECT_EQ(h.engine().app().clipboardText(), std::nullopt);
    h.engine().app().setClipboardText("1. e4 *");
    EXPECT_EQ(h.engine().app().clipboardText(), "1. e4 *");
    // One byte over the limit: reading then gives nothing, neither a shortened text nor the
    // earlier "1. e4 *".
    h.engine().app().setClipboardText(
        std::string(platform::Application::MAX_CLIPBOARD_BYTES + 1, 'x'));
    EXPECT_EQ(h.engine().app().clipboardText(), std::nullopt);
}

}  // namespace
