/*
 * Builds the meshes of the match's props in code and hangs them as parts under objects the caller
 * passes in. The helpers shape each mesh at a fixed size with a MeshBuilder, and the Add functions
 * keep the results in static slots, so later calls share the geometry and differ in scale, place
 * and tint. Meshes meant to be tinted have white vertex colours, while the others carry their own
 * colours. The fire, bounce and trail effects are finished child objects, switched off before they
 * are returned. The ball's shadow is the one look with per-frame work, done by GroundBlob.
 */
#include "game/art/PropLooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/Looks.h"
#include "game/art/Palette.h"

namespace game::art {

using engine::core::SceneObject;
using engine::render::MeshBuilder;
using engine::render::MeshPtr;
using engine::render::Vertex;
namespace pr = engine::render::primitives;
namespace pl = palette;
using looks::Opaque;

namespace {

// Fills the slot on the first call and hands out the shared pointer kept there from then on. The
// slots are function-local statics, so a change to a mesh would show on each object that uses it.
// Nothing locks the test and the store, so calls have to come from one thread.
template <class F>
MeshPtr once(MeshPtr& slot, F build) {
    if (!slot) slot = build();
    return slot;
}

// A subdivided icosahedron, each small face black when it is near one of the twelve corners
// (the pentagons) and white elsewhere: reads as a classic ball from any side. Radius 0.5.
MeshPtr ballMesh() {
    // The golden ratio, about 1.618: with it the twelve corners form a regular icosahedron, and
    // normalising puts them on the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                      {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                      {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& c : corners) c = glm::normalize(c);
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    MeshBuilder b;
    // Each of the 20 faces becomes 6 x 6 = 36 small triangles, 21 upright and 15 inverted, 720 in
    // the whole ball.
    const int n = 6;  // subdivisions per edge
    auto colourAt = [&](const glm::vec3& p) {
        // The largest dot product belongs to the nearest corner. The limit 0.955 is the cosine of
        // about 17 degrees, and neighbouring corners are about 63 degrees apart, so the black
        // patches stay clear of each other.
        float best = -1.0f;
        for (const auto& c : corners) best = std::max(best, glm::dot(p, c));
        return best > 0.955f ? pl::kBallBlack : pl::kBallWhite;
    };
    for (const auto& f : faces) {
        const glm::vec3 a = corners[static_cast<std::size_t>(f[0])],
                        bb = corners[static_cast<std::size_t>(f[1])],
                        c = corners[static_cast<std::size_t>(f[2])];
        // Steps i along one edge and j along the other, then pushes the point out to the unit
        // sphere. It stays within the face as long as i + j is at most n.
        auto pt = [&](int i, int j) {
            return glm::normalize(a + (bb - a) * (static_cast<float>(i) / n) +
                                  (c - a) * (static_cast<float>(j) / n));
        };
        auto tri = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
            // The colour is picked once, at the triangle's centre, and given to its three
            // vertices. Picking it per vertex would blur the border between black and white.
            const glm::vec3 centre = glm::normalize(p0 + p1 + p2);
            const glm::vec4 col(colourAt(centre), 1.0f);
            auto v = [&](const glm::vec3& p) {
                Vertex vx;
                vx.position = p * 0.5f;
                // On a sphere round the origin the unit position is also the normal, so the facets
                // shade as one smooth ball.
                vx.normal = p;
                vx.color = col;
                return vx;
            };
            b.AddTriangle(v(p0), v(p1), v(p2));
        };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n - i; ++j) {
                tri(pt(i, j), pt(i + 1, j), pt(i, j + 1));
                // The inverted triangle between two upright ones. The last one in each row has no
                // such partner, since pt(i + 1, j + 1) would fall outside the face.
                if (i + j + 1 < n) tri(pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1));
            }
        }
    }
    return b.Build("Ball");
}

