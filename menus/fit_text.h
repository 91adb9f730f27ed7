#pragma once
// Player names come from the user (or a hand-edited preference file) and can be longer
// than the label made for them; the desktop backend then breaks them over several lines,
// which run into the controls below. FitTextToWidth keeps such a label on one line: it
// shrinks the font as far as `minFontSize` and, when even that is too wide, shortens the
// shown text with an ellipsis. The stored name is never touched, only its display.
//
// Scene code cannot measure glyphs, so widths are estimated from the shapes of DejaVu
// Sans, generously, so that an estimate that fits also fits on screen.

#include "platform/component.h"

#include <string>
#include <string_view>

namespace korvane::menus {

// The estimated drawn width of `text` in pixels at `fontSize`.
float estimatedTextWidth(std::string_view text, int fontSize);

struct FittedText {
    std::string text;
    int fontSize = 0;
};

// The largest font from `maxFontSize` down to `minFontSize` at which `text` fits `width`;
// at `minFontSize` the text is cut at a character boundary and ends in an ellipsis.
FittedText fitTextToWidth(std::string_view text, float width, int maxFontSize, int minFontSize);

// Applied after the frame's updates to the Text on the same object, whenever its text
// changes.
class FitTextToWidth : public platform::Component {
public:
    int maxFontSize = 30;
    int minFontSize = 14;

    void lateUpdate() override;

private:
    std::string _shown;
    bool _fitted = false;
};

}  // namespace korvane::menus
