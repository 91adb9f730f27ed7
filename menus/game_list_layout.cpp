#include "menus/game_list_layout.h"

#include <algorithm>
#include <cmath>

namespace korvane::menus {

namespace {

using platform::Rect;
using platform::TextAlign;
using platform::Vec2;

// The sizes of one arrangement: a desk's (pointer) or a phone's (thumb).
struct Sizes {
    float margin, pad, gap;
    float titleH, filterH, clearW, headerH, noticeH, buttonH;
    float rowH, rowGap, trackW;
    int titleFont, countFont, filterFont, buttonFont, noticeFont, headerFont;
    int rowFont, detailFont;
};

constexpr Sizes DESK{20, 20, 10, 44, 50, 130, 26, 44, 52, 40,
                     4,  28, 28, 20, 22, 22,  18, 16, 20, 17};
constexpr Sizes THUMB{16, 16, 10, 56, 80, 160, 0, 60, 80, 80, 6, 12, 32, 24, 28, 26, 22, 0, 26, 22};

// The widest the panel grows on a very wide canvas.
constexpr float MOST_BOX_WIDTH = 1400;
// Below this inner width the columns of a one-line row do not fit.
constexpr float LEAST_ONE_LINE_WIDTH = 820;

// Fixed column widths of a one-line row; the players and the event share the rest.
constexpr float MARK_W   = 26;
constexpr float RESULT_W = 70;
constexpr float DATE_W   = 124;
constexpr float MOVES_W  = 64;
constexpr float CELL_GAP = 12;
constexpr float CELL_PAD = 10;

void oneLineCells(GameListLayout& g, float rowW, float h, const Sizes& s) {
    const float flex = rowW - 2 * CELL_PAD - MARK_W - RESULT_W - DATE_W - MOVES_W - 5 * CELL_GAP;
    const float playersW = std::max(40.0f, flex * 0.6f);
    const float eventW   = std::max(40.0f, flex - playersW);
    float x              = CELL_PAD;
    auto next            = [&](float w, TextAlign align) {
        GameListCell c{{x, 0, w, h}, align, s.rowFont};
        x += w + CELL_GAP;
        return c;
    };
    g.mark    = next(MARK_W, TextAlign::MiddleCenter);
    g.players = next(playersW, TextAlign::MiddleLeft);
    g.result  = next(RESULT_W, TextAlign::MiddleCenter);
    g.date    = next(DATE_W, TextAlign::MiddleCenter);
    g.moves   = next(MOVES_W, TextAlign::MiddleRight);
    g.event   = next(eventW, TextAlign::MiddleLeft);
}

void twoLineCells(GameListLayout& g, float rowW, float h, const Sizes& s) {
    const float half    = h / 2;
    const float markW   = 34;
    const float resultW = 96;
    const float movesW  = 150;
    const float left    = CELL_PAD + markW + 8;
    g.mark              = {{CELL_PAD, half, markW, half}, TextAlign::MiddleCenter, s.rowFont};
    g.players           = {
                  {left, half, rowW - left - resultW - CELL_PAD - 8, half}, TextAlign::MiddleLeft, s.rowFont};
    g.result = {
        {rowW - CELL_PAD - resultW, half, resultW, half}, TextAlign::MiddleRight, s.rowFont};
    g.date = {
        {left, 0, rowW - left - movesW - CELL_PAD - 8, half}, TextAlign::MiddleLeft, s.detailFont};
    g.moves = {{rowW - CELL_PAD - movesW, 0, movesW, half}, TextAlign::MiddleRight, s.detailFont};
    g.event = {{left, 0, 0, 0}, TextAlign::MiddleLeft, s.detailFont};
}

// A row of `count` buttons of one height filling `width` from `x`, with gaps between.
std::vector<Rect> buttonRow(float x, float y, float width, float h, int count, float gap) {
    const float w = (width - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    std::vector<Rect> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({x + static_cast<float>(i) * (w + gap), y, w, h});
    }
    return out;
}

}  // namespace

GameListLayout gameListLayoutFor(Vec2 canvas) {
    canvas              = {std::max(canvas.x, 1.0f), std::max(canvas.y, 1.0f)};
    const bool portrait = canvas.y > canvas.x;
    Sizes s             = portrait ? THUMB : DESK;
    GameListLayout g;
    g.titleFont  = s.titleFont;
    g.countFont  = s.countFont;
    g.filterFont = s.filterFont;
    g.buttonFont = s.buttonFont;
    g.noticeFont = s.noticeFont;
    g.headerFont = s.headerFont;

    const float boxW = std::min(canvas.x - 2 * s.margin, MOST_BOX_WIDTH);
    g.box            = {(canvas.x - boxW) / 2, s.margin, boxW, canvas.y - 2 * s.margin};
    const float x0   = g.box.x + s.pad;
    const float w    = boxW - 2 * s.pad;
    g.twoLineRows    = portrait || w < LEAST_ONE_LINE_WIDTH;
    if (g.twoLineRows && !portrait) {
        s.rowH = 64;  // two lines of a desk's font
    }

    // From the top: the title and count, then the filter.
    float top      = g.box.y + g.box.h - s.pad;
    const float tw = std::floor(w * 0.62f);
    g.title        = {x0, top - s.titleH, tw, s.titleH};
    g.count        = {x0 + tw + s.gap, top - s.titleH, w - tw - s.gap, s.titleH};
    top -= s.titleH + s.gap;
    g.filterField = {x0, top - s.filterH, w - s.clearW - s.gap, s.filterH};
    g.clear       = {x0 + w - s.clearW, top - s.filterH, s.clearW, s.filterH};
    top -= s.filterH + s.gap;

    // From the bottom: the buttons (one row when they fit beside each other), the notice.
    float bottom = g.box.y + s.pad;
    if (g.twoLineRows) {
        const std::vector<Rect> actions = buttonRow(x0, bottom, w, s.buttonH, 2, s.gap);
        g.cancel                        = actions[0];
        g.open                          = actions[1];
        bottom += s.buttonH + s.gap;
        const std::vector<Rect> steps = buttonRow(x0, bottom, w, s.buttonH, 4, s.gap);
        g.pageUp                      = steps[0];
        g.rowUp                       = steps[1];
        g.rowDown                     = steps[2];
        g.pageDown                    = steps[3];
    } else {
        g.pageUp   = {x0, bottom, 140, s.buttonH};
        g.rowUp    = {x0 + 148, bottom, 100, s.buttonH};
        g.rowDown  = {x0 + 256, bottom, 100, s.buttonH};
        g.pageDown = {x0 + 364, bottom, 140, s.buttonH};
        g.open     = {x0 + w - 170, bottom, 170, s.buttonH};
        g.cancel   = {g.open.x - 8 - 140, bottom, 140, s.buttonH};
    }
    bottom += s.buttonH + s.gap;
    g.notice = {x0, bottom, w, s.noticeH};
    bottom += s.noticeH + s.gap;

    // The rows between, the track at their right.
    const float rowW = w - s.trackW - s.gap;
    if (!g.twoLineRows) {
        oneLineCells(g, rowW, s.rowH, s);
        const float hy = top - s.headerH;
        for (const GameListCell* c :
             {&g.mark, &g.players, &g.result, &g.date, &g.moves, &g.event}) {
            g.header.push_back(
                {{x0 + c->rect.x, hy, c->rect.w, s.headerH}, c->align, s.headerFont});
        }
        top -= s.headerH + 4;
    }
    // As many rows as fit, then grown to fill the room, by at most a quarter of a row.
    const float room = top - bottom + s.rowGap;
    const int count =
        std::clamp(static_cast<int>(room / (s.rowH + s.rowGap)), 1, GAME_LIST_MOST_ROWS);
    const float rowH =
        std::clamp(room / static_cast<float>(count) - s.rowGap, s.rowH, s.rowH * 1.25f);
    const float pitch = rowH + s.rowGap;
    for (int i = 0; i < count; ++i) {
        g.rows.push_back({x0, top - static_cast<float>(i + 1) * pitch + s.rowGap, rowW, rowH});
    }
    if (g.twoLineRows) {
        twoLineCells(g, rowW, rowH, s);
    } else {
        oneLineCells(g, rowW, rowH, s);
    }
    const float rowsBottom = top - static_cast<float>(count) * pitch + s.rowGap;
    g.track                = {x0 + w - s.trackW, rowsBottom, s.trackW, top - rowsBottom};
    // On a phone the list itself is dragged; the track only shows where the view is.
    g.trackTakesPointer = !portrait;
    return g;
}

}  // namespace korvane::menus
