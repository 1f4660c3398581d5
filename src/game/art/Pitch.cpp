/*
 * Builds the match scene's fixed scenery: the pitch with its boards and goals, the camera and the
 * sun. The mesh functions write geometry into a MeshBuilder, and once keeps each result in a
 * static slot, so building another pitch reuses the meshes. BuildPitch hangs the parts under one
 * root and returns pointers to those a game needs, while AddGoalLook dresses a goal object and can
 * swap the flat back of the net for a cloth. The centre spot is the pitch's origin, with x across
 * and z along its length.
 */
#include "game/art/Pitch.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/ClothNetLook.h"
#include "game/art/LookTuning.h"
#include "game/art/Looks.h"
#include "game/art/Palette.h"
#include "game/art/Signs.h"

namespace game::art {

using engine::core::SceneObject;
using engine::render::MeshBuilder;
using engine::render::MeshPtr;
using engine::render::Vertex;
namespace tn = tuning;
namespace pl = palette;

namespace {
// Paint sits just above the grass at y = 0; at the same height the two would flicker through each
// other.
constexpr float kLineY = 0.012f;

// The rotation that turns `from` onto `to` (both unit length).
glm::quat fromTo(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    // Nearly parallel vectors have a cross product close to zero, which can't be normalised into
    // an axis, so both extremes are handled first.
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(from, to)));
}

// A flat strip on the ground between two corners.
void groundRect(MeshBuilder& b, float x0, float z0, float x1, float z1, float y) {
    b.SetPlacement({0.5f * (x0 + x1), y, 0.5f * (z0 + z1)});
    b.AddPlane({std::abs(x1 - x0), std::abs(z1 - z0)});
}

// A quad lying on the ground, facing up whatever order its corners come in.
void groundQuad(MeshBuilder& b, glm::vec3 a, glm::vec3 c1, glm::vec3 c2, glm::vec3 d) {
    b.ResetPlacement();
    // A negative y means the corners wind face down, and swapping c1 and d reverses the winding.
    // Corners (0,0,0), (1,0,0), (1,0,1) give y = -1; after the swap the walk starts towards
    // (0,0,1) and gives +1.
    if (glm::cross(c1 - a, c2 - a).y < 0.0f) std::swap(c1, d);
    b.AddQuad(a, c1, c2, d);
}

// A painted arc of width kLineWidth from angle a0 to a1 (radians, 0 along +x, towards +z).
void lineArc(MeshBuilder& b, glm::vec2 centre, float radius, float a0, float a1, int segments) {
    const float w = tn::kLineWidth * 0.5f;
    for (int i = 0; i < segments; ++i) {
        // Both ends are worked out from the index, so a segment starts where the last one ended
        // and no gap builds up.
        const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
        auto at = [&](float t, float r) {
            return glm::vec3(centre.x + std::cos(t) * r, kLineY, centre.y + std::sin(t) * r);
        };
        groundQuad(b, at(t0, radius - w), at(t1, radius - w), at(t1, radius + w), at(t0, radius + w));
    }
}

void lineX(MeshBuilder& b, float x0, float x1, float z) {
    const float w = tn::kLineWidth * 0.5f;
    // Both ends run half a line width further, so lines that meet at a corner fill its square
    // instead of leaving a notch.
    groundRect(b, x0 - w, z - w, x1 + w, z + w, kLineY);
}
void lineZ(MeshBuilder& b, float z0, float z1, float x) {
    const float w = tn::kLineWidth * 0.5f;
    groundRect(b, x - w, z0 - w, x + w, z1 + w, kLineY);
}
void spot(MeshBuilder& b, float x, float z, float r) {
    b.SetPlacement({x, kLineY, z});
    b.AddDisc(r, 16);
}

