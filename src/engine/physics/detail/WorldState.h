#pragma once

// Everything behind a PhysicsWorld: the Bullet world, the records of registered components, the
// waiting lists and the contact tracker. Components call in here through PhysicsWorld.
//
// Registration is deferred: OnEnable only queues a component, and the queue is worked off at the
// start of the next step or query (Flush), so a body and its colliders enabled in any order are
// built once. Removal is immediate, because a collider leaving mid-contact must send its end events
// at that moment and its shape must leave Bullet before it is freed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Records.h"

namespace engine::core {
class Scene;
class Engine;
}  // namespace engine::core

namespace engine::physics {
class PhysicsWorld;
class PhysicsSettings;
}  // namespace engine::physics

namespace engine::physics::detail {

class WorldState {
public:
    WorldState(PhysicsWorld& owner, core::Scene& scene);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // ---- registration, called by the components
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool sendEvents = true);
    void ColliderShapeChanged(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodySettingsChanged(RigidBody& b);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    void JointChanged(CharacterJoint& j);
    void AddCloth(ClothNet& n);
    void RemoveCloth(ClothNet& n);
    void ClothSpheresChanged(ClothNet& n);

    // Takes in the components of survivors that lost their world at the last scene load.
    void AdoptWaiting(PhysicsSettings& settings);

    // ---- running
    void Step(float dt);
    void PrepareQuery();
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                         bool includeTriggers);

    BulletWorld& Bullet() { return _bullet; }
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& g);

    int ColliderCount() const { return static_cast<int>(_recs.size()); }
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    int JointCount() const { return static_cast<int>(_joints.size()); }
    int TouchingPairCount() const { return _contacts.PairCount(); }

private:
    // flush
    void flush();
    bool hasPending() const;
    RigidBody* findBody(Collider& c) const;
    ColliderRec* createRec(Collider& c);
    void buildShape(ColliderRec& rec);
    void destroyRec(ColliderRec* rec);
    void attach(ColliderRec& rec);
    void detach(ColliderRec& rec);
    void claimColliders(RigidBody& b);
    Proxy& newProxy(ProxyKind kind);
    void destroyProxy(Proxy& p);
    void createColliderProxy(ColliderRec& rec, ProxyKind kind);
    void createBodyProxy(RigidBody& b);
    void rebuildBody(Proxy& p);
    void applyBodySettings(Proxy& p, float innerRadius);
    void readdBody(Proxy& p);
    bool scaleChanged(const Proxy& p) const;
    void placeFromTransform(Proxy& p);
    void parkTriggersOf(Proxy& bodyProxy);
    void addToBullet(Proxy& p);
    void removeFromBullet(Proxy& p);
    btTransform childFrame(const ColliderRec& rec, const core::Transform& bodyTransform) const;
    int filterGroup(const Proxy& p) const;
    int filterMask(const Proxy& p) const;

    // joints
    void connectPendingJoints();
    void connectJoint(CharacterJoint& j, Proxy& a, Proxy* b);
    void destroyJoint(JointRec& rec, bool backToPending);
    void releaseJointsOf(const Proxy& p);
    void updateJointStates(const Proxy& p);
    void placeJoint(JointRec& rec);
    void placeJoints();

    // cloth
    void createCloth(ClothNet& n);
    void refreshClothSpheres(Proxy& p);
    void syncCloth(Proxy& p);
    void sleepIdleCloth(Proxy& p);
    void readCloth(Proxy& p);

    // step
    void syncFromTransforms(bool forQuery);
    void syncBody(Proxy& p, bool forQuery);
    void syncStatic(Proxy& p);
    void syncCompoundChildren(Proxy& p);
    void rescale(Proxy& p);
    void setLayer(Proxy& p, int layer);
    void checkMatrix();
    void writeBack();
    void recover(Proxy& p);
    void sortBodies();
    void refreshJoined();

    PhysicsWorld& _owner;
    core::Scene& _scene;
    core::Engine& _engine;
    PhysicsSettings& _settings;
    glm::vec3 _gravity;
    BulletWorld _bullet;
    ContactTracker _contacts;

    std::vector<std::unique_ptr<ColliderRec>> _recs;
    std::vector<std::unique_ptr<Proxy>> _proxies;
    std::vector<std::unique_ptr<JointRec>> _joints;
    std::vector<Proxy*> _bodies;   // parents before children, so write-back never moves a written child
    std::vector<Proxy*> _joined;   // the bodies in collision, in the same order
    bool _joinedStale = true;      // a body came, went, was sorted or parked
    std::vector<Proxy*> _statics;  // Static and BodyTrigger
    std::vector<Proxy*> _cloths;
    bool _bodiesUnsorted = false;

    std::vector<Collider*> _pendingColliders;
    std::vector<ColliderRec*> _rehome;  // records waiting for a (new) Bullet object
    std::vector<RigidBody*> _pendingBodies;
    std::vector<CharacterJoint*> _pendingJoints;
    std::vector<ClothNet*> _pendingCloths;

    bool _jointsToTry = false;    // a joint was queued since the last attempt
    bool _jointsToPlace = false;  // a joint's bodies are both back in collision
    std::uint32_t _nextColliderId = 1;
    unsigned _matrixVersion = 0;
};

}  // namespace engine::physics::detail
