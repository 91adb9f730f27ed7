#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <string>
#include <vector>

namespace platform {
class Text;
class UiRect;
}  // namespace platform

namespace korvane::board {

// Shows a window of the move-log text, one label per line. It follows the newest move,
// drawn in its own colour as the move on the board, until the player scrolls back (the
// wheel over the panel, or the panel's arrows); the next move brings the newest into view
// again. Every row of the game can be reached.
class LogView : public platform::Component {
public:
    const platform::Text* source = nullptr;
    std::vector<platform::Text*> lines;
    const platform::UiRect* area = nullptr;  // where the wheel scrolls the log
    platform::Color rowColor{1, 1, 1, 1};
    platform::Color currentColor{1.0f, 0.84f, 0.45f, 1};

    void update() override;
    // Positive: towards the start of the game. Clamped to the rows there are.
    void scrollBy(int rows);
    // Rows one press of an arrow moves: the lines in view less one.
    int pageRows() const;
    // After the panel switched lines on or off.
    void refresh() { _show(); }
    // Rows back from the newest; 0 while the log follows the game.
    int offset() const { return _offset; }

    // The non-empty lines of `text`, in order.
    static std::vector<std::string> splitLines(const std::string& text);
    // The last `count` non-empty lines of `text`, oldest first.
    static std::vector<std::string> lastLines(const std::string& text, std::size_t count);

private:
    void _show();
    std::vector<platform::Text*> _shownLines() const;

    std::string _shown;
    std::vector<std::string> _rows;
    int _offset = 0;
};

}  // namespace korvane::board