MeshPtr grassMesh() {
    const float hx = tn::kPitchWidth * 0.5f, hz = tn::kPitchLength * 0.5f;
    MeshBuilder b;
    // Mown stripes across the pitch, then the border beyond the lines.
    for (int i = 0; i < tn::kGrassStripes; ++i) {
        const float z0 = -hz + tn::kPitchLength * static_cast<float>(i) / tn::kGrassStripes;
        const float z1 = -hz + tn::kPitchLength * static_cast<float>(i + 1) / tn::kGrassStripes;
        b.SetColor(i % 2 == 0 ? pl::kGrassLight : pl::kGrassDark);
        groundRect(b, -hx, z0, hx, z1, 0.0f);
    }
    const float ox = hx + tn::kSurround, oz = hz + tn::kSurround;
    b.SetColor(pl::kGrassOuter);
    // The side strips run the full length, corners included, and the end strips fit between them,
    // so no two pieces overlap at y = 0.
    groundRect(b, -ox, -oz, -hx, oz, 0.0f);
    groundRect(b, hx, -oz, ox, oz, 0.0f);
    groundRect(b, -hx, -oz, hx, -hz, 0.0f);
    groundRect(b, -hx, hz, hx, oz, 0.0f);

    b.SetColor(pl::kLine);
    lineZ(b, -hz, hz, -hx);
    lineZ(b, -hz, hz, hx);
    lineX(b, -hx, hx, -hz);
    lineX(b, -hx, hx, hz);
    lineX(b, -hx, hx, 0.0f);
    lineArc(b, {0, 0}, tn::kCentreCircleRadius, 0.0f, glm::two_pi<float>(), 48);
    spot(b, 0, 0, 0.28f);
    // side is -1 for the player's end and 1 for the opponent's. Taking side times a depth from the
    // goal line moves towards the middle from either end, so one set of sums draws both.
    for (float side : {-1.0f, 1.0f}) {
        const float line = side * hz;
        const float boxFront = line - side * tn::kPenaltyBoxDepth;
        const float bw = tn::kPenaltyBoxWidth * 0.5f;
        lineX(b, -bw, bw, boxFront);
        // lineZ lengthens its ends outwards, which needs z0 below z1. At the player's end the box
        // front has the larger z, so the pair is sorted for both ends.
        lineZ(b, std::min(line, boxFront), std::max(line, boxFront), -bw);
        lineZ(b, std::min(line, boxFront), std::max(line, boxFront), bw);
        const float gFront = line - side * tn::kGoalBoxDepth;
        const float gw = tn::kGoalBoxWidth * 0.5f;
        lineX(b, -gw, gw, gFront);
        lineZ(b, std::min(line, gFront), std::max(line, gFront), -gw);
        lineZ(b, std::min(line, gFront), std::max(line, gFront), gw);
        const float spotZ = line - side * tn::kPenaltySpot;
        spot(b, 0, spotZ, 0.2f);
        // The arc outside the box, centred on the penalty spot.
        const float r = 3.4f;
        const float reach = std::abs(boxFront - spotZ);
        // Half the angle of the part of the circle beyond the box: with a reach of 1.7, 1.7 / 3.4
        // = 0.5 gives 60 degrees each way. The clamp turns a reach beyond r into an empty arc,
        // where acos would give NaN.
        const float half = std::acos(std::clamp(reach / r, 0.0f, 1.0f));
        const float mid = side > 0 ? -glm::half_pi<float>() : glm::half_pi<float>();
        lineArc(b, {0, spotZ}, r, mid - half, mid + half, 16);
        // Corner arcs.
        for (float sx : {-1.0f, 1.0f}) {
            // The diagonal into the pitch, widened by 45 degrees each way into a quarter circle.
            // At sx = 1, side = 1 it is -135 degrees, so the arc runs from -180 to -90, between
            // the two lines.
            const float a = std::atan2(-side, -sx);
            lineArc(b, {sx * hx, line}, 0.8f, a - glm::quarter_pi<float>(), a + glm::quarter_pi<float>(), 6);
        }
    }
    return b.Build("PitchGrass");
}

