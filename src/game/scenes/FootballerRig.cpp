#include "game/scenes/FootballerRig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/FootballerLook.h"
#include "game/art/Looks.h"
#include "game/formation/PlayerAnimator.h"
#include "game/foundation/GameLayers.h"
#include "game/match/footballer/ObjectRagdoll.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

using engine::anim::AnimationClip;
using engine::anim::AnimatorController;
using engine::anim::Condition;
using engine::anim::ConditionMode;
using engine::anim::Interpolation;
using engine::anim::Transition;
using engine::core::SceneObject;

namespace {

constexpr int kLimbJointIterations = 4;

// ---------------------------------------------------------------- clips
// Offsets from the bind pose, degrees in engine Euler order. Hanging limbs: -x swings forward,
// +x back; +z swings toward +x. Torso and head: +x leans forward (the head: looks down).

using ClipRef = std::shared_ptr<AnimationClip>;

void runLegs(AnimationClip& c, float stride, float lift) {
    using namespace bones;
    c.Swing(kUpperLegL, {-12 * stride, 0, 0}, {38 * stride, 0, 0}, 0.0f);
    c.Swing(kUpperLegR, {-12 * stride, 0, 0}, {38 * stride, 0, 0}, 0.5f);
    // The knee folds most just after the thigh has swung fully back.
    c.Swing(kLowerLegL, {45 * stride, 0, 0}, {40 * stride, 0, 0}, -0.1f);
    c.Swing(kLowerLegR, {45 * stride, 0, 0}, {40 * stride, 0, 0}, 0.4f);
    c.Bob(kPelvis, {0, -0.02f * lift, 0}, {0, 0.035f * lift, 0}, 0.0f, 2);
    c.Swing(kPelvis, {0, 0, 0}, {0, 7 * stride, 0}, 0.0f);
}

void runArms(AnimationClip& c, float swing, float elbow) {
    using namespace bones;
    // Each arm swings against the leg of its side.
    c.Rotate(kUpperArmL, {{0, {0, 0, -10}}});
    c.Swing(kUpperArmL, {0, 0, 0}, {-45 * swing, 0, 0}, 0.0f);
    c.Rotate(kUpperArmR, {{0, {0, 0, 10}}});
    c.Swing(kUpperArmR, {0, 0, 0}, {-45 * swing, 0, 0}, 0.5f);
    c.Swing(kLowerArmL, {-elbow, 0, 0}, {-10 * swing, 0, 0}, 0.0f);
    c.Swing(kLowerArmR, {-elbow, 0, 0}, {-10 * swing, 0, 0}, 0.5f);
}

ClipRef idleClip() {
    using namespace bones;
    auto c = std::make_shared<AnimationClip>("Idle", 3.0f, true);
    // Breathing: the chest rises and settles, the head follows a beat later and glances about.
    c->Swing(kTorso, {2, 0, 0}, {-1.5f, 0, 0});
    c->Bob(kTorso, {0, 0, 0}, {0, 0.008f, 0});
    c->Swing(kHead, {-2, 0, 0}, {1.5f, 0, 0}, 0.1f);
    c->Swing(kHead, {0, 0, 0}, {0, 8, 0}, 0.3f);
    c->Swing(kUpperArmL, {0, 0, -7}, {0, 0, -2.5f});
    c->Swing(kUpperArmR, {0, 0, 7}, {0, 0, 2.5f});
    c->Rotate(kLowerArmL, {{0, {-12, 0, 0}}});
    c->Rotate(kLowerArmR, {{0, {-12, 0, 0}}});
    c->Bob(kPelvis, {0, 0, 0}, {0, -0.004f, 0});
    c->Rotate(kUpperLegL, {{0, {-2, 0, -2}}});
    c->Rotate(kUpperLegR, {{0, {-2, 0, 2}}});
    c->Rotate(kLowerLegL, {{0, {4, 0, 0}}});
    c->Rotate(kLowerLegR, {{0, {4, 0, 0}}});
    return c;
}

ClipRef runningClip() {
    using namespace bones;
    auto c = std::make_shared<AnimationClip>("Running", 0.62f, true);
    runLegs(*c, 1.0f, 1.0f);
    runArms(*c, 1.0f, 80.0f);
    c->Rotate(kTorso, {{0, {14, 0, 0}}});
    c->Swing(kTorso, {0, 0, 0}, {0, -9, 0});
    c->Rotate(kHead, {{0, {-10, 0, 0}}});
    c->Swing(kHead, {0, 0, 0}, {0, 6, 0});
    return c;
}

// Both arms up, pumping.
void cheerArms(AnimationClip& c, int pumps) {
    using namespace bones;
    c.Swing(kUpperArmL, {-12, 0, -150}, {0, 0, 18}, 0.0f, pumps);
    c.Swing(kUpperArmR, {-12, 0, 150}, {0, 0, -18}, 0.0f, pumps);
    c.Swing(kLowerArmL, {-25, 0, 0}, {-15, 0, 0}, 0.0f, pumps);
    c.Swing(kLowerArmR, {-25, 0, 0}, {-15, 0, 0}, 0.0f, pumps);
}

ClipRef happyClip(float scale) {
    using namespace bones;
    auto c = std::make_shared<AnimationClip>("Happy", 0.9f, true);
    // A hop: crouch, spring up, land and give. Pelvis height and leg fold keep the soles on the
    // ground whenever the pelvis is not in the air.
    c->Move(kPelvis, {{0.0f, {0, 0, 0}},
                      {0.18f, {0, -0.15f * scale, 0}},
                      {0.42f, {0, 0.38f * scale, 0}},
                      {0.62f, {0, 0.0f, 0}},
                      {0.72f, {0, -0.07f * scale, 0}}});
    const std::vector<engine::anim::RotationKey> thigh = {{0.0f, {-8, 0, 0}},
                                                          {0.18f, {-35, 0, 0}},
                                                          {0.42f, {-20, 0, 0}},
                                                          {0.62f, {-10, 0, 0}},
                                                          {0.72f, {-24, 0, 0}}};
    const std::vector<engine::anim::RotationKey> shin = {{0.0f, {14, 0, 0}},
                                                         {0.18f, {70, 0, 0}},
                                                         {0.42f, {35, 0, 0}},
                                                         {0.62f, {18, 0, 0}},
                                                         {0.72f, {46, 0, 0}}};
    c->Rotate(kUpperLegL, thigh);
    c->Rotate(kUpperLegR, thigh);
    c->Rotate(kLowerLegL, shin);
    c->Rotate(kLowerLegR, shin);
    c->Rotate(kTorso, {{0.0f, {0, 0, 0}}, {0.18f, {14, 0, 0}}, {0.42f, {-8, 0, 0}}, {0.72f, {6, 0, 0}}});
    c->Rotate(kHead, {{0.0f, {-18, 0, 0}}, {0.18f, {-6, 0, 0}}, {0.42f, {-24, 0, 0}}});
    cheerArms(*c, 2);
    return c;
}

ClipRef happyRunClip() {
    using namespace bones;
    auto c = std::make_shared<AnimationClip>("HappyRun", 0.62f, true);
    runLegs(*c, 1.0f, 1.4f);
    cheerArms(*c, 1);
    c->Rotate(kTorso, {{0, {4, 0, 0}}});
    c->Swing(kTorso, {0, 0, 0}, {0, -6, 0});
    c->Rotate(kHead, {{0, {-16, 0, 0}}});
    return c;
}

// Head down, shoulders forward, arms hanging; a slow shake of the head.
void slump(AnimationClip& c, float torsoLean) {
    using namespace bones;
    c.Rotate(kHead, {{0, {36, 0, 0}}});
    c.Swing(kHead, {0, 0, 0}, {0, 12, 0});
    c.Rotate(kTorso, {{0, {torsoLean, 0, 0}}});
    c.Swing(kTorso, {0, 0, 0}, {2.5f, 0, 0}, 0.0f, 2);
}

ClipRef sadClip(float scale) {
    using namespace bones;
    auto c = std::make_shared<AnimationClip>("Sad", 4.0f, true);
    slump(*c, 20);
    c->Swing(kUpperArmL, {-6, 0, 2}, {-2, 0, 0}, 0.0f, 2);
    c->Swing(kUpperArmR, {-6, 0, -2}, {-2, 0, 0}, 0.0f, 2);
    c->Rotate(kLowerArmL, {{0, {-8, 0, 0}}});
    c->Rotate(kLowerArmR, {{0, {-8, 0, 0}}});
    // Knees give a little and the pelvis sinks with them, so the soles stay down.
    c->Move(kPelvis, {{0, {0, -0.012f * scale, 0}}});
    c->Rotate(kUpperLegL, {{0, {-8, 0, 0}}});
    c->Rotate(kUpperLegR, {{0, {-8, 0, 0}}});
    c->Rotate(kLowerLegL, {{0, {16, 0, 0}}});
    c->Rotate(kLowerLegR, {{0, {16, 0, 0}}});
    return c;
}

ClipRef sadRunClip() {
    using namespace bones;
    // A heavy-footed jog with the head hung.
    auto c = std::make_shared<AnimationClip>("SadRun", 0.8f, true);
    runLegs(*c, 0.6f, 0.6f);
    runArms(*c, 0.3f, 25.0f);
    slump(*c, 14);
    return c;
}

std::shared_ptr<AnimatorController> buildController(float scale) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddBool("Idle").AddBool("Running").AddBool("Happy").AddBool("Sad");
    ctl->AddState("Idle", idleClip());
    ctl->AddState("Running", runningClip());
    ctl->AddState("Happy", happyClip(scale));
    ctl->AddState("Sad", sadClip(scale));
    ctl->AddState("HappyRun", happyRunClip());
    ctl->AddState("SadRun", sadRunClip());
    const auto on = [](const char* p) { return Condition{p, ConditionMode::If}; };
    const auto off = [](const char* p) { return Condition{p, ConditionMode::IfNot}; };
    const std::string any = Transition::kAnyState;
    // Exactly one row holds for any set of values, so the any-state list is a priority table.
    ctl->AddTransition(any, "HappyRun", {on("Happy"), on("Running")}, 0.2f);
    ctl->AddTransition(any, "Happy", {on("Happy"), off("Running")}, 0.2f);
    ctl->AddTransition(any, "SadRun", {off("Happy"), on("Sad"), on("Running")}, 0.25f);
    ctl->AddTransition(any, "Sad", {off("Happy"), on("Sad"), off("Running")}, 0.3f);
    ctl->AddTransition(any, "Idle", {off("Happy"), off("Sad"), on("Idle")}, 0.25f);
    ctl->AddTransition(any, "Running", {off("Happy"), off("Sad"), off("Idle"), on("Running")}, 0.15f);
    ctl->AddTransition(any, "Idle", {off("Happy"), off("Sad"), off("Running")}, 0.25f);
    return ctl;
}

