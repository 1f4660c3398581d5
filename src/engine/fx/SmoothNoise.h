#pragma once

#include <cstdint>

namespace engine::fx {

// One-dimensional value noise: random values on whole numbers, joined by a quintic curve, two
// octaves. Smooth in time (no white jitter) and roughly in -1..1. The same seed gives the same curve.
class SmoothNoise {
public:
    explicit SmoothNoise(std::uint32_t seed = 1) : _seed(seed) {}
    void Seed(std::uint32_t seed) { _seed = seed; }
    float Sample(float t) const;

private:
    float lattice(std::int32_t i, std::uint32_t salt) const;
    float octave(float t, std::uint32_t salt) const;
    std::uint32_t _seed;
};

}  // namespace engine::fx
