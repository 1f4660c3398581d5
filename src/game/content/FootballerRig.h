#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"

namespace game::match {
class PlayerAnimator;
class ObjectRagdoll;
}  // namespace game::match

namespace game::content {

// Bone names of the footballer rig. Every limb is one bone, one ragdoll body and one look part.
namespace bones {
inline constexpr const char* kRig = "Rig";  // holds the skeleton; the soles stand on its origin
inline constexpr const char* kPelvis = "Pelvis";
inline constexpr const char* kTorso = "Torso";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kUpperArmL = "UpperArm.L";
inline constexpr const char* kLowerArmL = "LowerArm.L";
inline constexpr const char* kUpperArmR = "UpperArm.R";
inline constexpr const char* kLowerArmR = "LowerArm.R";
inline constexpr const char* kUpperLegL = "UpperLeg.L";
inline constexpr const char* kLowerLegL = "LowerLeg.L";
inline constexpr const char* kUpperLegR = "UpperLeg.R";
inline constexpr const char* kLowerLegR = "LowerLeg.R";
inline constexpr const char* kBodyCollider = "BodyCollider";
}  // namespace bones

enum class LimbKind { Pelvis, Torso, Head, UpperArm, LowerArm, UpperLeg, LowerLeg };
enum class LimbSide { Centre, Left, Right };  // left is -x
enum class LimbShapeKind { Box, Capsule, Sphere };

// One limb as the rig builds it, already scaled. The limb's frame has its origin at the joint with
// its parent; arms and legs hang along -y from it, torso and head rise along +y.
struct LimbShape {
    std::string name;
    std::string parent;  // empty for the pelvis, whose parent is the "Rig" object
    LimbKind kind = LimbKind::Torso;
    LimbSide side = LimbSide::Centre;
    glm::vec3 joint{0.0f};  // the limb's origin in its parent's frame
    LimbShapeKind shape = LimbShapeKind::Capsule;
    glm::vec3 centre{0.0f};   // the collider's centre in the limb's frame
    glm::vec3 boxSize{0.0f};  // Box: full extents
    float radius = 0.0f;      // Capsule, Sphere
    float height = 0.0f;      // Capsule: along y, both caps included
    float mass = 1.0f;
    float swingLimit = 30.0f;  // degrees either way off the limb's rest direction
    float twistLimit = 15.0f;  // degrees about the limb's own axis
};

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
    game::match::PlayerAnimator* playerAnimator = nullptr;
    game::match::ObjectRagdoll* ragdoll = nullptr;  // null without limb physics
};

// Size of a footballer of `level` 1..5: higher levels stand taller.
float LevelScale(int level);

// Settings for a footballer of `level` (1..5) of the player's or the computer's side: its size and
// its kit (FootballerLook). The menu's figures pass `match` false: no ragdoll, no body collider.
FootballerRigSettings FootballerRigSettingsFor(int level, bool playerSide, bool match = true);

// The limbs at `scale`, parents before children.
std::vector<LimbShape> FootballerLimbs(float scale = 1.0f);

// The footballer's animator controller: states Idle, Running, Happy, Sad, HappyRun and SadRun, bool
// parameters "Idle", "Running", "Happy" and "Sad". Shown, first match wins: Happy (HappyRun while
// Running), Sad (SadRun while Running), Idle while "Idle" is set, Running, otherwise Idle.
// One controller per scale is built and shared.
engine::anim::ControllerPtr FootballerController(float scale = 1.0f);

// Builds the figure under `root`: the skeleton, the animator with PlayerAnimator on `root`, the
// ragdoll (ObjectRagdoll on `root`, kinematic limb bodies with joints) and the body collider.
FootballerRigParts BuildFootballerRig(engine::core::SceneObject& root,
                                      const FootballerRigSettings& settings = {});

}  // namespace game::content
