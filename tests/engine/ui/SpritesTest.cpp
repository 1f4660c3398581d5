// The UI's procedural pictures: painted only when first asked for, with the shape's coverage.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Sprites.h"

namespace {

using engine::render::BitmapPtr;
namespace sprites = engine::ui::sprites;

struct Probe {
    int x, y;
    int minAlpha, maxAlpha;
};

struct Case {
    const char* what;
    BitmapPtr image;
    int width, height;
    std::vector<Probe> probes;
};

TEST(UiSprites, ArePaintedOnFirstUseWithTheirShape) {
    const Case cases[] = {
        // Solid in the middle and just inside the rim, clear in the corner and just outside.
        {"disc",
         sprites::Disc(64),
         64,
         64,
         {{32, 32, 255, 255}, {32, 1, 240, 255}, {32, 0, 0, 0}, {0, 0, 0, 0}}},
        // Clear in the hole and the corner, solid on the band.
        {"ring", sprites::Ring(64, 8), 64, 64, {{32, 32, 0, 0}, {0, 0, 0, 0}, {32, 5, 255, 255}}},
        // Solid along the straight edges, clear just outside the rounded corner.
        {"rounded box",
         sprites::RoundedBox(40, 20, 8),
         40,
         20,
         {{20, 10, 255, 255}, {20, 0, 100, 255}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.image && c.image->painting);
        EXPECT_FALSE(c.image->painting->Painted()) << "nothing paints what nothing shows";
        EXPECT_EQ(c.image->width, c.width);
        EXPECT_EQ(c.image->height, c.height);
        const auto pixels = c.image->GetPixels();
        ASSERT_EQ(pixels->size(), static_cast<std::size_t>(c.width * c.height * 4));
        for (const Probe& p : c.probes) {
            const std::size_t at = static_cast<std::size_t>((p.y * c.width + p.x) * 4);
            const int alpha = (*pixels)[at + 3];
            EXPECT_GE(alpha, p.minAlpha) << "at " << p.x << "," << p.y;
            EXPECT_LE(alpha, p.maxAlpha) << "at " << p.x << "," << p.y;
            if (alpha > 0) {
                EXPECT_EQ((*pixels)[at], 255) << "white, for the image's colour to tint";
            }
        }
    }
}

// The button face: a light top over a darker lip along its lower edge.
TEST(UiSprites, AButtonFaceIsDarkerAlongItsLowerEdge) {
    const BitmapPtr face = sprites::ButtonFace(60, 40, 10);
    const auto pixels = face->GetPixels();
    auto red = [&](int x, int y) { return (*pixels)[static_cast<std::size_t>((y * 60 + x) * 4)]; };
    auto alpha = [&](int x, int y) { return (*pixels)[static_cast<std::size_t>((y * 60 + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(30, 5), 255);
    EXPECT_EQ(alpha(30, 38), 255);
    EXPECT_GT(red(30, 5), 230);
    EXPECT_LT(red(30, 38), 170);
}

}  // namespace
