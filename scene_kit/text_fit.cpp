#include "scene_kit/text_fit.h"

#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::kit {

namespace {

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

TextWidth measureFor(const platform::Text& label) {
    return [&label](std::string_view text, int fontSize) {
        return label.measuredWidth(text, fontSize);
    };
}

}  // namespace

FittedText fitTextToWidth(const TextWidth& measure,
                          std::string_view text,
                          float width,
                          int maxFontSize,
                          int minFontSize) {
    minFontSize = std::max(1, std::min(minFontSize, maxFontSize));
    for (int size = maxFontSize; size >= minFontSize; --size) {
        if (measure(text, size) <= width) {
            return {std::string(text), size};
        }
    }
    // Too long even at the smallest font: drop whole characters from the end until the
    // rest and the ellipsis fit.
    const float ellipsis  = measure(ELLIPSIS, minFontSize);
    std::string_view kept = text;
    while (!kept.empty()) {
        std::size_t cut = kept.size() - 1;
        while (cut > 0 && isContinuationByte(kept[cut])) {
            --cut;
        }
        kept = kept.substr(0, cut);
        if (measure(kept, minFontSize) + ellipsis <= width) {
            break;
        }
    }
    return {std::string(kept) + std::string(ELLIPSIS), minFontSize};
}

void showFitted(platform::Text& label, const std::string& text, int maxFontSize, int minFontSize) {
    auto* box = label.gameObject().getComponent<platform::UiRect>();
    if (box == nullptr) {
        label.text = text;
        return;
    }
    const FittedText fitted =
        fitTextToWidth(measureFor(label), text, box->size.x, maxFontSize, minFontSize);
    label.text     = fitted.text;
    label.fontSize = fitted.fontSize;
}

void FitTextToWidth::lateUpdate() {
    auto* label = gameObject().getComponent<platform::Text>();
    if (label == nullptr || gameObject().getComponent<platform::UiRect>() == nullptr
        || (_fitted && label->text == _shown)) {
        return;
    }
    showFitted(*label, std::string(label->text), maxFontSize, minFontSize);
    _shown  = label->text;
    _fitted = true;
}

}  // namespace korvane::kit