// Builds five tongues, each an outer cone with a smaller, brighter one inside: the middle one is 1
// unit tall and the four round it 0.62. As the tallest cone is 1 unit, a part's scale is roughly
// the height of its flames.
MeshPtr flameMesh() {
    MeshBuilder b;
    // Three tongues of flame: cones leaning out, hot core colours at the base via a second cone.
    const std::array<glm::vec3, 5> tongues = {
        {{0, 0, 0}, {0.18f, 0, 0.05f}, {-0.16f, 0, 0.08f}, {0.04f, 0, -0.17f}, {-0.06f, 0, -0.12f}}};
    for (std::size_t i = 0; i < tongues.size(); ++i) {
        const float h = i == 0 ? 1.0f : 0.62f;
        b.SetColor(glm::vec4(pl::kFire, 0.8f));
        // The lean follows from the offset, at 60 degrees per unit, so each tongue tips away from
        // the middle: x = 0.18 gives 10.8 degrees towards +x, and the tongue at the origin stands
        // straight.
        b.SetPlacement(tongues[i], engine::core::Euler(tongues[i].z * 60.0f, 0, -tongues[i].x * 60.0f));
        b.AddCone(i == 0 ? 0.26f : 0.16f, h, 10);
        b.SetColor(glm::vec4(pl::kFireCore, 0.9f));
        b.SetPlacement(tongues[i] + glm::vec3(0, 0.02f, 0),
                       engine::core::Euler(tongues[i].z * 60.0f, 0, -tongues[i].x * 60.0f));
        b.AddCone(i == 0 ? 0.15f : 0.09f, h * 0.55f, 8);
    }
    return b.Build("Flame");
}

// Icon outlines in the xy plane, about one unit tall, extruded into chunky badges.
std::vector<glm::vec2> boltOutline() {
    return {{0.12f, 0.55f}, {-0.28f, -0.02f}, {-0.02f, -0.02f}, {-0.16f, -0.55f},
            {0.3f, 0.08f},  {0.04f, 0.08f},   {0.2f, 0.55f}};
}

std::vector<glm::vec2> flameOutline() {
    // A teardrop with a pointed, slightly bent tip and a notch on one side.
    return {{0.05f, 0.55f},  {0.2f, 0.3f},    {0.3f, 0.1f},     {0.33f, -0.1f},  {0.28f, -0.3f},
            {0.15f, -0.43f}, {0.0f, -0.47f},  {-0.15f, -0.43f}, {-0.28f, -0.3f}, {-0.33f, -0.1f},
            {-0.3f, 0.08f},  {-0.22f, 0.24f}, {-0.16f, 0.12f},  {-0.1f, 0.3f},   {-0.04f, 0.43f}};
}

// Three bars 60 degrees apart make six arms, since each bar runs through the centre. Each arm gets
// two twigs, twelve in total.
void addSnowflake(MeshBuilder& b) {
    for (int i = 0; i < 3; ++i) {
        const float a = 60.0f * static_cast<float>(i);
        b.SetPlacement({0, 0, 0}, engine::core::Euler(0, 0, a));
        b.AddBox({0.12f, 1.1f, 0.12f});
        for (float end : {-1.0f, 1.0f}) {
            for (float side : {-1.0f, 1.0f}) {
                const glm::quat q = engine::core::Euler(0, 0, a);
                const glm::vec3 at = q * glm::vec3(side * 0.1f, end * 0.36f, 0);
                // The sign side * end turns the twig's outer end away from the bar in all four
                // cases. At the upper right it is -40 degrees and at the lower right +40, and both
                // outer ends point right.
                b.SetPlacement(at, engine::core::Euler(0, 0, a + side * end * -40.0f));
                b.AddBox({0.08f, 0.28f, 0.1f});
            }
        }
    }
    // Placement stays set between shapes, so it has to go back to the origin here or the hub would
    // land on the last twig.
    b.SetPlacement({0, 0, 0});
    b.AddSphere(0.12f, 10, 8);
}

