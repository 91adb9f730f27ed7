// Frame work of the board scene on the headless backend while the engine thinks on its
// worker thread: the frame loop must never wait for a search. Prints the median, the 99th
// percentile and the slowest frame while a search runs, the idle frame for comparison, and
// how many frames pass between a search ending and its move being on the board.
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_scene.h"
#include "platform/headless.h"
#include "scene_kit/pref_keys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double stepMicros(platform::TestHarness& h) {
    const auto t0 = Clock::now();
    h.step();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void report(const char* what, std::vector<double> us) {
    if (us.empty()) {
        std::printf("%-34s no frames\n", what);
        return;
    }
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))];
    };
    std::printf("%-34s frames %6zu  median %8.1f us  p99 %8.1f us  max %8.1f us\n", what, us.size(),
                at(0.5), at(0.99), us.back());
}

}  // namespace

int main() {
    platform::TestHarness h;
    korvane::board::registerChessScene(h.engine());
    h.prefs().setInt(korvane::pref::CHESS_STR, 5);
    h.prefs().setInt(korvane::pref::SIDE_PREF, 1);  // the engine opens

    std::vector<double> thinking;
    std::vector<double> idle;
    std::vector<int> framesToApply;
    for (int game = 0; game < 3; ++game) {
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
        h.load("Chess_3D");
        h.step();
        auto* board     = h.component<korvane::board::cgChessBoardScript>("ChessBoard");
        int afterSearch = -1;
        for (int frame = 0; frame < 20000 && board->movesMade() == 0; ++frame) {
            const bool searching = board->engineTurns().engineThinking();
            const double us      = stepMicros(h);
            if (searching) {
                thinking.push_back(us);
            }
            if (!searching && afterSearch < 0
                && board->engineTurns().pendingEngineRequests() >= 0) {
                afterSearch = frame;
            }
            if (searching) {
                afterSearch = -1;
            }
            if (board->movesMade() > 0 && afterSearch >= 0) {
                framesToApply.push_back(frame - afterSearch + 1);
            }
        }
        for (int frame = 0; frame < 300; ++frame) {
            idle.push_back(stepMicros(h));
        }
    }
    // The stepped search (no worker thread) does one root move per frame instead.
    std::vector<double> stepped;
    h.prefs().setInt(korvane::pref::CHESS_STR, 3);
    for (int game = 0; game < 3; ++game) {
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
        h.load("Chess_3D");
        h.component<korvane::board::cgChessBoardScript>("ChessBoard")
            ->engineTurns()
            .setSearchOnThreads(false);
        h.step();
        auto* board = h.component<korvane::board::cgChessBoardScript>("ChessBoard");
        for (int frame = 0; frame < 2000 && board->movesMade() == 0; ++frame) {
            stepped.push_back(stepMicros(h));
        }
    }
    report("frame while the engine thinks", thinking);
    report("frame of a stepped search (str. 3)", stepped);
    report("frame with the human to move", idle);
    int worst = 0;
    for (int f : framesToApply) {
        worst = std::max(worst, f);
    }
    std::printf("frames from search end to move applied: at most %d\n", worst);
    return 0;
}
