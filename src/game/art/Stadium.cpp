#include "game/art/Stadium.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Quality.h"
#include "game/art/LookTuning.h"
#include "game/art/Looks.h"
#include "game/art/Palette.h"
#include "game/art/Signs.h"

namespace game::art {

using engine::core::SceneObject;
using engine::render::MeshBuilder;
using engine::render::MeshPtr;
namespace tn = tuning;
namespace pl = palette;

namespace {

// What grows with the level.
struct StadiumPlan {
    int rows;           // seat rows per stand
    bool endStands;     // stands behind the goals too
    bool concrete;      // concrete steps rather than wooden benches
    bool roofs;         // canopies over the long sides
    bool roofAllRound;  // canopies everywhere
    bool upperTier;
    bool corners;  // fill the corners
    bool floodlights;
    bool screen;
    bool flags;
    bool trees;
    float crowd;  // share of seats taken
};

StadiumPlan planFor(int level) {
    switch (level) {
        case 1:
            return {3, false, false, false, false, false, false, false, false, false, true, 0.40f};
        case 2:
            return {5, true, true, false, false, false, false, true, false, false, true, 0.60f};
        case 3:
            return {7, true, true, true, false, false, false, true, false, false, false, 0.78f};
        case 4:
            return {7, true, true, true, true, true, true, true, true, false, false, 0.88f};
        default:
            return {8, true, true, true, true, true, true, true, true, true, false, 0.97f};
    }
}

// What the quality level takes off: spectators and the segments of round shapes.
struct Detail {
    float crowd = 1.0f;  // share of a level's spectators that come
    int round = 10;      // segments of posts and round props
};

Detail detailFor(const engine::render::QualitySettings& q) {
    Detail d;
    d.crowd = CrowdDensity(q.level);
    d.round = q.detail >= 2 ? 10 : q.detail == 1 ? 8 : 6;
    return d;
}

constexpr float kRowDepth = 0.95f;
constexpr float kRowHeight = 0.55f;

// Draws shapes in a stand's own frame (x along it, z away from the pitch, y up).
struct Frame {
    MeshBuilder& b;
    glm::mat4 base;
    void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& colour) {
        b.SetColor(colour);
        b.SetMatrix(base * glm::translate(glm::mat4(1.0f), centre));
        b.AddBox(size);
    }
    // A spectator's block: front and top only. Seen from the pitch (towards -z) the back and bottom
    // never show, and the sides hardly between neighbours: a third of the triangles of a box.
    void person(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& colour) {
        b.SetColor(colour);
        b.SetMatrix(base * glm::translate(glm::mat4(1.0f), centre));
        b.AddBox(size, MeshBuilder::NegZ | MeshBuilder::PosY);
    }
    void cylinder(const glm::vec3& centre, float r, float h, const glm::vec3& colour, int seg = 10) {
        b.SetColor(colour);
        b.SetMatrix(base * glm::translate(glm::mat4(1.0f), centre));
        b.AddCylinder(r, r, h, seg);
    }
};

glm::mat4 standBase(const glm::vec3& origin, float yawDeg) {
    return glm::translate(glm::mat4(1.0f), origin) * glm::mat4_cast(engine::core::Euler(0, yawDeg, 0));
}

// One stand: stepped rows with seats and spectators, a back wall, optionally a roof.
// Returns the height of its top.
float addStand(MeshBuilder& b, MeshBuilder& crowd, const glm::mat4& base, float length, int rows, float lift,
               const StadiumPlan& s, const Detail& d, const glm::vec3& seat, engine::core::Random& rnd,
               bool roof, bool backWall = true) {
    Frame f{b, base};
    const glm::vec3 step = s.concrete ? pl::kConcrete : pl::kWood;
    for (int r = 0; r < rows; ++r) {
        const float h = lift + kRowHeight * static_cast<float>(r + 1);
        const float z = kRowDepth * (static_cast<float>(r) + 0.5f);
        // Solid step block down to the ground, so the stand reads as a mass from behind too.
        f.box({0, h * 0.5f, z}, {length, h, kRowDepth}, r % 2 == 0 ? step : step * 0.93f);
        if (!s.concrete) continue;
        f.box({0, h + 0.12f, z + 0.15f}, {length, 0.24f, 0.42f}, seat);
    }
    // Spectators: a shirt and a head per taken seat, in their own mesh (they cast no shadow).
    Frame people{crowd, base};
    const int perRow = static_cast<int>(length / 0.62f);
    for (int r = 0; r < rows; ++r) {
        const float h = lift + kRowHeight * static_cast<float>(r + 1);
        const float z = kRowDepth * (static_cast<float>(r) + 0.5f) + 0.05f;
        for (int i = 0; i < perRow; ++i) {
            if (rnd.Value() > s.crowd * d.crowd) continue;
            const float x = -length * 0.5f +
                            (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(perRow)) +
                            rnd.Range(-0.08f, 0.08f);
            const glm::vec3 shirt =
                pl::kCrowd[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(pl::kCrowd.size())))];
            const float standUp = rnd.Value() < 0.25f ? 0.15f : 0.0f;  // some are on their feet
            people.person({x, h + 0.42f + standUp, z}, {0.42f, 0.56f, 0.3f}, shirt);
            const glm::vec3 skin =
                pl::kSkin[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(pl::kSkin.size())))];
            people.person({x, h + 0.86f + standUp, z}, {0.26f, 0.26f, 0.26f}, skin);
        }
    }
    const float depth = kRowDepth * static_cast<float>(rows);
    const float top = lift + kRowHeight * static_cast<float>(rows);
    const float wallH = top + 1.6f;
    if (!backWall) return top;
    f.box({0, wallH * 0.5f, depth + 0.2f}, {length + 0.4f, wallH, 0.4f},
          s.concrete ? pl::kConcreteDark : pl::kWood * 0.8f);
    f.box({0, wallH + 0.12f, depth + 0.2f}, {length + 0.5f, 0.24f, 0.5f}, seat);
    if (roof) {
        const float roofH = wallH + 3.2f;
        for (int i = 0; i <= 4; ++i) {
            const float x = -length * 0.5f + length * static_cast<float>(i) / 4.0f;
            f.cylinder({x, roofH * 0.5f, depth + 0.2f}, 0.22f, roofH, pl::kSteel, d.round);
        }
        // Canopy sloping up towards the pitch, with a coloured fascia on its front edge.
        const float reach = depth + 1.2f;
        b.SetColor(pl::kRoof);
        b.SetMatrix(base * glm::translate(glm::mat4(1.0f), {0, roofH + 0.4f, depth + 0.4f - reach * 0.5f}) *
                    glm::mat4_cast(engine::core::Euler(-6, 0, 0)));
        b.AddBox({length + 1.0f, 0.25f, reach});
        f.box({0, roofH + 0.55f + reach * 0.05f, depth + 0.4f - reach}, {length + 1.0f, 0.7f, 0.2f}, seat);
        return roofH + 1.0f;
    }
    return wallH;
}

