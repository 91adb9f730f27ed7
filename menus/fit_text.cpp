#include "menus/fit_text.h"

#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::menus {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Advance of one character in ems, by its shape class. Rounded up from DejaVu Sans.
float characterEms(unsigned char c) {
    if (c >= 0x80) {
        // A UTF-8 lead byte stands for one character of unknown shape; continuation
        // bytes add nothing.
        return (c & 0xC0) == 0x80 ? 0.0f : 0.8f;
    }
    if (c == ' ') {
        return 0.33f;
    }
    if (std::string_view("iljIt!|.,:;'`()[]{}\"").find(static_cast<char>(c))
        != std::string_view::npos) {
        return 0.42f;
    }
    if (std::string_view("WMmw@%").find(static_cast<char>(c)) != std::string_view::npos) {
        return 1.0f;
    }
    if (c >= 'A' && c <= 'Z') {
        return 0.8f;
    }
    return 0.64f;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

float estimatedTextWidth(std::string_view text, int fontSize) {
    float ems = 0.0f;
    for (char c : text) {
        ems += characterEms(static_cast<unsigned char>(c));
    }
    return ems * static_cast<float>(fontSize);
}

FittedText fitTextToWidth(std::string_view text, float width, int maxFontSize, int minFontSize) {
    minFontSize = std::max(1, std::min(minFontSize, maxFontSize));
    for (int size = maxFontSize; size >= minFontSize; --size) {
        if (estimatedTextWidth(text, size) <= width) {
            return {std::string(text), size};
        }
    }
    // Too long even at the smallest font: drop whole characters from the end until the
    // rest and the ellipsis fit.
    std::string_view kept = text;
    while (!kept.empty()) {
        std::size_t cut = kept.size() - 1;
        while (cut > 0 && isContinuationByte(kept[cut])) {
            --cut;
        }
        kept = kept.substr(0, cut);
        if (estimatedTextWidth(kept, minFontSize) + estimatedTextWidth(kEllipsis, minFontSize)
            <= width) {
            break;
        }
    }
    return {std::string(kept) + std::string(kEllipsis), minFontSize};
}

void FitTextToWidth::lateUpdate() {
    auto* label = gameObject().getComponent<platform::Text>();
    auto* rect  = gameObject().getComponent<platform::UiRect>();
    if (label == nullptr || rect == nullptr || (_fitted && label->text == _shown)) {
        return;
    }
    const FittedText fitted = fitTextToWidth(label->text, rect->size.x, maxFontSize, minFontSize);
    label->text             = fitted.text;
    label->fontSize         = fitted.fontSize;
    _shown                  = fitted.text;
    _fitted                 = true;
}

}  // namespace korvane::menus
