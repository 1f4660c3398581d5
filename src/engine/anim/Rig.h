#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace engine::anim {

// Local placement of one bone.
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A pose of a whole rig, one entry per bone in the rig's order.
using Pose = std::vector<BonePose>;

// Blends b over a by weight w (0 = a, 1 = b), bone by bone.
void BlendPose(const Pose& a, const Pose& b, float w, Pose& out);

// Bones of a jointed figure, found by name under a root object and remembered with their bind pose
// (the local placement they had when bound). Bones are held by weak reference: a bone destroyed
// later is skipped, never touched.
class Rig {
public:
    // Finds each name under `root` (the root itself included, inactive objects too, depth first).
    // Names that are not found are kept as empty slots so indices stay stable; see Missing().
    void Bind(const core::SceneObject& root, const std::vector<std::string>& boneNames);

    int BoneCount() const { return static_cast<int>(_bones.size()); }
    int IndexOf(const std::string& name) const;  // -1 if the rig has no such bone
    const BonePose& BindPose(int i) const { return _bones[static_cast<std::size_t>(i)].bind; }
    std::vector<std::string> Missing() const;

    // Bind pose moved by a clip's offset.
    BonePose FromSample(int i, const BoneSample& s) const;
    // The bones' current local placement (what the world left them at).
    void CaptureInto(Pose& out) const;
    // Writes the pose to the bones' local placement. A bone with a dynamic body is where the pose
    // puts it: the body is teleported there and its velocity cleared, so the solver does not fight
    // the animation (a ragdoll gets its limbs back only while the animator is off).
    void Apply(const Pose& pose) const;

private:
    struct Bone {
        std::string name;
        core::Ref<core::SceneObject> object;
        core::Ref<physics::RigidBody> body;
        BonePose bind;
    };
    std::vector<Bone> _bones;
};

}  // namespace engine::anim
