/*
 * Loads the game's match scene without a window, plays it briefly and copies its physics into
 * plain lists joined by indices; from then on it moves that copy by formula. Nodes and bodies are
 * gathered first, then joints and cloths, then the footballers' rigs, because the later parts look
 * up indices in the earlier ones. Animate writes the local poses for one step and reports what
 * moved and who falls or gets up. Which rigs are limp carries over between calls, so steps should
 * be played in rising order, and each simulation needs its own copy of the scene.
 */
#include "MatchScene.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/FrameDrawing.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/progress/BotStats.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"
#include "game/scenes/FootballerRig.h"
#include "game/scenes/Scenes.h"

namespace bench_physics {

namespace core = engine::core;
namespace phys = engine::physics;
namespace bones = game::scenes::bones;

namespace {

// Must equal the step length both simulations use, or the animation would run at another speed
// than the physics.
constexpr float kStep = 0.02f;
// One footballer goes down every 3 s and gets up 3 s later, as a knock-out lies.
constexpr int kFallEvery = 150;
// At 0.02 s a step, the first fall comes at 1.5 s; the falls are at steps 75, 225, 375 and so on.
constexpr int kFirstFall = 75;

// Ten a side: the player's cells as (column, row), the computer's mirrored.
void fullSides() {
    using game::progress::MakeSlot;
    // Changes the shared game state, so it has to run before the match scene is loaded from it.
    auto& user = game::progress::UserStats::Instance();
    const int cells[10][2] = {{2, 1}, {4, 1}, {5, 1}, {7, 1}, {3, 2}, {6, 2}, {1, 3}, {4, 3}, {8, 3}, {5, 4}};
    if (!user.TeamStats) user.TeamStats = std::make_shared<game::progress::TeamStats>();
    user.TeamStats->PlayerFormation->clear();
    // The first argument runs through 1, 3, 5, 2, 4 and repeats. The cell's row is passed before
    // its column.
    for (int i = 0; i < 10; ++i)
        user.TeamStats->PlayerFormation->push_back(MakeSlot(1 + (i * 7) % 5, cells[i][1], cells[i][0]));
    user.Level = game::progress::kMaxLeagueLevel;
    // The last team of the league has eight: two more beside them.
    auto team = game::progress::BotStats::Instance().GetTeam(user.Level);
    while (team && team->PlayerFormation->size() < 10) {
        // With eight players this is 0 and the new one goes to column 2; with nine it is 1 and the
        // column is 7. A missing team or one with ten already is left as it is.
        const int extra = static_cast<int>(team->PlayerFormation->size()) - 8;
        team->PlayerFormation->push_back(MakeSlot(3, 9, extra == 0 ? 2 : 7));
    }
}

// Sizes and centre are copied in the object's own space, without scale; the simulations apply the
// node's scale themselves. A collider of none of the three types keeps the default shape kind.
Shape shapeOf(const phys::Collider& c) {
    Shape s;
    s.center = c.Center();
    s.trigger = c.IsTrigger();
    s.bounciness = c.Material().bounciness;
    s.friction = c.Material().dynamicFriction;
    if (const auto* box = dynamic_cast<const phys::BoxCollider*>(&c)) {
        s.kind = ShapeKind::Box;
        s.size = box->Size();
    } else if (const auto* sphere = dynamic_cast<const phys::SphereCollider*>(&c)) {
        s.kind = ShapeKind::Sphere;
        s.radius = sphere->Radius();
    } else if (const auto* capsule = dynamic_cast<const phys::CapsuleCollider*>(&c)) {
        s.kind = ShapeKind::Capsule;
        s.radius = capsule->Radius();
        s.height = capsule->Height();
        s.axis = static_cast<int>(capsule->Direction());
    }
    return s;
}

}  // namespace

MatchScene MatchScene::FromMatchScene() {
    // Lives on this function's stack, so the preferences must be unbound from it before returning.
    engine::storage::KeyValueStore store;  // in memory
    engine::storage::prefs::Bind(&store);
    engine::storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);
    // The fixed seed keeps the recorded scene the same from run to run.
    core::Engine engine(core::EngineSettings{7, kStep});
    engine.Service<engine::input::PointerInput>();
    engine.Service<engine::fx::Tweener>();
    engine.Service<engine::fx::ParticleService>();
    engine.Service<engine::ui::UiSystem>();
    engine.Service<engine::render::FrameDrawing>().drawableSize = {540, 960};
    game::scenes::RegisterScenes(engine);
    game::foundation::GameConfig::Instance().SetIsInTutorial(false);
    fullSides();
    engine.LoadSceneNow(game::foundation::kPlaySceneIndex);
    // Kick-off, then long enough for the first power-ups to appear on the pitch.
    for (int i = 0; i < 150; ++i) engine.Tick(1.0f / 60.0f);

