#pragma once

// The same match scene straight on Bullet, with no engine layer: what a hand-written Bullet
// program with the same bodies, filters and motion costs.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "MatchScene.h"

namespace bench_physics {

class BareMatch {
public:
    explicit BareMatch(const MatchScene& scene);
    ~BareMatch();

    // Computes this step's world placements, moves the kinematic bodies, steps, reads poses back.
    void Step(MatchScene& motion, int step);

    double physicsSeconds = 0.0;  // time inside stepSimulation
    glm::vec3 ballPosition{0.0f};

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace bench_physics
