#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ClothNet.h"

// The match pitch: grass with stripes and markings, the boundary boards, the two goals, and the
// camera and sun of the match. Only looks: colliders are added by the match's own builders (the
// objects below carry the names and tags they look for).
namespace game::art {

struct PitchParts {
    engine::core::SceneObject* root = nullptr;
    engine::core::SceneObject* ground = nullptr;        // the grass (y = 0)
    std::vector<engine::core::SceneObject*> walls;      // tagged "wallsLimit", in tuning::PitchWalls() order
    engine::core::SceneObject* playerGoal = nullptr;    // at negative z, mouth towards +z
    engine::core::SceneObject* opponentGoal = nullptr;  // at positive z
    engine::physics::ClothNet* playerNet = nullptr;     // the goals' cloth backs (clothNets only)
    engine::physics::ClothNet* opponentNet = nullptr;
};

struct PitchOptions {
    bool playerGoal = true;  // the menu leaves it out: it would stand in front of the board
    bool opponentGoal = true;
    bool clothNets = false;  // the back of each net a cloth that gives when the ball hits it
};

// Grass, lines, boards and goals under a new "Pitch" object of `parent` (or a root).
PitchParts BuildPitch(engine::core::Engine& engine, engine::core::SceneObject* parent = nullptr,
                      const PitchOptions& options = {});

// A goal's frame and net under `goal`, in its local space: mouth on the local origin's line
// facing +z, net behind it. Both goals share the meshes, so they draw together. With `clothBack`
// the sloping back of the net is a cloth (returned), pinned to the frame and the ground all round.
engine::physics::ClothNet* AddGoalLook(engine::core::SceneObject& goal, bool clothBack = false);

// The match's camera rig: high behind the player's goal, tilted so the whole width shows.
engine::core::SceneObject& BuildMatchCamera(engine::core::Engine& engine);

// The sun with its shadow map over the pitch.
engine::core::SceneObject& BuildSun(engine::core::Engine& engine);

}  // namespace game::art
