#include "board_scene/log_view.h"

#include "platform/ui.h"

#include <deque>

namespace korvane::board {

std::vector<std::string> LogView::lastLines(const std::string& text, std::size_t count) {
    std::deque<std::string> kept;
    std::size_t start = 0;
    while (start <= text.size() && count > 0) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string::npos) {
            kept.push_back(std::move(line));
            if (kept.size() > count) {
                kept.pop_front();
            }
        }
        start = end + 1;
    }
    return {kept.begin(), kept.end()};
}

void LogView::update() {
    if (!source || source->text == _shown) {
        return;
    }
    _shown          = source->text;
    const auto tail = lastLines(_shown, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]) {
            // The log text starts each move number after a space; the panel lines up the
            // numbers at its left edge.
            const std::string& line = i < tail.size() ? tail[i] : std::string();
            const std::size_t first = line.find_first_not_of(' ');
            lines[i]->text          = first == std::string::npos ? line : line.substr(first);
        }
    }
}

}  // namespace korvane::board
