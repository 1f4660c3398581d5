#pragma once

// Surface of a collider. Each collider holds its own instance (Collider::Material()), so changing one
// ball's bounciness changes no other collider:
//
//   ballCollider->Material().bounciness = 1.0f;   // takes effect at the next contact update
//
// Two touching materials combine by the average of their values. Bullet has a single friction
// coefficient, so contacts use the average dynamic friction; staticFriction is kept for game code.

namespace engine::physics {

struct PhysicsMaterial {
    float bounciness = 0.0f;       // 0 = no bounce, 1 = fully elastic
    float dynamicFriction = 0.6f;  // friction while sliding
    float staticFriction = 0.6f;   // friction at rest (not used by the solver, see above)

    static float Combine(float a, float b) { return 0.5f * (a + b); }
};

}  // namespace engine::physics