// Boards round the pitch: a body in the sponsor's colour with its sign on the face towards the pitch, all in
// one mesh over the sign sheet.
MeshPtr boardsMesh() {
    const SignSheet& signs = Signs();
    MeshBuilder b;
    // Counts across walls, so the signs carry on from one wall to the next instead of starting
    // over.
    int panel = 0;
    for (const auto& w : tn::PitchWalls()) {
        const bool alongZ = w.size.z > w.size.x;
        const float length = alongZ ? w.size.z : w.size.x;
        // A wall of 20 gives 4.44, so 4 panels of 5. A wall shorter than 2.25 would round to 0,
        // and the minimum of 1 keeps the division below valid.
        const int panels = std::max(1, static_cast<int>(std::round(length / 4.5f)));
        const float pl_ = length / static_cast<float>(panels);
        const glm::vec3 inward = alongZ ? glm::vec3(w.centre.x > 0 ? -1.0f : 1.0f, 0, 0)
                                        : glm::vec3(0, 0, w.centre.z > 0 ? -1.0f : 1.0f);
        // Text runs to the right of someone on the pitch facing the board.
        const glm::vec3 facing = -inward;
        const glm::vec3 right(facing.z, 0.0f, -facing.x);
        const float thickness = alongZ ? w.size.x : w.size.z;
        for (int i = 0; i < panels; ++i) {
            const float off = -length * 0.5f + pl_ * (static_cast<float>(i) + 0.5f);
            const glm::vec3 c = w.centre + (alongZ ? glm::vec3(0, 0, off) : glm::vec3(off, 0, 0));
            const glm::vec3 size = alongZ ? glm::vec3(w.size.x, w.size.y, pl_ - 0.06f)
                                          : glm::vec3(pl_ - 0.06f, w.size.y, w.size.z);
            // Wraps round when panels outnumber the signs. The sheet must hold at least one cell,
            // and a colour for each cell, since both lists share this index.
            const std::size_t sign = static_cast<std::size_t>(panel++) % signs.cells.size();
            b.SetUvRect(signs.plain);
            b.SetColor(signs.colors[sign]);
            b.SetPlacement(c);
            b.AddBox(size);
            b.SetColor(signs.colors[sign] * 0.55f);
            b.SetPlacement(c + glm::vec3(0, size.y * 0.5f + 0.04f, 0));
            b.AddBox({size.x + 0.04f, 0.08f, size.z + 0.04f});
            // The sign, a little proud of the face so it never fights with it.
            b.SetUvRect(signs.cells[sign]);
            b.SetColor(glm::vec3(1.0f));
            // The sign's corners are already in the mesh's own space, so the cap's placement has
            // to be cleared first.
            b.ResetPlacement();
            const glm::vec3 face = c + inward * (thickness * 0.5f + 0.012f);
            const float hw = (pl_ - 0.2f) * 0.5f, hh = size.y * 0.42f;
            auto v = [&](const glm::vec3& p, glm::vec2 uv) {
                Vertex vx;
                vx.position = p;
                vx.normal = inward;
                vx.uv = uv;
                return vx;
            };
            const glm::vec3 up(0, 1, 0);
            const Vertex bl = v(face - right * hw - up * hh, {0, 1}),
                         br = v(face + right * hw - up * hh, {1, 1});
            const Vertex tr = v(face + right * hw + up * hh, {1, 0}),
                         tl = v(face - right * hw + up * hh, {0, 0});
            b.AddTriangle(bl, br, tr);
            b.AddTriangle(bl, tr, tl);
        }
    }
    b.SetUvRect({0, 0, 1, 1});
    return b.Build("Boards");
}

// Modelled with the mouth at z = 0 and the back towards -z, standing on y = 0; goalNetMesh and
// addClothBack use the same frame.
MeshPtr goalFrameMesh() {
    MeshBuilder b;
    const float hw = tn::kGoalWidth * 0.5f, h = tn::kGoalHeight, d = tn::kGoalDepth, r = tn::kGoalPostRadius;
    b.SetColor(pl::kGoalFrame);
    for (float sx : {-1.0f, 1.0f}) {
        b.SetPlacement({sx * hw, h * 0.5f, 0});
        b.AddCylinder(r, r, h, 12);
        // Back stanchion, leaning from the crossbar's height down to the ground behind.
        const glm::vec3 top(sx * hw, h, -0.3f), bottom(sx * hw, 0.0f, -d);
        const glm::vec3 mid = 0.5f * (top + bottom);
        const glm::vec3 dir = glm::normalize(top - bottom);
        b.SetPlacement(mid, fromTo(glm::vec3(0, 1, 0), dir));
        b.AddCylinder(r * 0.6f, r * 0.6f, glm::length(top - bottom), 8);
        // The 0.15 and 0.3 here, like the stanchion's top, follow kNetTopSetBack by hand; change
        // them together or the net parts from its frame.
        b.SetPlacement({sx * hw, h, -0.15f}, engine::core::Euler(90, 0, 0));
        b.AddCylinder(r * 0.6f, r * 0.6f, 0.3f, 8);
        b.SetPlacement({sx * hw, 0.04f, -d * 0.5f}, engine::core::Euler(90, 0, 0));
        b.AddCylinder(r * 0.5f, r * 0.5f, d, 8);
    }
    b.SetPlacement({0, h, 0}, engine::core::Euler(0, 0, 90));
    b.AddCylinder(r, r, tn::kGoalWidth + 2 * r, 12);
    b.SetPlacement({0, 0.04f, -d}, engine::core::Euler(0, 0, 90));
    b.AddCylinder(r * 0.5f, r * 0.5f, tn::kGoalWidth, 8);
    b.SetPlacement({0, h, -0.3f}, engine::core::Euler(0, 0, 90));
    b.AddCylinder(r * 0.6f, r * 0.6f, tn::kGoalWidth, 8);
    return b.Build("GoalFrame");
}

