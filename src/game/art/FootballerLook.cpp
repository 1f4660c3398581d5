/*
 * Hangs coloured meshes on the limbs of a footballer. KitFor turns level and side into colours,
 * and DressLimb picks the parts by the limb's kind, sizing them from its collider so that the look
 * follows the rig's scale. Head and torso then go on to AddRankMark for the level's sign of rank.
 * Nearly every part passes through part(), which picks the mesh detail. The meshes built here are
 * made on first use and kept in function statics, so footballers share them and differ only in
 * placement, scale and colour.
 */
#include "game/art/FootballerLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Quality.h"
#include "game/art/Looks.h"
#include "game/art/Palette.h"
#include "game/art/Signs.h"

namespace game::art {

using engine::core::SceneObject;
using engine::render::MeshPtr;
namespace pr = engine::render::primitives;
namespace pl = palette;
using looks::Opaque;

namespace {

glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// The cape's place behind the torso and its thickness, in torso depths.
constexpr float kCapeBack = 0.62f;
// The shirt's back lies at 0.525 torso depths (half of 1.05). The cape spans 0.57 to 0.67, so it
// clears the shirt, and the number is placed from these same two values.
constexpr float kCapeThickness = 0.1f;

// Far away (and in the shadow map) the crown is a plain band with six points, a tenth of the faces.
MeshPtr farCrownMesh() {
    // Filled by the first call; crownMesh uses this one mesh both for shadows and for the far
    // view.
    static MeshPtr mesh;
    if (mesh) return mesh;
    engine::render::MeshBuilder b;
    b.SetColor(pl::kGold);
    b.SetPlacement({0, 0.06f, 0});
    b.AddCylinder(0.5f, 0.54f, 0.12f, 8, false);
    for (int i = 0; i < 6; ++i) {
        // Angles start at +z, the front, and step by 60 degrees: point 0 sits at (0, 0.5) in x and
        // z, point 1 at about (0.43, 0.25). crownMesh uses the same angles, so the points stay in
        // place when the far mesh takes over.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        b.SetPlacement({std::sin(a) * 0.5f, 0.12f, std::cos(a) * 0.5f});
        b.AddCone(0.09f, 0.2f, 4);
    }
    mesh = b.Build("Crown@far");
    return mesh;
}

// The near crown: two nested bands give the rim its thickness, each point carries a ball, and a
// gem sits at the front (+z). Its colours are set here while building, which is why AddRankMark
// passes white for the part.
MeshPtr crownMesh() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    engine::render::MeshBuilder b;
    b.SetColor(pl::kGold);
    b.SetPlacement({0, 0.06f, 0});
    b.AddCylinder(0.5f, 0.54f, 0.12f, 20, false);
    b.SetPlacement({0, 0.06f, 0});
    b.AddCylinder(0.46f, 0.5f, 0.12f, 20, false);
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        b.SetPlacement({std::sin(a) * 0.5f, 0.12f, std::cos(a) * 0.5f});
        b.AddCone(0.09f, 0.2f, 8);
        b.SetPlacement({std::sin(a) * 0.5f, 0.34f, std::cos(a) * 0.5f});
        b.AddSphere(0.035f, 8, 6);
    }
    b.SetColor(pl::kGem);
    b.SetPlacement({0, 0.07f, 0.53f});
    b.AddSphere(0.05f, 10, 8);
    // The shadow and far meshes have to be set on the built mesh, hence the cast to a non-const
    // one. This is done before the pointer goes into the static, so callers get a finished crown.
    auto crown = std::const_pointer_cast<engine::render::Mesh>(b.Build("Crown"));
    crown->shadowMesh = farCrownMesh();
    crown->farMesh = farCrownMesh();
    crown->farRatio = 30.0f;  // about 25 pixels across at 540 x 960
    mesh = crown;
    return mesh;
}

MeshPtr starMesh() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart from the top, alternate between tip (0.5) and notch
        // (0.22): corner 0 is (0, 0.5), corner 1 is about (-0.13, 0.18). The outline must keep
        // this order round the star for the extrusion.
        const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? 0.5f : 0.22f;
        outline.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    engine::render::MeshBuilder b;
    b.AddExtrusion(outline, 0.12f);
    mesh = b.Build("Star");
    return mesh;
}

// One unit box serves shorts, shirt, chest band and boots. Each part scales it to its own size, so
// the 0.22 rounding stretches with the part and is not the same along each axis.
MeshPtr roundedBox() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    engine::render::MeshBuilder b;
    b.AddRoundedBox(glm::vec3(1.0f), 0.22f);
    auto box = std::const_pointer_cast<engine::render::Mesh>(b.Build("RoundedBox"));
    // Its rounding is a few pixels wide at most far away or in the shadow map.
    box->shadowMesh = engine::render::primitives::Cube();
    box->farMesh = engine::render::primitives::Cube();
    box->farRatio = 30.0f;
    mesh = box;
    return mesh;
}