    MatchScene s;
    std::map<const core::SceneObject*, int> nodeOf;
    // Returns the index of an object's node, adding it and its ancestors on first use. The parent
    // is added before the child, which gives the order that the forward passes in both simulations
    // rely on: for an unseen chain of three, the root gets 0, the middle 1 and the leaf 2. A null
    // object gives -1, the mark of a root.
    std::function<int(core::SceneObject*)> node = [&](core::SceneObject* o) -> int {
        if (!o) return -1;
        if (auto it = nodeOf.find(o); it != nodeOf.end()) return it->second;
        const int parent = node(o->Parent());
        const core::Transform& t = o->GetTransform();
        s.nodes.push_back(Node{parent, t.LocalPosition(), t.LocalRotation(), t.LocalScale(), o->Name()});
        const int index = static_cast<int>(s.nodes.size()) - 1;
        nodeOf[o] = index;
        return index;
    };

    // Maps a rigid body to the first scene body made for it, which joints use to refer to it.
    std::map<const phys::RigidBody*, int> bodyOf;
    int compoundChildren = 0;
    for (core::SceneObject* o : engine.Objects()) {
        if (!o->ActiveInHierarchy()) continue;
        auto* rb = o->GetComponent<phys::RigidBody>();
        // An object with several colliders yields one scene body per collider, each with the rigid
        // body's full settings. Disabled colliders are left out.
        for (phys::Collider* c : o->GetComponents<phys::Collider>()) {
            if (!c->Enabled()) continue;
            // This collider belongs to a rigid body higher up. Since it has none on its own
            // object, it keeps the default motion below.
            if (!rb && c->AttachedRigidBody()) ++compoundChildren;
            Body b;
            b.node = node(o);
            b.shape = shapeOf(*c);
            b.layer = o->Layer();
            if (rb) {
                b.motion = rb->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
                b.mass = rb->Mass();
                b.linearDamping = rb->LinearDamping();
                b.angularDamping = rb->AngularDamping();
                b.gravity = rb->UseGravity();
                b.ccd = rb->ContinuousCollision();
                b.outWhileKinematic = !rb->CollidesWhileKinematic();
            }
            b.eventListener = o->CompareTag("PlayerCollider") || o->GetComponent<game::match::BallObject>();
            if (o->GetComponent<game::match::BallObject>()) s.ball = static_cast<int>(s.bodies.size());
            if (rb && !bodyOf.count(rb)) bodyOf[rb] = static_cast<int>(s.bodies.size());
            s.bodies.push_back(b);
        }
    }
    if (compoundChildren > 0)
        std::fprintf(stderr, "note: %d colliders below a body elsewhere, built as bodies of their own\n",
                     compoundChildren);
    // A second pass, because a joint may connect to a body whose object comes later in the list,
    // and the map must be full by then.
    for (core::SceneObject* o : engine.Objects()) {
        if (!o->ActiveInHierarchy()) continue;
        if (auto* j = o->GetComponent<phys::CharacterJoint>(); j && j->Enabled()) {
            auto* rb = o->GetComponent<phys::RigidBody>();
            // Without an enabled collider the body was not recorded, so there is nothing to attach
            // the joint to.
            if (!rb || !bodyOf.count(rb)) continue;
            const auto& js = j->GetSettings();
            Joint joint;
            joint.body = bodyOf[rb];
            // A connected body that was not recorded is treated like none, and -1 then ties the
            // limb to the world.
            joint.connected =
                j->ConnectedBody() && bodyOf.count(j->ConnectedBody()) ? bodyOf[j->ConnectedBody()] : -1;
            joint.anchor = js.anchor;
            joint.axis = js.axis;
            joint.swingAxis = js.swingAxis;
            joint.twist = js.twistLimit;
            joint.swing1 = js.swing1Limit;
            joint.swing2 = js.swing2Limit;
            s.joints.push_back(joint);
        }
        if (auto* n = o->GetComponent<phys::ClothNet>(); n && n->Enabled()) {
            const auto& cs = n->GetSettings();
            s.cloths.push_back(
                Cloth{node(o), cs.size, cs.resolution, cs.pinnedEdges, cs.mass, cs.stiffness, cs.damping});
            s.clothSpheres += static_cast<int>(n->Spheres().size());
        }
    }
    for (auto* f : engine.FindObjectsOfType<game::match::FormationPlayerObject>()) {
        Rig rig;
        core::SceneObject& root = f->Object();
        rig.root = node(&root);
        // Read before the rig is added, so the first gets 0, the second 0.7, the third 1.4
        // radians, and the footballers swing out of step.
        rig.phase = 0.7f * static_cast<float>(s.rigs.size());
        const char* thighs[2] = {bones::kUpperLegL, bones::kUpperLegR};
        const char* arms[2] = {bones::kUpperArmL, bones::kUpperArmR};
        for (int side = 0; side < 2; ++side) {
            // A bone not seen before becomes a node here. Animate uses these four indices without
            // checking them, so each footballer must have both thighs and both arms.
            rig.thigh[side] = node(root.FindChild(thighs[side]));
            rig.arm[side] = node(root.FindChild(arms[side]));
        }
        if (f->State() != game::match::FormationPlayerObject::PlayerState::Playing)
            std::fprintf(stderr, "note: a footballer was not in play when the scene was read\n");
        s.rigs.push_back(rig);
    }
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        // Searched by name once the nodes are gathered. Animate skips a formation whose index is
        // negative.
        if (s.nodes[i].name == "PlayerFormationRoot") s.formation[0] = static_cast<int>(i);
        if (s.nodes[i].name == "BotFormationRoot") s.formation[1] = static_cast<int>(i);
    }
    // Which nodes and bodies belong to each footballer.
    auto below = [&](int n, int root) {
        // The walk starts at the parent, so a root does not count as below itself and a rig's
        // nodes are its descendants alone.
        for (int p = s.nodes[static_cast<std::size_t>(n)].parent; p >= 0;
             p = s.nodes[static_cast<std::size_t>(p)].parent) {
            if (p == root) return true;
        }
        return false;
    };
    for (Rig& rig : s.rigs) {
        // Done after the bones were looked up, since that may have added nodes.
        for (std::size_t n = 0; n < s.nodes.size(); ++n) {
            if (below(static_cast<int>(n), rig.root)) rig.nodes.push_back(static_cast<int>(n));
        }
        for (const Joint& j : s.joints) {
            // A limb is a body below the footballer that has a joint, so the body collider is
            // found separately by its node name.
            if (below(s.bodies[static_cast<std::size_t>(j.body)].node, rig.root)) rig.limbs.push_back(j.body);
        }
        for (std::size_t b = 0; b < s.bodies.size(); ++b) {
            const int n = s.bodies[b].node;
            if (below(n, rig.root) && s.nodes[static_cast<std::size_t>(n)].name == bones::kBodyCollider)
                rig.bodyCollider = static_cast<int>(b);
        }
    }
    // Taken when the node list is complete. Animate builds its swings and sways on these poses, so
    // rounding does not pile up over many steps; a node added later would have no rest pose.
    s.rest = s.nodes;
    engine::storage::prefs::Bind(nullptr);
    return s;
}