// Net panels: uv counts cells, so the pattern keeps one mesh size on every panel.
void netQuad(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float cell) {
    // A side 2.8 long with 0.28 cells gets u = 10, so the one-cell texture repeats ten times; this
    // relies on texture coordinates beyond 1 wrapping round.
    const float u = glm::length(p1 - p0) / cell, v = glm::length(p3 - p0) / cell;
    const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p3 - p0));
    auto vert = [&](glm::vec3 p, glm::vec2 uv) {
        Vertex vx;
        vx.position = p;
        vx.normal = n;
        vx.uv = uv;
        return vx;
    };
    b.AddTriangle(vert(p0, {0, 0}), vert(p1, {u, 0}), vert(p2, {u, v}));
    b.AddTriangle(vert(p0, {0, 0}), vert(p2, {u, v}), vert(p3, {0, v}));
}

constexpr float kNetCell = 0.28f;
constexpr float kNetTopSetBack = 0.3f;  // the back of the net hangs from this far behind the bar

MeshPtr goalNetMesh(bool withBack) {
    MeshBuilder b;
    const float hw = tn::kGoalWidth * 0.5f, h = tn::kGoalHeight, d = tn::kGoalDepth;
    const float cell = kNetCell;
    const glm::vec3 tl(-hw, h, -kNetTopSetBack), tr(hw, h, -kNetTopSetBack), bl(-hw, 0, -d), br(hw, 0, -d);
    // Left out when a cloth takes its place, or two backs would hang in the same plane.
    if (withBack) netQuad(b, bl, br, tr, tl, cell);     // sloping back
    netQuad(b, {-hw, h, 0}, {hw, h, 0}, tr, tl, cell);  // roof strip
    for (float sx : {-1.0f, 1.0f}) {                    // sides
        const glm::vec3 f0(sx * hw, 0, 0), f1(sx * hw, h, 0), t(sx * hw, h, -kNetTopSetBack),
            bk(sx * hw, 0, -d);
        netQuad(b, f0, bk, t, f1, cell);
    }
    return b.Build(withBack ? "GoalNet" : "GoalNetSides");
}

// The sloping back as a cloth: its plane tilts back from the ground to the top stanchions.
engine::physics::ClothNet* addClothBack(SceneObject& goal) {
    // The back rises from z = -kGoalDepth on the ground to -kNetTopSetBack at bar height, so run
    // and height are the legs of a right triangle and slope is the cloth's length.
    const float h = tn::kGoalHeight, run = tn::kGoalDepth - kNetTopSetBack;
    const float slope = std::sqrt(h * h + run * run);
    auto& back = goal.GetEngine().CreateObject("NetCloth", &goal);
    // The midpoint of that slope; tilting about it by atan2(run, h) leans the top towards the goal
    // mouth. Equal run and height would give 45 degrees.
    back.GetTransform().SetLocalPosition({0, h * 0.5f, -(tn::kGoalDepth + kNetTopSetBack) * 0.5f});
    back.GetTransform().SetLocalRotation(engine::core::Euler(glm::degrees(std::atan2(run, h)), 0, 0));
    engine::physics::ClothNet::Settings cs;
    cs.size = {tn::kGoalWidth, slope};
    cs.resolution = {tn::kNetClothColumns, tn::kNetClothRows};
    cs.pinnedEdges = engine::physics::ClothNet::kTop | engine::physics::ClothNet::kBottom |
                     engine::physics::ClothNet::kLeft | engine::physics::ClothNet::kRight;
    cs.mass = 0.6f;
    cs.stiffness = 0.5f;
    cs.damping = 0.12f;
    auto* cloth = back.AddComponent<engine::physics::ClothNet>(cs);
    back.AddComponent<ClothNetLook>(looks::Net())->cell = kNetCell;
    return cloth;
}

