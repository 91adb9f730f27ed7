// Text fitting, measured as the headless backend measures.

#include "platform/headless.h"
#include "scene_kit/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::kit {
namespace {

// Long names keep to one line of their label (the desktop backend would wrap them into the
// controls below): the font shrinks first, and only past the smallest font is the shown
// text cut. The stored name stays whole.
TEST(FitText, ShrinksThenShortensToTheWidth) {
    struct Case {
        const char* text;
        float width;
        int expectedFont;
        bool cut;
    };
    const Case cases[] = {
        {"Ann", 340, 30, false},
        {"Maximilianus Wolf", 340, 30, false},
        {"WWWWWWWWWWWWWWWW", 340, 21, false},
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 340, 14, true},
        {"\xC3\x89lodie \xC3\x89lodie \xC3\x89lodie \xC3\x89lodie", 200, 14, true},
        {"", 340, 30, false},
    };
    const platform::HeadlessBackend backend;
    const TextWidth measure = [&backend](std::string_view text, int fontSize) {
        return backend.textWidth(text, fontSize);
    };
    for (const auto& c : cases) {
        const FittedText fitted = fitTextToWidth(measure, c.text, c.width, 30, 14);
        EXPECT_EQ(fitted.fontSize, c.expectedFont) << c.text;
        EXPECT_LE(measure(fitted.text, fitted.fontSize), c.width) << c.text;
        EXPECT_EQ(fitted.text != c.text, c.cut) << c.text;
        if (c.cut) {
            // Cut on a character boundary, ending in the ellipsis.
            EXPECT_EQ(fitted.text.substr(fitted.text.size() - 3), "\xE2\x80\xA6");
            const auto kept = fitted.text.substr(0, fitted.text.size() - 3);
            EXPECT_EQ(std::string(c.text).rfind(kept, 0), 0u);
            EXPECT_TRUE(kept.empty()
                        || (static_cast<unsigned char>(c.text[kept.size()]) & 0xC0) != 0x80);
        }
    }
}

}  // namespace
}  // namespace korvane::kit
