/*
 * Each frame, update first turns the wheel into a scroll step, then compares the source text with
 * the copy it took last. Only a difference makes it split the text again and go back to offset 0.
 * What is drawn follows from the rows, the offset counted back from the newest row, and the labels
 * switched on at that moment, which are looked up anew at each use.
 */
#include "board_scene/log_view.h"

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::board {

std::vector<std::string> LogView::splitLines(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    // The <= allows a last pass at start == size. An empty piece found there is dropped, and start
    // = end + 1 then ends the loop, so the last line needs no newline.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line        = text.substr(start, end - start);
        // Leading spaces are cut off and a line of spaces alone gives no row; trailing spaces
        // stay.
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            rows.push_back(line.substr(first));
        }
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> LogView::lastLines(const std::string& text, std::size_t count) {
    std::vector<std::string> rows = splitLines(text);
    if (rows.size() > count) {
        rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(count));
    }
    return rows;
}

std::vector<platform::Text*> LogView::_shownLines() const {
    // A short panel switches its upper lines off; the rest show the rows.
    std::vector<platform::Text*> shown;
    for (platform::Text* line : lines) {
        if (line && line->gameObject().activeSelf()) {
            shown.push_back(line);
        }
    }
    return shown;
}

int LogView::pageRows() const {
    // At least 1, so an arrow still moves the log when one label or none is in view.
    return std::max(1, static_cast<int>(_shownLines().size()) - 1);
}

void LogView::scrollBy(int rows) {
    // With 20 rows and 8 labels the limit is 12, which puts the oldest row on the top label. The
    // signed casts let a log shorter than the panel go negative and end at 0 instead of wrapping.
    const int most =
        std::max(0, static_cast<int>(_rows.size()) - static_cast<int>(_shownLines().size()));
    _offset = std::clamp(_offset + rows, 0, most);
    _show();
}

void LogView::update() {
    if (area && area->gameObject().activeInHierarchy()) {
        const float wheel = input().scroll();
        if (wheel != 0 && area->screenRect().contains(input().pointerPosition())) {
            scrollBy(wheel > 0 ? 1 : -1);
        }
    }
    if (!source || source->text == _shown) {
        return;
    }
    _shown  = source->text;
    _rows   = splitLines(_shown);
    _offset = 0;
    _show();
}

void LogView::_show() {
    const std::vector<platform::Text*> shownLines = _shownLines();
    const std::size_t count                       = shownLines.size();
    // With 20 rows, 8 labels and offset 3, end is 17 and begin is 9, so rows 9 to 16 show. Both
    // min calls keep the unsigned subtractions from going below zero.
    const std::size_t end =
        _rows.size() - std::min(_rows.size(), static_cast<std::size_t>(_offset));
    const std::size_t begin = end - std::min(end, count);
    // Labels that are switched off are emptied too, so none keeps an old row for when it is
    // switched on again.
    for (platform::Text* line : lines) {
        if (line) {
            line->text = std::string();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = begin + i;
        const bool shown      = row < end;
        shownLines[i]->text   = shown ? _rows[row] : std::string();
        shownLines[i]->color  = shown && row + 1 == _rows.size() ? currentColor : rowColor;
    }
}

}  // namespace korvane::board
