#include "platform/sdl/font_choice.h"
#include "platform/sdl/font_config.h"
#include "platform/sdl/font_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using korvane::sdl::FontChoice;
using korvane::sdl::FontRun;

// Three fonts as fontconfig might report them: the UI font with Latin, Greek and Cyrillic
// (as DejaVu Sans has), one for Chinese and one for Japanese kana; and how often the system
// was asked.
struct FakeFonts {
    std::map<char32_t, int> asked;
    static bool covers(const std::string& file, char32_t c) {
        if (file == "DejaVuSans.ttf") {
            return c < 0x0530;  // Latin, Greek, Cyrillic
        }
        if (file == "NotoSansCJK.ttc") {
            return c >= 0x3040 && c <= 0x9FFF;  // kana and CJK ideographs
        }
        if (file == "Kana.ttf") {
            return c >= 0x3040 && c <= 0x30FF;
        }
        return false;
    }
    FontChoice choice() {
        return FontChoice(
            "DejaVuSans.ttf", covers, [this](char32_t c) -> std::optional<std::string> {
                ++asked[c];
                if (c >= 0x3040 && c <= 0x30FF) {
                    return "Kana.ttf";
                }
                if (c >= 0x4E00 && c <= 0x9FFF) {
                    return "NotoSansCJK.ttc";
                }
                if (c == 0x0E01) {
                    return "Liar.ttf";  // a font named for Thai that has no Thai: not used
                }
                return std::nullopt;
            });
    }
};

TEST(FontChoice, EachPartOfANameGoesToAFontThatHasIt) {
    FakeFonts fonts;
    FontChoice choice = fonts.choice();
    struct Case {
        std::string text;
        std::vector<FontRun> runs;
    };
    // "Ελένη" and "Иван" stay in the UI font; "李明" takes the CJK font.
    for (const Case& c : {
             Case{"Anna", {{0, 0, 4}}},
             Case{"\u0395\u03BB\u03AD\u03BD\u03B7 \u0418\u0432\u0430\u043D", {{0, 0, 19}}},
             Case{"Li \u674E\u660E", {{0, 0, 3}, {1, 3, 9}}},
             Case{"\u674E\u660E (2)", {{1, 0, 6}, {0, 6, 10}}},
             // Kana: the CJK font already open has it, so no new font is sought.
             Case{"\u3055\u304F\u3089", {{1, 0, 9}}},
             // Thai, which no font has (one claims to): the UI font draws its box.
             Case{"\u0E01", {{0, 0, 3}}},
             Case{"", {}},
         }) {
        EXPECT_EQ(choice.runs(c.text), c.runs) << c.text;
    }
    EXPECT_EQ(choice.faces(), 2u);
    EXPECT_EQ(choice.file(1), "NotoSansCJK.ttc");
    // Each character the UI font lacks is looked up once, whatever the number of texts.
    choice.runs("\u674E\u674E\u674E \u0E01\u0E01");
    EXPECT_EQ(fonts.asked[0x674E], 1);
    EXPECT_EQ(fonts.asked[0x0E01], 1);
    EXPECT_EQ(fonts.asked.count(U'A'), 0u);
    EXPECT_EQ(fonts.asked.count(0x3055), 0u);
}

TEST(FontChoice, BrokenUtf8KeepsEveryByteInARun) {
    FakeFonts fonts;
    FontChoice choice = fonts.choice();
    // A stray continuation byte, a cut sequence, an overlong slash, a surrogate, and a
    // CJK character cut at the end: each bad byte reads as U+FFFD (the UI font lacks it here).
    const std::string text          = "a\x80"
                                      "b\xE6\x9D"
                                      "c\xC0\xAF"
                                      "\xED\xA0\x80"
                                      "\xE6\x9D";
    const std::vector<FontRun> runs = choice.runs(text);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().begin, 0u);
    EXPECT_EQ(runs.back().end, text.size());
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].begin, runs[i - 1].end);
        EXPECT_NE(runs[i].face, runs[i - 1].face);
    }
    for (const FontRun& run : runs) {
        EXPECT_EQ(run.face, 0u);
    }
    struct Case {
        const char* bytes;
        char32_t first;
        std::size_t length;
    };
    for (const Case& c : {Case{"\xE6\x9D\x8E", 0x674E, 3}, Case{"\xC3\xA9", 0xE9, 2},
                          Case{"\xF0\x9F\x98\x80", 0x1F600, 4}, Case{"\xF4\x90\x80\x80", 0xFFFD, 1},
                          Case{"\xC1\xBF", 0xFFFD, 1}, Case{"\xE0\x80\xAF", 0xFFFD, 1}}) {
        std::size_t at = 0;
        EXPECT_EQ(korvane::sdl::nextCodepoint(c.bytes, at), c.first) << c.bytes;
        EXPECT_EQ(at, c.length);
    }
}