// Models one icon round the origin with its colours in the vertices, so the part that shows it is
// tinted white. Kinds outside 0 to 3 take the default branch; AddPowerUpLook clamps first, so in
// practice that is kind 4.
MeshPtr powerUpIcon(int kind) {
    MeshBuilder b;
    switch (kind) {
        case 0: {  // BouncyBall: a green ball on a spring
            b.SetColor(pl::kBouncy);
            b.SetPlacement({0, 0.25f, 0});
            b.AddSphere(0.32f, 16, 12);
            b.SetColor(glm::vec3(0.95f));
            b.SetPlacement({0, 0.25f, 0}, engine::core::Euler(90, 0, 0));
            b.AddTorus(0.33f, 0.04f, 24, 6);
            b.SetColor(pl::kSteel);
            for (int i = 0; i < 3; ++i) {
                // The spring is three separate tilted rings at y = -0.16, -0.29 and -0.42, below
                // the ball, whose lowest point is at -0.07.
                b.SetPlacement({0, -0.16f - 0.13f * static_cast<float>(i), 0}, engine::core::Euler(8, 0, 0));
                b.AddTorus(0.18f, 0.035f, 18, 6);
            }
            break;
        }
        case 1: {  // FireBall: a flame badge
            b.SetColor(pl::kFire);
            b.AddExtrusion(flameOutline(), 0.22f);
            b.SetColor(pl::kFireCore);
            // The scale shrinks the depth too: 0.5 * 0.55 = 0.275, still thicker than the 0.22 of
            // the outer flame. With less depth the core would be buried inside it.
            b.SetPlacement({0, -0.16f, 0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(0.55f));
            b.AddExtrusion(flameOutline(), 0.5f);
            break;
        }
        case 2: {  // MovementSpeed: a lightning bolt
            b.SetColor(pl::kSpeed);
            b.AddExtrusion(boltOutline(), 0.2f);
            break;
        }
        case 3: {  // FreezeOpponent: a snowflake
            b.SetColor(pl::kFreeze);
            addSnowflake(b);
            break;
        }
        default: {  // BigBall: a big ball growing out of a small one
            b.SetColor(pl::kBigBall);
            b.SetPlacement({0.08f, 0.06f, 0});
            b.AddSphere(0.34f, 16, 12);
            b.SetPlacement({-0.34f, -0.3f, 0});
            b.AddSphere(0.14f, 12, 8);
            b.SetColor(glm::vec3(1.0f));
            // The plus sign reaches from z = 0.30 to 0.36 and the ball's surface is at 0.34 there,
            // so the bars are rooted in the ball and still stand out. Both bars use this one
            // placement.
            b.SetPlacement({0.08f, 0.06f, 0.33f});
            b.AddBox({0.3f, 0.08f, 0.06f});
            b.AddBox({0.08f, 0.3f, 0.06f});
            break;
        }
    }
    return b.Build("PowerUpIcon" + std::to_string(kind));
}

// The pad's tint, keyed like the switch in powerUpIcon. A new kind needs a case in both, and a
// wider clamp and icon array in AddPowerUpLook.
glm::vec3 powerUpColour(int kind) {
    switch (kind) {
        case 0:
            return pl::kBouncy;
        case 1:
            return pl::kFire;
        case 2:
            return pl::kSpeed;
        case 3:
            return pl::kFreeze;
        default:
            return pl::kBigBall;
    }
}

// White, so that one pad mesh serves all kinds and takes its colour from the part.
MeshPtr padMesh() {
    MeshBuilder b;
    b.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    b.AddDisc(0.75f, 28);
    b.SetColor(glm::vec4(1.0f));
    // The rim overlaps the disc between 0.62 and 0.75, so it is raised a little to keep the two
    // surfaces from flickering through each other.
    b.SetPlacement({0, 0.005f, 0});
    b.AddRing(0.62f, 0.75f, 28);
    return b.Build("PowerUpPad");
}

// The disc ends at 0.62 where the solid rim begins, so the two don't blend over each other. Both
// are white, and the renderer's colour tints them.
MeshPtr markMeshOf(int segments, const char* name) {
    MeshBuilder b;
    // Mostly opaque, so the team colour stays itself on the green instead of turning muddy.
    b.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.78f));
    b.AddDisc(0.62f, segments);
    b.SetColor(glm::vec4(1.0f));
    b.SetPlacement({0, 0.004f, 0});
    b.AddRing(0.62f, 0.8f, segments);
    return b.Build(name);
}

