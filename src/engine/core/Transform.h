/*
 * Declares a node of the placement tree, which holds a local position, rotation and scale and
 * derives its world values from the parent when they are read. The parent and child links are
 * plain pointers that own nothing. Const getters may still rewrite the mutable cache, so reading a
 * stale transform is a write as far as threads are concerned.
 */
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::core {

class SceneObject;

// Placement of a scene object relative to its parent. World values are derived and cached;
// a change anywhere up the chain marks the subtree stale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& Object() const { return _owner; }

    // Local placement
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    // World placement
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // The reference points at the cache, so its contents change when a later read refreshes this
    // transform; copy it to keep an old pose.
    const glm::mat4& LocalToWorld() const;
    // Inverts anew on each call, so keep the result when converting many points.
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // The delta is in world axes and units, whatever the parent's rotation or scale.
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    // Hierarchy
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform& Root();
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change of world placement; lets caches (physics, renderer) skip unchanged objects.
    unsigned Version() const { return _version; }

private:
    // Linking and unlinking are private, so outside this class only these two friends can change
    // the hierarchy.
    friend class SceneObject;
    friend class Engine;
    void attach(Transform* parent, bool worldPositionStays);
    void detachFromParent();
    void markDirty();
    void refresh() const;

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    // Starts true so the first read computes the world values; while it is set, the two fields
    // below are out of date.
    mutable bool _dirty = true;
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Goes up even when a setter stores the value already there, so a new version means "may have
    // moved".
    unsigned _version = 0;
};

}  // namespace engine::core
