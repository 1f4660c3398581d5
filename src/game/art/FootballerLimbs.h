#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game::art {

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

// Size of a footballer of `level` 1..5: higher levels stand taller.
float LevelScale(int level);

// The limbs at `scale`, parents before children.
std::vector<LimbShape> FootballerLimbs(float scale = 1.0f);

}  // namespace game::art
