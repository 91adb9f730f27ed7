#pragma once

#include "platform/component.h"

#include <string>
#include <vector>

namespace platform {
class Text;
}

namespace korvane::board {

// Shows the newest lines of the move-log text, one label per line, so that a long game
// keeps its latest moves in view inside the panel.
class LogView : public platform::Component {
public:
    const platform::Text* source = nullptr;
    std::vector<platform::Text*> lines;

    void update() override;

    // The last `count` non-empty lines of `text`, oldest first.
    static std::vector<std::string> lastLines(const std::string& text, std::size_t count);

private:
    std::string _shown;
};

}  // namespace korvane::board
