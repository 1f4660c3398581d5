#pragma once

// A ball-and-socket joint with a twist limit and an elliptical swing cone, as a ragdoll limb needs.
// Frames follow Bullet's cone-twist convention: x is the twist axis, span1 is the swing about z and
// span2 the swing about y. The relative rotation (A's frame seen from B's) is split into a twist
// about x followed by the shortest swing that carries B's x onto A's.
//
// It is a cheaper stand-in for btConeTwistConstraint: no quaternions, one atan2 per limit, and the
// angles worked out once per step (getInfo1) and reused for the rows (getInfo2). A limit adds a
// one-sided row only when it is passed or about to be, so a limb well inside its limits costs the
// three rows of the socket alone.

#include <btBulletDynamicsCommon.h>

namespace engine::physics::detail {

class LimbJoint : public btTypedConstraint {
public:
    // Frames are in each body's own (centre of mass) space.
    LimbJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB);
    // Tied to the world: `frameInWorld` is the fixed frame A is held to.
    LimbJoint(btRigidBody& a, const btTransform& frameA, const btTransform& frameInWorld);

    // Radians: span1 about the frame's z axis, span2 about its y axis, twist either way about x.
    void setLimit(btScalar span1, btScalar span2, btScalar twist);
    btScalar swingSpan1() const { return _span1; }
    btScalar swingSpan2() const { return _span2; }
    btScalar twistSpan() const { return _twistSpan; }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

    // BT_CONSTRAINT_STOP_ERP sets how hard a passed limit is pushed back; the rest is ignored.
    void setParam(int num, btScalar value, int axis = -1) override;
    btScalar getParam(int num, int axis = -1) const override;

private:
    struct Limit {
        btVector3 axis;  // relative angular velocity (A minus B) along it moves back inside
        btScalar depth;  // how far past the limit, radians; negative while still short of it
        bool locked;     // held both ways (a limit of next to nothing)
    };

    void setFrames(const btTransform& frameA, const btTransform& frameB);
    void measure();

    // Frame axes and anchors in each body's space.
    btVector3 _axisA[2];  // x, y
    btVector3 _axisB[3];  // x, y, z
    btVector3 _anchorA, _anchorB;
    btScalar _span1 = SIMD_HALF_PI, _span2 = SIMD_HALF_PI, _twistSpan = SIMD_PI;
    btScalar _cosSwingReach = 0, _cosTwistReach = -1, _edgeSineFloor = 0;
    btScalar _limitErp = btScalar(0.3);
    btScalar _stepTime = btScalar(1) / 60;  // the last step's, until there is one

    // This step's state, from getInfo1.
    btVector3 _armA, _armB;  // anchor offsets from each centre of mass, world space
    btVector3 _gap;          // anchor on A minus anchor on B
    Limit _limits[2];
    int _numLimits = 0;
};

}  // namespace engine::physics::detail