// ---------------------------------------------------------------- looks

engine::render::MeshPtr plainMesh(const LimbShape& s) {
    engine::render::MeshBuilder b;
    b.SetPlacement(s.centre);
    switch (s.shape) {
        case LimbShapeKind::Box:
            b.AddRoundedBox(s.boxSize, std::min(s.boxSize.x, s.boxSize.z) * 0.2f);
            break;
        case LimbShapeKind::Capsule:
            b.AddCapsule(s.radius, s.height, 10, 3);
            break;
        case LimbShapeKind::Sphere:
            b.AddSphere(s.radius, 12, 8);
            break;
    }
    return b.Build("Plain." + s.name);
}

void dressPlain(SceneObject& limb, const LimbShape& s, const glm::vec4& color) {
    // Shapes repeat across every footballer of a size: build each mesh once (again after low memory
    // let the cache go; footballers on the pitch keep theirs).
    static std::map<std::string, engine::render::MeshPtr> cache;
    static const engine::core::RebuildableCaches::Registration lowMemory =
        engine::core::RebuildableCaches::Add({"footballer limb meshes",
                                              [] {
                                                  std::size_t n = 0;
                                                  for (const auto& [k, m] : cache)
                                                      n += m->vertices.size() *
                                                               sizeof(engine::render::Vertex) +
                                                           m->indices.size() * sizeof(std::uint32_t);
                                                  return n;
                                              },
                                              [] { cache.clear(); }});
    const std::string key = s.name + "@" + std::to_string(s.height) + "/" + std::to_string(s.radius) + "/" +
                            std::to_string(s.boxSize.x);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, plainMesh(s)).first;
    limb.AddComponent<engine::render::MeshRenderer>(it->second, looks::Character(), color);
}

