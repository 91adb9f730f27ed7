#include "board_scene/log_components.h"

#include "board_scene/board_pref_keys.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

void gameLog::start() {
    p1Moves.clear();
    p2Moves.clear();
}

void gameLog::WriteTurn(const std::string& turn) {
    if (pTurn == 1) {
        // "e4" held from the first side and "e5" now make the row "e4 e5".
        pMoves.push_back(TempString + " " + turn);
    } else {
        TempString = turn;
    }
    // This is -1 while no row is complete, which update's range check turns away.
    currentTurn = static_cast<int>(pMoves.size()) - 1;
}

void gameLog::sideChange(int side) {
    pTurn = side;
}

void gameLog::pieceMoving(const std::string& piece) {
    app().log(piece);
    // Makes sure both slots exist before one is written.
    movingPieces.resize(2);
    movingPieces[pTurn == -1 ? 0 : 1] = piece;
}

void gameLog::clearMoves() {
    currentTurn = 0;
    pMoves.clear();
}

void gameLog::_spawnRow(const platform::Prefab& row,
                        const std::string& value,
                        float& offset,
                        platform::Vec3 base) {
    platform::GameObject* object = scene().instantiate(row, parentDir);
    if (!object) {
        return;
    }
    object->setName(value);
    if (auto* text = object->getComponentInChildren<platform::Text>(true)) {
        text->text = value;
    }
    // Advanced before placing, so from an offset of 0 the first row lies 50 below the base. The
    // reference lets each column keep its own offset, and a row that failed to spawn uses no
    // space.
    offset += ROW_STEP;
    object->setPosition({base.x, base.y - offset, base.z});
}

void gameLog::spawnRowP1(const std::string& value) {
    _spawnRow(p1log, value, newY, baseP1);
}

void gameLog::spawnRowP2(const std::string& value) {
    _spawnRow(p2log, value, newY2, baseP2);
}

void CheckLast::start() {
    LastGame = prefs().getString(korvane::pref::SAVED_MOVE_LIST, "");
    if (ContBut) {
        ContBut->interactable = !LastGame.empty();
    }
}

void LogScroll::start() {
    ValueChanged();
}

void LogScroll::ValueChanged() {
    if (!gameObject().activeInHierarchy() || !scrollbar) {
        return;
    }
    const float value = scrollbar->value();
    // The margins hide an arrow just short of the end: at 0.02 only up shows, at 0.5 both do.
    if (down) {
        down->setActive(value > 0.05f);
    }
    if (up) {
        up->setActive(value < 0.95f);
    }
}

}  // namespace korvane::board