// A filled slot ignores build, so a slot must go with one builder; that is why nets with and
// without a back have their own.
template <class F>
MeshPtr once(MeshPtr& slot, F build) {
    if (!slot) slot = build();
    return slot;
}
}  // namespace

engine::physics::ClothNet* AddGoalLook(SceneObject& goal, bool clothBack) {
    static MeshPtr frame, net, sides;
    looks::AddPart(goal, "Frame", once(frame, goalFrameMesh), looks::Shiny());
    MeshPtr netMesh = clothBack ? once(sides, [] { return goalNetMesh(false); })
                                : once(net, [] { return goalNetMesh(true); });
    looks::AddPart(goal, "Net", netMesh, looks::Net())->castShadows = false;
    return clothBack ? addClothBack(goal) : nullptr;
}

PitchParts BuildPitch(engine::core::Engine& engine, SceneObject* parent, const PitchOptions& options) {
    static MeshPtr grass, boards;
    PitchParts parts;
    parts.root = &engine.CreateObject("Pitch", parent);
    auto* ground = looks::AddPart(*parts.root, "Grass", once(grass, grassMesh), looks::Grass());
    ground->castShadows = false;
    parts.ground = &ground->Object();

    // The boards are drawn as one mesh under this object; the Wall objects below carry just a tag
    // and a position, one per PitchWalls piece and in the same order.
    auto& walls = engine.CreateObject("Walls", parts.root);
    looks::AddPart(walls, "Boards", once(boards, boardsMesh), looks::Signboard());
    int i = 0;
    for (const auto& piece : tn::PitchWalls()) {
        auto& w = engine.CreateObject("Wall" + std::to_string(i++), &walls);
        w.SetTag("wallsLimit");
        w.GetTransform().SetLocalPosition(piece.centre);
        parts.walls.push_back(&w);
    }

    if (options.playerGoal) {
        parts.playerGoal = &engine.CreateObject("PlayerGoal", parts.root);
        parts.playerGoal->GetTransform().SetLocalPosition({0, 0, -tn::kGoalLineZ});
        parts.playerNet = AddGoalLook(*parts.playerGoal, options.clothNets);
    }
    if (options.opponentGoal) {
        parts.opponentGoal = &engine.CreateObject("OpponentGoal", parts.root);
        parts.opponentGoal->GetTransform().SetLocalPosition({0, 0, tn::kGoalLineZ});
        // The goal model's back points to -z, which suits the player's end as it is; here a half
        // turn points it away from the pitch.
        parts.opponentGoal->GetTransform().SetLocalRotation(engine::core::Euler(0, 180, 0));
        parts.opponentNet = AddGoalLook(*parts.opponentGoal, options.clothNets);
    }
    return parts;
}

SceneObject& BuildMatchCamera(engine::core::Engine& engine) {
    auto& rig = engine.CreateObject("MatchCamera");
    auto* cam = rig.AddComponent<engine::render::Camera>();
    cam->fieldOfView = tn::kMatchCameraFov;
    cam->clearColor = glm::vec4(pl::kSkyHorizon, 1.0f);
    cam->gradientSky = true;
    cam->zenithColor = pl::kSkyZenith;
    cam->nearClip = 1.0f;
    // Beyond the sun's fogEnd of 320, so distant scenery has faded into the fog before the far
    // plane cuts it.
    cam->farClip = 400.0f;
    rig.GetTransform().SetPosition(tn::kMatchCameraPosition);
    // Aims from the position set just above, so the order matters.
    rig.GetTransform().LookAt(tn::kMatchCameraTarget);
    return rig;
}

SceneObject& BuildSun(engine::core::Engine& engine) {
    auto& sun = engine.CreateObject("Sun");
    auto* l = sun.AddComponent<engine::render::DirectionalLight>();
    // Unit length is made here, so the tuning value may have any length but zero.
    l->direction = glm::normalize(tn::kSunDirection);
    l->color = pl::kSunColor;
    l->intensity = tn::kSunIntensity;
    l->skyAmbient = pl::kSkyAmbient;
    l->groundAmbient = pl::kGroundAmbient;
    l->shadowStrength = tn::kShadowStrength;
    l->shadowCentre = glm::vec3(0.0f);
    l->shadowRadius = tn::kShadowRadius;
    l->fogColor = pl::kFog;
    l->fogStart = 90.0f;
    l->fogEnd = 320.0f;
    return sun;
}

}  // namespace game::art