// ---------------------------------------------------------------- physics

namespace physics = engine::physics;

void addCollider(SceneObject& limb, const LimbShape& s, const physics::PhysicsMaterial& material) {
    switch (s.shape) {
        case LimbShapeKind::Box: {
            physics::BoxCollider::Settings c;
            c.size = s.boxSize;
            c.center = s.centre;
            c.material = material;
            limb.AddComponent<physics::BoxCollider>(c);
            break;
        }
        case LimbShapeKind::Capsule: {
            physics::CapsuleCollider::Settings c;
            c.radius = s.radius;
            c.height = s.height;
            c.center = s.centre;
            c.material = material;
            limb.AddComponent<physics::CapsuleCollider>(c);
            break;
        }
        case LimbShapeKind::Sphere: {
            physics::SphereCollider::Settings c;
            c.radius = s.radius;
            c.center = s.centre;
            c.material = material;
            limb.AddComponent<physics::SphereCollider>(c);
            break;
        }
    }
}

// Every limb but the pelvis carries a joint to its parent; the pelvis is held by the joints tied to
// it (the torso's at the waist, the legs' at the hips). A joint of its own would tie it to the torso a
// second time, at the same point: a redundant constraint for the solver in every step of a fall.
void addLimbPhysics(const std::vector<LimbShape>& limbs, const std::vector<SceneObject*>& objects) {
    physics::PhysicsMaterial limbMaterial;
    limbMaterial.bounciness = 0.05f;
    limbMaterial.dynamicFriction = 0.8f;
    limbMaterial.staticFriction = 0.8f;
    std::map<std::string, physics::RigidBody*> bodies;
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const LimbShape& s = limbs[i];
        SceneObject& limb = *objects[i];
        limb.SetLayer(game::foundation::GameLayers::PlayerLimb);
        physics::RigidBody::Settings b;
        b.mass = s.mass;
        b.isKinematic = true;  // the animation drives the figure until it is knocked out
        // Animated limbs touch nothing any rule looks at (the body collider does that), so they
        // stay out of collision until the figure falls.
        b.collideWhileKinematic = false;
        b.linearDamping = 0.05f;
        b.angularDamping = 0.4f;
        bodies[s.name] = limb.AddComponent<physics::RigidBody>(b);
        addCollider(limb, s, limbMaterial);
    }
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const LimbShape& s = limbs[i];
        if (s.parent.empty()) continue;
        physics::CharacterJoint::Settings j;
        const bool hangs =
            s.kind != LimbKind::Pelvis && s.kind != LimbKind::Torso && s.kind != LimbKind::Head;
        j.axis = hangs ? glm::vec3(0, -1, 0) : glm::vec3(0, 1, 0);
        j.swingAxis = {1, 0, 0};
        j.twistLimit = s.twistLimit;
        j.swing1Limit = s.swingLimit;         // forward and back
        j.swing2Limit = s.swingLimit * 0.6f;  // sideways, stiffer
        // A knocked-out figure only has to fall and lie: four passes hold its limits in the fall;
        // landing can push a joint past them for a few frames, which more passes would cost every
        // step of every fall to stop.
        j.solverIterations = kLimbJointIterations;
        j.connectedBody = bodies.at(s.parent);
        j.anchor = glm::vec3(0.0f);
        objects[i]->AddComponent<physics::CharacterJoint>(j);
    }
}

