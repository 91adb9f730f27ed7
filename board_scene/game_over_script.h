#pragma once

#include "platform/component.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace korvane::board {

// The result panel: shows a text and runs the new-game or menu action it was given.
class cgGameOverScript : public platform::Component {
public:
    platform::Text* displayText      = nullptr;
    platform::Button* ResetButton    = nullptr;
    platform::Button* MainMenuButton = nullptr;
    std::function<void()> _resetBoard;
    std::function<void()> _mainMenu;

    void initialize(const std::string& text,
                    std::function<void()> resetBoard,
                    std::function<void()> mainMenu);
    void ResetBoard();
    void MainMenu();
};

}  // namespace korvane::board