const std::vector<int>& MatchScene::Animate(int step, StepEvents& events) {
    _moved.clear();
    events = StepEvents{};
    const float t = kStep * static_cast<float>(step);
    for (int f = 0; f < 2; ++f) {
        if (formation[f] < 0) continue;
        // Formations sway across and push into each other through the middle.
        const auto fi = static_cast<std::size_t>(formation[f]);
        // The sides are pushed along z in opposite directions, between 0 and 12 from rest, while
        // swaying up to 3 across. At t = 0 the first is at x +0, z +6 and the second at about x
        // +2.5, z -6.
        const float dir = f == 0 ? 1.0f : -1.0f;
        nodes[fi].localPos = rest[fi].localPos + glm::vec3(3.0f * std::sin(0.7f * t + static_cast<float>(f)),
                                                           0, dir * 6.0f * (1.0f + std::sin(0.35f * t)));
        _moved.push_back(formation[f]);
    }
    if (!rigs.empty() && step >= kFirstFall && (step - kFirstFall) % kFallEvery == 0) {
        const int k = ((step - kFirstFall) / kFallEvery) % static_cast<int>(rigs.size());
        // Adding the size before the modulo keeps the index from going negative: with 20 rigs, k =
        // 0 gives 19. At step 75 rig 0 falls and nobody rises; at step 225 rig 1 falls and rig 0
        // gets up.
        const int prev = (k + static_cast<int>(rigs.size()) - 1) % static_cast<int>(rigs.size());
        if (rigs[static_cast<std::size_t>(prev)].limp) {
            Rig& r = rigs[static_cast<std::size_t>(prev)];
            r.limp = false;
            events.stand = prev;
            for (int n : r.nodes) {
                // A limp rig's bones are not animated, so they are put back to rest here before
                // the swing below applies to them again.
                nodes[static_cast<std::size_t>(n)] = rest[static_cast<std::size_t>(n)];
                _moved.push_back(n);
            }
        }
        Rig& r = rigs[static_cast<std::size_t>(k)];
        r.limp = true;
        events.fall = k;
        // Taken after the formations have moved, so it is where the footballer stands in this very
        // step.
        r.limpAt = glm::vec3(World(r.root)[3]);
    }
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        Rig& r = rigs[i];
        Node& player = nodes[static_cast<std::size_t>(r.root)];
        if (r.limp) {
            // Lying where it fell while its side moves on (the parents only move, never turn).
            const glm::vec3 parentAt =
                player.parent >= 0 ? glm::vec3(World(player.parent)[3]) : glm::vec3(0.0f);
            // Turns a fixed world position into one relative to the moving parent: a fall at x = 2
            // with the formation now at x = 5 gives -3. Plain subtraction needs parents without
            // scale as well.
            player.localPos = r.limpAt - parentAt;
            _moved.push_back(r.root);
            continue;
        }
        // Swings up to 35 degrees either way, a full cycle taking about 0.7 s. The thighs go
        // against each other, and each arm goes against the thigh on its own side.
        const float swing = glm::radians(35.0f) * std::sin(9.0f * t + r.phase);
        for (int side = 0; side < 2; ++side) {
            const float sgn = side == 0 ? 1.0f : -1.0f;
            const auto th = static_cast<std::size_t>(r.thigh[side]);
            const auto ar = static_cast<std::size_t>(r.arm[side]);
            // Multiplying on the right turns the bone about its own x axis as it lies at rest.
            nodes[th].localRot = rest[th].localRot * glm::angleAxis(sgn * swing, glm::vec3(1, 0, 0));
            nodes[ar].localRot = rest[ar].localRot * glm::angleAxis(-sgn * swing, glm::vec3(1, 0, 0));
            _moved.push_back(r.thigh[side]);
            _moved.push_back(r.arm[side]);
        }
        // Footballers turn with their formation's heading now and then.
        const auto ri = static_cast<std::size_t>(r.root);
        // Turns up to 0.4 radians, about 23 degrees, to each side. It is set from the rest pose,
        // so the angle does not add up from step to step.
        player.localRot =
            rest[ri].localRot * glm::angleAxis(0.4f * std::sin(0.5f * t + r.phase), glm::vec3(0, 1, 0));
        _moved.push_back(r.root);
    }
    return _moved;
}