// The figure's one contact surface for the ball, power-ups and other footballers. Its kinematic body
// sits on the collider's own object, not on the root: a body filters contacts by its object's layer,
// and this one must be on "PlayerCollider", where the limbs never meet it. Its bottom stays clear of
// the pitch so it is not forever touching the ground.
SceneObject& addBodyCollider(SceneObject& root, const FootballerRigSettings& settings) {
    SceneObject& body = root.GetEngine().CreateObject(bones::kBodyCollider, &root);
    body.SetTag("PlayerCollider");
    body.SetLayer(game::foundation::GameLayers::PlayerCollider);
    physics::RigidBody::Settings b;
    b.isKinematic = true;  // moved by its formation, never by contacts
    b.useGravity = false;
    body.AddComponent<physics::RigidBody>(b);
    physics::CapsuleCollider::Settings c;
    c.radius = 0.42f * settings.scale;
    c.height = 1.96f * settings.scale;
    c.center = {0, settings.groundOffset + 1.04f * settings.scale, 0};
    body.AddComponent<physics::CapsuleCollider>(c);
    return body;
}

}  // namespace

FootballerRigSettings FootballerRigSettingsFor(int level, bool playerSide, bool match) {
    FootballerRigSettings s;
    s.scale = LevelScale(level);
    s.limbPhysics = match;
    s.bodyCollider = match;
    s.dressLimb = LimbDresser(level, playerSide);
    return s;
}