// Bare steps behind a stand's last row, rising on as its rows do: the tallest screens show the match
// camera's view further down than the crowd reaches, and there it must find the stand, not the
// ground behind it.
void addBareSteps(MeshBuilder& b, const glm::mat4& base, float length, int fromRow, const StadiumPlan& s) {
    Frame f{b, base};
    const glm::vec3 step = s.concrete ? pl::kConcrete : pl::kWood;
    for (int r = fromRow; r < fromRow + tn::kNearStandBareRows; ++r) {
        const float h = kRowHeight * static_cast<float>(r + 1);
        f.box({0, h * 0.5f, kRowDepth * (static_cast<float>(r) + 0.5f)}, {length, h, kRowDepth},
              r % 2 == 0 ? step : step * 0.93f);
    }
}

void addFloodlight(MeshBuilder& b, MeshBuilder& lamps, const glm::vec3& at, float height, float yawDeg) {
    const glm::mat4 base = standBase(at, yawDeg);
    Frame f{b, base};
    f.cylinder({0, height * 0.5f, 0}, 0.35f, height, pl::kSteel, 8);
    f.box({0, height + 0.9f, 0}, {4.2f, 2.4f, 0.4f}, pl::kConcreteDark);
    Frame l{lamps, base};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            l.box({-1.5f + static_cast<float>(c), height + 0.35f + static_cast<float>(r) * 1.1f, -0.25f},
                  {0.8f, 0.8f, 0.12f}, pl::kLamp);
}