MeshPtr markMesh() {
    // The built mesh comes back as a pointer to const, and the cast lets the far version be
    // attached. This happens before AddFormationMarkLook stores the mesh, so no renderer is using
    // it yet.
    auto mark = std::const_pointer_cast<engine::render::Mesh>(markMeshOf(28, "FormationMark"));
    // A board's worth of marks lie on the pitch; the far ones need no round edge.
    mark->farMesh = markMeshOf(12, "FormationMark@far");
    mark->farRatio = 18.0f;
    return mark;
}

MeshPtr trailMesh() {
    MeshBuilder b;
    // Three streaks on the ground behind the runner, fading out backwards (vertex alpha).
    for (float x : {-0.25f, 0.0f, 0.25f}) {
        // Comparing floats exactly works here because x comes straight from the literals in the
        // list. The middle streak ends at z = -2.4 and the outer two at -1.8.
        const float len = x == 0.0f ? 2.2f : 1.6f;
        auto v = [&](glm::vec3 p, float a) {
            Vertex vx;
            vx.position = p;
            vx.normal = {0, 1, 0};
            vx.color = glm::vec4(1, 1, 1, a);
            return vx;
        };
        // Each streak narrows from 0.14 to 0.04 wide and starts 0.2 behind the origin. Behind
        // means -z, so the runner has to face +z in its own space.
        const glm::vec3 p0(x - 0.07f, 0.03f, -0.2f), p1(x + 0.07f, 0.03f, -0.2f),
            p2(x + 0.02f, 0.03f, -0.2f - len), p3(x - 0.02f, 0.03f, -0.2f - len);
        b.AddTriangle(v(p0, 0.8f), v(p1, 0.8f), v(p2, 0.0f));
        b.AddTriangle(v(p0, 0.8f), v(p2, 0.0f), v(p3, 0.0f));
    }
    return b.Build("RunTrail");
}

}  // namespace

// The mesh has radius 0.5, so a scale of twice the radius gives the wanted size: radius 0.5 is
// scale 1.
void AddBallLook(SceneObject& ball, float radius) {
    static MeshPtr mesh;
    looks::AddPart(ball, "BallLook", once(mesh, ballMesh), looks::Shiny(), glm::vec4(1.0f),
                   {glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(radius * 2.0f)});
}