engine::anim::ControllerPtr FootballerController(float scale) {
    static std::map<int, engine::anim::ControllerPtr> cache;
    const int key = static_cast<int>(std::lround(scale * 1000.0f));
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, buildController(scale)).first;
    return it->second;
}

FootballerRigParts BuildFootballerRig(SceneObject& root, const FootballerRigSettings& settings) {
    engine::core::Engine& engine = root.GetEngine();
    FootballerRigParts parts;
    parts.rig = &engine.CreateObject(bones::kRig, &root);
    parts.rig->GetTransform().SetLocalPosition({0, settings.groundOffset, 0});

    const std::vector<LimbShape> limbs = FootballerLimbs(settings.scale);
    std::map<std::string, SceneObject*> byName;
    for (const LimbShape& s : limbs) {
        SceneObject* parent = s.parent.empty() ? parts.rig : byName.at(s.parent);
        SceneObject& limb = engine.CreateObject(s.name, parent);
        limb.GetTransform().SetLocalPosition(s.joint);
        byName[s.name] = &limb;
        parts.limbs.push_back(&limb);
        if (settings.dressLimb) {
            settings.dressLimb(limb, s);
        } else {
            dressPlain(limb, s, settings.plainColor);
        }
    }

    parts.animator = root.AddComponent<engine::anim::Animator>();
    parts.animator->cycleOffsetFromPosition = true;
    parts.animator->SetController(FootballerController(settings.scale));
    parts.playerAnimator = root.AddComponent<formation::PlayerAnimator>();
    if (settings.limbPhysics) {
        addLimbPhysics(limbs, parts.limbs);
        parts.ragdoll = root.AddComponent<match::ObjectRagdoll>();
    }
    if (settings.bodyCollider) parts.bodyCollider = &addBodyCollider(root, settings);
    return parts;
}

}  // namespace game::scenes
