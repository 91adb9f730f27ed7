// Times the game's own review of a 40-move game: how long until the first graph point,
// and the whole review, on two threads and on every core. Prints its figures; asserts
// nothing. Usage: korvane-bench-review GAMES.pgn [threads ...]
#include "notation/pgn.h"
#include "review/review_runner.h"
#include "review/strong_analyser.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace korvane::review;
using Clock = std::chrono::steady_clock;

namespace {

// The first game of the file with 80 half-moves, else the longest.
std::string fortyMoveGame(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::string best;
    std::size_t bestPlies = 0;
    // Each game's text runs from one "[Event " to the next, and the last one takes the rest of the
    // file. Text before the first tag is skipped, and a file with no such tag gives an empty
    // string.
    for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
        const std::size_t next = text.find("[Event ", at + 1);
        const std::string game =
            text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const PgnReading r = readPgn(game);
        if (r.game) {
            const std::size_t plies = r.game->board.moves.size();
            if (plies == 80) {
                // Returning here leaves the rest of the file unparsed.
                return game;
            }
            // The strict comparison keeps the earliest of equally long games, and a game without
            // moves is never kept because bestPlies starts at 0.
            if (plies > bestPlies) {
                bestPlies = plies;
                best      = game;
            }
        }
        at = next;
    }
    return best;
}

void measure(const ReviewedGame& game, int threads) {
    const auto start = Clock::now();
    // The clock is already running, so building the runner counts in both figures.
    ReviewRunner runner(
        game, [] { return std::make_unique<StrongAnalyser>(); }, GAME_REVIEW_LIMITS, threads);
    // Negative means that no point has been seen yet, so the first time found is not overwritten
    // by later polls.
    double firstPoint = -1;
    while (!runner.finished()) {
        if (firstPoint < 0 && runner.analysed() > 0) {
            firstPoint = std::chrono::duration<double>(Clock::now() - start).count();
        }
        // The 2 ms sleep keeps this thread from competing with the review for a core, at the price
        // of figures that can be late by about one sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    // A short review can finish between two polls, before the loop sees a point; the total then
    // stands in for it.
    if (firstPoint < 0) {
        firstPoint = total;
    }
    std::printf("review_threads=%d plies=%zu first_point_s=%.3f total_s=%.2f\n", threads,
                game.moveCount(), firstPoint, total);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane-bench-review GAMES.pgn [threads ...]\n");
        return 2;
    }
    const PgnReading r = readPgn(fortyMoveGame(argv[1]));
    if (!r.game) {
        std::fprintf(stderr, "korvane-bench-review: no game in %s\n", argv[1]);
        return 1;
    }
    const ReviewedGame game = reviewedGameFrom(r.game->board, r.game->start);
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) {
            measure(game, std::atoi(argv[i]));
        }
        return 0;
    }
    measure(game, 2);
    // hardware_concurrency may return 0 when the count is unknown, and the maximum turns that into
    // one thread.
    measure(game, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return 0;
}
