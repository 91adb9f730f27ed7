#pragma once
// The words of a UCI command line, read the same way by every UCI engine of the game.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::uci_text {

// The words of a command line, split at spaces, tabs and line ends.
std::vector<std::string_view> words(std::string_view line);

// What a number beyond the range of long long reads as.
enum class OutOfRange {
    Saturate,
    None
};

// A whole number, the whole word; anything else is none.
std::optional<long long> number(std::string_view text, OutOfRange beyond = OutOfRange::Saturate);

// Two words alike without regard to ASCII case, as option names and values are compared.
bool sameWord(std::string_view a, std::string_view b);

// `setoption name <id> [value <x>]`: the name's words (it may hold spaces) joined by one
// space, and the value's first word. Either is empty when the line does not give it.
struct SetOption {
    std::string name;
    std::string_view value;
};
SetOption readSetOption(const std::vector<std::string_view>& words);

}  // namespace korvane::uci_text
