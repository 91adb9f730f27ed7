#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::relay {

// Text tests on server lines, kept apart from the state machine so they read plainly.

// ASCII upper case of `text`; other bytes are kept.
std::string upperCase(std::string_view text);

bool contains(std::string_view text, std::string_view part);

// The text between the first and the second double quote, or nothing when the line holds
// fewer than two.
std::optional<std::string> firstQuoted(std::string_view line);

// A seek announcement the relay may answer: it mentions play, is blitz or standard, and
// seeks an initial time of exactly 10, 15 or 20 minutes.
bool isAnswerableSeek(std::string_view line);

// `text` without its blanks.
std::string withoutBlanks(std::string_view text);

}  // namespace korvane::relay