// A square facing -z (the back), showing one digit of the shirt-number sheet.
MeshPtr numberMesh(int digit) {
    // One cached mesh per digit. The digit indexes this array and the sheet's cells unchecked, so
    // it must be 0 to 9; m refers to the slot, and assigning it below fills the cache.
    static MeshPtr meshes[10];
    MeshPtr& m = meshes[digit];
    if (m) return m;
    engine::render::MeshBuilder b;
    b.SetUvRect(KitNumbers().cells[static_cast<std::size_t>(digit)]);
    auto v = [](glm::vec3 p, glm::vec2 uv) {
        engine::render::Vertex vx;
        vx.position = p;
        vx.normal = {0, 0, -1};
        vx.uv = uv;
        return vx;
    };
    // Seen from behind, +x is to the viewer's right.
    b.AddTriangle(v({-0.5f, -0.5f, 0}, {0, 1}), v({0.5f, -0.5f, 0}, {1, 1}), v({0.5f, 0.5f, 0}, {1, 0}));
    // The second half of the square shares the diagonal with the first. The bottom corners take v
    // = 1 and the top ones v = 0, so v runs down the digit.
    b.AddTriangle(v({-0.5f, -0.5f, 0}, {0, 1}), v({0.5f, 0.5f, 0}, {1, 0}), v({-0.5f, 0.5f, 0}, {0, 0}));
    m = b.Build("KitNumber" + std::to_string(digit));
    return m;
}

// Adds one mesh to the limb, placed in the limb's own frame, so it moves with the bone. The
// quality level is read at the moment the part is added. glm's quaternion takes w first, so the
// default rotation is none.
void part(SceneObject& limb, const char* name, const MeshPtr& mesh, const glm::vec3& colour,
          const glm::vec3& pos, const glm::vec3& scale, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
    // Round parts in as many faces as the quality level affords.
    const int detail = limb.GetEngine().Service<engine::render::Quality>().settings.detail;
    looks::AddPart(limb, name, pr::AtDetail(mesh, detail), looks::Character(), Opaque(colour),
                   {pos, rot, scale});
}

// A capsule of radius r from y = top to y = bottom in the limb's frame.
void capsule(SceneObject& limb, const char* name, const glm::vec3& colour, float r, float top, float bottom,
             float x = 0.0f) {
    // A capsule can't be shorter than its two caps, so a short span is stretched evenly about its
    // middle: r 0.1 from 0 to -0.1 gives h 0.2 and reaches from 0.05 to -0.15. The y scale is half
    // of h because the primitive is two units tall but one across.
    const float h = std::max(top - bottom, 2.0f * r);
    part(limb, name, pr::Capsule(), colour, {x, 0.5f * (top + bottom), 0}, {2.0f * r, 0.5f * h, 2.0f * r});
}

}  // namespace

KitColors KitFor(int level, bool playerSide) {
    // The clamp comes first because level - 1 indexes the five-entry tables below.
    level = std::clamp(level, 1, 5);
    const glm::vec3 kit = playerSide ? pl::kPlayerKit : pl::kOpponentKit;
    const glm::vec3 dark = playerSide ? pl::kPlayerKitDark : pl::kOpponentKitDark;
    KitColors k;
    // Rookies wear a light shade; the shirt deepens with every level.
    const float shade[5] = {0.0f, 0.0f, 0.25f, 0.5f, 0.7f};
    // Level 1 goes 30% towards white, level 2 wears the plain kit colour, and levels 3 to 5 go 25,
    // 50 and 70% of the way to the dark shade.
    k.shirt = level == 1 ? mix(kit, glm::vec3(1.0f), 0.3f) : mix(kit, dark, shade[level - 1]);
    const glm::vec3 trims[5] = {glm::vec3(1.0f), glm::vec3(1.0f), pl::kBronze, pl::kSilver, pl::kGold};
    k.trim = trims[level - 1];
    k.mark = k.trim;
    k.shorts = level >= 4 ? dark * 0.8f : pl::kShorts;
    k.socks = level >= 3 ? k.shirt : glm::vec3(1.0f);
    // The index wraps over four entries, so levels 1 and 5 of a side share a skin. The opponent's
    // offset of 2 keeps both sides apart at equal level: at level 1 the player takes entry 1, the
    // opponent entry 3.
    k.skin = pl::kSkin[static_cast<std::size_t>((level + (playerSide ? 0 : 2)) % 4)];
    // Stepping by 3 changes the hair with each level, and the offset of 1 again separates the
    // sides: level 1 gives entry 0 for the player and 3 for the opponent.
    k.hair = pl::kHair[static_cast<std::size_t>((level * 3 + (playerSide ? 1 : 0)) % 4)];
    k.boots = level == 5 ? pl::kGold : pl::kBoots;
    return k;
}

