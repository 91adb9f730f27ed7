/*
 * Chooses a label's font by estimate: widths are summed byte by byte in ems and scaled by the font
 * size, sizes are tried from the largest down, and only at the smallest are characters dropped
 * from the end.
 */
#include "board_scene/label_fit.h"

#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::board {

namespace {

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

// UTF-8 continuation bytes have the form 10xxxxxx. The ellipsis, E2 80 A6, thus counts 0.82 for
// its first byte and 0 for the other two.
bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Advance of one character in ems, rounded up: narrow strokes, wide letters, capitals and
// everything else; a multi-byte character counts once, as a capital.
float advance(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
        return continuesCharacter(c) ? 0.0f : 0.82f;
    }
    if (std::string_view(" .,:;'|!ijlIft()[]").find(c) != std::string_view::npos) {
        return 0.45f;
    }
    if (std::string_view("MWmw@%").find(c) != std::string_view::npos) {
        return 1.02f;
    }
    return (u >= 'A' && u <= 'Z') ? 0.82f : 0.66f;
}

}  // namespace

// "AI" at size 20 gives (0.82 + 0.45) * 20 = 25.4, as the narrow "I" is matched before the
// capitals.
float estimatedLabelWidth(std::string_view text, int fontSize) {
    float ems = 0;
    for (char c : text) {
        ems += advance(c);
    }
    return ems * static_cast<float>(fontSize);
}

void showFitted(platform::Text& label, const std::string& text, int maxFontSize, int minFontSize) {
    auto* box = label.gameObject().getComponent<platform::UiRect>();
    if (!box) {
        label.text = text;
        return;
    }
    const float width = box->size.x;
    minFontSize       = std::clamp(minFontSize, 1, std::max(1, maxFontSize));
    for (int size = maxFontSize; size >= minFontSize; --size) {
        if (estimatedLabelWidth(text, size) <= width) {
            label.fontSize = size;
            label.text     = text;
            return;
        }
    }
    std::string_view kept = text;
    // Negative when the box is narrower than the ellipsis; the whole text is then dropped and the
    // ellipsis stands alone.
    const float room      = width - estimatedLabelWidth(ELLIPSIS, minFontSize);
    while (!kept.empty() && estimatedLabelWidth(kept, minFontSize) > room) {
        // Steps back to the character's first byte, so a multi-byte character goes as a whole.
        std::size_t cut = kept.size() - 1;
        while (cut > 0 && continuesCharacter(kept[cut])) {
            --cut;
        }
        kept = kept.substr(0, cut);
    }
    label.fontSize = minFontSize;
    label.text     = std::string(kept) + std::string(ELLIPSIS);
}

}  // namespace korvane::board
