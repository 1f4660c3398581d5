#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "game/art/FootballerLimbs.h"

namespace game::formation {
class PlayerAnimator;
}  // namespace game::formation
namespace game::match {
class ObjectRagdoll;
}  // namespace game::match

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

// The limb table lives with the looks; the rig builds bodies and bones from it.
namespace bones = art::bones;
using art::FootballerLimbs;
using art::LevelScale;
using art::LimbKind;
using art::LimbShape;
using art::LimbShapeKind;
using art::LimbSide;

struct FootballerRigSettings {
    float scale = 1.0f;  // size of the figure; see LevelScale
    // Local y of the soles: the footballer's root stands 0.5 above the pitch.
    float groundOffset = -0.5f;
    // Kinematic limb bodies with colliders on the limb layer and character joints: the ragdoll.
    // The menu's figures go without.
    bool limbPhysics = true;
    // The "PlayerCollider" capsule around the figure (object "BodyCollider", tag and layer
    // "PlayerCollider", a kinematic body of its own): the only part that meets the ball, power-ups and
    // other footballers.
    bool bodyCollider = true;
    // The look of each limb (meshes, materials). When empty, plain capsules and boxes in
    // `plainColor` are added so the figure is never invisible.
    std::function<void(engine::core::SceneObject& limb, const LimbShape& shape)> dressLimb;
    glm::vec4 plainColor{0.85f, 0.85f, 0.9f, 1.0f};
};

// What BuildFootballerRig made. Pointers are for wiring during the build; keep Refs beyond it.
struct FootballerRigParts {
    engine::core::SceneObject* rig = nullptr;
    engine::core::SceneObject* bodyCollider = nullptr;  // null without one
    std::vector<engine::core::SceneObject*> limbs;      // in FootballerLimbs order
    engine::anim::Animator* animator = nullptr;
    game::formation::PlayerAnimator* playerAnimator = nullptr;
    game::match::ObjectRagdoll* ragdoll = nullptr;  // null without limb physics
};

// Settings for a footballer of `level` (1..5) of the player's or the computer's side: its size and
// its kit (FootballerLook). The menu's figures pass `match` false: no ragdoll, no body collider.
FootballerRigSettings FootballerRigSettingsFor(int level, bool playerSide, bool match = true);

// The footballer's animator controller: states Idle, Running, Happy, Sad, HappyRun and SadRun, bool
// parameters "Idle", "Running", "Happy" and "Sad". Shown, first match wins: Happy (HappyRun while
// Running), Sad (SadRun while Running), Idle while "Idle" is set, Running, otherwise Idle.
// One controller per scale is built and shared.
engine::anim::ControllerPtr FootballerController(float scale = 1.0f);

// Builds the figure under `root`: the skeleton, the animator with PlayerAnimator on `root`, the
// ragdoll (ObjectRagdoll on `root`, kinematic limb bodies with joints) and the body collider.
FootballerRigParts BuildFootballerRig(engine::core::SceneObject& root,
                                      const FootballerRigSettings& settings = {});

}  // namespace game::scenes
