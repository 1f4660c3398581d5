#include "MatchScene.h"

#include <cmath>

#include "engine/physics/Layers.h"
#include "game/foundation/GameLayers.h"

namespace bench_physics {

using engine::physics::Layers;

namespace {

int addNode(MatchScene& s, int parent, glm::vec3 pos, const char* name, glm::quat rot = {1, 0, 0, 0}) {
    s.nodes.push_back(Node{parent, pos, rot, name});
    return static_cast<int>(s.nodes.size()) - 1;
}

int addBody(MatchScene& s, int node, Shape shape, Motion motion, int layer, int jointTo = -1) {
    Body b;
    b.node = node;
    b.shape = shape;
    b.motion = motion;
    b.layer = layer;
    b.jointTo = jointTo;
    s.bodies.push_back(b);
    return static_cast<int>(s.bodies.size()) - 1;
}

Shape box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

Shape capsule(float r, float h, glm::vec3 center = glm::vec3(0.0f)) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.radius = r;
    s.height = h;
    s.center = center;
    return s;
}

// About ten kinematic limbs joined like a ragdoll, plus the footballer's body collider.
void addFootballer(MatchScene& s, int formation, glm::vec3 pos, float phase) {
    Rig rig;
    rig.phase = phase;
    rig.root = addNode(s, formation, pos, "Player");
    const int bodyCol = addNode(s, rig.root, {0, 1, 0}, "BodyCollider");
    const int bc = addBody(s, bodyCol, capsule(0.45f, 2.0f), Motion::Kinematic,
                           game::foundation::GameLayers::PlayerCollider);
    s.bodies[bc].eventListener = true;

    const int hips = addNode(s, rig.root, {0, 1.0f, 0}, "Hips");
    const int chest = addNode(s, hips, {0, 0.3f, 0}, "Chest");
    const int head = addNode(s, chest, {0, 0.5f, 0}, "Head");
    const int limb = game::foundation::GameLayers::PlayerLimb;
    const auto K = Motion::Kinematic;
    const int bHips = addBody(s, hips, box({0.4f, 0.25f, 0.25f}), K, limb);
    const int bChest = addBody(s, chest, box({0.45f, 0.45f, 0.25f}, {0, 0.2f, 0}), K, limb, bHips);
    addBody(s, head, capsule(0.14f, 0.36f, {0, 0.15f, 0}), K, limb, bChest);
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const int upper = addNode(s, chest, {0.3f * sx, 0.4f, 0}, "UpperArm");
        const int fore = addNode(s, upper, {0, -0.32f, 0}, "ForeArm");
        const int thigh = addNode(s, hips, {0.12f * sx, -0.1f, 0}, "Thigh");
        const int shin = addNode(s, thigh, {0, -0.45f, 0}, "Shin");
        const int bUpper = addBody(s, upper, capsule(0.07f, 0.34f, {0, -0.16f, 0}), K, limb, bChest);
        addBody(s, fore, capsule(0.06f, 0.32f, {0, -0.15f, 0}), K, limb, bUpper);
        const int bThigh = addBody(s, thigh, capsule(0.09f, 0.46f, {0, -0.22f, 0}), K, limb, bHips);
        addBody(s, shin, capsule(0.08f, 0.46f, {0, -0.22f, 0}), K, limb, bThigh);
        rig.arm[side] = upper;
        rig.thigh[side] = thigh;
    }
    s.rigs.push_back(rig);
}

}  // namespace

