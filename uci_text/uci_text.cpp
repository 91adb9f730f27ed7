/*
 * Splits a command line into words and interprets them as numbers, names or a `setoption` command.
 * words() comes first, and readSetOption() works on its result. The words are views, so the line
 * must outlive them.
 */
#include "uci_text/uci_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace korvane::uci_text {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    auto blank    = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i])) {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

std::optional<long long> number(std::string_view text, OutOfRange beyond) {
    long long value = 0;
    // On overflow std::from_chars still moves past all the digits, so such a number passes the
    // whole-word test and `beyond` decides its fate. The value is left unset then, so the sign is
    // taken from the text, which is known not to be empty.
    auto [ptr, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ptr != text.data() + text.size() || ptr == text.data()) {
        return std::nullopt;
    }
    if (err == std::errc::result_out_of_range && beyond == OutOfRange::Saturate) {
        return text.front() == '-' ? std::numeric_limits<long long>::min()
                                   : std::numeric_limits<long long>::max();
    }
    if (err != std::errc()) {
        return std::nullopt;
    }
    return value;
}

bool sameWord(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal would otherwise read past the end
    // of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                      == std::tolower(static_cast<unsigned char>(y));
           });
}

SetOption readSetOption(const std::vector<std::string_view>& words) {
    SetOption option;
    std::size_t i = 1;
    if (i < words.size() && words[i] == "name") {
        for (++i; i < words.size() && words[i] != "value"; ++i) {
            option.name += (option.name.empty() ? "" : " ") + std::string(words[i]);
        }
    }
    // Only one word is taken, so "value 3 more" gives "3". The name is a copy, but the value
    // remains a view into the line.
    if (i < words.size() && words[i] == "value" && i + 1 < words.size()) {
        option.value = words[i + 1];
    }
    return option;
}

}  // namespace korvane::uci_text
