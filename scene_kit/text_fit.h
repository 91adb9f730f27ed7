#pragma once
// Player names come from the user (or a hand-edited preference file) and can be longer
// than the labels made for them; a broken line would run into the controls below. A
// fitted label stays on one line inside its box: its font shrinks as far as a smallest
// size and, when even that is too wide, the shown text is cut at a character boundary and
// ends in an ellipsis. The stored name is never touched, only its display. Widths are
// measured by the backend that draws the text (platform::Text::measuredWidth).

#include "platform/component.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Button;
class Text;
class Toggle;
}  // namespace platform

namespace korvane::kit {

// The drawn width in pixels of a text at a font size.
using TextWidth = std::function<float(std::string_view text, int fontSize)>;

struct FittedText {
    std::string text;
    int fontSize = 0;
};

// The largest font from `maxFontSize` down to `minFontSize` at which `text` fits `width`;
// at `minFontSize` the text is cut at a character boundary and ends in an ellipsis.
FittedText fitTextToWidth(
    const TextWidth& measure, std::string_view text, float width, int maxFontSize, int minFontSize);

// Shows `text` on `label`, fitted to `widthShare` of the width of the label's box, with a
// font from `maxFontSize` down to `minFontSize`. A label without a box shows the text
// unchanged.
void showFitted(platform::Text& label,
                const std::string& text,
                int maxFontSize,
                int minFontSize,
                float widthShare = 1);

// Fits the Text on the same object after the frame's updates, whenever its text or the
// width of its box changes, with a small margin for the drawn text.
class FitTextToWidth : public platform::Component {
public:
    int maxFontSize = 30;
    int minFontSize = 14;

    void lateUpdate() override;

private:
    std::string _given;  // the text as set, before fitting
    std::string _shown;
    float _width = 0;
    bool _fitted = false;
};

// Keeps a button's or a toggle's label inside its room: a label wider than the room (a
// word that is longer in the player's language) is drawn in a smaller font, down to
// `minFontSize`; a label that fits is drawn in `fontSize`, the font it was given. Fitted
// again whenever the label or the widget's width changes.
template <class Widget>
class FitWidgetLabel : public platform::Component {
public:
    int fontSize;
    int minFontSize = 12;

    // Fits the label now, as lateUpdate does (also for a widget not yet shown).
    void fit();
    void lateUpdate() override { fit(); }

protected:
    explicit FitWidgetLabel(int size) : fontSize(size) {}

private:
    std::string _label;
    float _width = -1;
};

// A button's label, clear of the button's rounded ends with a margin on each side.
class FitButtonLabel : public FitWidgetLabel<platform::Button> {
public:
    FitButtonLabel() : FitWidgetLabel(24) {}
};

// A toggle's label, beside its switch.
class FitToggleLabel : public FitWidgetLabel<platform::Toggle> {
public:
    FitToggleLabel() : FitWidgetLabel(22) {}
};

}  // namespace korvane::kit
