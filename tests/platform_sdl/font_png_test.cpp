#include "platform/sdl/font_library.h"
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>
#include <string>

using platform::Picture;

TEST(PngWriter, WritesAPictureThatReadsBack) {
    Picture img(3, 2);
    for (int i = 0; i < 6; ++i) {
        std::uint8_t* p = img.at(i % 3, i / 3);
        p[0] = static_cast<std::uint8_t>(40 * i), p[1] = 7, p[2] = 200, p[3] = 255;
    }
    const auto path = std::filesystem::temp_directory_path() / "korvane-png-writer-test.png";
    ASSERT_TRUE(korvane::sdl::writePng(path.string(), img));
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
    read.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(pixels, img.rgba);
    std::filesystem::remove(path);
    // A folder that does not exist: a clear failure and no stray file.
    EXPECT_FALSE(korvane::sdl::writePng("/nonexistent-folder/x.png", img));
    EXPECT_FALSE(korvane::sdl::writePng(path.string(), Picture{}));
}

// A line feed breaks the line whether or not the text is wider than its box, and is never
// drawn as a glyph of its own.
TEST(FontLibrary, LineFeedsBreakLines) {
    korvane::sdl::FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    Picture one = fonts.renderText("Checkmate", 24);
    ASSERT_FALSE(one.empty());
    struct Case {
        const char* text;
        int wrapPx;
    };
    for (Case c : {Case{"Checkmate\nWhite wins", 0}, Case{"Checkmate\nWhite wins", 2000},
                   Case{"Checkmate\r\nWhite wins", 2000}, Case{"Checkmate\nWhite wins", 40}}) {
        SCOPED_TRACE(std::string(c.text) + " wrap " + std::to_string(c.wrapPx));
        Picture two = fonts.renderText(c.text, 24, false, c.wrapPx);
        ASSERT_FALSE(two.empty());
        EXPECT_GE(two.height, 2 * one.height - 4);
        // Each line alone: no box glyph and no second line glued to the first.
        Picture longer = fonts.renderText("White wins", 24);
        if (c.wrapPx == 0 || c.wrapPx > longer.width) {
            EXPECT_LE(two.width, std::max(one.width, longer.width) + 2);
        }
    }
    // A label without a line feed that fits its box stays on one line.
    EXPECT_EQ(fonts.renderText("Checkmate", 24, false, 2000).height, one.height);
}
