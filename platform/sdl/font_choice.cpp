/*
 * Cuts UTF-8 text into stretches that one font file can draw. runs decodes a character at a time
 * with nextCodepoint, asks faceFor for its face and joins neighbours that share one. A face is an
 * index into _files, which only grows, so an index once given stays valid.
 */
#include "platform/sdl/font_choice.h"

#include <algorithm>

namespace korvane::sdl {

// Needs at < utf8.size(), since the lead byte is read unchecked.
char32_t nextCodepoint(std::string_view utf8, std::size_t& at) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto byte          = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(at);
    std::size_t length       = 0;
    char32_t c               = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // C0 and C1 are left out because they could only start overlong forms. For C3 A9 the lead
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c      = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c      = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c      = lead & 0x07;
    } else {
        ++at;
        return REPLACEMENT;
    }
    if (at + length > utf8.size()) {
        ++at;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return REPLACEMENT;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // E0 80 AF has well-formed bytes but decodes to 0x2F, below 0x800, so it is refused as
    // overlong.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return REPLACEMENT;
    }
    at += length;
    return c;
}

FontChoice::FontChoice(std::string primary, Covers covers, Finder finder)
    : _files{std::move(primary)}, _covers(std::move(covers)), _finder(std::move(finder)) {}

std::size_t FontChoice::faceFor(char32_t c) {
    // Line breaks and other controls are the caller's; the UI font keeps them.
    if (c < 0x20 || _covers(_files[0], c)) {
        return 0;
    }
    if (const auto it = _chosen.find(c); it != _chosen.end()) {
        return it->second;
    }
    std::size_t face = 0;
    // A fallback already open comes first: a name's characters mostly share one font.
    for (std::size_t i = 1; i < _files.size(); ++i) {
        if (_covers(_files[i], c)) {
            face = i;
            break;
        }
    }
    if (face == 0 && _finder) {
        if (std::optional<std::string> found = _finder(c);
            found && !found->empty() && _covers(*found, c)) {
            // For a new file the distance equals _files.size(), the very index push_back then
            // gives it.
            const auto known = std::find(_files.begin(), _files.end(), *found);
            face             = static_cast<std::size_t>(known - _files.begin());
            if (known == _files.end()) {
                _files.push_back(std::move(*found));
            }
        }
    }
    // Face 0 is stored too, so a character no font has is searched for only once.
    _chosen[c] = face;
    return face;
}

std::vector<FontRun> FontChoice::runs(std::string_view utf8) {
    std::vector<FontRun> out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t begin = at;
        const std::size_t face  = faceFor(nextCodepoint(utf8, at));
        if (!out.empty() && out.back().face == face) {
            out.back().end = at;
        } else {
            out.push_back({face, begin, at});
        }
    }
    return out;
}

}  // namespace korvane::sdl