void DressLimb(SceneObject& limb, const LimbShape& s, int level, bool playerSide) {
    const KitColors k = KitFor(level, playerSide);
    const glm::vec3 c = s.centre;
    switch (s.kind) {
        case LimbKind::Pelvis: {
            part(limb, "Shorts", roundedBox(), k.shorts, c, s.boxSize * glm::vec3(1.05f, 1.1f, 1.1f));
            break;
        }
        case LimbKind::Torso: {
            const glm::vec3 size = s.boxSize;
            part(limb, "Shirt", roundedBox(), k.shirt, c, size * glm::vec3(1.0f, 1.0f, 1.05f));
            // Collar and a band across the chest in the trim colour.
            part(limb, "Collar", pr::Cylinder(), k.trim, c + glm::vec3(0, size.y * 0.5f, 0),
                 {size.x * 0.42f, size.y * 0.08f, size.z * 0.8f});
            // The band is slightly wider and deeper than the shirt (1.02 against 1.0, 1.08 against
            // 1.05). With equal sizes their faces would coincide and flicker.
            if (level >= 2) {
                part(limb, "Band", roundedBox(), k.trim, c + glm::vec3(0, size.y * 0.12f, 0),
                     {size.x * 1.02f, size.y * 0.12f, size.z * 1.08f});
            }
            // The level as the shirt number on the back: the rank reads from the match camera.
            const float back = level >= 3 ? kCapeBack + kCapeThickness * 0.5f + 0.02f : 0.56f;
            // The number must lie outside whatever covers the back. With a cape it sits at 0.62 +
            // 0.05 + 0.02 = 0.69 depths, just beyond the cape's outer face at 0.67; without one,
            // 0.56 clears the band's back at 0.54. It bypasses part() because it needs the number
            // sheet's material. Changing the cape's or band's depth means checking these gaps.
            looks::AddPart(limb, "Number", numberMesh(std::clamp(level, 1, 5)), looks::KitNumber(),
                           Opaque(level == 5 ? pl::kGold : glm::vec3(1.0f)),
                           {c + glm::vec3(0, size.y * 0.02f, -size.z * back), glm::quat(1, 0, 0, 0),
                            glm::vec3(size.x * 0.62f)});
            AddRankMark(limb, s, level, playerSide);
            break;
        }
        case LimbKind::Head: {
            const float r = s.radius;
            part(limb, "Face", pr::Sphere(), k.skin, c, glm::vec3(2.0f * r));
            // Hair: a cap over the crown and the back of the head.
            part(limb, "Hair", pr::Sphere(), k.hair, c + glm::vec3(0, r * 0.28f, -r * 0.12f),
                 glm::vec3(2.12f * r, 1.6f * r, 2.1f * r));
            // Each eye's centre is about 0.98 r from the head's centre, just under the skin, so
            // only its front bulges out of the face.
            for (float sx : {-1.0f, 1.0f}) {
                part(limb, "Eye", pr::SmallSphere(), glm::vec3(0.08f),
                     c + glm::vec3(sx * r * 0.38f, r * 0.05f, r * 0.9f),
                     glm::vec3(r * 0.24f, r * 0.3f, r * 0.16f));
            }
            // Centred on the lowest point of the head, so its upper part is hidden inside the face
            // and no gap shows.
            part(limb, "Neck", pr::Cylinder(), k.skin, c + glm::vec3(0, -r * 1.0f, 0),
                 {r * 0.9f, r * 0.6f, r * 0.9f});
            AddRankMark(limb, s, level, playerSide);
            break;
        }
        case LimbKind::UpperArm: {
            // The ends come from the collider's centre and height. With centre y -0.3, height 0.6
            // and radius 0.1 the arm runs from 0 to -0.6, and the sleeve from 0.02 to -0.33, a
            // little past the middle.
            const float top = c.y + s.height * 0.5f, bottom = c.y - s.height * 0.5f;
            capsule(limb, "Arm", k.skin, s.radius * 0.92f, top, bottom);
            // Short sleeve over the upper half.
            capsule(limb, "Sleeve", k.shirt, s.radius * 1.25f, top + s.radius * 0.2f, c.y - s.height * 0.05f);
            break;
        }
        case LimbKind::LowerArm: {
            const float top = c.y + s.height * 0.5f, bottom = c.y - s.height * 0.5f;
            capsule(limb, "Forearm", k.skin, s.radius, top, bottom);
            // The hand's centre is 0.4 radii above the forearm's end and its own radius is 1.2, so
            // it reaches 0.8 radii beyond the collider.
            part(limb, "Hand", pr::SmallSphere(), k.skin, {0, bottom + s.radius * 0.4f, 0},
                 glm::vec3(s.radius * 2.4f));
            break;
        }
        case LimbKind::UpperLeg: {
            const float top = c.y + s.height * 0.5f, bottom = c.y - s.height * 0.5f;
            capsule(limb, "Thigh", k.skin, s.radius * 0.95f, top, bottom);
            // The cloth is wider than the thigh (1.3 against 0.95 radii) and begins 0.3 radii
            // above it, so the skin's upper end stays covered.
            capsule(limb, "ShortsLeg", k.shorts, s.radius * 1.3f, top + s.radius * 0.3f,
                    c.y - s.height * 0.05f);
            break;
        }
        case LimbKind::LowerLeg: {
            const float top = c.y + s.height * 0.5f, bottom = c.y - s.height * 0.5f;
            // The sock stops one radius above the collider's end to leave room for the boot. The
            // boot spans from 0.1 radii below that end to 1.2 above it, so the two overlap by 0.2
            // and the ankle stays closed.
            capsule(limb, "Sock", k.socks, s.radius * 1.02f, top, bottom + s.radius);
            // Boot: a rounded block at the sole, longer towards the toes (+z).
            part(limb, "Boot", roundedBox(), k.boots, {0, bottom + s.radius * 0.55f, s.radius * 0.7f},
                 {s.radius * 2.3f, s.radius * 1.3f, s.radius * 3.6f});
            break;
        }
    }
}