void addTree(MeshBuilder& b, const glm::vec3& at, float size, engine::core::Random& rnd) {
    Frame f{b, standBase(at, 0)};
    f.cylinder({0, size * 0.6f, 0}, size * 0.12f, size * 1.2f, pl::kTrunk, 6);
    const glm::vec3 leaves = rnd.Value() < 0.5f ? pl::kTreeLeaves : pl::kTreeLeavesLight;
    b.SetColor(leaves);
    b.SetMatrix(f.base * glm::translate(glm::mat4(1.0f), {0, size * 1.2f, 0}));
    b.AddCone(size * 0.75f, size * 1.6f, 8);
    b.SetMatrix(f.base * glm::translate(glm::mat4(1.0f), {0, size * 1.9f, 0}));
    b.AddCone(size * 0.55f, size * 1.2f, 8);
}

void addFlag(MeshBuilder& b, const glm::vec3& at, const glm::vec3& colour) {
    Frame f{b, standBase(at, 0)};
    f.cylinder({0, 1.6f, 0}, 0.06f, 3.2f, pl::kSteel, 6);
    f.box({0.75f, 2.7f, 0}, {1.4f, 0.9f, 0.05f}, colour);
}

// Low hills all round the horizon, so the sky meets land rather than an empty plane.
void addBackdrop(MeshBuilder& b, engine::core::Random& rnd) {
    const int hills = 28;
    for (int i = 0; i < hills; ++i) {
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + rnd.Range(-0.3f, 0.3f)) / hills;
        const float r = rnd.Range(170.0f, 210.0f);
        const float h = rnd.Range(14.0f, 30.0f);
        b.SetColor(glm::mix(pl::kHillNear, pl::kHillFar, rnd.Value()));
        b.SetPlacement({std::sin(a) * r, -1.0f, std::cos(a) * r}, glm::quat(1, 0, 0, 0), {1.0f, 1.0f, 1.0f});
        b.AddCone(rnd.Range(40.0f, 60.0f), h, 9);
    }
}

struct Built {
    MeshPtr body, crowd, lamps;
};

