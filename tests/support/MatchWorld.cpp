/*
 * Builds a playable match without the match flow and gives tests ways to steer it. BuildWorld has
 * to come first, because loading its scene fills `parts`, which StartMatch needs to set up both
 * sides and PlayerFootballer and its like read later. What the sides and the ball report through
 * their callbacks is collected in `handedOn` and `goals`. Touch, PowerUp and PinBall then set up
 * single situations directly.
 */
#include "support/MatchWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/BallObject.h"
#include "game/match/powerups/CollectablePowerUpObject.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/UserMovement.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MatchProps.h"
#include "game/scenes/PitchColliders.h"
#include "game/scenes/SceneLooks.h"

namespace match_world {

using namespace game;
using engine::core::Collision;
using engine::core::SceneObject;

std::shared_ptr<progress::Formation> Team(std::initializer_list<Cell> cells) {
    auto f = std::make_shared<progress::Formation>();
    for (const Cell& c : cells) f->push_back(progress::MakeSlot(c[0], c[1], c[2]));
    return f;
}

std::shared_ptr<progress::Formation> StartingTeam() { return Team({{1, 2, 4}, {1, 2, 5}}); }

void MatchWorld::BuildWorld() {
    scenes::RegisterCatalogue(Eng());
    Eng().SetSceneList({{"MatchWorld", [this](engine::core::Scene& scene) {
                             const auto look = scenes::BuildMatchLook(scene.GetEngine());
                             scenes::AddPitchColliders(look.pitch);
                             parts = scenes::BuildMatchPlay(scene.GetEngine(), look, {.starter = false});
                         }}});
    // Runs the builder above, so `parts` can be used only from here on.
    Eng().LoadSceneNow(0);
    foundation::ObjectPooler::SceneInstance();
    parts.powerUpSpawner->Init();
    Steps(1);
}

void MatchWorld::StartMatch(std::shared_ptr<progress::Formation> player,
                            std::shared_ptr<progress::Formation> bot, bool withBall, bool play) {
    if (withBall) {
        ball = scenes::SpawnMatchBall(Eng());
        // Each report is appended, so `goals` keeps them in the order they came.
        ball->Init([this](bool isScore) { goals.push_back(isScore); });
    }
    const auto calcs = formation::GridCalcs::Game();
    const glm::vec2 field(28.5f, 53.5f);
    // Both sides share `calcs` and the field size and differ in the flag, formation and driver.
    // The leading true or false in `handedOn` tells which side reported.
    Player().Init(true, std::move(player), calcs, field, parts.userMovement,
                  [this](GlobalPowerups k, float t) { handedOn.emplace_back(true, k, t); });
    Bot().Init(false, std::move(bot), calcs, field, parts.dummyMovement,
               [this](GlobalPowerups k, float t) { handedOn.emplace_back(false, k, t); });
    if (play) {
        Player().StartPlaying();
        Bot().StartPlaying();
    }
}

// Tells the footballer first, through its trigger hook, and then each component of `other` through
// its collision hook.
void MatchWorld::Touch(match::FormationPlayerObject& footballer, SceneObject& other) {
    SceneObject& body = Body(footballer);
    Collision toFootballer;
    toFootballer.other = &other;
    footballer.collision->OnTriggerEnter(toFootballer);
    Collision toOther;
    toOther.other = &body;
    // What the other side's own hooks hear: the ball kicks itself, a relay reports.
    for (auto& c : other.Components()) {
        // The footballer's own collision component is passed over, as it has already been told
        // above.
        if (c.get() != static_cast<engine::core::Component*>(footballer.collision.Get()))
            c->OnCollisionEnter(toOther);
    }
}

// Not symmetrical: `a` hears a trigger and the components on the body of `b` hear a collision, in
// that order. Swap the arguments to test the other way round.
void MatchWorld::Touch(match::FormationPlayerObject& a, match::FormationPlayerObject& b) {
    Touch(a, Body(b));
}

SceneObject& MatchWorld::PowerUp(CollectablePowerUp kind, const glm::vec3& at) {
    // glm::quat takes w first, so this is the identity: the power-up lies unrotated.
    auto* p = foundation::ObjectPooler::SceneInstance()->SpawnFromPool<match::CollectablePowerUpObject>(
        foundation::ResourcesPooler::getPowerUpName(kind), at, glm::quat(1, 0, 0, 0), nullptr, true);
    return p->Object();
}

// Needs a ball, so StartMatch must have run with `withBall`. The speed is cleared before the body
// turns kinematic, so no earlier motion is carried along.
void MatchWorld::PinBall(const glm::vec3& at) {
    ball->Object().GetTransform().SetPosition(at);
    auto* rb = ball->Object().GetComponent<engine::physics::RigidBody>();
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetKinematic(true);
}

}  // namespace match_world
