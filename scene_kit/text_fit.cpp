#include "scene_kit/text_fit.h"

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::kit {

namespace {

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";
// Of a label's box that a line fitted by the component may use. Text is measured at its
// canvas size but drawn at the window's, where rounding and hinting can make a line a few
// per cent wider; a line fitted to the whole box could then break in two.
constexpr float kComponentShare = 0.95f;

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

void showFitted(platform::Text& label,
                const std::string& text,
                int maxFontSize,
                int minFontSize,
                float widthShare) {
    auto* box = label.gameObject().getComponent<platform::UiRect>();
    if (box == nullptr) {
        label.text = text;
        return;
    }
    const FittedText fitted =
        fitTextToWidth(measureFor(label), text, box->size.x * widthShare, maxFontSize, minFontSize);
    label.text     = fitted.text;
    label.fontSize = fitted.fontSize;
}

void FitTextToWidth::lateUpdate() {
    auto* label = gameObject().getComponent<platform::Text>();
    auto* box   = gameObject().getComponent<platform::UiRect>();
    if (label == nullptr || box == nullptr) {
        return;
    }
    // A new text is fitted from whole; the same text in a box of another width (the menu
    // laid out for another shape) is fitted again from the text as it was given.
    const bool sameText = _fitted && label->text == _shown;
    if (sameText && box->size.x == _width) {
        return;
    }
    if (!sameText) {
        _given = label->text;
    }
    showFitted(*label, _given, maxFontSize, minFontSize, kComponentShare);
    _shown  = label->text;
    _width  = box->size.x;
    _fitted = true;
}

namespace {

// The width a label may take in its widget's box.
float labelRoom(const platform::Button&, platform::Vec2 box) {
    // A margin on each side that grows with the button's height gives the label room to
    // breathe.
    return box.x * kComponentShare - std::max(8.0f, 0.3f * box.y);
}

float labelRoom(const platform::Toggle&, platform::Vec2 box) {
    return platform::Toggle::labelRoom(box.x, box.y) - 4;
}

}  // namespace

template <class Widget>
void FitWidgetLabel<Widget>::fit() {
    auto* widget = gameObject().template getComponent<Widget>();
    auto* box    = gameObject().template getComponent<platform::UiRect>();
    if (widget == nullptr || box == nullptr) {
        return;
    }
    if (widget->label == _label && box->size.x == _width) {
        return;
    }
    _label           = widget->label;
    _width           = box->size.x;
    const float room = labelRoom(*widget, box->size);
    int size         = fontSize;
    while (size > minFontSize && engine().backend().textWidth(_label, size) > room) {
        --size;
    }
    widget->fontSize = size;
}

template class FitWidgetLabel<platform::Button>;
template class FitWidgetLabel<platform::Toggle>;

}  // namespace korvane::kit
