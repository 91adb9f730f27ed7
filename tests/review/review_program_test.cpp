/*
 * Checks the review from both ends: single engine info lines go straight into readInfoLine, and a
 * whole game goes through the built review program. For the second, run() starts the program
 * through the shell with a fake engine and returns its standard output, which is parsed as JSON.
 * The PGN written at the start serves the later --depth 0 run too, so it is removed last.
 */
#include "review/uci_analyser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

using namespace korvane::review;

TEST(UciInfoLines, GiveTheScoreFromWhitesSideAndTheLine) {
    const auto black =
        readInfoLine("info depth 12 seldepth 18 multipv 1 score cp 35 nodes 9 pv e7e5 g1f3", false);
    ASSERT_TRUE(black);
    // The engine scores for the side to move. The false says Black is to move, so its +35 becomes
    // -35 from White's side.
    EXPECT_EQ(black->score, Score::fromCentipawns(-35));
    EXPECT_EQ(black->moves, (std::vector<std::string>{"e7e5", "g1f3"}));
    EXPECT_EQ(readInfoLine("info depth 3 score mate -2 pv a1a2", true)->score,
              Score::mateFor(false, 2));
    EXPECT_EQ(readInfoLine("info depth 3 score mate 0 pv a1a2", true)->score,
              Score::mateFor(false, 0));
    // A bound is not an exact score, and multipv 2 is not the first line, so neither may stand as
    // the position's score.
    EXPECT_FALSE(readInfoLine("info depth 9 score cp 20 lowerbound pv e2e4", true));
    EXPECT_FALSE(readInfoLine("info depth 9 multipv 2 score cp 20 pv e2e4", true));
    EXPECT_FALSE(readInfoLine("info string hello", true));
    EXPECT_FALSE(readInfoLine("info depth 9 score cp 99999999999999 pv e2e4", true));
    EXPECT_FALSE(readInfoLine("info score cp", true));
}

namespace {

std::string run(const std::string& command, int& status) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    // release() gives up ownership first, so the deleter does not close the pipe a second time;
    // only pclose yields the status.
    status = pclose(pipe.release());
    return out;
}

}  // namespace

TEST(ReviewProgram, PrintsTheReviewOfAGameAsJson) {
    const auto file = std::filesystem::temp_directory_path() / "korvane-review-test.pgn";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program reads it.
    std::ofstream(file)
        << "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n";
    int status            = 0;
    const std::string out = run(std::string(REVIEW_PATH) + " " + file.string()
                                    + " --depth 1 --json --threads 2 --engine " + FAKE_ENGINE_PATH,
                                status);
    ASSERT_EQ(status, 0) << out;
    const nlohmann::json j = nlohmann::json::parse(out);
    // Seven plies: index 5 is Black's third move and index 6 White's fourth.
    ASSERT_EQ(j["moves"].size(), 7u);
    // 3... Nf6 lets the mate in one through (the fake engine sees mates in one only): a
    // blunder, and Qxf7# the best move.
    EXPECT_EQ(j["moves"][5]["san"], "Nf6");
    EXPECT_EQ(j["moves"][5]["class"], "blunder");
    EXPECT_EQ(j["moves"][5]["mark"], "??");
    EXPECT_EQ(j["moves"][6]["san"], "Qxf7#");
    EXPECT_EQ(j["moves"][6]["class"], "best");
    EXPECT_EQ(j["moves"][6]["score"], "#0");
    EXPECT_EQ(j["black"]["blunders"], 1);
    EXPECT_TRUE(j["white"]["accuracy"].is_number());

    const std::string usage = run(std::string(REVIEW_PATH) + " --help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(usage.find("--movetime"), std::string::npos);
    run(std::string(REVIEW_PATH) + " /nonexistent.pgn --engine x 2>/dev/null", status);
    EXPECT_NE(status, 0);
    run(std::string(REVIEW_PATH) + " " + file.string() + " --depth 0 --engine x 2>/dev/null",
        status);
    EXPECT_NE(status, 0);
    std::filesystem::remove(file);
}
