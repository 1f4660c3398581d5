/*
 * Ties poses to scene objects by index: slot i of a pose belongs to the i-th name given to Bind,
 * which must run first. FromSample turns clip offsets into local placements, BlendPose mixes two
 * poses and Apply writes one to the objects. A name without an object keeps its slot, so the
 * indices stay aligned.
 */
#include "engine/anim/Rig.h"

#include <algorithm>

namespace engine::anim {

namespace {

// An object is tested before its children, so with repeated names the one nearest the root on a
// branch wins.
core::SceneObject* findByName(const core::SceneObject& obj, const std::string& name) {
    if (obj.Name() == name) return const_cast<core::SceneObject*>(&obj);
    for (core::Transform* child : obj.GetTransform().Children()) {
        if (core::SceneObject* found = findByName(child->Object(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void BlendPose(const Pose& a, const Pose& b, float w, Pose& out) {
    // out may be a or b itself: shrinking keeps the first n entries, and each is read before it is
    // overwritten.
    const std::size_t n = std::min(a.size(), b.size());
    out.resize(n);
    w = std::clamp(w, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        out[i].position = glm::mix(a[i].position, b[i].position, w);
        out[i].rotation = glm::normalize(glm::slerp(a[i].rotation, b[i].rotation, w));
    }
}

// The bind pose is whatever placement the bones have now, so binding after Apply would take an
// animated pose as the base for offsets.
void Rig::Bind(const core::SceneObject& root, const std::vector<std::string>& boneNames) {
    _bones.clear();
    for (const std::string& name : boneNames) {
        Bone bone;
        bone.name = name;
        if (core::SceneObject* found = findByName(root, name)) {
            bone.object = found;
            bone.body = found->GetComponent<physics::RigidBody>();
            bone.bind.position = found->GetTransform().LocalPosition();
            bone.bind.rotation = found->GetTransform().LocalRotation();
        }
        _bones.push_back(std::move(bone));
    }
}

int Rig::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> Rig::Missing() const {
    std::vector<std::string> out;
    for (const Bone& b : _bones) {
        if (!b.object) out.push_back(b.name);
    }
    return out;
}

BonePose Rig::FromSample(int i, const BoneSample& s) const {
    const BonePose& bind = BindPose(i);
    // The offset is added in the parent's axes: bind (0, 1, 0) plus (0, 0.1, 0) gives (0, 1.1, 0).
    // The sample's rotation, on the right, turns about the bone's own axes.
    return {bind.position + s.position, glm::normalize(bind.rotation * s.rotation)};
}

void Rig::CaptureInto(Pose& out) const {
    out.resize(_bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (core::SceneObject* o = _bones[i].object.Get()) {
            out[i] = {o->GetTransform().LocalPosition(), o->GetTransform().LocalRotation()};
        } else {
            out[i] = _bones[i].bind;
        }
    }
}

void Rig::Apply(const Pose& pose) const {
    const std::size_t n = std::min(pose.size(), _bones.size());
    for (std::size_t i = 0; i < n; ++i) {
        core::SceneObject* o = _bones[i].object.Get();
        if (!o || o->IsDestroyed()) continue;
        core::Transform& t = o->GetTransform();
        // Skip unchanged bones so caches keyed on the transform version stay warm.
        if (t.LocalPosition() != pose[i].position) t.SetLocalPosition(pose[i].position);
        if (t.LocalRotation() != pose[i].rotation) t.SetLocalRotation(pose[i].rotation);
        physics::RigidBody* body = _bones[i].body.Get();
        // Runs even when the placement is unchanged, as velocity gained since the last call would
        // carry the bone off the pose.
        if (body && !body->IsKinematic()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
}

}  // namespace engine::anim
