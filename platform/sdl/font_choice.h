#pragma once
// Which font draws which part of a text. The UI font (DejaVu Sans) draws what it has; a
// character it lacks (a name in Chinese, say) is drawn with the first fallback font that
// has it, found once per character and kept. A character no font has is drawn by the UI
// font, which shows its missing-glyph box. Nothing here opens a font: the caller says
// which characters a font has and where a font for a character is.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::sdl {

// One stretch of a text drawn with one face: the bytes [begin, end) of the UTF-8 text.
struct FontRun {
    std::size_t face                      = 0;
    std::size_t begin                     = 0;
    std::size_t end                       = 0;
    bool operator==(const FontRun&) const = default;
};

// The next character of `utf8` from `at`, which moves past it. A byte that starts no
// well-formed sequence (a stray continuation byte, a sequence cut short, an overlong or
// surrogate form) reads as U+FFFD and moves one byte on, so every byte belongs to one run.
char32_t nextCodepoint(std::string_view utf8, std::size_t& at);

class FontChoice {
public:
    // Whether the font in `file` has a glyph for the character.
    using Covers = std::function<bool(const std::string& file, char32_t)>;
    // A font file that has the character (fontconfig's charset query), or nothing.
    using Finder = std::function<std::optional<std::string>(char32_t)>;

    FontChoice(std::string primary, Covers covers, Finder finder);

    // The face that draws `c`: 0, the UI font, when it has the character or no font does.
    std::size_t faceFor(char32_t c);
    // The font file of a face faceFor gave.
    const std::string& file(std::size_t face) const { return _files.at(face); }
    std::size_t faces() const { return _files.size(); }

    // `utf8` cut into stretches of one face each, in order, covering every byte; one run of
    // face 0 for a text the UI font draws whole, none for an empty text.
    std::vector<FontRun> runs(std::string_view utf8);

private:
    std::vector<std::string> _files;          // face 0 the UI font, then fallbacks in order
    std::map<char32_t, std::size_t> _chosen;  // characters the UI font lacks
    Covers _covers;
    Finder _finder;
};

}  // namespace korvane::sdl
