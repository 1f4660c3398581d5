#pragma once

#include <cstdint>
#include <random>

namespace engine::core {

// The engine's one seeded random source; a fixed seed gives a repeatable run.
class Random {
public:
    explicit Random(std::uint64_t start = 1) : _gen(start) {}
    void Seed(std::uint64_t seed) { _gen.seed(seed); }

    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_gen);
    }
    // Float in [min, max].
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(_gen);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 _gen;
};

}  // namespace engine::core