namespace {
// The shell's triangles wound the other way: the renderer culls its near half, the far half shows
// only round the ball's edge.
MeshPtr outlineShell() {
    MeshBuilder b;
    b.AddSphere(0.5f, 20, 12);
    // Works on a copy, because the built mesh is const and its indices are about to change.
    auto mesh = std::make_shared<engine::render::Mesh>(*b.Build("BallOutline"));
    // Swapping two corners of a triangle reverses its winding and leaves its vertices and normals
    // alone.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    return mesh;
}

// Opaque at the centre, clear at the rim: a soft blob without a texture.
MeshPtr shadowBlob() {
    MeshBuilder b;
    const int n = 28;
    const Vertex centre{{0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, {1, 1, 1, 1}};
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / n;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / n;
        const Vertex r0{{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, {0, 1, 0}, {0, 0}, {1, 1, 1, 0}};
        const Vertex r1{{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)}, {0, 1, 0}, {0, 0}, {1, 1, 1, 0}};
        b.AddTriangle(centre, r1, r0);  // facing up
    }
    return b.Build("BallShadow");
}

// Keeps the blob flat on the grass under its parent, whatever the parent's spin and size.
class GroundBlob : public engine::core::Component {
public:
    // The ball's radius at its normal size, against which its height and growth are measured.
    // AddBallOutlineAndShadow sets it.
    float radius = 0.5f;
    engine::core::Ref<engine::render::MeshRenderer> look;
    // Takes the place from the parent after the frame's updates. With radius 0.5 and scale 1, a
    // ball resting at y = 0.5 gives a shadow 1.3 across with alpha 0.5; at y = 4.5 the height is
    // 4, the shadow 1.3 / 1.48 = 0.88 across and the alpha 0.25.
    void LateUpdate() override {
        auto& t = GetTransform();
        auto* parent = t.Parent();
        if (!parent) return;
        const glm::vec3 at = parent->Position();
        const float height = std::max(0.0f, at.y - radius);
        // Reads x alone, so the ball has to be scaled evenly. The floor keeps a radius of zero
        // from dividing by zero.
        const float grow = parent->LossyScale().x / std::max(1e-3f, 2.0f * radius);  // 1 normally, 2 big
        const float size = 2.6f * radius * grow / (1.0f + 0.12f * height);
        // Set in world space each frame, since as a child the shadow would otherwise roll and rise
        // with the ball. The small lift keeps it off the grass at y = 0.
        t.SetPositionAndRotation({at.x, 0.03f, at.z}, glm::quat(1, 0, 0, 0));
        const glm::vec3 ps = glm::max(parent->LossyScale(), glm::vec3(1e-3f));
        // The parent's scale multiplies the local one, so it is divided out here; otherwise the
        // ball's growth would count twice.
        t.SetLocalScale(glm::vec3(size) / ps);
        if (auto* r = look.Get()) r->color.a = 0.5f / (1.0f + 0.25f * height);
    }
};
}  // namespace

