#pragma once

#include "board_scene/move_log_rows.h"
#include "platform/component.h"
#include "platform/math.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class Text;
class UiRect;
}  // namespace platform

namespace korvane::board {

// Shows a window of the move log, one line per full move: its number, then white's and
// black's half-moves, each a button a touch on which shows that position. The half-move of
// the position shown is marked (not its whole line) and kept in view; while the board shows
// the game, that is the newest move, so the log follows the game. The wheel over the panel,
// a drag across it and the panel's arrows scroll it a row at a time; every row of the game
// can be reached. A note (the shown move's comment) takes the lowest line's place, one line
// cut with an ellipsis where it is longer.
class LogView : public platform::Component {
public:
    struct Line {
        platform::Text* number  = nullptr;
        platform::Button* white = nullptr;
        platform::Button* black = nullptr;
    };
    std::vector<Line> lines;
    const platform::UiRect* area = nullptr;  // where the wheel and a drag scroll the log
    platform::Text* note         = nullptr;  // where the note is shown
    platform::Color rowColor{1, 1, 1, 1};
    platform::Color currentColor{1.0f, 0.84f, 0.45f, 1};
    platform::Color shownBack{1.0f, 0.84f, 0.45f, 0.24f};
    platform::Color cellBack{0, 0, 0, 0};
    // A touch on a half-move: the ply its position is at.
    std::function<void(int)> onPick;

    // A reviewed half-move's class as the log shows it: its mark after the move ("?!")
    // in the class's colour.
    struct Mark {
        std::string text;
        platform::Color color;
    };
    // The marks by ply (index 1 is the first half-move); a ply beyond the list, or an
    // empty entry, shows none. An empty list clears every mark.
    void setMarks(std::vector<std::optional<Mark>> byPly);
    const std::vector<std::optional<Mark>>& marks() const { return _marks; }

    void update() override;
    // The log anew (after a move, a take-back, a restore); `shownPly` is the position shown.
    void setRows(std::vector<MoveLogRows::Row> rows, int shownPly);
    // Marks the half-move that led to `ply` (none for 0) and scrolls it into view.
    void setShownPly(int ply);
    int shownPly() const { return _shownPly; }
    // Shows `text` (any length; control characters are shown as spaces) in the lowest line's
    // place, or gives the place back to the moves when it is empty.
    void setNote(std::string_view text);
    // The note as given, cut to the most the line can hold (NOTE_MOST_BYTES).
    const std::string& noteText() const { return _note; }
    static constexpr std::size_t NOTE_MOST_BYTES = 240;
    // Positive: towards the start of the game. Clamped to the rows there are.
    void scrollBy(int rows);
    // The rows one press of an arrow moves.
    int pageRows() const { return 1; }
    // After the panel switched lines on or off.
    void refresh() { _keepShownInView(); }
    // Rows back from the newest; 0 while the newest row is the lowest in view.
    int offset() const { return _offset; }
    // The line `line` (0 = the top one) as one string ("12. Nf3 Qxd4+"), or empty.
    std::string lineText(std::size_t line) const;
    // A touch on line `line`'s white or black half-move.
    void pick(std::size_t line, bool black);

    // The non-empty lines of `text`, in order.
    static std::vector<std::string> splitLines(const std::string& text);
    // The last `count` non-empty lines of `text`, oldest first.
    static std::vector<std::string> lastLines(const std::string& text, std::size_t count);

private:
    void _show();
    void _keepShownInView();
    void _followDrag();
    std::vector<Line> _shownLines() const;
    // The rows in view: [begin, end).
    std::size_t _end() const;

    std::vector<MoveLogRows::Row> _rows;
    std::vector<std::optional<Mark>> _marks;
    std::string _note;
    int _offset     = 0;
    int _shownPly   = 0;
    bool _dragging  = false;
    float _dragFrom = 0;
};

}  // namespace korvane::board
