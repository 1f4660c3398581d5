/*
 * Shrinks an 8-bit image by halves on the CPU. HalfSize averages 2x2 blocks when both sides are
 * even and otherwise blends four weighted neighbours picked by taps; MipChain feeds each result
 * back in until it reaches 1x1. Source rows are read as tightly packed, width times channels bytes
 * each.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Where dst pixel i's centre falls among the source pixels: the two neighbours and the far one's weight.
struct Tap {
    int a, b;
    float w;
};

std::vector<Tap> taps(int src, int dst) {
    std::vector<Tap> out(static_cast<std::size_t>(dst));
    const float scale = static_cast<float>(src) / static_cast<float>(dst);
    for (int i = 0; i < dst; ++i) {
        // Pixel centres sit at half-integers, hence the two 0.5 shifts. Shrinking 5 to 2 gives a
        // scale of 2.5: pixel 0 lands at 0.75 (sources 0 and 1, weight 0.75), pixel 1 at 3.25
        // (sources 3 and 4, weight 0.25).
        const float u = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const float f = std::floor(u);
        // A side of 1 has no second neighbour, so the clamp makes both taps pixel 0.
        const int a = std::clamp(static_cast<int>(f), 0, src - 1);
        const int b = std::clamp(static_cast<int>(f) + 1, 0, src - 1);
        out[static_cast<std::size_t>(i)] = {a, b, u - f};
    }
    return out;
}

}  // namespace

MipLevel HalfSize(const std::uint8_t* pixels, int width, int height, int channels) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    const auto c = static_cast<std::size_t>(channels);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * c);
    const auto row = static_cast<std::size_t>(width) * c;
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case: exact 2x2 means in integers.
        std::uint8_t* d = out.pixels.data();
        for (int y = 0; y < out.height; ++y) {
            const std::uint8_t* r0 = pixels + static_cast<std::size_t>(2 * y) * row;
            const std::uint8_t* r1 = r0 + row;
            for (int x = 0; x < out.width; ++x) {
                const std::size_t s = static_cast<std::size_t>(2 * x) * c;
                for (std::size_t k = 0; k < c; ++k) {
                    // The + 2 below rounds to nearest: 1, 2, 3 and 4 sum to 10 and give 3, where
                    // plain division gives 2.
                    const unsigned sum = r0[s + k] + r0[s + c + k] + r1[s + k] + r1[s + c + k];
                    *d++ = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        return out;
    }
    const auto tx = taps(width, out.width), ty = taps(height, out.height);
    std::uint8_t* d = out.pixels.data();
    for (const Tap& v : ty) {
        const std::uint8_t* ra = pixels + static_cast<std::size_t>(v.a) * row;
        const std::uint8_t* rb = pixels + static_cast<std::size_t>(v.b) * row;
        for (const Tap& h : tx) {
            const std::size_t sa = static_cast<std::size_t>(h.a) * c, sb = static_cast<std::size_t>(h.b) * c;
            for (std::size_t k = 0; k < c; ++k) {
                // Bytes promote to int before the subtraction, so a darker right neighbour gives a
                // negative step instead of wrapping.
                const float top = ra[sa + k] + (ra[sb + k] - ra[sa + k]) * h.w;
                const float bottom = rb[sa + k] + (rb[sb + k] - rb[sa + k]) * h.w;
                *d++ = static_cast<std::uint8_t>(std::clamp(top + (bottom - top) * v.w + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

std::vector<MipLevel> MipChain(const std::uint8_t* pixels, int width, int height, int channels) {
    std::vector<MipLevel> chain;
    // Int sides need at most 30 halvings, so the vector never reallocates while src points into
    // its last level.
    chain.reserve(32);
    const std::uint8_t* src = pixels;
    int w = width, h = height;
    // A 5x3 image yields 2x1 and 1x1; a 1x1 image yields an empty chain.
    while (w > 1 || h > 1) {
        chain.push_back(HalfSize(src, w, h, channels));
        src = chain.back().pixels.data();
        w = chain.back().width;
        h = chain.back().height;
    }
    return chain;
}

}  // namespace engine::render
