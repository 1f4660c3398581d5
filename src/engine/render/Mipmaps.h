#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

// One mip level on the CPU: `channels` bytes a pixel, rows top to bottom.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The next level down: each side halved (rounded down, at least 1), each pixel the bilinear sample
// at its centre, as a linear blit to half size gives (even sides: the mean of a 2x2 block).
MipLevel HalfSize(const std::uint8_t* pixels, int width, int height, int channels);

// Every level below the image down to 1x1, the largest first. Made on the CPU because a software
// rasteriser compiles a blit program per size class for glGenerateMipmap, at 100 ms or more each.
std::vector<MipLevel> MipChain(const std::uint8_t* pixels, int width, int height, int channels);

}  // namespace engine::render