MatchScene MatchScene::Build() {
    game::foundation::GameLayers::Register();  // the matrix both worlds filter with
    MatchScene s;
    const int pitch = addNode(s, -1, {0, 0, 0}, "Pitch");
    // Ground, four walls one unit thick, two goals.
    addBody(s, addNode(s, pitch, {0, -0.5f, 0}, "Ground"), box({34, 1, 64}), Motion::Static, Layers::Default);
    addBody(s, addNode(s, pitch, {-15.5f, 1.5f, 0}, "WallL"), box({1, 3, 64}), Motion::Static,
            Layers::Default);
    addBody(s, addNode(s, pitch, {15.5f, 1.5f, 0}, "WallR"), box({1, 3, 64}), Motion::Static,
            Layers::Default);
    addBody(s, addNode(s, pitch, {0, 1.5f, -31.5f}, "WallB"), box({32, 3, 1}), Motion::Static,
            Layers::Default);
    addBody(s, addNode(s, pitch, {0, 1.5f, 31.5f}, "WallF"), box({32, 3, 1}), Motion::Static,
            Layers::Default);
    for (int g = 0; g < 2; ++g) {
        const float z = g == 0 ? -30.5f : 30.5f;
        addBody(s, addNode(s, pitch, {0, 1.25f, z}, "Goal"), box({7, 2.5f, 0.5f}), Motion::Static,
                game::foundation::GameLayers::GoalCollider);
        // The net's back slopes from the ground behind the goal up to the bar's stanchions.
        const float side = g == 0 ? -1.0f : 1.0f;
        const int net = addNode(s, pitch, {0, 1.5f, side * 29.6f}, "Net",
                                glm::angleAxis(glm::radians(-35.0f * side), glm::vec3(1, 0, 0)));
        s.cloths.push_back(Cloth{net});
    }
    // Eight power-ups waiting on the pitch.
    for (int i = 0; i < 8; ++i) {
        Shape t = box({1, 1, 1});
        t.trigger = true;
        const float x = -10.0f + 20.0f * static_cast<float>(i % 4) / 3.0f;
        const float z = i < 4 ? -8.0f : 8.0f;
        addBody(s, addNode(s, pitch, {x, 0.5f, z}, "PowerUp"), t, Motion::Static,
                game::foundation::GameLayers::CollectablePowerUp);
    }
    // The ball.
    Shape ball;
    ball.kind = ShapeKind::Sphere;
    ball.radius = 0.5f;
    ball.bounciness = 0.6f;
    ball.friction = 0.3f;
    s.ball = addBody(s, addNode(s, -1, {0, 10, 0}, "Ball"), ball, Motion::Dynamic,
                     game::foundation::GameLayers::Ball);
    s.bodies[s.ball].ccd = true;
    s.bodies[s.ball].eventListener = true;
    // Two formations of eight, facing each other.
    for (int f = 0; f < 2; ++f) {
        s.formation[f] = addNode(s, -1, {0, 0, f == 0 ? -6.0f : 6.0f}, "Formation");
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p(-10.5f + 3.0f * static_cast<float>(i), 0,
                              (i % 2) * 3.0f * (f == 0 ? -1.0f : 1.0f));
            addFootballer(s, s.formation[f], p, 0.7f * static_cast<float>(i + 8 * f));
        }
    }
    return s;
}

const std::vector<int>& MatchScene::Animate(int step) {
    _moved.clear();
    const float t = 0.02f * static_cast<float>(step);
    for (int f = 0; f < 2; ++f) {
        // Formations sway across and push towards each other through the middle.
        Node& root = nodes[static_cast<std::size_t>(formation[f])];
        const float dir = f == 0 ? 1.0f : -1.0f;
        root.localPos = {3.0f * std::sin(0.7f * t + static_cast<float>(f)), 0,
                         dir * (-6.0f + 7.0f * std::sin(0.35f * t))};
        _moved.push_back(formation[f]);
    }
    for (const Rig& r : rigs) {
        const float swing = glm::radians(35.0f) * std::sin(9.0f * t + r.phase);
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? 1.0f : -1.0f;
            nodes[static_cast<std::size_t>(r.thigh[side])].localRot =
                glm::angleAxis(s * swing, glm::vec3(1, 0, 0));
            nodes[static_cast<std::size_t>(r.arm[side])].localRot =
                glm::angleAxis(-s * swing, glm::vec3(1, 0, 0));
            _moved.push_back(r.thigh[side]);
            _moved.push_back(r.arm[side]);
        }
        // Footballers turn with their formation's heading now and then.
        Node& player = nodes[static_cast<std::size_t>(r.root)];
        player.localRot = glm::angleAxis(0.4f * std::sin(0.5f * t + r.phase), glm::vec3(0, 1, 0));
        _moved.push_back(r.root);
    }
    return _moved;
}

bool MatchScene::KickAt(int step, glm::vec3& impulse) {
    if (step % 75 != 0) return false;
    // A fixed little generator, so both worlds get the same kicks.
    std::uint32_t h = static_cast<std::uint32_t>(step) * 2654435761u;
    h ^= h >> 13;
    const float a = static_cast<float>(h % 6283u) / 1000.0f;
    const float strength = 8.0f + static_cast<float>((h >> 8) % 16u);
    impulse = {strength * std::cos(a), 2.0f, strength * std::sin(a)};
    return true;
}

}  // namespace bench_physics
