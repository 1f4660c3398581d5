/*
 * Checks the font and the image code around it on the CPU: the glyph atlas and its copy on disk,
 * the placing and measuring of text, UTF-8 decoding, text painted into a bitmap, and PNG files
 * written and read back. The layout tests share one font and reduce each text to a bounding box
 * and a glyph count, which they compare with a known rectangle. The atlas test loads fonts of its
 * own instead, because it depends on whether an atlas has been made yet and on where it came from.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/TextImage.h"
#include "support/TestSupport.h"

namespace {

using engine::render::DrawList2D;
using engine::render::Font;
using engine::render::TextAlign;

const Font& font() {
    const Font* f = Font::Shared();
    EXPECT_NE(f, nullptr) << "DejaVuSans.ttf not found (ENGINE_ASSETS, assets/ or /usr/share/fonts)";
    return *f;
}

// Starts inside out, so the first glyph sets both corners. A text without quads keeps min above
// max and a count of zero.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    int glyphs = 0;
};
// Layout hands over one placed glyph at a time, so the box covers quads, not characters: a space
// adds nothing to it or to the count.
Box layout(const DrawList2D::Text& t) {
    Box b;
    font().Layout(t, [&](const Font::PlacedGlyph& g) {
        b.min = glm::min(b.min, g.min);
        b.max = glm::max(b.max, g.max);
        ++b.glyphs;
    });
    return b;
}

// The rectangle is 300 by 200 pixels with its centre at (250, 200); the numbers in the alignment
// test follow from it.
DrawList2D::Text text(const std::string& s, TextAlign align, float size = 25.0f) {
    DrawList2D::Text t;
    t.text = s;
    t.min = {100, 100};
    t.max = {400, 300};
    t.pixelSize = size;
    t.align = align;
    return t;
}

TEST(Font, ABakedAtlasIsReadBackForTheSameFontsAndBakedAnewForOthers) {
    const auto regular = engine::render::FindAsset("DejaVuSans.ttf");
    const auto bold = engine::render::FindAsset("DejaVuSans-Bold.ttf");
    ASSERT_FALSE(regular.empty());
    ASSERT_FALSE(bold.empty());
    testing_support::TempDir dir;
    const auto file = dir.Path() / "atlas.bin";

    Font baked;
    ASSERT_TRUE(baked.Load(regular, bold));
    EXPECT_FALSE(baked.HasAtlas()) << "made when first asked for";
    const auto atlas = baked.Atlas();
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(baked.HasAtlas());
    EXPECT_FALSE(baked.AtlasFromFile()) << "no file given: baked here";
    ASSERT_TRUE(baked.SaveBaked(file));

    Font read;
    ASSERT_TRUE(read.Load(regular, bold, file));
    EXPECT_FALSE(read.HasAtlas());
    const auto again = read.Atlas();
    EXPECT_TRUE(read.AtlasFromFile());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again->GetPixels(), *atlas->GetPixels()) << "the same atlas as baked";
    EXPECT_EQ(read.WhiteUv(), baked.WhiteUv());

    // Low memory: the atlas read from the file lets its pixels go and reads them back when next
    // drawn, with the same glyph boxes; the one baked here (seconds of work) stays.
    const auto boxBefore = *read.Find('A', false);
    EXPECT_FALSE(baked.DropAtlas());
    EXPECT_TRUE(baked.HasAtlas());
    EXPECT_TRUE(read.DropAtlas());
    EXPECT_FALSE(read.HasAtlas());
    EXPECT_EQ(read.AtlasBytes(), 0u);
    EXPECT_EQ(again->rgba.size(), atlas->rgba.size()) << "a holder keeps its pixels";
    const auto back = read.Atlas();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->GetPixels(), *atlas->GetPixels());
    // boxBefore is a copy made before the drop, so this compares with the old values even though
    // the atlas has been read in again since.
    EXPECT_EQ(read.Find('A', false)->uvMin, boxBefore.uvMin);
    EXPECT_EQ(read.Find('A', false)->size, boxBefore.size);

    // The faces the other way round: the file was made from other fonts.
    Font other;
    // A file that does not match is no error: Load and Atlas both still succeed, and AtlasFromFile
    // is what tells that the atlas was baked instead. The same two files in swapped roles must
    // count as a mismatch, or bold glyphs would be drawn as regular ones.
    ASSERT_TRUE(other.Load(bold, regular, file));
    ASSERT_TRUE(other.Atlas());
    EXPECT_FALSE(other.AtlasFromFile());
}

TEST(Font, AlignmentPlacesTheTextInItsRectangle) {
    const auto left = layout(text("Fps: 60", TextAlign::TopLeft));
    const auto centre = layout(text("Fps: 60", TextAlign::Center));
    const auto right = layout(text("Fps: 60", TextAlign::BottomRight));
    ASSERT_EQ(left.glyphs, 6);  // the space has no quad
    EXPECT_NEAR(left.min.x, 100.0f, 3.0f);
    // Glyph quads carry a few pixels of distance-field margin beyond the ink.
    EXPECT_GT(left.min.y, 98.0f);
    // One line of 25 pixels starting at y 100 ends well above 135; centred or bottom text would
    // not.
    EXPECT_LT(left.max.y, 135.0f);
    EXPECT_NEAR(0.5f * (centre.min.x + centre.max.x), 250.0f, 3.0f);
    // Looser than the x check, because the quads cover the glyphs themselves and need not sit
    // evenly within the height of the line.
    EXPECT_NEAR(0.5f * (centre.min.y + centre.max.y), 200.0f, 6.0f);
    EXPECT_NEAR(right.max.x, 400.0f, 3.0f);
    EXPECT_GT(right.max.y, 280.0f);
    // The rectangle ends at 300; the extra 6 pixels allow for the margin round each quad.
    EXPECT_LE(right.max.y, 306.0f);
}

TEST(Font, SizeScalesAndLongTextWrapsAtTheRectangleWidth) {
    const glm::vec2 small = font().Measure("Goal!", 20.0f, false);
    const glm::vec2 big = font().Measure("Goal!", 40.0f, false);
    EXPECT_NEAR(big.x, 2.0f * small.x, 1.0f);
    EXPECT_NEAR(big.y, 2.0f * small.y, 1.0f);
    EXPECT_GT(font().Measure("Goal!", 20.0f, true).x, small.x) << "bold is wider";

    const std::string longText = "the quick brown fox jumps over the lazy dog again and again";
    // With no width given the text stays on one line, which must be wider than 300 or the wrapping
    // below would prove nothing.
    const glm::vec2 one = font().Measure(longText, 25.0f, false);
    const glm::vec2 wrapped = font().Measure(longText, 25.0f, false, 300.0f);
    EXPECT_GT(one.x, 300.0f);
    EXPECT_LE(wrapped.x, 300.5f);
    // Narrower lines have to show up as height: at least three lines, with half a pixel allowed
    // for rounding.
    EXPECT_GE(wrapped.y, 3.0f * font().LineHeight(25.0f, false) - 0.5f);
    // Line breaks in the text count without any wrap width: two of them make three lines.
    EXPECT_NEAR(font().Measure("a\nb\nc", 25.0f, false).y, 3.0f * font().LineHeight(25.0f, false), 0.5f);
}

TEST(Font, UnknownCharactersFallBackAndUtf8Decodes) {
    // Two bytes: the low bits of C3 give 3 and those of A9 give 0x29, so 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(engine::render::DecodeUtf8("Gol\xC3\xA9"), std::u32string(U"Gol\u00e9"));
    // Three bytes: 2, 2 and 0x2C give 0x2000 + 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(engine::render::DecodeUtf8("\xE2\x82\xAC"), std::u32string(U"\u20ac"));
    // C3 announces a second byte that never comes; the result is one replacement character, not an
    // empty string or a read past the end.
    EXPECT_EQ(engine::render::DecodeUtf8("\xC3"), std::u32string(U"\ufffd")) << "a cut sequence";
    EXPECT_NE(font().Find(0x4E2D, false), nullptr) << "a glyph not baked draws the replacement";
    EXPECT_NE(font().Find(U'\u00e9', true), nullptr);
}

TEST(TextImage, PaintsTextWithItsOutlineInsideTheRectangleOnly) {
    engine::render::Bitmap img;
    img.width = 200;
    img.height = 60;
    // Opaque white everywhere, so any colour channel that drops below 250 later marks a painted
    // pixel.
    img.rgba.assign(200 * 60 * 4, 255);
    DrawList2D::Text t = text("GOAL", TextAlign::Center, 40.0f);
    // Columns 50 to 150 over the full height of the image, so paint can only stray to the left or
    // right.
    t.min = {50, 0};
    t.max = {150, 60};
    t.color = {1, 0, 0, 1};
    t.outline = 3.0f;
    t.outlineColor = {0, 0, 1, 1};
    ASSERT_TRUE(engine::render::DrawTextInto(img, t));
    int red = 0, blue = 0, outside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * 200 + x) * 4)];
            const bool painted = p[0] < 250 || p[1] < 250 || p[2] < 250;
            if (!painted) continue;
            // Ten columns on either side of the rectangle are left out of the count, so only paint
            // beyond columns 40 to 159 fails.
            if (x < 40 || x >= 160) ++outside;
            // Blended pixels, where fill meets outline or outline meets white, may match neither
            // colour; the counts are therefore lower limits, not exact sizes.
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red;
            if (p[2] > 200 && p[0] < 60 && p[1] < 60) ++blue;
        }
    }
    EXPECT_GT(red, 150) << "the letters' fill";
    EXPECT_GT(blue, 100) << "the outline round them";
    EXPECT_EQ(outside, 0);
}

TEST(Png, WritesAndReadsBackTheSamePixels) {
    testing_support::TempDir dir;
    engine::render::Bitmap img;
    img.width = 3;
    img.height = 2;
    // Six pixels of four bytes. The second row has alphas of 40, 80 and 120, so a writer that
    // dropped alpha or multiplied the colours by it would not give the same bytes back.
    img.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255,
                10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    ASSERT_TRUE(engine::render::WritePng(img, dir.Path() / "t.png"));
    auto back = engine::render::ReadPng(dir.Path() / "t.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, img.rgba);
    // A bitmap without pixels is refused, and a missing file gives an empty result rather than a
    // blank image.
    EXPECT_FALSE(engine::render::WritePng(engine::render::Bitmap{}, dir.Path() / "empty.png"));
    EXPECT_FALSE(engine::render::ReadPng(dir.Path() / "missing.png"));
}

}  // namespace