// The shell is 14 percent larger than the ball, which leaves a rim 0.07 wide at radius 0.5. It is
// a plain part and follows the ball by itself, while the blob hangs under an object of its own
// that GroundBlob moves and sizes.
void AddBallOutlineAndShadow(SceneObject& ball, float radius) {
    static MeshPtr shell, blob;
    looks::AddPart(ball, "Outline", once(shell, outlineShell), looks::Unlit(),
                   glm::vec4(0.06f, 0.07f, 0.12f, 1.0f),
                   {glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(radius * 2.0f * 1.14f)});
    auto& shadow = ball.GetEngine().CreateObject("GroundShadow", &ball);
    auto* r = looks::AddPart(shadow, "Blob", once(blob, shadowBlob), looks::Decal(),
                             glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    auto* follow = shadow.AddComponent<GroundBlob>();
    follow->radius = radius;
    follow->look = r;
}

SceneObject& AddBallFireLook(SceneObject& ball, float radius) {
    static MeshPtr flame;
    auto& fx = ball.GetEngine().CreateObject("FireLook", &ball);
    looks::AddPart(fx, "Halo", pr::Sphere(), looks::Glow(), glm::vec4(pl::kFire, 0.3f),
                   {glm::vec3(0.0f), {1, 0, 0, 0}, glm::vec3(radius * 2.3f)});
    // One mesh used three times, turned by 120 degrees, so the tongues surround the ball. They
    // start half a radius below its centre, and the middle ones are about 1.3 tall at radius 0.5.
    for (int i = 0; i < 3; ++i) {
        const float a = 120.0f * static_cast<float>(i);
        looks::AddPart(
            fx, "Flame", once(flame, flameMesh), looks::Fire(), glm::vec4(1.0f),
            {glm::vec3(0, -radius * 0.5f, 0), engine::core::Euler(0, a, 0), glm::vec3(radius * 2.6f)});
    }
    fx.SetActive(false);
    return fx;
}

SceneObject& AddBallBounceLook(SceneObject& ball, float radius) {
    static MeshPtr ring;
    auto& fx = ball.GetEngine().CreateObject("BounceLook", &ball);
    once(ring, [] {
        MeshBuilder b;
        b.AddTorus(0.5f, 0.05f, 32, 6);
        return b.Build("BounceRing");
    });
    // The rings differ in size as well as angle: at radius 0.5 they are 1.25, 1.45 and 1.65
    // across, so even the smallest clears a ball 1 across.
    for (int i = 0; i < 3; ++i) {
        looks::AddPart(fx, "Ring", ring, looks::Glow(), glm::vec4(pl::kBouncy, 0.8f),
                       {glm::vec3(0.0f), engine::core::Euler(90.0f, 60.0f * static_cast<float>(i), 0),
                        glm::vec3(radius * (2.5f + 0.4f * static_cast<float>(i)))});
    }
    fx.SetActive(false);
    return fx;
}

void AddPowerUpLook(SceneObject& powerUp, int kind) {
    // Must come before the array is indexed. A kind of -1 shows icon 0, and 7 shows icon 4.
    kind = std::clamp(kind, 0, 4);
    static MeshPtr icons[5];
    static MeshPtr pad;
    const glm::vec3 colour = powerUpColour(kind);
    looks::AddPart(powerUp, "Pad", once(pad, padMesh), looks::Glow(), glm::vec4(colour, 0.9f),
                   {glm::vec3(0, 0.03f, 0)});
    // Raised by 1 and scaled by 1.5, so the bolt, which reaches 0.55 either way, spans 0.175 to
    // 1.825 and floats clear of the pad.
    looks::AddPart(powerUp, "Icon", once(icons[kind], [kind] { return powerUpIcon(kind); }), looks::Icon(),
                   glm::vec4(1.0f), {glm::vec3(0, 1.0f, 0), {1, 0, 0, 0}, glm::vec3(1.5f)});
}

// All marks share one mesh and the colour belongs to the renderer, so a caller can recolour one
// mark through the returned pointer without touching the others.
engine::render::MeshRenderer* AddFormationMarkLook(SceneObject& mark, const glm::vec4& color) {
    static MeshPtr mesh;
    return looks::AddPart(mark, "MarkDisc", once(mesh, markMesh), looks::Decal(), color,
                          {glm::vec3(0, 0.02f, 0)});
}

void AddIceCubeLook(SceneObject& cube, const glm::vec3& size) {
    // The block and the frost on its top in one mesh (the tint in its vertex colours): a frozen
    // formation is then one draw, not two per footballer interleaved far to near.
    static MeshPtr block;
    once(block, [] {
        MeshBuilder b;
        b.SetColor(pl::kIce);
        // The unit block stands on y = 0 instead of round the origin, so scaling by size keeps its
        // foot in place: a height of 2.6 reaches from 0 to 2.6.
        b.SetPlacement(glm::vec3(0, 0.5f, 0));
        b.AddRoundedBox(glm::vec3(1.0f), 0.12f);
        b.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
        // The frost is 0.008 thick round y = 1.004, so its underside rests exactly on the block's
        // top at 1.
        b.SetPlacement(glm::vec3(0, 1.004f, 0), glm::quat(1, 0, 0, 0), glm::vec3(0.9f, 0.008f, 0.9f));
        b.AddBox(glm::vec3(1.0f));
        return b.Build("IceBlock");
    });
    looks::AddPart(cube, "Ice", block, looks::Glass(), glm::vec4(1.0f),
                   {glm::vec3(0.0f), {1, 0, 0, 0}, size});
}

// The streaks are a child of the footballer and so turn with it. Their white vertices carry just
// the fade, which lets one mesh serve any colour.
SceneObject& AddRunTrailLook(SceneObject& footballer, const glm::vec3& color) {
    static MeshPtr mesh;
    auto& fx = footballer.GetEngine().CreateObject("RunTrail", &footballer);
    looks::AddPart(fx, "Streaks", once(mesh, trailMesh), looks::Glow(), glm::vec4(color, 0.9f));
    fx.SetActive(false);
    return fx;
}

// Keeps its own flame mesh, apart from the one held in AddBallFireLook.
void AddFireLook(SceneObject& object, float size) {
    static MeshPtr flame;
    looks::AddPart(object, "Flames", once(flame, flameMesh), looks::Fire(), glm::vec4(1.0f),
                   {glm::vec3(0.0f), {1, 0, 0, 0}, glm::vec3(size)});
}

}  // namespace game::art
