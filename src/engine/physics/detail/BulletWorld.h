#pragma once

// The Bullet objects behind one PhysicsWorld, with the bridge's broadphase filter and material
// combination installed.

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics::detail {

// Exposes the predictive (swept) contacts of the last step, which count as touching.
class DynamicsWorld : public btSoftRigidDynamicsWorld {
public:
    using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const {
        return m_predictiveManifolds;
    }

protected:
    // Bullet's own speculative bounce takes both sides of a swept contact for rigid bodies and
    // crashes when the far side is a plain static object (a wall); it is redone here without that.
    void integrateTransforms(btScalar timeStep) override;
    // Only bodies with swept contacts (the ball) can make predictive contacts; Bullet would work
    // out every other body's next pose as well, and throw it away.
    void createPredictiveContacts(btScalar timeStep) override;
    // A kinematic body that was moved without turning keeps no spin: Bullet measures the turn as
    // the difference of two equal bases, which rounding leaves as a small spin (and costs a matrix
    // inverse, a quaternion and an arc cosine per body and step).
    void saveKinematicState(btScalar timeStep) override;

private:
    void applySpeculativeRestitution();
    btAlignedObjectArray<btRigidBody*> _swept;
};

// Pairs pass when their layers collide both ways (group = own layer bit, mask = matrix row), unless
// both are static, or one is kinematic and the other static and both are solid. Bullet's own rule
// would also drop kinematic-kinematic pairs and kinematic bodies against static triggers, which games
// need for moved characters and pickups. Cloth meets only its registered spheres.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class BulletWorld {
public:
    explicit BulletWorld(const btVector3& gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    DynamicsWorld& World() { return _world; }
    btCollisionDispatcher& Dispatcher() { return _dispatcher; }
    btSoftBodyWorldInfo& SoftInfo() { return _world.getWorldInfo(); }
    void SetGravity(const btVector3& g);

    // Forgets cached distance fields of a shape that is about to be deleted.
    void ForgetShape(btCollisionShape* shape);

    // Installs the process-wide material callbacks once.
    static void InstallMaterialCallbacks();

private:
    btSoftBodyRigidBodyCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    DynamicsWorld _world;
    PairFilter _filter;
};

}  // namespace engine::physics::detail
