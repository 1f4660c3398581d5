/*
 * Keeps object placements in a tree: setters store local values and mark the node and its subtree
 * stale, and a later read of a world value recomputes it, parents first. World setters solve for
 * the local value under the current parent and hand it to the local setters, so they share the
 * same invalidation. Reparenting reads the world pose under the old parent, switches the links,
 * and can then solve for that pose again under the new one.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"

namespace engine::core {

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    markDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized on entry because refresh and the direction helpers treat this as a pure rotation;
    // a caller that compares later must read the stored value back, as it can differ from q.
    _localRotation = glm::normalize(q);
    markDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    markDirty();
}

// Asking the parent for its world values refreshes it first, so one read brings the whole chain of
// ancestors up to date.
void Transform::refresh() const {
    if (!_dirty) return;
    // Translate * rotate * scale written out: the products with the zeros and ones of those
    // matrices change no value, they only cost two matrix products per object and change.
    // (Adding zero turns a negative zero positive, as those products do.)
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    glm::mat4 local;
    for (int c = 0; c < 3; ++c) local[c] = glm::vec4(rotation[c] * _localScale[c] + 0.0f, 0.0f);
    local[3] = glm::vec4(_localPosition + 0.0f, 1.0f);
    if (_parent) {
        _world = _parent->LocalToWorld() * local;
        // Rotation is carried beside the matrix, whose 3x3 part also holds scale. Normalizing here
        // keeps rounding errors from growing down a deep chain.
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const glm::mat4& Transform::LocalToWorld() const {
    refresh();
    return _world;
}
glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }
glm::quat Transform::Rotation() const {
    refresh();
    return _worldRotation;
}
// Multiplies the scales component by component up the chain and ignores rotations between them: a
// parent of (2, 1, 1) over a child of (3, 1, 1) gives (6, 1, 1) even if the child is turned.
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        // A world matrix is affine: its 3x3 part inverted is enough (physics writes every moving
        // limb back through here each step).
        SetLocalPosition(glm::vec3(glm::affineInverse(_parent->LocalToWorld()) * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}
void Transform::SetRotation(const glm::quat& q) {
    if (_parent) {
        // World rotation is parent * local, so the local one is the parent's inverse applied from
        // the left.
        SetLocalRotation(glm::inverse(_parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * kForward; }
glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::Rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
    const glm::quat r = AngleAxis(degrees, axis);
    if (worldSpace) {
        // Multiplying on the left turns about a world axis; on the right, as below, about the
        // object's own axis.
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(_localRotation * r);
    }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    const glm::vec3 dir = worldTarget - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Walks upwards starting at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::markDirty() {
    // A stale node never has fresh descendants (their refresh refreshes it first), so stop here.
    if (_dirty) {
        ++_version;
        return;
    }
    ++_version;
    _dirty = true;
    for (Transform* c : _children) c->markDirty();
}

// Only unlinks; cached world values are not marked stale here, which attach does once the new
// parent is set.
void Transform::detachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::attach(Transform* parent, bool worldPositionStays) {
    // Must be read before the links change: afterwards these calls would answer for the new
    // parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    detachFromParent();
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    markDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // Solves world = parent * local per axis: a world scale of 6 under a parent scale of 3
        // becomes 2. Under a parent scale of 0 the world value is kept as it is.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
}

}  // namespace engine::core
