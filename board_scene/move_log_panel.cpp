/*
 * Keeps up to three views of the same game: a running text, the LogView on the panel, and row
 * objects for coordinate notation. The first two are rewritten in full from the board by
 * refreshText, while the rows grow and shrink through writeMove and takeBackRow. Whether _logged
 * is even or odd decides if a move opens a row or completes one, so it has to stay in step with
 * the moves played.
 */
#include "board_scene/move_log_panel.h"

#include "board_scene/log_view.h"
#include "board_scene/move_log_rows.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "rules/board.h"

#include <string>

namespace korvane::board {

namespace {

// Height in canvas pixels of one row of the coordinate move log.
constexpr float LOG_ROW_HEIGHT = 30.0f;

// A missing row, child or label is skipped silently.
void setChildText(platform::GameObject* row, std::size_t index, const std::string& text) {
    if (!row) {
        return;
    }
    if (platform::GameObject* child = row->child(index)) {
        if (auto* label = child->getComponent<platform::Text>()) {
            label->text = text;
        }
    }
}

}  // namespace

void MoveLogPanel::refreshText(const cgBoard& game,
                               ::NotationType type,
                               int firstMove,
                               int shownPly) {
    if (_parts.text) {
        _parts.text->text = MoveLogRows::text(game, type, firstMove, _letters);
    }
    if (LogView* view = _view()) {
        view->setRows(MoveLogRows::cells(game, type, firstMove, _letters), shownPly);
    }
}

void MoveLogPanel::showPly(int ply) {
    if (LogView* view = _view()) {
        view->setShownPly(ply);
    }
}

void MoveLogPanel::setNote(std::string_view text) {
    if (LogView* view = _view()) {
        view->setNote(text);
    }
}

// Looked up on each call, so there is no pointer to go stale when the parts are replaced.
LogView* MoveLogPanel::_view() const {
    return _parts.panel ? _parts.panel->getComponent<LogView>() : nullptr;
}

void MoveLogPanel::writeMove(platform::Scene& scene,
                             const cgBoard& game,
                             const cgSimpleMove& move,
                             ::NotationType type) {
    if (type == ::NotationType::Coordinate) {
        const auto& names = game.SquareNames;
        // A move that cannot be named still counts; otherwise the next black move would be taken
        // for a white one and open a row.
        if (move.from >= names.size() || move.to >= names.size()) {
            ++_logged;
            return;
        }
        const std::string t = names[move.from] + "-" + names[move.to];
        if (_logged % 2 == 0) {
            platform::GameObject* row =
                _parts.rowParent ? scene.instantiate(_parts.rowTemplate, _parts.rowParent)
                                 : nullptr;
            if (row) {
                _rows.push_back(row);
                row->setLocalScale({1, 1, 1});
                // The new row is already in the list, hence the minus one: the third row sits at
                // -60 and is numbered 3.
                row->setLocalPosition(
                    {0, -LOG_ROW_HEIGHT * static_cast<float>(_rows.size() - 1), 0});
                setChildText(row, 1, t);
                setChildText(row, 3, std::to_string(_rows.size()));
            }
        } else if (!_rows.empty()) {
            setChildText(_rows.back(), 2, t);
        }
    }
    ++_logged;
}

// _logged is left alone: taking back two half-moves does not change whether it is even or odd.
void MoveLogPanel::takeBackRow(platform::Scene& scene, bool clearBlackHalf) {
    if (_rows.empty()) {
        return;
    }
    platform::GameObject* row = _rows.back();
    _rows.pop_back();
    scene.destroyNow(row);
    // If Black takes back e7-e5 after White's reply g1-f3, row 2 goes and row 1 keeps only White's
    // move.
    if (clearBlackHalf && !_rows.empty()) {
        setChildText(_rows.back(), 2, "");
    }
}

void MoveLogPanel::toggleEndGameLog() {
    platform::GameObject* endGame = _parts.endGamePanel;
    if (!endGame) {
        return;
    }
    if (endGame->activeSelf()) {
        endGame->setActive(false);
        return;
    }
    endGame->setActive(true);
    if (_parts.panel) {
        // The log stays under the end-of-game panel after that is hidden, and so is hidden with
        // it.
        _parts.panel->setParent(endGame, true);
    }
}

}  // namespace korvane::board
