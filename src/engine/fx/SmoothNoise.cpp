/*
 * Produces repeatable one-dimensional noise from a seed: hashed values at whole numbers, blended
 * smoothly between them, in two layers of different frequency. Nothing is stored per sample, so
 * the same seed and time give the same value in whatever order they are asked for.
 */
#include "engine/fx/SmoothNoise.h"

#include <cmath>

namespace engine::fx {

namespace {
std::uint32_t hash(std::uint32_t x) {
    // A small integer mix with good avalanche; enough for visual noise.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
}  // namespace

float SmoothNoise::lattice(std::int32_t i, std::uint32_t salt) const {
    const std::uint32_t h = hash(static_cast<std::uint32_t>(i) * 0x9E3779B1U ^ hash(_seed + salt));
    // Maps the low 24 bits onto about -1 to 1.
    return static_cast<float>(h & 0xFFFFFFU) / static_cast<float>(0x7FFFFF) - 1.0f;
}

float SmoothNoise::octave(float t, std::uint32_t salt) const {
    // Floor, not truncation, keeps the fraction in range for negative t: -0.25 lies in cell -1 at
    // 0.75.
    const float fl = std::floor(t);
    const auto i = static_cast<std::int32_t>(fl);
    const float f = t - fl;
    // The weight has zero slope at both ends, so cells join without a kink; 0.25 gives about 0.10
    // and 0.5 gives 0.5.
    const float w = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const float a = lattice(i, salt);
    const float b = lattice(i + 1, salt);
    return a + (b - a) * w;
}

float SmoothNoise::Sample(float t) const {
    // Dividing by the summed weights, 1 + 0.5, keeps the result within the range of a single
    // layer.
    return (octave(t, 0x51U) + 0.5f * octave(t * 2.13f + 17.0f, 0xA3U)) / 1.5f;
}

}  // namespace engine::fx
