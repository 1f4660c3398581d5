/*
 * Replaces three stages of Bullet's world step with narrower ones. Kinematic velocities are
 * measured first, then contacts are predicted for swept bodies only, and after the solver has run,
 * those same predictive manifolds supply the impulses from which the bounce is worked out.
 */
#include "engine/physics/detail/BulletWorld.h"

namespace engine::physics::detail {

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    const bool restitution = m_applySpeculativeContactRestitution;
    // Switched off for the base call so that Bullet skips its own bounce pass, then restored, or
    // the setting would be lost after one step.
    m_applySpeculativeContactRestitution = false;
    btSoftRigidDynamicsWorld::integrateTransforms(timeStep);
    m_applySpeculativeContactRestitution = restitution;
    if (restitution) applySpeculativeRestitution();
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    _swept.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        // A zero threshold is Bullet's default and means no swept test.
        if (body->getCcdSquareMotionThreshold() != 0) _swept.push_back(body);
    }
    if (_swept.size() > 0) createPredictiveContactsInternal(&_swept[0], _swept.size(), timeStep);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == 0) return;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        const btTransform& from = body->getInterpolationWorldTransform();
        const btTransform& to = body->getWorldTransform();
        if (!(from.getBasis() == to.getBasis())) {
            body->saveKinematicState(timeStep);
            continue;
        }
        // A move of 0.1 in a time step of 0.02 gives 5. from refers to the transform overwritten
        // below, so this has to come first; that overwrite keeps the next call from counting the
        // same move again.
        const btVector3 velocity = (to.getOrigin() - from.getOrigin()) / timeStep;
        const btVector3 still(0, 0, 0);
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(still);
        body->setInterpolationLinearVelocity(velocity);
        body->setInterpolationAngularVelocity(still);
        body->setInterpolationWorldTransform(to);
    }
}

void DynamicsWorld::applySpeculativeRestitution() {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        btPersistentManifold* manifold = m_predictiveManifolds[i];
        btRigidBody* body0 = btRigidBody::upcast(const_cast<btCollisionObject*>(manifold->getBody0()));
        btRigidBody* body1 = btRigidBody::upcast(const_cast<btCollisionObject*>(manifold->getBody1()));
        // Given the raw collision objects, not the upcast pointers, so a wall that is no rigid
        // body still has its bounciness counted.
        const btScalar bounce =
            gCalculateCombinedRestitutionCallback(manifold->getBody0(), manifold->getBody1());
        if (bounce <= 0) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.m_appliedImpulse == 0) continue;
            // An applied impulse of 10 with a bounce of 0.4 gives a further 4, applied to the two
            // bodies in opposite directions.
            const btVector3 impulse = -pt.m_normalWorldOnB * pt.m_appliedImpulse * bounce;
            if (body0)
                body0->applyImpulse(impulse,
                                    pt.getPositionWorldOnA() - body0->getWorldTransform().getOrigin());
            if (body1)
                body1->applyImpulse(-impulse,
                                    pt.getPositionWorldOnB() - body1->getWorldTransform().getOrigin());
        }
    }
}

}  // namespace engine::physics::detail