// Clamps the level itself, since it can be called without DressLimb.
void AddRankMark(SceneObject& limb, const LimbShape& s, int level, bool playerSide) {
    level = std::clamp(level, 1, 5);
    if (level == 1) return;
    const KitColors k = KitFor(level, playerSide);
    if (s.kind == LimbKind::Head) {
        const float r = s.radius;
        if (level == 5) {
            // The crown's band is about 0.95 r in radius, while the head at this height (0.7 r up)
            // is only about 0.71 r, so the band stands clear of the face.
            part(limb, "Crown", crownMesh(), glm::vec3(1.0f), s.centre + glm::vec3(0, r * 0.7f, -r * 0.05f),
                 glm::vec3(r * 1.9f));
        } else {
            const glm::vec3 band = level == 2 ? glm::vec3(1.0f) : k.trim;
            part(limb, "Headband", pr::Cylinder(), band, s.centre + glm::vec3(0, r * 0.42f, 0),
                 {r * 2.2f, r * 0.32f, r * 2.2f}, engine::core::Euler(-8, 0, 0));
        }
        return;
    }
    // Only torsos from level 3 up get past here; the level 2 chest band is DressLimb's work.
    if (s.kind != LimbKind::Torso || level < 3) return;
    const glm::vec3 size = s.boxSize;
    const glm::vec3 capeColor =
        level == 3 ? (playerSide ? pl::kPlayerKitDark : pl::kOpponentKitDark) : k.mark;
    // The cape hangs straight from the shoulders down the back; the shirt number sits on it.
    const float len = size.y * 2.0f;
    // The cape is two torso heights long, and its centre is set so that the top edge meets the
    // shoulders. For a torso 0.6 high it runs from 0.32 above the torso's centre to 0.88 below. It
    // is a plain part of the torso, so it turns rigidly with it.
    part(limb, "Cape", pr::Cube(), capeColor,
         s.centre + glm::vec3(0, size.y * 0.5f - len * 0.5f + 0.02f, -size.z * kCapeBack),
         {size.x * 1.05f, len, size.z * kCapeThickness});
    part(limb, "Clasp", pr::SmallSphere(), k.mark, s.centre + glm::vec3(0, size.y * 0.45f, size.z * 0.4f),
         glm::vec3(size.z * 0.35f));
    if (level == 4) {
        part(limb, "Star", starMesh(), pl::kSilver, s.centre + glm::vec3(0, size.y * 0.05f, size.z * 0.55f),
             glm::vec3(size.x * 0.45f));
    }
}

// Level and side are captured by value, so the returned function stays valid after this call; it
// dresses one limb per call.
std::function<void(SceneObject&, const LimbShape&)> LimbDresser(int level, bool playerSide) {
    return [level, playerSide](SceneObject& limb, const LimbShape& shape) {
        DressLimb(limb, shape, level, playerSide);
    };
}

}  // namespace game::art
