#pragma once

#include "engine/physics/Layers.h"

namespace game::foundation {

// The game's physics layers: their numbers, names and collision matrix (GameLayers.cpp). The
// numbers are what objects store, so entries never move.
struct GameLayers {
    static constexpr int Default = engine::physics::Layers::Default;
    static constexpr int PlayerCollider = 1;
    static constexpr int GoalCollider = 2;
    static constexpr int Ball = 3;
    static constexpr int CollectablePowerUp = 4;
    static constexpr int StadiumLimits = 5;
    static constexpr int DummyPlayer = 6;
    static constexpr int PlayerStand = 7;
    static constexpr int PlayerLimb = 8;  // ragdoll limbs: collide with ground and walls only

    // Hands the names and the matrix to the engine; the game does it at start, before any scene.
    static void Register();
};

}  // namespace game::foundation
