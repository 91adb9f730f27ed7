/*
 * Puts the result text on its label and keeps the two actions handed over by initialize; each
 * handler runs its own action, and does nothing while that action is unset or empty.
 */
#include "board_scene/game_over_script.h"

#include "platform/ui.h"

namespace korvane::board {

void cgGameOverScript::initialize(const std::string& text,
                                  std::function<void()> resetBoard,
                                  std::function<void()> mainMenu) {
    if (displayText) {
        displayText->text = text;
    }
    _resetBoard = std::move(resetBoard);
    _mainMenu   = std::move(mainMenu);
}

void cgGameOverScript::ResetBoard() {
    if (_resetBoard) {
        _resetBoard();
    }
}

void cgGameOverScript::MainMenu() {
    if (_mainMenu) {
        _mainMenu();
    }
}

}  // namespace korvane::board
