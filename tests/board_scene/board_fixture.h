#pragma once

#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/chess_scene.h"
#include "board_scene/log_view.h"
#include "board_scene/scene_layout.h"
#include "board_scene/square_script.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace board_test {

using korvane::BoardMode;
using korvane::board::cgChessBoardScript;
using korvane::board::cgChessPieceScript;
using korvane::board::cgSquareScript;

inline int squareIndex(const std::string& name) {
    return (8 - (name[1] - '0')) * 8 + (name[0] - 'a');
}

// The board scene on the headless backend, played by touches at square positions. Engine
// searches run inline (synchronously) unless a test asks for threads, so games repeat.
class BoardScene : public ::testing::Test {
protected:
    platform::TestHarness h;

    BoardScene() {
        korvane::board::registerChessScene(h.engine());
        h.registerScene("Menu_Free", [](platform::Scene&) {});
        h.engine().workers().setInline(true);
    }

    // Loads the board scene and runs its first frame (the scene-start sequence); `prepare`
    // may change the controller's scene settings before that frame.
    cgChessBoardScript& load(const std::function<void(cgChessBoardScript&)>& prepare = {}) {
        h.load("Chess_3D");
        if (prepare) {
            prepare(board());
        }
        // Look almost straight down so that a touch at a square never lands on a piece in front.
        if (auto* orbit = h.scene().findComponent<platform::OrbitCamera>()) {
            orbit->pitch    = 85.0f;
            orbit->minPitch = 15.0f;
            orbit->maxPitch = 89.0f;
        }
        h.step();
        return board();
    }

    cgChessBoardScript& board() {
        auto* b = h.component<cgChessBoardScript>("ChessBoard");
        EXPECT_NE(b, nullptr);
        return *b;
    }

    void touchSquare(const std::string& name) {
        ASSERT_TRUE(h.tapWorld(korvane::board::squarePosition(squareIndex(name))));
    }
    void touchPiece(const std::string& name) {
        ASSERT_TRUE(h.tapWorld(korvane::board::squarePosition(squareIndex(name))
                               + platform::Vec3{0, 0.4f, 0}));
    }
    // Waits for the end of every move animation and engine answer now under way, and for
    // the input kept during a two-player turn to be carried out.
    void settle(int maxFrames = 2000) {
        cgChessBoardScript& b = board();
        ASSERT_TRUE(h.stepUntil(
            [&] {
                return !b.moveAnimating() && !b.presentation().boardTurning()
                       && h.engine().heldInputFrames() == 0
                       && b.engineTurns().pendingEngineRequests() == 0
                       && !b.engineTurns().engineThinking()
                       && h.scene().tweens().runningCount() == 0;
            },
            maxFrames));
        h.step(2);
    }
    // Selects the piece on `from`, touches `to`, and waits for the animation and any reply.
    void play(const std::string& from, const std::string& to) {
        touchPiece(from);
        touchSquare(to);
        settle();
    }

    // A game on a board built from (square, code) pairs, begun by the controller's start.
    void startPosition(const std::vector<std::pair<std::string, int>>& pieces,
                       BoardMode mode,
                       bool whiteToMove = true) {
        std::vector<std::int8_t> squares(64, 0);
        for (const auto& [name, c] : pieces) {
            squares[static_cast<std::size_t>(squareIndex(name))] = static_cast<std::int8_t>(c);
        }
        cgBoard position(squares, 8, 8, true);
        if (!whiteToMove) {
            position._whiteTurnToMove = false;
        }
        board().start(std::move(position), mode);
        h.step();
    }
    // The squares whose overlay shows `color`.
    std::vector<std::string> squaresColoured(platform::Color color) {
        std::vector<std::string> names;
        for (cgSquareScript* s : board().getSquares()) {
            if (s->currentColor() == color) {
                names.push_back(s->uniqueName);
            }
        }
        return names;
    }

    std::string text(const std::string& object) {
        auto* t = h.component<platform::Text>(object);
        return t ? t->text : std::string("<missing>");
    }
    // Line `line` of the move log on screen, as one string ("12. Nf3 Qxd4+").
    std::string logLine(std::size_t line) {
        auto* view = h.component<korvane::board::LogView>("MoveLog");
        return view ? view->lineText(line) : std::string("<missing>");
    }
    bool active(const std::string& object) {
        platform::GameObject* o = h.scene().findIncludingInactive(object);
        return o && o->activeInHierarchy();
    }
    int soundCount(const std::string& clip) {
        const auto& sounds = h.records().sounds;
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(),
                          [&](const platform::SoundRecord& s) { return s.clip == clip; }));
    }
    int code(const std::string& square) {
        return board().game().board().squares[squareIndex(square)];
    }
    std::string saved() { return h.prefs().getString(korvane::pref::SAVED_GAME_LIST, "<none>"); }
};

}  // namespace board_test