// The real system: DejaVu Sans, which the game needs, is what fontconfig gives for the UI;
// a character DejaVu has needs no fallback.
TEST(FontConfig, FindsTheUiFontAndFallbacksThatHaveTheCharacter) {
    // Held for its end, which releases fontconfig as the game does.
    const korvane::sdl::FontLibrary library;
    const std::string ui = korvane::sdl::fontconfigFamilyFile("DejaVu Sans", false);
    ASSERT_FALSE(ui.empty()) << "fontconfig does not know DejaVu Sans (fonts-dejavu-core)";
    EXPECT_NE(ui.find("DejaVuSans"), std::string::npos) << ui;
    EXPECT_TRUE(korvane::sdl::fontconfigFamilyFile("No Such Family Anywhere", false).empty());
    const std::optional<std::string> greek = korvane::sdl::fontconfigFileFor(0x03B1);
    ASSERT_TRUE(greek.has_value());
    // U+10FFFF, a noncharacter that no font maps.
    EXPECT_FALSE(korvane::sdl::fontconfigFileFor(0x10FFFF).has_value());
}

int ink(const platform::Picture& p) {
    int sum = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
        sum += p.rgba[i];
    }
    return sum;
}

// A UI font without Hebrew (DejaVu Sans Mono, named by KORVANE_FONT) draws an alef with the
// font fontconfig finds for it, exactly as that font draws it alone, not as a box.
TEST(FontLibrary, ACharacterTheUiFontLacksIsDrawnByAFallback) {
    const std::string mono = korvane::sdl::fontconfigFamilyFile("DejaVu Sans Mono", false);
    if (mono.empty()) {
        GTEST_SKIP() << "DejaVu Sans Mono is not installed";
    }
    platform::Picture sansAlef;
    {
        korvane::sdl::FontLibrary sans;
        ASSERT_TRUE(sans.ok());
        sansAlef = sans.renderText("\u05D0", 24);
    }
    setenv("KORVANE_FONT", mono.c_str(), 1);
    korvane::sdl::FontLibrary fonts;
    unsetenv("KORVANE_FONT");
    ASSERT_EQ(fonts.path(), mono);
    const platform::Picture alef = fonts.renderText("\u05D0", 24);
    ASSERT_FALSE(alef.empty());
    EXPECT_EQ(alef.width, sansAlef.width);
    EXPECT_EQ(ink(alef), ink(sansAlef));
    // In a name, beside the UI font's letters, on one line, and measured as drawn.
    const platform::Picture name  = fonts.renderText("ab \u05D0\u05D1", 24);
    const platform::Picture latin = fonts.renderText("ab ", 24);
    EXPECT_GT(name.width, latin.width + alef.width);
    EXPECT_LT(name.height, 2 * latin.height);
    EXPECT_NEAR(fonts.lineWidth("ab \u05D0\u05D1", 24), name.width, 2);
    // Broken into lines at spaces where it is wider than its box, as the UI font's text is.
    const platform::Picture wrapped =
        fonts.renderText("\u05D0\u05D1 \u05D0\u05D1 \u05D0\u05D1", 24, false, name.width);
    EXPECT_GE(wrapped.height, 2 * latin.height - 4);
    EXPECT_LE(wrapped.width, name.width);
}

}  // namespace
