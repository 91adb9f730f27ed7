/*
 * Polls the board's pending request count each frame and switches track and bar only when it
 * changes between zero and non-zero.
 */
#include "board_scene/engine_progress_view.h"

#include "board_scene/chess_board_script.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace korvane::board {

void EngineProgressView::start() {
    _board = gameObject().getComponent<cgChessBoardScript>();
    _track = scene().findIncludingInactive("ProgressTrack");
    _bar   = scene().findIncludingInactive("EngineProgress");
    // With nothing pending this is true, so the next call passes false and hides both parts,
    // however the scene left them.
    _shown = !(_board && _board->engineTurns().pendingEngineRequests() > 0);
    _show(!_shown);
}

void EngineProgressView::update() {
    const bool searching = _board && _board->engineTurns().pendingEngineRequests() > 0;
    if (searching == _shown) {
        return;
    }
    // Runs once, as the last pending request goes; only x holds progress.
    if (!searching && _bar) {
        const platform::Vec3 scale = _bar->localScale();
        _bar->setLocalScale({0, scale.y, scale.z});
    }
    _show(searching);
}

void EngineProgressView::_show(bool shown) {
    _shown = shown;
    for (platform::GameObject* part : {_track, _bar}) {
        if (part) {
            part->setActive(shown);
        }
    }
}

}  // namespace korvane::board
