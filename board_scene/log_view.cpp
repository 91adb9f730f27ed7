#include "board_scene/log_view.h"

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "scene_kit/text_fit.h"

#include <algorithm>
#include <cmath>

namespace korvane::board {

namespace {

constexpr int NOTE_FONT       = 18;
constexpr int NOTE_LEAST_FONT = 15;

}  // namespace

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

std::vector<LogView::Line> LogView::_shownLines() const {
    // A short panel switches its upper lines off; the rest show the rows, but for the lowest
    // while a note takes its place.
    std::vector<Line> shown;
    for (const Line& line : lines) {
        if (line.number && line.white && line.black && line.number->gameObject().activeSelf()) {
            shown.push_back(line);
        }
    }
    if (!_note.empty() && note && shown.size() > 1) {
        shown.pop_back();
    }
    return shown;
}

void LogView::setNote(std::string_view text) {
    // Only the start of a long comment can be shown: it is cut at a character boundary
    // before anything measures it, and white space of any kind becomes one space.
    std::size_t end = text.size();
    if (end > NOTE_MOST_BYTES) {
        end = NOTE_MOST_BYTES;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    std::string cut;
    bool space = false;
    for (const char ch : text.substr(0, end)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7f) {
            space = !cut.empty();
            continue;
        }
        if (space) {
            cut += ' ';
            space = false;
        }
        cut += ch;
    }
    if (cut == _note) {
        return;
    }
    _note = std::move(cut);
    _keepShownInView();
}

std::size_t LogView::_end() const {
    return _rows.size() - std::min(_rows.size(), static_cast<std::size_t>(_offset));
}

void LogView::scrollBy(int rows) {
    // With 20 rows and 8 labels the limit is 12, which puts the oldest row on the top label. The
    // signed casts let a log shorter than the panel go negative and end at 0 instead of wrapping.
    const int most =
        std::max(0, static_cast<int>(_rows.size()) - static_cast<int>(_shownLines().size()));
    _offset = std::clamp(_offset + rows, 0, most);
    _show();
}

void LogView::setRows(std::vector<MoveLogRows::Row> rows, int shownPly) {
    _rows     = std::move(rows);
    _shownPly = shownPly;
    _keepShownInView();
}

void LogView::setShownPly(int ply) {
    _shownPly = ply;
    _keepShownInView();
}

void LogView::setMarks(std::vector<std::optional<Mark>> byPly) {
    _marks = std::move(byPly);
    _show();
}

void LogView::_keepShownInView() {
    const int count = static_cast<int>(_shownLines().size());
    const int total = static_cast<int>(_rows.size());
    int row         = total - 1;  // the start position keeps the first row in view
    if (_shownPly == 0) {
        row = 0;
    }
    // A row's missing half-move counts as ply 0: the start is not looked for among them.
    for (int r = 0; r < total && _shownPly != 0; ++r) {
        if (_rows[static_cast<std::size_t>(r)].whitePly == _shownPly
            || _rows[static_cast<std::size_t>(r)].blackPly == _shownPly) {
            row = r;
            break;
        }
    }
    const int end = total - _offset;
    if (row >= end) {
        _offset = total - 1 - row;
    } else if (row < end - count) {
        _offset = total - (row + count);
    }
    _offset = std::clamp(_offset, 0, std::max(0, total - count));
    _show();
}

void LogView::pick(std::size_t line, bool black) {
    const std::vector<Line> shown = _shownLines();
    if (line >= shown.size()) {
        return;
    }
    const std::size_t end   = _end();
    const std::size_t begin = end - std::min(end, shown.size());
    const std::size_t row   = begin + line;
    if (row >= end) {
        return;
    }
    const int ply = black ? _rows[row].blackPly : _rows[row].whitePly;
    if (ply > 0 && onPick) {
        onPick(ply);
    }
}

std::string LogView::lineText(std::size_t line) const {
    if (line >= lines.size() || !lines[line].number || !lines[line].white || !lines[line].black) {
        return {};
    }
    const Line& l = lines[line];
    if (l.number->text.empty()) {
        return {};
    }
    std::string text = l.number->text + " " + l.white->label;
    if (!l.black->label.empty()) {
        text += " " + l.black->label;
    }
    return text;
}

void LogView::_followDrag() {
    const platform::Input& in = input();
    if (in.pointerDown()) {
        _dragging = area->screenRect().contains(in.pointerPosition());
        _dragFrom = in.pointerPosition().y;
    }
    if (!_dragging) {
        return;
    }
    if (!in.pointerHeld()) {
        _dragging = false;
        return;
    }
    // A line's height on screen: one row for every such distance the pointer travelled.
    const std::vector<Line> shown = _shownLines();
    const float rowHeight         = shown.empty() ? 0 : shown.front().number->screenRect().h;
    if (rowHeight <= 0) {
        return;
    }
    const float moved = in.pointerPosition().y - _dragFrom;
    const int rows    = static_cast<int>(moved / rowHeight);
    if (rows != 0) {
        // The canvas's y grows upwards: pulling the rows down brings older ones into view.
        scrollBy(-rows);
        _dragFrom += static_cast<float>(rows) * rowHeight;
    }
}

void LogView::update() {
    if (!area || !area->gameObject().activeInHierarchy()) {
        return;
    }
    const float wheel = input().scroll();
    if (wheel != 0 && area->screenRect().contains(input().pointerPosition())) {
        scrollBy(wheel > 0 ? 1 : -1);
    }
    _followDrag();
}

void LogView::_show() {
    if (note) {
        note->setEnabled(!_note.empty());
        if (_note.empty()) {
            note->text.clear();
        } else {
            kit::showFitted(*note, _note, NOTE_FONT, NOTE_LEAST_FONT, 0.95f);
        }
    }
    const std::vector<Line> shownLines = _shownLines();
    const std::size_t count            = shownLines.size();
    const std::size_t end              = _end();
    const std::size_t begin            = end - std::min(end, count);
    for (const Line& line : lines) {
        if (line.number && line.white && line.black) {
            line.number->text        = std::string();
            line.white->label        = std::string();
            line.black->label        = std::string();
            line.white->color        = cellBack;
            line.black->color        = cellBack;
            line.white->interactable = false;
            line.black->interactable = false;
        }
    }
    for (std::size_t i = 0; i < count && begin + i < end; ++i) {
        const MoveLogRows::Row& row = _rows[begin + i];
        const Line& line            = shownLines[i];
        line.number->text           = row.number;
        line.number->color          = rowColor;
        auto cell = [this](platform::Button& button, const std::string& text, int ply) {
            const bool shown = ply != 0 && ply == _shownPly;
            const Mark* mark = ply > 0 && static_cast<std::size_t>(ply) < _marks.size()
                                       && _marks[static_cast<std::size_t>(ply)]
                                   ? &*_marks[static_cast<std::size_t>(ply)]
                                   : nullptr;
            // A classed move keeps its colour when shown: the cell's back marks it then.
            button.label        = mark && !text.empty() ? text + mark->text : text;
            button.labelColor   = mark ? mark->color : shown ? currentColor : rowColor;
            button.color        = shown ? shownBack : cellBack;
            button.interactable = ply != 0;
        };
        cell(*line.white, row.white, row.whitePly);
        cell(*line.black, row.black, row.blackPly);
    }
}

}  // namespace korvane::board
