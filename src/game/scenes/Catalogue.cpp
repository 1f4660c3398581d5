#include "game/scenes/Catalogue.h"

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/ResourceCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/Banners.h"
#include "game/art/FootballerLook.h"
#include "game/art/LookTuning.h"
#include "game/art/Looks.h"
#include "game/art/Palette.h"
#include "game/art/ParticleLooks.h"
#include "game/art/PropLooks.h"
#include "game/formation/TeamKit.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/PoolObject.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/BallEffects.h"
#include "game/match/ball/BallObject.h"
#include "game/match/ball/EffectObject.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/match/footballer/ObjectCollision.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "game/match/powerups/CollectablePowerUpObject.h"
#include "game/progress/UserStats.h"
#include "game/scenes/FootballerRig.h"
#include "game/scenes/MenuFootballer.h"
#include "game/scenes/PitchColliders.h"
#include "game/scenes/TeamKitDresser.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

using engine::core::SceneObject;
using engine::physics::Layers;
using foundation::ResourcesPooler;

namespace {

constexpr int kPowerUpCount = 5;
// Power-up trigger: about the model's size, so a footballer collects it when it runs through.
const glm::vec3 kPowerUpTriggerSize{1.6f, 2.0f, 1.6f};
// Height at which the formation places its marks.
constexpr float kMarkHeight = 0.7f;
// The level badge on a match mark, in canvas units of the reference screen (any distance).
constexpr float kMarkBadgeSize = 56.0f;

const engine::render::BitmapPtr& badgeDisc() {
    static const engine::render::BitmapPtr disc = engine::ui::sprites::Disc(96);
    return disc;
}
const engine::render::BitmapPtr& badgeRing() {
    static const engine::render::BitmapPtr ring = engine::ui::sprites::Ring(96, 10);
    return ring;
}

// The body's look while the side holds a fire charge: the kit glows hot, its colours still show.
engine::render::MaterialPtr fireChargedMaterial() {
    static engine::render::MaterialPtr m;
    if (!m) {
        m = std::make_shared<engine::render::Material>(*art::looks::Character());
        m->name = "FireCharged";
        m->id = engine::render::Material::NextId();
        m->emission = palette::kFire * 0.55f;
        m->rim = 0.6f;
    }
    return m;
}

void matchFootballer(SceneObject& root, int level) {
    auto* kit = root.AddComponent<formation::TeamKit>();
    FootballerRigSettings s;
    s.scale = LevelScale(level);
    s.dressLimb = BothKitsDresser(*kit, level);
    const FootballerRigParts parts = BuildFootballerRig(root, s);
    auto& engine = root.GetEngine();

    auto* player = root.AddComponent<match::FormationPlayerObject>();
    player->animator = parts.playerAnimator;
    player->ragdoll = parts.ragdoll;
    if (parts.bodyCollider) player->collision = parts.bodyCollider->AddComponent<match::ObjectCollision>();
    // Ice and trail stand on the pitch, under the soles.
    auto& ice = engine.CreateObject("IceCube", &root);
    ice.GetTransform().SetLocalPosition({0, s.groundOffset, 0});
    AddIceCubeLook(ice, glm::vec3(1.5f, 2.6f, 1.5f) * s.scale);
    ice.SetActive(false);
    player->iceCube = &ice;
    auto& feet = engine.CreateObject("Feet", &root);
    feet.GetTransform().SetLocalPosition({0, s.groundOffset, 0});
    player->runTrail = &AddRunTrailLook(feet, palette::kSpeed);
    player->fireChargedMaterial = fireChargedMaterial();
    // The kit's own surfaces take the fire look; printed numbers and marks keep theirs.
    const auto body = art::looks::Character();
    for (auto* r : parts.rig->GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        if (r->material == body) player->meshRenderers.emplace_back(r);
    }
}

// How long each kind's effect lasts (the fire charge waits for its kick; its 2 s come from the ball).
float powerUpTime(CollectablePowerUp kind) {
    switch (kind) {
        case CollectablePowerUp::MovementSpeed:
            return 5.0f;
        case CollectablePowerUp::FreezeOpponent:
            return 4.0f;
        case CollectablePowerUp::FireBall:
            return 2.0f;
        case CollectablePowerUp::BigBall:
        case CollectablePowerUp::BouncyBall:
            return 6.0f;
    }
    return 5.0f;
}

engine::fx::ParticleSystem* addParticles(SceneObject& on, const engine::fx::ParticleSettings& settings) {
    auto* ps = on.AddComponent<engine::fx::ParticleSystem>();
    ps->settings = settings;
    return ps;
}

void ball(SceneObject& root) {
    root.SetTag("Ball");
    root.SetLayer(game::foundation::GameLayers::Ball);
    auto* ballObject = root.AddComponent<match::BallObject>();
    engine::physics::PhysicsMaterial bouncy;
    bouncy.bounciness = 0.6f;
    bouncy.dynamicFriction = 0.3f;
    bouncy.staticFriction = 0.3f;
    auto* sphere = root.AddComponent<engine::physics::SphereCollider>(
        engine::physics::SphereCollider::Settings{.radius = kBallRadius, .material = bouncy});
    root.AddComponent<engine::physics::RigidBody>(engine::physics::RigidBody::Settings{
        .mass = 1.0f, .linearDamping = 0.1f, .angularDamping = 0.2f, .continuousCollision = true});
    auto* relay = root.AddComponent<match::ObjectCollision>();
    auto* effects = root.AddComponent<match::BallEffects>();
    AddBallLook(root, kBallRadius);
    AddBallOutlineAndShadow(root, kBallRadius);
    effects->fireEffect = addParticles(AddBallFireLook(root, kBallRadius), particles::BallFire());
    effects->bounceEffect = addParticles(AddBallBounceLook(root, kBallRadius), particles::BallBounce());
    ballObject->collider = sphere;
    ballObject->collision = relay;
    ballObject->clothCollider = sphere;  // the nets feel the ball's own sphere
    ballObject->effects = effects;
    // Lost past the outer faces of the walls and nets, by a little more than the ball's radius.
    namespace tn = tuning;
    const float margin = 0.5f;
    ballObject->pitchHalfSize = {tn::kPitchWidth * 0.5f + tn::kWallGap + kColliderWallDepth + margin,
                                 tn::kGoalLineZ + tn::kWallGap + kColliderWallDepth + margin};
    ballObject->goalHalfSize = {tn::kGoalWidth * 0.5f + kNetWallThickness + margin,
                                tn::kGoalLineZ + tn::kGoalDepth + kNetWallThickness + margin};
}

void powerUp(SceneObject& root, int kind) {
    root.SetTag("CollectablePowerUp");
    root.SetLayer(game::foundation::GameLayers::CollectablePowerUp);
    auto* powerUpObject = root.AddComponent<match::CollectablePowerUpObject>();
    powerUpObject->type = static_cast<CollectablePowerUp>(kind);
    powerUpObject->effectTime = powerUpTime(powerUpObject->type);
    root.AddComponent<engine::physics::BoxCollider>(
        engine::physics::BoxCollider::Settings{.size = kPowerUpTriggerSize,
                                               .center = {0.0f, kPowerUpTriggerSize.y * 0.5f, 0.0f},
                                               .isTrigger = true});
    AddPowerUpLook(root, kind);
    powerUpObject->powerupObject = root.FindChild("Icon");
}

void ballTouchEffect(SceneObject& root) {
    root.AddComponent<match::EffectObject>();
    addParticles(root, particles::WallTouch());
}

void playerMark(SceneObject& root) {
    auto* mark = root.AddComponent<match::PlayerFormationMark>();
    // The formation lays its marks 0.7 above the pitch (a little above the footballers' origin);
    // the disc itself lies on the grass.
    auto& disc = root.GetEngine().CreateObject("Disc", &root);
    disc.GetTransform().SetLocalPosition({0, -kMarkHeight, 0});
    mark->markImage = AddFormationMarkLook(disc);

    // The level badge: on the grass in front of the footballer (toward the camera), where the
    // body does not hide it.
    namespace ui = engine::ui;
    auto& badge = root.GetEngine().CreateObject("LevelBadge", &root);
    auto* canvas = badge.AddComponent<ui::Canvas>();
    canvas->mode = ui::CanvasMode::WorldPoint;
    // Only looked at, never pressed: a headless match need not lay its badges out.
    canvas->takesPointers = false;
    canvas->worldRectSize = glm::vec2(kMarkBadgeSize);
    canvas->worldOffset = glm::vec3(0.0f, -kMarkHeight, -1.05f);
    ui::Image& shadow =
        ui::build::CreateImage(badge, "Shadow", {0, 0, 0, 0.35f}, badgeDisc(), glm::vec2(kMarkBadgeSize));
    shadow.raycastTarget = false;
    shadow.Object().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, -3.0f};
    ui::Image& back =
        ui::build::CreateImage(badge, "Background", glm::vec4(1.0f), badgeDisc(), glm::vec2(kMarkBadgeSize));
    back.raycastTarget = false;
    ui::Image& ring = ui::build::CreateImage(back.Object(), "Ring", {1, 1, 1, 0.95f}, badgeRing(),
                                             glm::vec2(kMarkBadgeSize));
    ring.raycastTarget = false;
    ui::Label& text = ui::build::CreateLabel(back.Object(), "Level", "1", kMarkBadgeSize * 0.66f,
                                             glm::vec2(kMarkBadgeSize));
    text.bold = true;
    text.outlineWidth = 3.0f;
    text.outlineColor = {0.0f, 0.0f, 0.0f, 0.6f};
    mark->levelBackground = &back;
    mark->levelText = &text;
}

}  // namespace

