/*
 * Supplies the objects a match is played around: goal behaviour for goals the pitch already has, a
 * spawner with one glowing slot per power-up place, and the ball. The builders stop at wiring, so
 * starting the spawner and initialising the ball are left to the caller.
 */
#include "game/scenes/MatchProps.h"

#include "engine/fx/ParticleSystem.h"
#include "game/art/ParticleLooks.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/BallObject.h"
#include "game/match/ball/GoalObject.h"
#include "game/match/powerups/CollectableItemSlot.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"

namespace game::scenes {

using engine::core::SceneObject;

namespace {
void addGoal(SceneObject* goal, engine::physics::ClothNet* net, bool isUsersGoal) {
    // A pitch without this goal is accepted and simply gets no behaviour.
    if (!goal) return;
    auto* g = goal->AddComponent<match::GoalObject>();
    g->isUsersGoal = isUsersGoal;
    g->netCloth = net;
}
}  // namespace

void AddGoals(const art::PitchParts& pitch) {
    addGoal(pitch.playerGoal, pitch.playerNet, true);
    addGoal(pitch.opponentGoal, pitch.opponentNet, false);
}

std::vector<glm::vec3> PowerUpPlaces() {
    std::vector<glm::vec3> places;
    // `side` is the sign of z, and -1 is the half with the player's goal. Five places per pass
    // make ten, at depths 6, 11.5 and 17.5 on both halves.
    for (float side : {-1.0f, 1.0f}) {
        // Mirrored halves: two wide near the middle, one central, two wide deep in the half.
        places.push_back({-7.6f, 0.0f, side * 6.0f});
        places.push_back({7.6f, 0.0f, side * 6.0f});
        places.push_back({0.0f, 0.0f, side * 11.5f});
        places.push_back({-9.2f, 0.0f, side * 17.5f});
        places.push_back({9.2f, 0.0f, side * 17.5f});
    }
    return places;
}

match::CollectablePowerUpSpawner& BuildPowerUpSpawner(engine::core::Engine& engine) {
    SceneObject& root = engine.CreateObject("PowerUpSpawner");
    auto* spawner = root.AddComponent<match::CollectablePowerUpSpawner>();
    int i = 0;
    for (const glm::vec3& at : PowerUpPlaces()) {
        // The places are children of the spawner's root with local positions, so moving the root
        // moves them all. They are named PowerUpPlace0 to PowerUpPlace9, in the order of
        // PowerUpPlaces().
        SceneObject& place = engine.CreateObject("PowerUpPlace" + std::to_string(i++), &root);
        place.GetTransform().SetLocalPosition(at);
        auto* slot = place.AddComponent<match::CollectableItemSlot>();
        auto* glow = place.AddComponent<engine::fx::ParticleSystem>();
        glow->settings = art::particles::PowerUpGlow();
        slot->effect = glow;
        spawner->slots.emplace_back(slot);
    }
    return *spawner;
}

match::BallObject* SpawnMatchBall(engine::core::Engine& engine) {
    // Null comes back when the catalogue has no entry 0, when the copy fails or when it carries no
    // BallObject, so callers have to check, as MatchStarter does.
    auto tmpl = foundation::ResourcesPooler::Instance().GetBall(0);
    if (!tmpl) return nullptr;
    SceneObject* ball = engine.Instantiate(*tmpl, {0.0f, 10.0f, 0.0f});
    return ball ? ball->GetComponent<match::BallObject>() : nullptr;
}

}  // namespace game::scenes
