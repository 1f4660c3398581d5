/*
 * Describes a footballer's body as a list of jointed limbs with shapes, masses and joint limits.
 * baseLimbs lays the figure out at scale 1, and FootballerLimbs returns that list resized. Apart
 * from the pelvis, each joint is an offset from the parent's joint, and each shape's centre an
 * offset from its own. Parents come before their children in the list.
 */
#include "game/art/FootballerLimbs.h"

#include <algorithm>

namespace game::art {

namespace {

using namespace bones;

// ---------------------------------------------------------------- skeleton

LimbShape box(const char* name, const char* parent, LimbKind kind, glm::vec3 joint, glm::vec3 centre,
              glm::vec3 size, float mass, float swing, float twist) {
    LimbShape s;
    s.name = name;
    s.parent = parent;
    s.kind = kind;
    s.joint = joint;
    s.shape = LimbShapeKind::Box;
    s.centre = centre;
    s.boxSize = size;
    s.mass = mass;
    s.swingLimit = swing;
    s.twistLimit = twist;
    return s;
}

// A limb hanging from its joint, its capsule running from `top` down to `bottom` (limb frame y).
// Capsules reach a little past their joints so bent knees and elbows show no gap.
LimbShape capsule(const char* name, const char* parent, LimbKind kind, LimbSide side, glm::vec3 joint,
                  float radius, float top, float bottom, float mass, float swing, float twist) {
    LimbShape s;
    s.name = name;
    s.parent = parent;
    s.kind = kind;
    s.side = side;
    s.joint = joint;
    s.shape = LimbShapeKind::Capsule;
    // An upper arm from 0.06 to -0.33 gets its centre at -0.135 and a height of 0.39.
    s.centre = {0.0f, (top + bottom) * 0.5f, 0.0f};
    s.radius = radius;
    s.height = top - bottom;
    s.mass = mass;
    s.swingLimit = swing;
    s.twistLimit = twist;
    return s;
}

// The figure at scale 1: soles at y = 0, crown at about 2.05.
std::vector<LimbShape> baseLimbs() {
    using namespace bones;
    std::vector<LimbShape> l;
    // The pelvis joint is measured from the ground, and the heights of all other joints add up
    // from it: the torso's is at 0.95 + 0.1 = 1.05 and the head's at 1.61.
    l.push_back(box(kPelvis, "", LimbKind::Pelvis, {0, 0.95f, 0}, {0, 0.02f, 0}, {0.42f, 0.24f, 0.26f}, 3.0f,
                    25, 15));
    l.push_back(box(kTorso, kPelvis, LimbKind::Torso, {0, 0.1f, 0}, {0, 0.27f, 0}, {0.5f, 0.5f, 0.28f}, 5.0f,
                    30, 20));
    LimbShape head;
    head.name = kHead;
    head.parent = kTorso;
    head.kind = LimbKind::Head;
    head.joint = {0, 0.56f, 0};
    head.shape = LimbShapeKind::Sphere;
    head.centre = {0, 0.21f, 0};
    head.radius = 0.2f;
    head.mass = 1.5f;
    head.swingLimit = 40;
    head.twistLimit = 40;
    l.push_back(head);
    const struct {
        const char* upperArm;
        const char* lowerArm;
        const char* upperLeg;
        const char* lowerLeg;
        LimbSide side;
        float x;
    } sides[] = {{kUpperArmL, kLowerArmL, kUpperLegL, kLowerLegL, LimbSide::Left, -1.0f},
                 {kUpperArmR, kLowerArmR, kUpperLegR, kLowerLegR, LimbSide::Right, 1.0f}};
    for (const auto& s : sides) {
        l.push_back(capsule(s.upperArm, kTorso, LimbKind::UpperArm, s.side, {0.32f * s.x, 0.48f, 0}, 0.075f,
                            0.06f, -0.33f, 0.8f, 80, 40));
        l.push_back(capsule(s.lowerArm, s.upperArm, LimbKind::LowerArm, s.side, {0, -0.3f, 0}, 0.065f, 0.04f,
                            -0.34f, 0.6f, 70, 10));
    }
    for (const auto& s : sides) {
        // The hip is at 0.95 - 0.05 = 0.90 and the knee 0.45 below it. The thigh runs to -0.48,
        // which is 0.03 past the knee.
        l.push_back(capsule(s.upperLeg, kPelvis, LimbKind::UpperLeg, s.side, {0.12f * s.x, -0.05f, 0}, 0.1f,
                            0.08f, -0.48f, 2.0f, 60, 15));
        // The shin ends at the sole, as far below the knee as the knee is above the ground.
        l.push_back(capsule(s.lowerLeg, s.upperLeg, LimbKind::LowerLeg, s.side, {0, -0.45f, 0}, 0.085f, 0.05f,
                            -0.45f, 1.4f, 60, 5));
    }
    return l;
}

}  // namespace

float LevelScale(int level) {
    // Levels outside 1 to 5 count as the nearest end: 0 gives 1.0 like level 1, and 9 gives 1.32
    // like level 5.
    level = std::clamp(level, 1, 5);
    return 1.0f + 0.08f * static_cast<float>(level - 1);
}

std::vector<LimbShape> FootballerLimbs(float scale) {
    // A new list each call, so scales do not build up from one call to the next.
    std::vector<LimbShape> limbs = baseLimbs();
    for (LimbShape& s : limbs) {
        s.joint *= scale;
        s.centre *= scale;
        s.boxSize *= scale;
        s.radius *= scale;
        s.height *= scale;
        // Mass follows volume, which keeps the density the same: at 1.32 the pelvis goes from 3.0
        // to about 6.9. The swing and twist limits do not depend on size and stay as they are.
        s.mass *= scale * scale * scale;
    }
    return limbs;
}

}  // namespace game::art