void RegisterCatalogue(engine::core::Engine& engine) {
    auto& cat = engine.Service<engine::services::ResourceCatalogue>();
    for (int level = progress::kMinPlayerLevel; level <= progress::kMaxPlayerLevel; ++level) {
        const int index = level - 1;  // a level-1 footballer is index 0
        cat.RegisterTemplate(ResourcesPooler::PlayerPath(index),
                             [level](SceneObject& r) { matchFootballer(r, level); });
        cat.RegisterTemplate(ResourcesPooler::DummyPlayerPath(index),
                             [level](SceneObject& r) { BuildMenuFootballer(r, level); });
    }
    cat.RegisterTemplate(ResourcesPooler::BallPath(0), ball);
    for (int kind = 0; kind < kPowerUpCount; ++kind) {
        cat.RegisterTemplate(ResourcesPooler::PowerUpPath(static_cast<CollectablePowerUp>(kind)),
                             [kind](SceneObject& r) { powerUp(r, kind); });
    }
    cat.RegisterTemplate(ResourcesPooler::EffectPath("BallTouchEffect"), ballTouchEffect);
    cat.RegisterTemplate(ResourcesPooler::PlayerMarkPath, playerMark);
    for (int banner = 0; banner < kBannerCount; ++banner) {
        cat.RegisterImage(ResourcesPooler::BannerPath(banner), [banner] { return MakeBanner(banner); });
    }
}

}  // namespace game::scenes
