#include "content/image_content.h"
#include "platform/sdl/font_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using platform::Picture;

namespace {

struct Coverage {
    double opaqueShare   = 0;
    double meanLuminance = 0;  // over opaque pixels
    double lightShare    = 0;  // of the opaque pixels, those brighter than 180
    double darkShare     = 0;  // of the opaque pixels, those darker than 80
    int extent           = 0;  // the larger side of the opaque pixels' bounding box
};

Coverage coverage(const Picture& img) {
    Coverage c;
    long opaque = 0, light = 0, dark = 0;
    double lum = 0;
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[3] > 200) {
                ++opaque;
                const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                lum += l;
                light += l > 180;
                dark += l < 80;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
        }
    }
    c.opaqueShare   = static_cast<double>(opaque) / (img.width * img.height);
    c.meanLuminance = opaque ? lum / static_cast<double>(opaque) : 0;
    c.lightShare    = opaque ? static_cast<double>(light) / static_cast<double>(opaque) : 0;
    c.darkShare     = opaque ? static_cast<double>(dark) / static_cast<double>(opaque) : 0;
    c.extent        = x1 < 0 ? 0 : std::max(x1 - x0, y1 - y0) + 1;
    return c;
}

}  // namespace

// The system font, offered to the pictures as the window's backend offers it.
class ImageContent : public ::testing::Test {
protected:
    ImageContent() {
        fonts.glyph = [this](char32_t c, int px) { return library.renderGlyph(c, px); };
        fonts.text  = [this](std::string_view s, int px, bool bold) {
            return library.renderText(s, px, bold);
        };
    }
    korvane::sdl::FontLibrary library;
    korvane::content::GlyphSource fonts;
};

TEST_F(ImageContent, EveryPieceHasALightAndADarkPicture) {
    ASSERT_TRUE(library.ok()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    for (std::string piece : {"pawn", "rook", "knight", "bishop", "queen", "king"}) {
        SCOPED_TRACE(piece);
        Picture white = korvane::content::buildNamedImage("piece2d.white." + piece, fonts);
        Picture black = korvane::content::buildNamedImage("piece2d.black." + piece, fonts);
        ASSERT_FALSE(white.empty());
        ASSERT_FALSE(black.empty());
        Coverage w = coverage(white), b = coverage(black);
        // A solid shape, not a stroke, and not a filled square either.
        EXPECT_GT(w.opaqueShare, 0.12);
        EXPECT_LT(w.opaqueShare, 0.8);
        EXPECT_GT(w.meanLuminance, b.meanLuminance + 60);
        // A white piece is filled white (its dark contour and part lines are the rest), a
        // black one filled dark, and either spans about 85% of its square (the picture is
        // drawn at 0.92 of a square).
        EXPECT_GT(w.lightShare, 0.4);  // the queen's thin spikes are mostly contour
        EXPECT_GT(b.darkShare, 0.6);
        for (const Coverage& c : {w, b}) {
            EXPECT_GE(c.extent, static_cast<int>(0.82 / 0.92 * white.width));
            EXPECT_LE(c.extent, static_cast<int>(0.9 / 0.92 * white.width));
        }
        // Corners stay clear so the square shows around the piece.
        EXPECT_EQ(white.at(0, 0)[3], 0);
    }
}

TEST_F(ImageContent, NamedPicturesExistAndUnknownNamesAreEmpty) {
    for (std::string name :
         {"avatar.0", "avatar.3", "avatar.7", "ui.white", "ui.circle", "ui.logo"}) {
        SCOPED_TRACE(name);
        Picture img = korvane::content::buildNamedImage(name, fonts);
        ASSERT_FALSE(img.empty());
        EXPECT_GT(coverage(img).opaqueShare, 0.3);
    }
    // The frame's labels: 32 small marks on a clear picture.
    double labels =
        coverage(korvane::content::buildNamedImage("board.frame.labels", fonts)).opaqueShare;
    EXPECT_GT(labels, 0.002);
    EXPECT_LT(labels, 0.1);
    // The labels for a view from black's side are the same marks turned half round.
    Picture forWhite = korvane::content::buildNamedImage("board.frame.labels", fonts);
    Picture forBlack = korvane::content::buildNamedImage("board.frame.labels.black", fonts);
    ASSERT_EQ(forBlack.width, forWhite.width);
    EXPECT_NE(forBlack.rgba, forWhite.rgba);
    EXPECT_NEAR(coverage(forBlack).opaqueShare, labels, labels * 0.05);
    // The camera lock's two pictures.
    Picture closed = korvane::content::buildNamedImage("ui.lock.closed", fonts);
    Picture open   = korvane::content::buildNamedImage("ui.lock.open", fonts);
    ASSERT_FALSE(closed.empty());
    EXPECT_NE(closed.rgba, open.rgba);
    EXPECT_EQ(closed.at(0, 0)[3], 0);
    EXPECT_NE(korvane::content::buildNamedImage("avatar.0", fonts).rgba,
              korvane::content::buildNamedImage("avatar.1", fonts).rgba);
    for (std::string name : {"avatar.8", "avatar.", "avatar.-1", "piece2d.red.king",
                             "piece2d.white.dragon", "piece2d.", "nothing"}) {
        EXPECT_TRUE(korvane::content::buildNamedImage(name, fonts).empty()) << name;
    }
}

TEST(AppIcon, IsOneDrawingAtEverySizeAndAsSvg) {
    // At every size: a round icon on a clear square, the gold ring at the rim, the light
    // knight in the middle of the dark disc, and the same share of knight at every size.
    double knightAt512 = 0;
    for (const int size : {512, 256, 64, 32, 16}) {
        SCOPED_TRACE(size);
        const Picture icon = korvane::content::appIconImage(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.at(0, 0)[3], 0);
        EXPECT_EQ(icon.at(size - 1, size - 1)[3], 0);
        if (size >= 32) {  // at 16 pixels the ring is under a pixel wide
            const std::uint8_t* rim = icon.at(size / 2, size * 3 / 100);
            EXPECT_GT(rim[0], 180);
            EXPECT_LT(rim[2], 120);
        }
        int knight = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* p = icon.at(x, y);
                // Light and warm, well inside the ring: the knight.
                const int dx = 2 * x - size, dy = 2 * y - size;
                if (p[0] > 200 && p[2] > 80 && dx * dx + dy * dy < size * size * 3 / 4) {
                    ++knight;
                }
            }
        }
        const double share = static_cast<double>(knight) / (size * size);
        if (size == 512) {
            knightAt512 = share;
            EXPECT_GT(share, 0.12);
            EXPECT_LT(share, 0.35);
        } else if (size >= 32) {
            EXPECT_NEAR(share, knightAt512, 0.03);
        }
    }
    // The SVG draws the same: its disc and ring radii and a closed path for the knight.
    const std::string svg = korvane::content::appIconSvg();
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 512 512\""), std::string::npos);
    EXPECT_NE(svg.find("r=\"250.88\""), std::string::npos);  // the ring, 0.49 of 512
    EXPECT_NE(svg.find("r=\"230.40\""), std::string::npos);  // the dark disc, 0.45 of 512
    const auto path = svg.find("<path d=\"M");
    ASSERT_NE(path, std::string::npos);
    EXPECT_NE(svg.find(" Z\"", path), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}
