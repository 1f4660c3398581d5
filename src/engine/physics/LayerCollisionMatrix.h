#pragma once

// Which layers collide: a symmetric 32x32 table of bits. Every pair collides by default, except
// ragdoll limbs (Layers::PlayerLimb), which meet only the Default layer (ground and walls).
//
//   matrix.IgnoreLayerCollision(Layers::Ball, Layers::PlayerLimb, true);
//   LayerMask m = matrix.CollisionMask(Layers::Ball);  // layers the ball collides with
//
// The engine keeps one matrix in PhysicsSettings; Physics::IgnoreLayerCollision edits it.

#include <array>

#include "engine/physics/Layers.h"

namespace engine::physics {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    LayerMask CollisionMask(int layer) const;
    // Bumped on every change so worlds know to re-filter their pairs.
    unsigned Version() const { return _version; }

private:
    std::array<LayerMask, Layers::kCount> _rows{};
    unsigned _version = 0;
};

}  // namespace engine::physics
