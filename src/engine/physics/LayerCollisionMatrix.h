#pragma once

// Which layers collide: a symmetric 32x32 table of bits. Every pair collides until told otherwise;
// a game's own rules come with its layer table (LayerTable.h).
//
//   matrix.IgnoreLayerCollision(ball, limb, true);
//   matrix.CollideOnlyWith(limb, Layers::MaskOf(Layers::Default));
//   LayerMask m = matrix.CollisionMask(ball);  // layers the ball collides with
//
// The engine keeps one matrix in PhysicsSettings, started from the registered table;
// Physics::IgnoreLayerCollision edits it.

#include <array>

#include "engine/physics/Layers.h"

namespace engine::physics {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // `layer` collides with the layers in `others` and with no other (both ways).
    void CollideOnlyWith(int layer, LayerMask others);
    // Takes every row of `other`; worlds re-filter their pairs as after any change.
    void SetFrom(const LayerCollisionMatrix& other);
    bool GetIgnoreLayerCollision(int a, int b) const;
    LayerMask CollisionMask(int layer) const;
    // Bumped on every change so worlds know to re-filter their pairs.
    unsigned Version() const { return _version; }

private:
    std::array<LayerMask, Layers::kCount> _rows{};
    unsigned _version = 0;
};

}  // namespace engine::physics