Built buildStadium(int level, const Detail& d) {
    const StadiumPlan s = planFor(level);
    engine::core::Random rnd(1000 + static_cast<std::uint64_t>(level));
    MeshBuilder b, crowd, lamps;
    lamps.SetUvRect(Signs().plain);
    const glm::vec3 seat = pl::kSeats[static_cast<std::size_t>(std::clamp(level, 1, 5) - 1)];
    const float hx = tn::kPitchWidth * 0.5f + tn::kSurround;
    const float hz = tn::kPitchLength * 0.5f + tn::kSurround;

    // The land round the ground: meadow out to the hills, with a paved concourse round the bigger
    // stadiums.
    b.SetColor(pl::kMeadow);
    b.SetPlacement({0, -0.03f, 0});
    b.AddPlane({520, 520});
    if (level >= 3) {
        b.SetColor(pl::kConcreteDark);
        b.SetPlacement({0, -0.02f, 0}, glm::quat(1, 0, 0, 0), {1.0f, 1.0f, 1.25f});
        b.AddDisc(62.0f, 4 * d.round);
    }
    addBackdrop(b, rnd);
    // Long sides (along z), then the ends (along x). Yaw turns the stand's +z away from the pitch.
    float top = 0.0f;
    const float sideLen = level == 1 ? tn::kPitchLength * 0.6f : 2.0f * hz;
    const float endLen = 2.0f * hx;
    for (float sx : {-1.0f, 1.0f}) {
        const glm::mat4 base = standBase({sx * hx, 0, 0}, sx > 0 ? 90.0f : -90.0f);
        top = addStand(b, crowd, base, sideLen, s.rows, 0.0f, s, d, seat, rnd, s.roofs && !s.upperTier);
        if (s.upperTier) {
            const float back = kRowDepth * static_cast<float>(s.rows) + 0.6f;
            const glm::mat4 up = base * glm::translate(glm::mat4(1.0f), {0, 0, back});
            top = addStand(b, crowd, up, sideLen, s.rows - 2, kRowHeight * static_cast<float>(s.rows) + 1.8f,
                           s, d, seat * 0.85f, rnd, s.roofs);
        }
    }
    if (s.endStands) {
        for (float sz : {-1.0f, 1.0f}) {
            const glm::mat4 base = standBase({0, 0, sz * hz}, sz > 0 ? 0.0f : 180.0f);
            // The stand behind the player's goal stays low, so the cameras look over it.
            const bool near = sz < 0;
            // Deep but low, it fills the bottom of the picture without rising into the view.
            const int rows = near ? tn::kNearStandRows : s.rows;
            addStand(b, crowd, base, endLen, rows, 0.0f, s, d, seat, rnd,
                     s.roofAllRound && !near && !s.upperTier, !near);
            if (near) addBareSteps(b, base, endLen, rows, s);
            if (s.upperTier && !near) {
                const float back = kRowDepth * static_cast<float>(rows) + 0.6f;
                addStand(b, crowd, base * glm::translate(glm::mat4(1.0f), {0, 0, back}), endLen, rows - 2,
                         kRowHeight * static_cast<float>(rows) + 1.8f, s, d, seat * 0.85f, rnd,
                         s.roofAllRound);
            }
        }
    }
    if (s.corners) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const float yaw = std::atan2(sx, sz) * 180.0f / glm::pi<float>();
                const glm::vec3 at(sx * (hx + 1.5f), 0, sz * (hz + 1.5f));
                addStand(b, crowd, standBase(at, yaw), 7.0f, sz < 0 ? 5 : s.rows, 0.0f, s, d, seat, rnd,
                         false);
            }
        }
    }
    if (s.floodlights) {
        const float h = top + 10.0f + static_cast<float>(level) * 1.5f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const float yaw = std::atan2(sx, sz) * 180.0f / glm::pi<float>();
                addFloodlight(b, lamps, {sx * (hx + 12.0f), 0, sz * (hz + 10.0f)}, h, yaw);
            }
        }
    }
    if (s.screen) {
        // Above the far stand's roof, so the match camera sees it over the canopy.
        const float y = std::max(14.0f, top + 5.0f);
        Frame f{b, standBase({0, 0, hz + 14.0f}, 0)};
        f.box({0, y, 0}, {14.0f, 7.0f, 0.6f}, pl::kConcreteDark * 0.5f);
        f.cylinder({-5.0f, (y - 3.5f) * 0.5f, 0.4f}, 0.4f, y - 3.5f, pl::kSteel);
        f.cylinder({5.0f, (y - 3.5f) * 0.5f, 0.4f}, 0.4f, y - 3.5f, pl::kSteel);
        Frame l{lamps, f.base};
        l.box({0, y, -0.35f}, {13.0f, 6.0f, 0.1f}, glm::vec3(0.10f, 0.28f, 0.70f));
        // The show on the screen: the home brand's sign, glowing (the lamps' sheet is the signs').
        lamps.SetUvRect(Signs().cells[0]);
        lamps.SetColor(glm::vec3(1.0f));
        lamps.SetMatrix(f.base);
        auto v = [](glm::vec3 p, glm::vec2 uv) {
            engine::render::Vertex vx;
            vx.position = p;
            vx.normal = {0, 0, -1};
            vx.uv = uv;
            return vx;
        };
        const float sw = 6.2f, sh = 1.6f, sy = y + 0.6f, sz = -0.42f;
        lamps.AddTriangle(v({-sw, sy - sh, sz}, {0, 1}), v({sw, sy - sh, sz}, {1, 1}),
                          v({sw, sy + sh, sz}, {1, 0}));
        lamps.AddTriangle(v({-sw, sy - sh, sz}, {0, 1}), v({sw, sy + sh, sz}, {1, 0}),
                          v({-sw, sy + sh, sz}, {0, 0}));
        lamps.SetUvRect(Signs().plain);
        l.box({0, y - 1.8f, -0.42f}, {7.0f, 0.7f, 0.05f}, pl::kGold);
    }
    if (s.flags) {
        const float y = top + 1.2f;
        for (int i = 0; i < 8; ++i) {
            const float x = -hx + 4.0f + static_cast<float>(i) * (2.0f * hx - 8.0f) / 7.0f;
            if (s.screen && std::abs(x) < 8.0f) continue;  // the screen stands there
            addFlag(b, {x, y, hz + 10.5f}, pl::kBoards[static_cast<std::size_t>(i) % pl::kBoards.size()]);
        }
    }
    if (s.trees) {
        for (int i = 0; i < 26; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 26.0f + rnd.Range(-0.08f, 0.08f);
            const float r = 52.0f + rnd.Range(0.0f, 14.0f);
            const glm::vec3 at(std::sin(a) * r * 0.75f, 0, std::cos(a) * r);
            if (at.z < -30.0f && std::abs(at.x) < 20.0f) continue;  // keep the view over the near end clear
            addTree(b, at, rnd.Range(2.2f, 3.4f), rnd);
        }
        // A white picket fence round the park ground, bushes along it, and the clubhouse.
        const float fx = hx + 4.5f, farZ = hz + 4.5f, nearZ = -(hz + 9.5f);
        auto fence = [&](glm::vec3 from, glm::vec3 to) {
            const glm::vec3 span = to - from;
            const float len = glm::length(span);
            const glm::vec3 mid = 0.5f * (from + to);
            const bool alongZ = std::abs(span.z) > std::abs(span.x);
            Frame f{b, glm::mat4(1.0f)};
            for (float y : {0.35f, 0.75f}) {
                f.box(mid + glm::vec3(0, y, 0),
                      alongZ ? glm::vec3(0.08f, 0.1f, len) : glm::vec3(len, 0.1f, 0.08f), glm::vec3(0.96f));
            }
            const int posts = static_cast<int>(len / 0.7f);
            for (int i = 0; i <= posts; ++i) {
                const glm::vec3 p = from + span * (static_cast<float>(i) / static_cast<float>(posts));
                f.box(p + glm::vec3(0, 0.5f, 0), {0.12f, 1.0f, 0.12f}, glm::vec3(0.98f));
            }
        };
        fence({-fx, 0, nearZ}, {-fx, 0, farZ});
        fence({fx, 0, nearZ}, {fx, 0, farZ});
        fence({-fx, 0, farZ}, {fx, 0, farZ});
        fence({-fx, 0, nearZ}, {fx, 0, nearZ});
        for (int i = 0; i < 36; ++i) {
            const float t = rnd.Value();
            const int side = i % 3;
            glm::vec3 at = side == 0   ? glm::vec3(-fx - 1.2f, 0, glm::mix(nearZ, farZ, t))
                           : side == 1 ? glm::vec3(fx + 1.2f, 0, glm::mix(nearZ, farZ, t))
                                       : glm::vec3(glm::mix(-fx, fx, t), 0, farZ + 1.2f);
            b.SetColor(rnd.Value() < 0.5f ? pl::kTreeLeaves : pl::kTreeLeavesLight);
            b.SetPlacement(at + glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0), glm::vec3(1.0f, 0.8f, 1.0f));
            b.AddSphere(rnd.Range(0.8f, 1.3f), d.round - 1, d.round / 2 + 1);
        }
        Frame club{b, standBase({-hx - 14.0f, 0, hz + 10.0f}, 20.0f)};
        club.box({0, 2.0f, 0}, {10.0f, 4.0f, 6.0f}, glm::vec3(0.95f, 0.92f, 0.85f));
        club.box({0, 1.3f, -3.05f}, {1.4f, 2.6f, 0.1f}, pl::kWood);
        for (float x : {-3.0f, 3.0f})
            club.box({x, 2.4f, -3.05f}, {1.8f, 1.2f, 0.1f}, glm::vec3(0.55f, 0.75f, 0.9f));
        b.SetColor(glm::vec3(0.80f, 0.25f, 0.20f));
        b.SetMatrix(club.base * glm::translate(glm::mat4(1.0f), {0, 4.0f, 0}));
        b.AddExtrusion({{-5.6f, 0.0f}, {5.6f, 0.0f}, {0.0f, 2.4f}}, 7.0f);
        // A wooden bleacher behind the near goal.
        constexpr int kBleacherRows = 14;
        const glm::mat4 bleacher = standBase({0, 0, -hz}, 180.0f);
        addStand(b, crowd, bleacher, 24.0f, kBleacherRows, 0.0f, s, d, seat, rnd, false, false);
        addBareSteps(b, bleacher, 24.0f, kBleacherRows, s);
    }
    Built out;
    out.body = b.Build("Stadium" + std::to_string(level));
    out.crowd = crowd.Build("Crowd" + std::to_string(level));
    if (!lamps.Empty()) out.lamps = lamps.Build("StadiumLamps" + std::to_string(level));
    return out;
}

