#include "engine/physics/detail/LimbJoint.h"

#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

namespace {

// Not one of Bullet's own types, so nothing in Bullet casts it to one of its classes.
constexpr auto kType = static_cast<btTypedConstraintType>(MAX_CONSTRAINT_TYPE);

// A limit's row joins when the limb would reach it within this margin by the end of the step at its
// present speed, and then only stops it at the limit: a limb swinging into its stop meets it in that
// step, not one step later and some way past it.
constexpr btScalar kMargin = btScalar(0.035);
// Farther than this inside a limit, the angle is not worked out at all (no atan2). A limb turning
// faster than this in a step meets its limit a step late and is pushed back from past it.
constexpr btScalar kReach = btScalar(0.25);

// The cone's edge and its slope are worked out from 1 / span^2: a swing span stops just short of 0.
constexpr btScalar kMinSpan = btScalar(0.0175);
constexpr btScalar kMaxSpan = btScalar(170.0 * SIMD_PI / 180.0);

}  // namespace

LimbJoint::LimbJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
    : btTypedConstraint(kType, a, b) {
    setFrames(frameA, frameB);
    setLimit(_span1, _span2, _twistSpan);
}

LimbJoint::LimbJoint(btRigidBody& a, const btTransform& frameA, const btTransform& frameInWorld)
    : btTypedConstraint(kType, a) {
    // Body B is Bullet's fixed body, which sits at the origin: its space is the world's.
    setFrames(frameA, frameInWorld);
    setLimit(_span1, _span2, _twistSpan);
}

void LimbJoint::setFrames(const btTransform& frameA, const btTransform& frameB) {
    for (int i = 0; i < 2; ++i) _axisA[i] = frameA.getBasis().getColumn(i);
    for (int i = 0; i < 3; ++i) _axisB[i] = frameB.getBasis().getColumn(i);
    _anchorA = frameA.getOrigin();
    _anchorB = frameB.getOrigin();
}

void LimbJoint::setLimit(btScalar span1, btScalar span2, btScalar twist) {
    _span1 = std::clamp(span1, kMinSpan, kMaxSpan);
    _span2 = std::clamp(span2, kMinSpan, kMaxSpan);
    _twistSpan = std::clamp(twist, btScalar(0), kMaxSpan);
    // Whether an angle is within reach of its limit, told from its cosine (2: always).
    const btScalar narrowest = std::min(_span1, _span2);
    _cosSwingReach = narrowest > kReach ? std::cos(narrowest - kReach) : btScalar(2);
    _cosTwistReach = _twistSpan > kReach ? std::cos(_twistSpan - kReach) : btScalar(2);
    // Half the sine of the swing at the cone's edge, wherever it is (the sine has no dip between the
    // spans).
    _edgeSineFloor = btScalar(0.5) * std::min(std::sin(_span1), std::sin(_span2));
}

void LimbJoint::setParam(int num, btScalar value, int /*axis*/) {
    if (num == BT_CONSTRAINT_STOP_ERP) _limitErp = value;
}

btScalar LimbJoint::getParam(int num, int /*axis*/) const {
    return num == BT_CONSTRAINT_STOP_ERP ? _limitErp : btScalar(0);
}

