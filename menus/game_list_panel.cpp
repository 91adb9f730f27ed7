/*
 * Runs and draws a modal list of PGN games with a filter, a scrolling view and a choice. show()
 * fills a GameList, which holds the filter, the choice and the scroll position; keys, pointer and
 * buttons change that state, and _refresh() copies it into a fixed pool of row widgets. Geometry
 * is separate: _layOut() takes it from gameListLayoutFor when the canvas changes, and has to run
 * before _refresh(), which reads fonts and the row count from it. Closing takes two steps, a flag
 * set during the frame and the teardown in lateUpdate(). Three kinds of index meet here: a row in
 * view, a position in the filtered list and a game's index in the whole list.
 */
#include "menus/game_list_panel.h"

#include "menus/game_import_panel.h"
#include "menus/menu_palette.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane::menus {

namespace {

using platform::GameObject;
using platform::Key;
using platform::Rect;
using platform::Vec2;

constexpr platform::Color BOX{0.15f, 0.18f, 0.25f, 1.0f};
constexpr platform::Color ROW{0.19f, 0.23f, 0.31f, 1.0f};
constexpr platform::Color ROW_CHOSEN{0.24f, 0.45f, 0.36f, 1.0f};
constexpr platform::Color FIELD{0.09f, 0.11f, 0.16f, 1.0f};
constexpr platform::Color TRACK{0.10f, 0.12f, 0.17f, 1.0f};
constexpr platform::Color THUMB{0.45f, 0.50f, 0.60f, 1.0f};
constexpr platform::Color WARNING_TEXT{1.0f, 0.62f, 0.45f, 1.0f};

// A press that wanders further than this is a drag, not a touch on a row.
constexpr float DRAG_SLOP = 10;
// The smallest thumb of the scroll track, so that it can be seen and caught.
constexpr float LEAST_THUMB = 28;
// The floor down to which the title, the count, the filter line and a one-line row's date may
// shrink to fit their boxes.
constexpr int LEAST_FONT    = 12;
// A row's texts keep the row's font (one font down the list reads evenly) and a long one
// is cut with an ellipsis.
constexpr int ROW_FONT_GIVE = 0;

// Puts `o` with its rect at `r`, given in canvas pixels, under a parent whose pivot stands
// at `origin`.
void placeAt(GameObject* o, const Rect& r, Vec2 origin) {
    // Optional widgets may be missing, so callers pass null freely and nothing is placed.
    if (o == nullptr) {
        return;
    }
    // Rects are measured from a corner but positions from the parent's pivot, so the rect's centre
    // is taken and the pivot subtracted. A rect at x 100, 200 wide, under a pivot at 640 lands at
    // 200 - 640 = -440.
    const Vec2 c = r.center();
    o->setLocalPosition({c.x - origin.x, c.y - origin.y, 0});
    if (auto* rect = o->getComponent<platform::UiRect>()) {
        rect->size = {r.w, r.h};
    }
}

void placeCell(platform::Text* t, const GameListCell& cell, Vec2 rowSize) {
    if (t == nullptr) {
        return;
    }
    // Cell rects start at the row's bottom-left corner while the row's pivot is its middle, hence
    // half the row's size as origin.
    placeAt(&t->gameObject(), cell.rect, {rowSize.x / 2, rowSize.y / 2});
    t->alignment = cell.align;
    t->fontSize  = cell.fontSize;
    // A zero-width cell means this layout does not use it, as with the event cell of two-line
    // rows, so its text is hidden.
    t->gameObject().setActive(cell.rect.w > 0);
}

// The font goes to the button and to its label fitter, if it has one, and the label is fitted
// again at once. _layOut places a button before calling this, so its new size is already set.
void fitButton(platform::Button* b, int font) {
    if (b == nullptr) {
        return;
    }
    b->fontSize = font;
    if (auto* fit = b->gameObject().getComponent<kit::FitButtonLabel>()) {
        fit->fontSize = font;
        fit->fit();
    }
}

// A text kept on one line in its box, with room to spare for the drawn font's rounding
// at small window scales.
void fitIn(platform::Text& label, const std::string& text, int font, int leastFont) {
    kit::showFitted(label, text, font, leastFont, 0.94f);
}

// Works from the right so that an inserted comma does not shift the places still to come: 1234567
// gets one at 4, then at 1, giving "1,234,567". The loop stops before 0, so "240" gets no leading
// comma.
std::string withThousands(std::size_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

}  // namespace

void GameListPanel::show(std::shared_ptr<const std::string> text,
                         PgnList list,
                         std::string source,
                         OnOpen onOpen,
                         OnCancel onCancel) {
    _listNotice.clear();
    // Must read `list` before it is moved into _games below. At the listing limit the notice is
    // worded here, translated and with the number; any other notice is shown as it came.
    if (!list.notice.empty()) {
        _listNotice = list.games.size() >= MAX_LISTED_GAMES
                          ? fill(tr("The file holds more games than the list shows: only the "
                                    "first %1 are listed."),
                                 {withThousands(MAX_LISTED_GAMES)})
                          : list.notice;
    }
    _games    = GameList(std::move(text), std::move(list));
    _onOpen   = std::move(onOpen);
    _onCancel = std::move(onCancel);
    _source   = std::move(source);
    // Drops a close asked for earlier in the same frame, which would otherwise shut the new list
    // in lateUpdate().
    _closing  = false;
    _press    = Press::None;
    if (layer != nullptr) {
        layer->setActive(true);
    }
    _laidOutFor = {-1, -1};
    // The GameList is new and does not yet know how many rows are in view; _layOut tells it, so
    // this comes before the first selection and the first drawing.
    _layOut();
    _games.moveSelection(1);  // the first game, so that Enter opens it at once
    // The first game is chosen but not touched, so a first touch on its row chooses it rather than
    // opening it.
    _touched.reset();
    _say(_listNotice, false);
    _refresh();
}

void GameListPanel::close() {
    // Sets a flag and no more: isOpen() stays true until lateUpdate() hides the layer, so code
    // asking later in this frame's updates still finds the list open.
    _closing = true;
}

bool GameListPanel::isOpen() const {
    return layer != nullptr && layer->activeInHierarchy();
}

bool GameListPanel::_covered() const {
    // Null entries are skipped, and with no entries the list counts as uncovered.
    for (const GameObject* o : coveredBy) {
        if (o != nullptr && o->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

void GameListPanel::_say(const std::string& text, bool warning) {
    if (notice == nullptr) {
        return;
    }
    notice->text  = text;
    notice->color = warning ? WARNING_TEXT : palette::MUTED;
}

// --- controls ------------------------------------------------------------------------------

void GameListPanel::clickRow(int row) {
    // _dragged is cleared at the next press, not at the release, so it still holds when the button
    // reports its click.
    if (_dragged) {
        return;  // the press dragged the rows; its release is no choice
    }
    if (!_games.selectRow(row)) {
        return;
    }
    // _touched is a position in the filtered list, not a row on screen: after scrolling, the same
    // row holds another position and the touch chooses anew. It is tested for a value first
    // because two empty optionals compare equal.
    if (_touched && _touched == _games.selected()) {
        openChosen();  // a second touch on the row the first one chose
        return;
    }
    _touched = _games.selected();
    _say(_listNotice, false);
    _refresh();
}

void GameListPanel::openChosen() {
    std::string error;
    // Taken before the attempt, to tell "nothing chosen" from "could not be read" and to name the
    // game that failed.
    const std::optional<std::size_t> chosen = _games.selected();
    std::optional<PickedGame> picked        = _games.pick(error);
    if (!picked) {
        if (chosen) {
            // From position in the filtered list to index in the whole list. If the filter leaves
            // games 4 and 9 and the second is chosen, the index is 9 and the player reads "Game
            // 10", counting from one.
            const std::size_t game = _games.shown()[*chosen];
            _say(fill(tr("Game %1 (%2) cannot be opened: %3"),
                      {std::to_string(game + 1), gameListRow(_games.list().games[game]).players,
                       error}),
                 true);
        } else {
            _say(tr("Choose a game first."), false);
        }
        // Redraws the rows so that a game now known to be unreadable shows its mark.
        _refresh();
        return;
    }
    // The list stays open and keeps its callback after a successful pick; what follows, such as
    // loading another scene, is up to the handler.
    if (_onOpen) {
        _onOpen(*picked);
    }
}

void GameListPanel::clearFilter() {
    _games.setFilter("");
    // A filter that matched nothing leaves no choice, so the first game is chosen again and Enter
    // has something to open.
    if (!_games.selected()) {
        _games.moveSelection(1);
    }
    // Positions shift when the filter changes, so a remembered touch could point at a different
    // game.
    _touched.reset();
    _say(_listNotice, false);
    _refresh();
}

void GameListPanel::scrollRows(int n) {
    // Positive goes towards later games. Scrolling moves the view and leaves the remembered touch
    // alone.
    _games.scrollBy(n);
    _refresh();
}

void GameListPanel::scrollPages(int pages) {
    // A page is what the present layout shows: with 10 rows in view, -1 page is 10 rows back.
    _games.scrollBy(pages * _games.rowsInView());
    _refresh();
}

// --- frame ---------------------------------------------------------------------------------

void GameListPanel::update() {
    if (!isOpen() || _closing) {
        return;
    }
    const Vec2 canvas = engine().canvasSize();
    // An exact comparison is enough, as _laidOutFor is a copy of an earlier canvas size. The
    // layout is renewed before input is read, so the pointer is tested against the rects now on
    // screen.
    if (canvas.x != _laidOutFor.x || canvas.y != _laidOutFor.y) {
        _layOut();
        _refresh();
    }
    // The layout above still follows the window under a cover, but input stops, and a press under
    // way is dropped so that it does not resume when the cover goes.
    if (_covered()) {
        _press = Press::None;
        return;
    }
    _followKeys();
    _followPointer();
    // Comes after the keys and the pointer, so it works with this frame's filter and scroll
    // position; a true answer calls for drawing the rows again.
    if (_games.checkShown()) {
        _refresh();
    }
}

void GameListPanel::lateUpdate() {
    if (_closing) {
        _closing = false;
        _press   = Press::None;
        if (layer != nullptr) {
            layer->setActive(false);
        }
        // Replacing the list lets go of its share of the text, so a hidden panel does not hold a
        // large file in memory.
        _games  = GameList();
        _onOpen = nullptr;
        engine().requestRedraw();
        // The callback is taken out of the member before it is called, and called last, when all
        // is reset. It may therefore call show() again without its new callbacks being wiped.
        if (OnCancel cancelled = std::exchange(_onCancel, nullptr)) {
            cancelled();
        }
    }
}

void GameListPanel::_followKeys() {
    const platform::Input& in = input();
    // A focused widget owns the keyboard, so typing, the arrows, Enter and Escape are all left to
    // it.
    if (engine().focusedWidget() != nullptr) {
        return;
    }
    // The filter is compared before and after rather than flagged on input, so a letter typed and
    // erased in one frame does not count as a change.
    const std::string before = _games.filter();
    if (!in.typedText().empty()) {
        _games.type(in.typedText());
    }
    if (in.keyPressed(Key::Backspace)) {
        _games.backspace();
    }
    bool moved                        = false;
    // Home and End are steps as long as the longest list, and rely on moveSelection stopping at
    // the ends.
    const std::pair<Key, int> steps[] = {
        {Key::Down, 1},
        {Key::Up, -1},
        {Key::PageDown, _games.rowsInView()},
        {Key::PageUp, -_games.rowsInView()},
        {Key::End, static_cast<int>(MAX_LISTED_GAMES)},
        {Key::Home, -static_cast<int>(MAX_LISTED_GAMES)},
    };
    for (const auto& [key, step] : steps) {
        if (in.keyPressed(key)) {
            _games.moveSelection(step);
            moved = true;
        }
    }
    if (moved) {
        // The keys have moved the choice, so the next touch on a row must choose before one can
        // open.
        _touched.reset();
    }
    if (_games.filter() != before) {
        if (!_games.selected()) {
            _games.moveSelection(1);
        }
        _touched.reset();
        // An empty result is explained in the notice; as soon as the filter matches again, the
        // list's own notice comes back.
        _say(_games.shown().empty()
                 ? fill(tr("No game has a player named \u201c%1\u201d."), {_games.filter()})
                 : _listNotice,
             false);
        moved = true;
    }
    if (moved) {
        _refresh();
    }
    // Read after the typing and the steps, so Enter acts on the choice as this frame leaves it. If
    // both keys arrive together, Enter wins over Escape.
    if (in.keyPressed(Key::Enter)) {
        openChosen();
    } else if (in.keyPressed(Key::Escape)) {
        close();
    }
}

void GameListPanel::_followPointer() {
    const platform::Input& in = input();
    const Vec2 p              = in.pointerPosition();
    // Needs a layout with at least one row, as front() and back() of an empty vector are
    // undefined.
    const Rect& firstRow      = _layout.rows.front();
    const Rect& lastRow       = _layout.rows.back();
    // y grows upwards and rows run top first, so the last row gives the bottom edge. With 40-high
    // rows, the first at y 500 and the last at 140, the area is 400 high, gaps between rows
    // included.
    const Rect rowsArea{firstRow.x, lastRow.y, firstRow.w, firstRow.y + firstRow.h - lastRow.y};
    const Rect& trackArea = _layout.track;

    if (in.scroll() != 0 && _layout.box.contains(p)) {
        // One row for each frame with wheel movement, whatever its size.
        scrollRows(in.scroll() > 0 ? -1 : 1);  // the wheel away from the player goes up
    }
    if (in.pointerDown()) {
        _dragged  = false;
        // _pressY stays put to measure the slop, while _dragFrom moves along as rows are scrolled.
        _pressY   = p.y;
        _dragFrom = p.y;
        if (_layout.trackTakesPointer && trackArea.contains(p)) {
            _press = Press::Track;
        } else if (rowsArea.contains(p)) {
            _press = Press::Rows;
        } else {
            _press = Press::None;
        }
    }
    if (_press == Press::None) {
        return;
    }
    // A press that begins and ends within one frame still gets one pass, because pointerDown keeps
    // it alive here.
    if (!in.pointerHeld() && !in.pointerDown()) {
        _press = Press::None;
        return;
    }
    if (_press == Press::Track) {
        // The thumb's centre follows the pointer along the track.
        const float thumbH =
            thumb != nullptr ? thumb->getComponent<platform::UiRect>()->size.y : LEAST_THUMB;
        const float room = trackArea.h - thumbH;
        // With no room the thumb fills the track, there is nowhere to scroll and the division
        // would be by zero.
        if (room > 0) {
            // With the track at y 100, 400 high, and an 80-high thumb, room is 320; a pointer at
            // 460 gives 0, the top, and one at 300 gives 160 / 320 = 0.5. A pointer beyond the
            // track gives values outside 0 to 1, which scrollTo has to accept.
            const float fromTop = trackArea.y + trackArea.h - thumbH / 2 - p.y;
            _games.scrollTo(fromTop / room);
            _refresh();
        }
        return;
    }
    // Once past the slop the press stays a drag, even if the pointer comes back to where it began.
    if (std::abs(p.y - _pressY) > DRAG_SLOP) {
        _dragged = true;
    }
    // A row for every row's height the pointer travelled; pulling the rows up shows later
    // games.
    const float pitch =
        _layout.rows.size() > 1 ? _layout.rows[0].y - _layout.rows[1].y : firstRow.h;
    if (!_dragged || pitch <= 0) {
        return;
    }
    // The cast drops the fraction, and _dragFrom advances by whole rows to keep it. With a pitch
    // of 40, a pull of 100 upwards scrolls 2 rows and leaves 20 to count towards the next; without
    // that, slow drags would lose distance.
    const int n = static_cast<int>((p.y - _dragFrom) / pitch);
    if (n != 0) {
        scrollRows(n);
        _dragFrom += static_cast<float>(n) * pitch;
    }
}

// --- drawing -------------------------------------------------------------------------------

void GameListPanel::_layOut() {
    const Vec2 canvas       = engine().canvasSize();
    _laidOutFor             = canvas;
    _layout                 = gameListLayoutFor(canvas);
    const GameListLayout& g = _layout;
    if (layer == nullptr) {
        return;
    }
    // The layer is centred on the canvas and sized to it, which is why its children are placed
    // with the canvas's middle as origin.
    layer->setLocalPosition({canvas.x / 2, canvas.y / 2, 0});
    if (auto* rect = layer->getComponent<platform::UiRect>()) {
        rect->size = canvas;
    }
    const Vec2 origin{canvas.x / 2, canvas.y / 2};
    placeAt(box, g.box, origin);
    placeAt(title ? &title->gameObject() : nullptr, g.title, origin);
    placeAt(count ? &count->gameObject() : nullptr, g.count, origin);
    placeAt(field, g.filterField, origin);
    // Unlike its neighbours this text is a child of the field, so its rect is in the field's own
    // coordinates. For a field 900 wide it is 872 wide, centred at 14 + 436 = 450, which is local
    // 0.
    if (filterText != nullptr) {
        // The text sits in its box with a margin.
        placeAt(&filterText->gameObject(), {14, 0, g.filterField.w - 28, g.filterField.h},
                {g.filterField.w / 2, g.filterField.h / 2});
        filterText->fontSize = g.filterFont;
    }
    if (title) {
        title->fontSize = g.titleFont;
    }
    if (count) {
        count->fontSize = g.countFont;
    }
    placeAt(clear ? &clear->gameObject() : nullptr, g.clear, origin);
    for (std::size_t i = 0; i < header.size(); ++i) {
        // Headings without a place in the layout are hidden; a layout of two-line rows gives none,
        // so all of them go.
        const bool shown = i < g.header.size();
        header[i]->gameObject().setActive(shown);
        if (shown) {
            placeAt(&header[i]->gameObject(), g.header[i].rect, origin);
            header[i]->alignment = g.header[i].align;
            header[i]->fontSize  = g.header[i].fontSize;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r     = rows[i];
        // The pool holds GAME_LIST_MOST_ROWS rows, and those past the layout's count are switched
        // off rather than destroyed, ready for a taller canvas.
        const bool shown = i < g.rows.size();
        r.object->setActive(shown);
        if (!shown) {
            continue;
        }
        placeAt(r.object, g.rows[i], origin);
        const Vec2 size{g.rows[i].w, g.rows[i].h};
        placeCell(r.mark, g.mark, size);
        placeCell(r.players, g.players, size);
        placeCell(r.result, g.result, size);
        placeCell(r.date, g.date, size);
        placeCell(r.moves, g.moves, size);
        placeCell(r.event, g.event, size);
    }
    placeAt(track, g.track, origin);
    if (track != nullptr) {
        if (auto* image = track->getComponent<platform::Image>()) {
            // The same flag decides in _followPointer whether a press on the track takes the
            // thumb, so the two must agree.
            image->raycastTarget = g.trackTakesPointer;
        }
    }
    placeAt(notice ? &notice->gameObject() : nullptr, g.notice, origin);
    if (notice) {
        notice->fontSize = g.noticeFont;
    }
    const std::pair<platform::Button*, const Rect*> buttons[] = {
        {pageUp, &g.pageUp},     {rowUp, &g.rowUp},   {rowDown, &g.rowDown},
        {pageDown, &g.pageDown}, {cancel, &g.cancel}, {open, &g.open},
    };
    for (const auto& [button, rect] : buttons) {
        if (button != nullptr) {
            placeAt(&button->gameObject(), *rect, origin);
            fitButton(button, g.buttonFont);
        }
    }
    fitButton(clear, g.buttonFont);
    // Paging, the thumb's size and the state of the step buttons all use this count, so it has to
    // follow each new layout.
    _games.setRowsInView(static_cast<int>(g.rows.size()));
    engine().requestRedraw();
}

void GameListPanel::_refresh() {
    const GameListLayout& g           = _layout;
    const std::vector<std::size_t>& s = _games.shown();
    const std::size_t total           = _games.totalGames();
    if (title != nullptr) {
        fitIn(*title, _source.empty() ? tr("Pasted games") : fill(tr("Games in %1"), {_source}),
              g.titleFont, LEAST_FONT);
    }
    if (count != nullptr) {
        const std::string n =
            _games.filter().empty()
                ? fill(tr("%1 games"), {withThousands(total)})
                : fill(tr("%1 of %2 games"), {withThousands(s.size()), withThousands(total)});
        fitIn(*count, n, g.countFont, LEAST_FONT);
    }
    if (filterText != nullptr) {
        const bool empty  = _games.filter().empty();
        filterText->color = empty ? palette::MUTED : palette::TEXT;
        fitIn(*filterText,
              empty ? tr("Type a name to filter the list")
                    : fill(tr("Filter: %1"), {_games.filter()}),
              g.filterFont, LEAST_FONT);
    }
    if (clear != nullptr) {
        // Clear has something to do only while a filter is set.
        clear->interactable = !_games.filter().empty();
    }
    const std::optional<std::size_t> chosen = _games.selected();
    const std::size_t top                   = _games.top();
    for (std::size_t i = 0; i < rows.size() && i < g.rows.size(); ++i) {
        const Row& r           = rows[i];
        // The row's position in the filtered list: with top 5, row 3 shows position 8. Past the
        // end of the list the row is drawn blank and takes no click.
        const std::size_t at   = top + i;
        const bool filled      = at < s.size();
        r.button->interactable = filled;
        r.button->color        = filled ? (chosen == at ? ROW_CHOSEN : ROW) : palette::PANEL;
        // All texts are emptied first, so that blank rows, and the event cell that two-line rows
        // leave unwritten, keep nothing from an earlier drawing.
        for (platform::Text* t : {r.mark, r.players, r.result, r.date, r.moves, r.event}) {
            t->text = "";
        }
        if (!filled) {
            continue;
        }
        // Back from filtered position to index in the whole list, which both the game list and
        // check() are asked by.
        const std::size_t game    = s[at];
        const GameListRow row     = gameListRow(_games.list().games[game]);
        const bool bad            = _games.check(game) == GameList::Check::Unreadable;
        const platform::Color ink = bad ? palette::MUTED : palette::TEXT;
        r.mark->text              = bad ? "\u26a0" : "";
        r.mark->color             = WARNING_TEXT;
        r.players->color          = ink;
        fitIn(*r.players, row.players, g.players.fontSize, g.players.fontSize - ROW_FONT_GIVE);
        r.result->text  = row.result;
        r.result->color = ink;
        if (g.twoLineRows) {
            std::string detail = row.date;
            if (!row.event.empty()) {
                // The dot is put in only between two parts: "1990" and "Open" give "1990 · Open",
                // and without a date the event stands alone.
                detail += (detail.empty() ? "" : " \u00b7 ") + row.event;
            }
            r.date->color = palette::MUTED;
            fitIn(*r.date, detail, g.date.fontSize, g.date.fontSize - ROW_FONT_GIVE);
            r.moves->text = row.moves == "1" ? tr("1 move") : fill(tr("%1 moves"), {row.moves});
        } else {
            r.date->color = ink;
            fitIn(*r.date, row.date, g.date.fontSize, LEAST_FONT);
            r.moves->text  = row.moves;
            r.event->color = palette::MUTED;
            fitIn(*r.event, row.event, g.event.fontSize, g.event.fontSize - ROW_FONT_GIVE);
        }
        r.moves->color = palette::MUTED;
    }
    // The thumb: its share of the track is the share of the list in view.
    if (track != nullptr && thumb != nullptr) {
        const float view  = static_cast<float>(_games.rowsInView());
        // At least 1, so a filter that matches nothing does not divide by zero.
        const float shown = static_cast<float>(std::max<std::size_t>(s.size(), 1));
        const float share = std::min(1.0f, view / shown);
        // With 10 of 40 games in view on a 400-high track the thumb is 100 high; with 10 of 1000
        // it would be 4, so LEAST_THUMB holds it at 28.
        const float h     = std::max(LEAST_THUMB, g.track.h * share);
        const float room  = g.track.h - h;
        // Measured from the track's middle, as the thumb is its child. For that 100-high thumb,
        // room is 300 and y runs from 150 at fraction 0 to -150 at fraction 1.
        const float y     = g.track.h / 2 - h / 2 - room * _games.scrollFraction();
        thumb->setLocalPosition({0, y, 0});
        thumb->getComponent<platform::UiRect>()->size = {g.track.w, std::min(h, g.track.h)};
        // Hidden when the whole list fits in view.
        thumb->setActive(share < 1.0f);
    }
    const bool atTop    = top == 0;
    // With 12 games and 10 rows in view the bottom is reached at top 2. An empty list is at both
    // ends, so all four step buttons go dead.
    const bool atBottom = top + static_cast<std::size_t>(_games.rowsInView()) >= s.size();
    for (platform::Button* b : {pageUp, rowUp}) {
        if (b) {
            b->interactable = !atTop;
        }
    }
    for (platform::Button* b : {pageDown, rowDown}) {
        if (b) {
            b->interactable = !atBottom;
        }
    }
    if (open != nullptr) {
        open->interactable = chosen.has_value();
    }
    engine().requestRedraw();
}

GameListPanel& buildGameListPanel(kit::WidgetBuilder& b, GameObject& owner) {
    // The component sits on `owner`, not on the layer it shows and hides. The buttons' callbacks
    // hold a reference to it, so it must live as long as they can be pressed.
    auto& panel = owner.addComponent<GameListPanel>();
    GameObject& layer =
        b.image("GameListPanel", nullptr, {640, 360}, {1280, 720}, "ui.white", palette::DIM, true);
    panel.layer = &layer;
    // Positions and sizes from here on are placeholders; show() lays everything out before the
    // list is seen.
    panel.box   = &b.image("GameListBox", &layer, {0, 0}, {1200, 680}, "ui.white", BOX, true);
    panel.title =
        b.text("GameListTitle", &layer, {0, 0}, {700, 44}, "", 28, platform::TextAlign::MiddleLeft)
            .getComponent<platform::Text>();
    panel.count = b.text("GameListCount", &layer, {0, 0}, {400, 44}, "", 20, palette::MUTED,
                         platform::TextAlign::MiddleRight)
                      .getComponent<platform::Text>();
    panel.field      = &b.image("GameListFilter", &layer, {0, 0}, {900, 50}, "ui.white", FIELD);
    panel.filterText = b.text("GameListFilterText", panel.field, {0, 0}, {870, 50}, "", 22,
                              palette::MUTED, platform::TextAlign::MiddleLeft)
                           .getComponent<platform::Text>();
    panel.clear = b.button("GameListClear", &layer, {0, 0}, {130, 50}, "Clear", [&panel] {
                       panel.clearFilter();
                   }).getComponent<platform::Button>();
    // Paired by index with the layout's header cells, so the order has to match theirs; the mark
    // column has no heading.
    const char* headings[] = {"", "White \u2013 Black", "Result", "Date", "Moves", "Event"};
    int n                  = 0;
    for (const char* heading : headings) {
        panel.header.push_back(b.text("GameListHead" + std::to_string(n++), &layer, {0, 0},
                                      {300, 26}, heading, 16, palette::MUTED)
                                   .getComponent<platform::Text>());
    }
    for (int i = 0; i < GAME_LIST_MOST_ROWS; ++i) {
        const std::string name = "GameListRow" + std::to_string(i);
        GameListPanel::Row row;
        // `i` is captured by value, so each button keeps its own row number after the loop has
        // moved on.
        row.object = &b.button(
            name, &layer, {0, 0}, {1000, 40}, "", [&panel, i] { panel.clickRow(i); }, ROW);
        row.button = row.object->getComponent<platform::Button>();
        // The texts become children of the row's button, so row.object has to be set before this
        // is called.
        auto cell  = [&](const char* part) {
            return b.text(name + part, row.object, {0, 0}, {100, 40}, "", 20)
                .getComponent<platform::Text>();
        };
        row.mark    = cell("Mark");
        row.players = cell("Players");
        row.result  = cell("Result");
        row.date    = cell("Date");
        row.moves   = cell("Moves");
        row.event   = cell("Event");
        panel.rows.push_back(row);
    }
    panel.track  = &b.image("GameListTrack", &layer, {0, 0}, {28, 400}, "ui.white", TRACK, true);
    // A child of the track, so _refresh can place it relative to the track's middle.
    panel.thumb  = &b.image("GameListThumb", panel.track, {0, 0}, {28, 80}, "ui.white", THUMB);
    panel.notice = b.text("GameListNotice", &layer, {0, 0}, {1000, 44}, "", 18, palette::MUTED,
                          platform::TextAlign::MiddleLeft)
                       .getComponent<platform::Text>();
    // Made at their sizes on a desk; the layout sets them for the canvas.
    auto button = [&](const char* name, float width, const char* label,
                      std::function<void()> onClick, platform::Color color = palette::BUTTON) {
        return b.button(name, &layer, {0, 0}, {width, 52}, label, std::move(onClick), color, 22)
            .getComponent<platform::Button>();
    };
    panel.pageUp  = button("GameListPageUp", 140, "Page up", [&panel] { panel.scrollPages(-1); });
    panel.rowUp   = button("GameListUp", 100, "Up", [&panel] { panel.scrollRows(-1); });
    panel.rowDown = button("GameListDown", 100, "Down", [&panel] { panel.scrollRows(1); });
    panel.pageDown =
        button("GameListPageDown", 140, "Page down", [&panel] { panel.scrollPages(1); });
    panel.cancel = button("GameListCancel", 140, "Cancel", [&panel] { panel.close(); });
    panel.open   = button(
          "GameListOpen", 170, "Open game", [&panel] { panel.openChosen(); }, palette::ACCENT);
    layer.setActive(false);
    return panel;
}

void showStartingGameList(platform::Scene& scene, StartingGameList games) {
    // The list is built inactive, so a search that skips inactive objects would miss it.
    GameObject* layer = scene.findIncludingInactive("GameListPanel");
    if (layer == nullptr) {
        return;
    }
    GameListPanel* panel = nullptr;
    // The component may be on any object, its owner being the builder's choice, so the scene is
    // searched and the first one found is kept.
    scene.forEachObject([&](GameObject& o) {
        if (panel == nullptr) {
            panel = o.getComponent<GameListPanel>();
        }
    });
    if (panel == nullptr) {
        return;
    }
    // Copied out because the callback runs long after `games` is gone.
    const bool twoPlayers    = games.twoPlayers;
    platform::Engine& engine = scene.engine();
    // The callback holds the engine rather than the scene, which loadScene replaces. No cancel
    // callback is given, so closing the list just leaves the menu.
    panel->show(std::move(games.text), std::move(games.list), std::move(games.source),
                [&engine, twoPlayers](const PickedGame& picked) {
                    // The game travels through the preferences, so it has to be written there
                    // before the board's scene is loaded.
                    handOverGame(engine.prefs(), picked.text, picked.whiteToMove, twoPlayers);
                    engine.loadScene("Chess_3D");
                });
}

}  // namespace korvane::menus
