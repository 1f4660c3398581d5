#pragma once

// The bridge's bookkeeping behind each component. Owned by WorldState; components point at them.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/detail/LimbJoint.h"

namespace engine::core {
class Transform;
}

namespace engine::physics {
class Collider;
class RigidBody;
class CharacterJoint;
class ClothNet;
}  // namespace engine::physics

namespace engine::physics::detail {

struct Proxy;
struct JointRec;

// One registered collider. Its id is never reused, so pair keys stay unique for the world's life.
struct ColliderRec {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;  // user pointer: this record
    glm::vec3 shapeScale{1.0f};               // lossy scale the shape was built for
    float innerRadius = 0.0f;
    Proxy* proxy = nullptr;     // null while waiting to be (re)attached
    RigidBody* body = nullptr;  // the body it moves with, if any
    int compoundIndex = -1;     // child index inside its body's compound shape
    unsigned version = 0;       // compound children: transform version when their frame was set
    std::size_t slot = 0;       // index in WorldState::_recs
};

enum class ProxyKind : std::uint8_t {
    Static,       // collider without a body: follows its transform
    Body,         // a RigidBody with its solid colliders
    BodyTrigger,  // a trigger collider of a body: follows its own transform, reports to the body too
    Cloth,        // a ClothNet's soft body
};

// One Bullet collision object.
struct Proxy {
    ProxyKind kind = ProxyKind::Static;
    std::unique_ptr<btCollisionObject> object;   // a btRigidBody (massless unless Body), or a btSoftBody
    std::unique_ptr<btCollisionShape> ownShape;  // a body's compound (or empty) shape
    bool compound = false;
    RigidBody* body = nullptr;
    ClothNet* cloth = nullptr;
    core::Transform* source = nullptr;  // transform that places the object
    btVector3 offset{0, 0, 0};          // from the source's frame to the Bullet frame (scaled centre)
    unsigned version = 0;               // source version at the last sync
    bool synced = false;
    int layer = 0;
    int depth = 0;  // hierarchy depth of the source, parents write back first
    bool kinematic = false;
    // Body: kinematic without collideWhileKinematic, so not in Bullet (nor its triggers); its pose
    // is taken from the transform when it joins again.
    bool parked = false;
    std::vector<ColliderRec*> colliders;  // Body: solid colliders; Static/BodyTrigger: exactly one
    btTransform lastGood = btTransform::getIdentity();
    btVector3 preVelocity{0, 0, 0};           // linear velocity before the step, for contact reports
    std::vector<std::uint32_t> clothSpheres;  // Cloth: ids of colliders that push the cloth
    std::vector<glm::vec3> clothLocal;        // Cloth: rest positions in the source's local space
    int clothQuietSteps = 0;                  // Cloth: steps in a row at rest with no sphere near
    std::size_t slot = 0;                     // index in WorldState::_proxies
    std::size_t listSlot = 0;                 // index in its kind's list
    bool shapeDirty = false;
    std::vector<JointRec*> joints;  // Body: the joints tied to it

    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

struct JointRec {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<LimbJoint> constraint;
    Proxy* a = nullptr;
    Proxy* b = nullptr;  // null: tied to the world
    std::size_t slot = 0;
    bool inWorld = false;  // in Bullet: only while neither body is parked
};

inline Proxy* ProxyOf(const btCollisionObject* o) { return static_cast<Proxy*>(o->getUserPointer()); }
inline ColliderRec* RecOf(const btCollisionShape* s) {
    return static_cast<ColliderRec*>(s->getUserPointer());
}

// The collider behind point `index` of an object (a compound child index, or -1).
inline ColliderRec* ColliderAt(const Proxy& p, int index) {
    if (p.colliders.empty()) return nullptr;
    if (!p.compound) return p.colliders.front();
    auto* shape = static_cast<btCompoundShape*>(p.ownShape.get());
    if (index < 0 || index >= shape->getNumChildShapes()) return p.colliders.front();
    return RecOf(shape->getChildShape(index));
}

}  // namespace engine::physics::detail