// The angles and each limit's row direction, from the bodies' poses. Rates below are in terms of
// w = (A's angular velocity) - (B's), the only thing the angles depend on.
void LimbJoint::measure() {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    _armA = ra * _anchorA;
    _armB = rb * _anchorB;
    _gap = (ta.getOrigin() + _armA) - (tb.getOrigin() + _armB);

    const btVector3 xa = ra * _axisA[0];
    const btVector3 ya = ra * _axisA[1];
    const btVector3 xb = rb * _axisB[0];
    const btVector3 yb = rb * _axisB[1];
    const btVector3 zb = rb * _axisB[2];
    const btVector3 w = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
    // Does a limit this deep (negative: short of it), growing at `rate`, need a row this step?
    auto near = [this, &w](btScalar depth, const btVector3& rate) {
        return depth + std::max(rate.dot(w), btScalar(0)) * _stepTime > -kMargin;
    };

    // Swing: the angle from B's x to A's x, about n = unit(xb x xa). It grows at w.n; the cone's edge
    // L depends on where n points in B's y-z plane (its azimuth phi), which turns at
    // w.(xa x n) / sin(angle).
    const btScalar c = xa.dot(xb);
    const btVector3 k = xb.cross(xa);
    _numLimits = 0;
    const btScalar s = c < _cosSwingReach ? k.length() : btScalar(0);
    if (s > btScalar(1e-6)) {
        const btScalar swing = std::atan2(s, c);
        const btVector3 n = k / s;
        const btScalar ny = n.dot(yb);
        const btScalar nz = n.dot(zb);
        // The cone is an ellipse in swing-vector space: (swing nz / span1)^2 + (swing ny / span2)^2 = 1.
        const btScalar invY = 1 / (_span2 * _span2);
        const btScalar invZ = 1 / (_span1 * _span1);
        const btScalar edge = 1 / std::sqrt(ny * ny * invY + nz * nz * invZ);
        const btScalar depth = swing - edge;
        // d(edge)/d(phi), with ny = -sin(phi), nz = cos(phi).
        const btScalar slope = edge * edge * edge * ny * nz * (invY - invZ);
        // Near the rest pose the swing's direction turns wildly for the least motion; the rim is
        // far away there, so a floor on the sine keeps that out of the row without moving it at the rim.
        const btVector3 rate = n - xa.cross(n) * (slope / std::max(s, _edgeSineFloor));
        if (near(depth, rate)) _limits[_numLimits++] = Limit{-rate, depth, false};
    }

    // Twist: A's y against B's y carried along by the swing (the shortest turn from xb to xa,
    // by Rodrigues). It turns at w.(xa + xb) / (1 + c); near a half-turn swing it is undefined.
    if (c > btScalar(-0.999)) {
        const btVector3 swungY = yb * c + k.cross(yb) + k * (k.dot(yb) / (1 + c));
        const btScalar cosTwist = swungY.dot(ya);
        if (cosTwist < _cosTwistReach) {
            const btScalar twist = std::atan2(xa.dot(swungY.cross(ya)), cosTwist);
            const btVector3 rate = (twist > 0 ? xa + xb : -(xa + xb)) / (1 + c);
            if (_twistSpan < kMargin) {
                // Next to no play: one row either way, holding the twist at 0.
                _limits[_numLimits++] = Limit{-rate, std::abs(twist), true};
            } else if (const btScalar depth = std::abs(twist) - _twistSpan; near(depth, rate)) {
                _limits[_numLimits++] = Limit{-rate, depth, false};
            }
        }
    }
}

void LimbJoint::getInfo1(btConstraintInfo1* info) {
    measure();
    info->m_numConstraintRows = 3 + _numLimits;
    info->nub = 3;
}

void LimbJoint::getInfo2(btConstraintInfo2* info) {
    _stepTime = 1 / info->fps;  // for the next step's look ahead
    const int skip = info->rowskip;
    // The socket: the two anchor points move together, and their gap closes at erp per step. Row i
    // is the i-th component of (A's anchor velocity) - (B's): v + w x arm, so the angular part is
    // arm x e_i.
    const btScalar pull = info->fps * info->erp;
    const btVector3 armA = _armA;
    const btVector3 armB = _armB;
    const btVector3 crossA[3] = {
        {0, armA.z(), -armA.y()}, {-armA.z(), 0, armA.x()}, {armA.y(), -armA.x(), 0}};
    const btVector3 crossB[3] = {
        {0, armB.z(), -armB.y()}, {-armB.z(), 0, armB.x()}, {armB.y(), -armB.x(), 0}};
    for (int i = 0; i < 3; ++i) {
        btScalar* linA = info->m_J1linearAxis + i * skip;
        btScalar* angA = info->m_J1angularAxis + i * skip;
        linA[i] = 1;
        for (int j = 0; j < 3; ++j) angA[j] = crossA[i][j];
        if (info->m_J2linearAxis) {
            btScalar* linB = info->m_J2linearAxis + i * skip;
            btScalar* angB = info->m_J2angularAxis + i * skip;
            linB[i] = -1;
            for (int j = 0; j < 3; ++j) angB[j] = -crossB[i][j];
        }
        info->m_constraintError[i * skip] = -pull * _gap[i];
    }
    // The limits: one-sided, they only ever push back inside. Past the limit the error pushes the
    // limb back by limitErp per step; short of it, it lets the limb close the gap but not cross it.
    for (int l = 0; l < _numLimits; ++l) {
        const int row = (3 + l) * skip;
        const Limit& limit = _limits[l];
        btScalar* angA = info->m_J1angularAxis + row;
        for (int j = 0; j < 3; ++j) angA[j] = limit.axis[j];
        if (info->m_J2angularAxis) {
            btScalar* angB = info->m_J2angularAxis + row;
            for (int j = 0; j < 3; ++j) angB[j] = -limit.axis[j];
        }
        const btScalar depth = limit.depth;
        info->m_constraintError[row] = info->fps * depth * (depth > 0 ? _limitErp : btScalar(1));
        if (!limit.locked) {
            info->m_lowerLimit[row] = 0;
            info->m_upperLimit[row] = SIMD_INFINITY;
        }
    }
}

}  // namespace engine::physics::detail
