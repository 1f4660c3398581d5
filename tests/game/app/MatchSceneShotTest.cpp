// The match scene as a player sees it: the real binary, windowed on the offscreen driver, writes a
// screenshot, and the pitch in it shows both teams.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Png.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

TEST(MatchSceneShot, BothTeamsStandOnThePitchInTheirColours) {
    testing_support::TempDir dir;
    const auto shot = dir.Path() / "match.png";
    ASSERT_EQ(testing_support::RunGame({"--scene", "match", "--window", "540x960", "--data-dir",
                                        dir.Path().string(), "--quit-after", "2", "--seed", "3",
                                        "--screenshot", shot.string()}),
              0);
    const engine::render::BitmapPtr image = engine::render::ReadPng(shot);
    ASSERT_TRUE(image) << "no screenshot (is a GL driver there?)";
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    // The middle of the pitch, clear of the stands: grass, both formations, the ball.
    int blue = 0, red = 0, green = 0;
    for (int y = 330; y < 720; ++y) {
        for (int x = 80; x < 460; ++x) {
            const auto* p = &image->rgba[static_cast<std::size_t>((y * image->width + x) * 4)];
            const int r = p[0], g = p[1], b = p[2];
            if (b > r + 60 && b > g + 20) ++blue;   // the player's kits and marks
            if (r > g + 80 && r > b + 80) ++red;    // the computer's
            if (g > r + 40 && g > b + 40) ++green;  // grass
        }
    }
    EXPECT_GT(green, 380 * 390 / 2) << "the pitch fills the middle of the picture";
    EXPECT_GT(blue, 300) << "the player's two footballers and their marks";
    EXPECT_GT(red, 100) << "the computer's footballer and its mark";
}

}  // namespace