// Climbs from the node to its root, putting each parent's matrix on the left. This gives the same
// placement as a full forward pass but for one node; a negative index gives the identity.
glm::mat4 MatchScene::World(int n) const {
    glm::mat4 m(1.0f);
    for (; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
        const Node& d = nodes[static_cast<std::size_t>(n)];
        m = glm::translate(glm::mat4(1.0f), d.localPos) * glm::mat4_cast(d.localRot) *
            glm::scale(glm::mat4(1.0f), d.localScale) * m;
    }
    return m;
}

bool MatchScene::KickAt(int step, glm::vec3& impulse) {
    // Kicks fall on steps 0, 75, 150 and so on, every 1.5 s. On the others impulse is left as it
    // was.
    if (step % 75 != 0) return false;
    // A fixed little generator, so both worlds get the same kicks.
    std::uint32_t h = static_cast<std::uint32_t>(step) * 2654435761u;
    // Mixes high bits into the low ones used next. The multiplication above may wrap, which is
    // well defined for unsigned numbers.
    h ^= h >> 13;
    // The remainder gives 0 to 6.282 radians, nearly a full circle, and the strength is a whole
    // number from 8 to 23. Step 0 hashes to 0, so its kick is (8, 2, 0).
    const float a = static_cast<float>(h % 6283u) / 1000.0f;
    const float strength = 8.0f + static_cast<float>((h >> 8) % 16u);
    impulse = {strength * std::cos(a), 2.0f, strength * std::sin(a)};
    return true;
}

}  // namespace bench_physics
