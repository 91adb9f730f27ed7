#pragma once
// Where the game list's parts stand on a canvas, as a pure function of the canvas, so a
// test can check every window shape without a scene. The list is a panel over the whole
// menu: a title with the count of games, the filter, the rows, a scroll track beside them,
// a notice line and the buttons. A wide canvas shows one line a game in columns (White –
// Black, result, date, moves, event) under a header; a narrow one (a phone held upright)
// two lines a game, the players and the result above, the date, the event and the moves
// below, with every control big enough for a thumb.

#include "platform/math.h"
#include "platform/ui.h"

#include <vector>

namespace korvane::menus {

// One text of a row, placed in the row (origin at the row's bottom-left corner).
struct GameListCell {
    platform::Rect rect;
    platform::TextAlign align = platform::TextAlign::MiddleLeft;
    int fontSize              = 20;
};

struct GameListLayout {
    bool twoLineRows = false;
    int buttonFont   = 22;

    platform::Rect box;  // the panel behind everything below
    platform::Rect title;
    int titleFont = 28;
    platform::Rect count;  // "12 of 240 games", right of the title
    int countFont = 20;
    platform::Rect filterField;
    int filterFont = 22;
    platform::Rect clear;

    // The column headings over the rows (one-line rows only), in canvas pixels.
    std::vector<GameListCell> header;
    int headerFont = 16;

    // Every row in view, top first, and the cells of one row: the mark of a game that
    // cannot be opened, the players, the result, the date, the moves and the event. With
    // two-line rows the date cell holds the date and the event together and the event
    // cell is left empty (zero size).
    std::vector<platform::Rect> rows;
    GameListCell mark, players, result, date, moves, event;

    platform::Rect track;  // the scroll bar beside the rows
    bool trackTakesPointer = true;
    platform::Rect notice;
    int noticeFont = 18;
    platform::Rect pageUp, rowUp, rowDown, pageDown;
    platform::Rect cancel, open;
};

// The most rows any canvas gets (the panel makes this many and shows those it needs).
inline constexpr int GAME_LIST_MOST_ROWS = 24;

GameListLayout gameListLayoutFor(platform::Vec2 canvas);

}  // namespace korvane::menus
