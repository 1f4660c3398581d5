/*
 * Checks how an image is shrunk for mip levels, with pixel values small enough to work out by
 * hand. HalfSize is tested for its two ways of sampling, block averages on even sides and bilinear
 * reads on odd ones; MipChain is then held to the sizes that repeated halving gives, down to 1x1.
 */
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mipmaps.h"

namespace {

using engine::render::HalfSize;
using engine::render::MipChain;

TEST(Mipmaps, EvenSidesAverageEachTwoByTwoBlockPerChannel) {
    // 4x2, two channels: the left block's first channel 0,10,20,31 and second all 200.
    const std::vector<std::uint8_t> px = {0,  200, 10, 200, 1, 0, 3, 0,  //
                                          20, 200, 31, 200, 5, 0, 7, 255};
    const auto half = HalfSize(px.data(), 4, 2, 2);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    const std::vector<std::uint8_t> want = {15, 200, 4, 64};  // 61/4 and 16/4, 255/4 rounded
    EXPECT_EQ(half.pixels, want);
}

TEST(Mipmaps, OddSidesSampleBilinearlyAtEachPixelsCentre) {
    // 5 -> 2: centres fall at source 0.75 and 3.25.
    const std::vector<std::uint8_t> row = {0, 100, 50, 200, 40};
    const auto r = HalfSize(row.data(), 5, 1, 1);
    ASSERT_EQ(r.width, 2);
    // A height of 1 halves to 0 and has to be kept at 1, or the level would hold no pixels.
    ASSERT_EQ(r.height, 1);
    EXPECT_EQ(r.pixels[0], 75);   // 0 * 0.25 + 100 * 0.75
    EXPECT_EQ(r.pixels[1], 160);  // 200 * 0.75 + 40 * 0.25
    // 3x3 -> 1x1 lands on the middle pixel exactly.
    std::vector<std::uint8_t> block(9, 9);
    block[4] = 222;
    const auto m = HalfSize(block.data(), 3, 3, 1);
    ASSERT_EQ(m.pixels.size(), 1u);
    EXPECT_EQ(m.pixels[0], 222);
}

TEST(Mipmaps, TheChainRunsDownToOnePixelHalvingEachSideRoundedDown) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {160, 200}, {1280, 128}, {1024, 1024}};
    for (auto [w, h] : sizes) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 77);
        const auto chain = MipChain(px.data(), w, h, 4);
        int ew = w, eh = h;
        // The chain starts below the source, so ew and eh are halved before the first comparison:
        // 160x200 gives 80x100, 40x50, 20x25, 10x12, 5x6, 2x3 and 1x1.
        for (const auto& level : chain) {
            ew = std::max(1, ew / 2);
            eh = std::max(1, eh / 2);
            EXPECT_EQ(level.width, ew) << w << "x" << h;
            EXPECT_EQ(level.height, eh) << w << "x" << h;
            ASSERT_EQ(level.pixels.size(), static_cast<std::size_t>(ew * eh * 4));
            // A flat image stays flat at every size.
            for (auto p : level.pixels) ASSERT_EQ(p, 77) << w << "x" << h;
        }
        EXPECT_EQ(ew, 1) << w << "x" << h;
        EXPECT_EQ(eh, 1) << w << "x" << h;
    }
    // A null source works here because a 1x1 image has no smaller level to make.
    EXPECT_TRUE(MipChain(nullptr, 1, 1, 4).empty());
}

}  // namespace