std::size_t meshBytes(const MeshPtr& m) {
    return m ? m->vertices.size() * sizeof(engine::render::Vertex) + m->indices.size() * sizeof(std::uint32_t)
             : 0;
}

// Stadium meshes are large; build each level once per run (and quality) and share it. Low memory
// lets the kept ones go (a shown stadium keeps its own) and they are built again when next shown.
const Built& stadiumMeshes(int level, const engine::render::QualitySettings& q) {
    static Built built[tn::kStadiumLevels][3];
    static const engine::core::RebuildableCaches::Registration lowMemory =
        engine::core::RebuildableCaches::Add({"stadium meshes",
                                              [] {
                                                  std::size_t n = 0;
                                                  for (const auto& ofLevel : built)
                                                      for (const Built& b : ofLevel)
                                                          n += meshBytes(b.body) + meshBytes(b.crowd) +
                                                               meshBytes(b.lamps);
                                                  return n;
                                              },
                                              [] {
                                                  for (auto& ofLevel : built)
                                                      for (Built& b : ofLevel) b = {};
                                              }});
    Built& slot = built[level - 1][std::clamp(q.detail, 0, 2)];
    if (!slot.body) slot = buildStadium(level, detailFor(q));
    return slot;
}

MeshPtr standMesh() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    MeshBuilder b;
    b.SetColor(pl::kStandBase);
    b.SetPlacement({0, tn::kStandHeight * 0.5f, 0});
    b.AddCylinder(tn::kStandRadius, tn::kStandRadius * 0.92f, tn::kStandHeight, 28);
    b.SetColor(pl::kStandTop);
    b.SetPlacement({0, tn::kStandHeight + 0.005f, 0});
    b.AddRing(tn::kStandRadius * 0.72f, tn::kStandRadius * 0.86f, 28);
    mesh = b.Build("Stand");
    return mesh;
}

}  // namespace

