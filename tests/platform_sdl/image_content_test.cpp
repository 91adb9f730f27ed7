#include "platform/sdl/font_library.h"
#include "platform/sdl/image_content.h"
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>
#include <string>

using korvane::sdl::RgbaImage;

namespace {

struct Coverage {
    double opaqueShare   = 0;
    double meanLuminance = 0;  // over opaque pixels
};

Coverage coverage(const RgbaImage& img) {
    Coverage c;
    long opaque = 0;
    double lum  = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[3] > 200) {
                ++opaque;
                lum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            }
        }
    }
    c.opaqueShare   = static_cast<double>(opaque) / (img.width * img.height);
    c.meanLuminance = opaque ? lum / static_cast<double>(opaque) : 0;
    return c;
}

}  // namespace

class ImageContent : public ::testing::Test {
protected:
    korvane::sdl::FontLibrary fonts;
};

TEST_F(ImageContent, EveryPieceHasALightAndADarkPicture) {
    ASSERT_TRUE(fonts.ok()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    for (std::string piece : {"pawn", "rook", "knight", "bishop", "queen", "king"}) {
        SCOPED_TRACE(piece);
        RgbaImage white = korvane::sdl::buildNamedImage("piece2d.white." + piece, fonts);
        RgbaImage black = korvane::sdl::buildNamedImage("piece2d.black." + piece, fonts);
        ASSERT_FALSE(white.empty());
        ASSERT_FALSE(black.empty());
        Coverage w = coverage(white), b = coverage(black);
        // A solid shape, not a stroke, and not a filled square either.
        EXPECT_GT(w.opaqueShare, 0.12);
        EXPECT_LT(w.opaqueShare, 0.8);
        EXPECT_GT(w.meanLuminance, b.meanLuminance + 60);
        // Corners stay clear so the square shows around the piece.
        EXPECT_EQ(white.at(0, 0)[3], 0);
    }
}

TEST_F(ImageContent, NamedPicturesExistAndUnknownNamesAreEmpty) {
    for (std::string name :
         {"avatar.0", "avatar.3", "avatar.7", "ui.white", "ui.circle", "ui.logo"}) {
        SCOPED_TRACE(name);
        RgbaImage img = korvane::sdl::buildNamedImage(name, fonts);
        ASSERT_FALSE(img.empty());
        EXPECT_GT(coverage(img).opaqueShare, 0.3);
    }
    // The frame's labels: 32 small marks on a clear picture.
    double labels =
        coverage(korvane::sdl::buildNamedImage("board.frame.labels", fonts)).opaqueShare;
    EXPECT_GT(labels, 0.002);
    EXPECT_LT(labels, 0.1);
    // The labels for a view from black's side are the same marks turned half round.
    RgbaImage forWhite = korvane::sdl::buildNamedImage("board.frame.labels", fonts);
    RgbaImage forBlack = korvane::sdl::buildNamedImage("board.frame.labels.black", fonts);
    ASSERT_EQ(forBlack.width, forWhite.width);
    EXPECT_NE(forBlack.pixels, forWhite.pixels);
    EXPECT_NEAR(coverage(forBlack).opaqueShare, labels, labels * 0.05);
    // The camera lock's two pictures.
    RgbaImage closed = korvane::sdl::buildNamedImage("ui.lock.closed", fonts);
    RgbaImage open   = korvane::sdl::buildNamedImage("ui.lock.open", fonts);
    ASSERT_FALSE(closed.empty());
    EXPECT_NE(closed.pixels, open.pixels);
    EXPECT_EQ(closed.at(0, 0)[3], 0);
    EXPECT_NE(korvane::sdl::buildNamedImage("avatar.0", fonts).pixels,
              korvane::sdl::buildNamedImage("avatar.1", fonts).pixels);
    for (std::string name : {"avatar.8", "avatar.", "avatar.-1", "piece2d.red.king",
                             "piece2d.white.dragon", "piece2d.", "nothing"}) {
        EXPECT_TRUE(korvane::sdl::buildNamedImage(name, fonts).empty()) << name;
    }
}

TEST(PngWriter, WritesAPictureThatReadsBack) {
    RgbaImage img(3, 2);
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
    EXPECT_EQ(pixels, img.pixels);
    std::filesystem::remove(path);
    // A folder that does not exist: a clear failure and no stray file.
    EXPECT_FALSE(korvane::sdl::writePng("/nonexistent-folder/x.png", img));
    EXPECT_FALSE(korvane::sdl::writePng(path.string(), RgbaImage{}));
}

// A line feed breaks the line whether or not the text is wider than its box, and is never
// drawn as a glyph of its own.
TEST_F(ImageContent, LineFeedsBreakLines) {
    ASSERT_TRUE(fonts.ok());
    RgbaImage one = fonts.renderText("Checkmate", 24);
    ASSERT_FALSE(one.empty());
    struct Case {
        const char* text;
        int wrapPx;
    };
    for (Case c : {Case{"Checkmate\nWhite wins", 0}, Case{"Checkmate\nWhite wins", 2000},
                   Case{"Checkmate\r\nWhite wins", 2000}, Case{"Checkmate\nWhite wins", 40}}) {
        SCOPED_TRACE(std::string(c.text) + " wrap " + std::to_string(c.wrapPx));
        RgbaImage two = fonts.renderText(c.text, 24, false, c.wrapPx);
        ASSERT_FALSE(two.empty());
        EXPECT_GE(two.height, 2 * one.height - 4);
        // Each line alone: no box glyph and no second line glued to the first.
        RgbaImage longer = fonts.renderText("White wins", 24);
        if (c.wrapPx == 0 || c.wrapPx > longer.width) {
            EXPECT_LE(two.width, std::max(one.width, longer.width) + 2);
        }
    }
    // A label without a line feed that fits its box stays on one line.
    EXPECT_EQ(fonts.renderText("Checkmate", 24, false, 2000).height, one.height);
}
