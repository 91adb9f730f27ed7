/*
 * Stateless text helpers that classify server lines and extract parts of them. Results are new
 * strings, independent of the views passed in.
 */
#include "relay/relay_lines.h"

namespace korvane::relay {

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool contains(std::string_view text, std::string_view part) {
    // An empty part is found in any text, so callers must rule it out where that matters.
    return text.find(part) != std::string_view::npos;
}

std::optional<std::string> firstQuoted(std::string_view line) {
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // Two adjacent quotes give an empty string, not nullopt.
    return std::string(line.substr(open + 1, close - open - 1));
}

bool isAnswerableSeek(std::string_view line) {
    // Matching ignores case: guestA seeking 15 0 unrated blitz ("play 45" to respond) passes.
    const std::string upper = upperCase(line);
    // The trailing blank keeps 100 or 150 minutes from passing as 10 or 15.
    return contains(upper, "PLAY") && (contains(upper, "BLITZ") || contains(upper, "STANDARD"))
           && (contains(upper, "SEEKING 10 ") || contains(upper, "SEEKING 15 ")
               || contains(upper, "SEEKING 20 "));
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

}  // namespace korvane::relay