float CrowdDensity(engine::render::QualityLevel level) {
    switch (level) {
        case engine::render::QualityLevel::Low:
            return 0.25f;
        case engine::render::QualityLevel::Medium:
            return 0.7f;
        case engine::render::QualityLevel::High:
            break;
    }
    return 1.0f;
}

SceneObject& BuildStadium(SceneObject& parent, int level) {
    level = std::clamp(level, 1, tn::kStadiumLevels);
    auto& root = parent.GetEngine().CreateObject("Stadium_" + std::to_string(level), &parent);
    const Built& m = stadiumMeshes(level, parent.GetEngine().Service<engine::render::Quality>().settings);
    looks::AddPart(root, "Stands", m.body, looks::Standard());
    looks::AddPart(root, "Crowd", m.crowd, looks::Standard())->castShadows = false;
    if (m.lamps) looks::AddPart(root, "Lamps", m.lamps, looks::GlowingSigns());
    return root;
}

void AddStandLook(SceneObject& stand) { looks::AddPart(stand, "Pedestal", standMesh(), looks::Shiny()); }

std::vector<SceneObject*> BuildBoardStands(SceneObject& parent) {
    std::vector<SceneObject*> stands;
    for (int col = 1; col <= 8; ++col) {
        for (int row = 0; row <= 4; ++row) {
            auto& s = parent.GetEngine().CreateObject(
                "Stand_" + std::to_string(col) + "_" + std::to_string(row), &parent);
            const float x = -4.5f * tn::kGridSpacingX + tn::kGridSpacingX * static_cast<float>(col);
            const float z = -4.5f * tn::kGridSpacingZ + tn::kGridSpacingZ * static_cast<float>(row);
            s.GetTransform().SetLocalPosition({x, 0.0f, z});
            AddStandLook(s);
            stands.push_back(&s);
        }
    }
    return stands;
}

}  // namespace game::art
