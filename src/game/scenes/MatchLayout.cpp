/*
 * Builds the playable part of a match: goals, power-up spawner, one formation per side, the
 * joystick on its own canvas and the two movement drivers, all collected in MatchParts.
 * MatchStarter, added only when the options ask for it, receives the formations, drivers and
 * spawner and runs a simple match with them. Its Start initialises both sides before play begins,
 * collected power-ups are routed to the ball or to the opposing side, and a goal leads to a
 * delayed restart.
 */
#include "game/scenes/MatchLayout.h"

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/Palette.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ScreenFit.h"
#include "game/match/ball/BallObject.h"
#include "game/match/hud/FloatingJoystick.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/match/teams/UserMovement.h"
#include "game/progress/BotStats.h"
#include "game/progress/GameManager.h"
#include "game/progress/UserStats.h"
#include "game/scenes/MatchProps.h"

namespace game::scenes {

using engine::core::Ref;
using engine::core::SceneObject;
using match::PlayFormationController;

namespace {

// The pitch area the formations keep their footballers in, across (x) and along (z).
const glm::vec2 kFieldSize{28.5f, 53.5f};
// Ring and knob of the stick on the 1080 x 1920 canvas: a thumb's sweep on a phone.
constexpr float kJoystickRing = 380.0f;
constexpr float kJoystickKnob = 160.0f;

// Starts play when the scene first runs: the ball on its spot, both sides from the record, and
// the restart after a goal. A stand-in until the match flow runs the match.
class MatchStarter : public engine::core::Component {
public:
    // Held as Refs because callbacks and the delayed restart use them long after the build; every
    // use checks for null and skips its step when the object is gone.
    Ref<PlayFormationController> playerFormation;
    Ref<PlayFormationController> botFormation;
    Ref<match::UserMovement> userMovement;
    Ref<match::DummyFormationMovement> dummyMovement;
    Ref<match::CollectablePowerUpSpawner> powerUpSpawner;

    void Start() override {
        progress::GameManager::SceneInstance();  // loads the record on a start straight into a match
        foundation::ObjectPooler::SceneInstance();
        // The ball is optional: if none can be spawned, onGoal is never registered and later uses
        // of _ball find null.
        if (auto* ball = SpawnMatchBall(GetEngine())) {
            _ball = ball;
            ball->Init([this](bool isScore) { onGoal(isScore); });
        }
        auto& user = progress::UserStats::Instance();
        const auto team = progress::BotStats::Instance().GetTeam(user.Level);
        const auto calcs = formation::GridCalcs::Game();
        if (auto* p = playerFormation.Get()) {
            // The leading `true` marks the player's side and matches the `true` its callback gives
            // onCollect. Without team stats the formation is passed as null.
            p->Init(true, user.TeamStats ? user.TeamStats->PlayerFormation : nullptr, calcs, kFieldSize,
                    userMovement.Get(), [this](GlobalPowerups k, float t) { onCollect(true, k, t); });
        }
        if (auto* b = botFormation.Get()) {
            // The opposing team is looked up by the player's own level, so it changes as the
            // player advances; without a team the formation is null here too.
            b->Init(false, team ? team->PlayerFormation : nullptr, calcs, kFieldSize, dummyMovement.Get(),
                    [this](GlobalPowerups k, float t) { onCollect(false, k, t); });
        }
        if (auto* s = powerUpSpawner.Get()) {
            s->Init();
            s->StartSpawning();
        }
        // Comes last so that both formations have been through Init before StartPlaying reaches
        // them.
        startPlaying();
    }

private:
    void startPlaying() {
        if (auto* p = playerFormation.Get()) p->StartPlaying();
        if (auto* b = botFormation.Get()) b->StartPlaying();
    }

    // Both sides get the same `isScore` value. After the delay the formations start playing first
    // and the ball is reset second, in the same callback.
    void onGoal(bool isScore) {
        if (auto* p = playerFormation.Get()) p->OnGoal(isScore);
        if (auto* b = botFormation.Get()) b->OnGoal(isScore);
        foundation::BehaviourExtensions::Delay(
            *this,
            [this] {
                startPlaying();
                if (auto* ball = _ball.Get()) ball->ResetBall();
            },
            kRestartSeconds);
    }

    // FreezeOpponent goes to the side that did not collect it: with `byPlayer` true the bot
    // formation is told. The ball kinds act on the one shared ball whoever took them, and other
    // kinds have no effect here.
    void onCollect(bool byPlayer, GlobalPowerups kind, float time) {
        auto* ball = _ball.Get();
        switch (kind) {
            case GlobalPowerups::FreezeOpponent:
                if (auto* other = (byPlayer ? botFormation : playerFormation).Get()) {
                    other->OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, time);
                }
                break;
            case GlobalPowerups::BigBall:
                if (ball) ball->IncreaseSize(time);
                break;
            case GlobalPowerups::BouncyBall:
                if (ball) ball->SetBouncyBall(time);
                break;
        }
    }

    static constexpr float kRestartSeconds = 4.5f;

    Ref<match::BallObject> _ball;
};

// Makes two scene objects for a side: one holds the controller, the other is its formationParent.
// For example "PlayerFormation" comes with "PlayerFormationRoot". The root is handed back through
// `rootOut`, the controller as the result.
PlayFormationController& side(engine::core::Engine& engine, const char* name, const glm::vec3& markColor,
                              SceneObject*& rootOut) {
    auto& holder = engine.CreateObject(name);
    auto& root = engine.CreateObject(std::string(name) + "Root");
    auto* f = holder.AddComponent<PlayFormationController>();
    f->formationParent = &root;
    f->marksColor = glm::vec4(markColor, 1.0f);
    rootOut = &root;
    return *f;
}

}  // namespace

MatchParts BuildMatchPlay(engine::core::Engine& engine, const MatchLook& look,
                          const MatchLayoutOptions& options) {
    engine::core::Engine::BuildScope scope(engine);
    MatchParts parts;
    parts.camera = look.camera;
    parts.playerGoal = look.pitch.playerGoal;
    parts.opponentGoal = look.pitch.opponentGoal;
    AddGoals(look.pitch);
    parts.powerUpSpawner = &BuildPowerUpSpawner(engine);

    SceneObject* playerRoot = nullptr;
    SceneObject* botRoot = nullptr;
    parts.playerFormation = &side(engine, "PlayerFormation", art::palette::kPlayerKit, playerRoot);
    parts.botFormation = &side(engine, "BotFormation", art::palette::kOpponentKit, botRoot);

    auto& canvas = engine::ui::build::CreateCanvas(engine, "MatchCanvas");
    foundation::UseScreenFit(canvas);
    parts.canvas = &canvas;
    parts.joystick = &engine::ui::build::CreateJoystick<match::FloatingJoystick>(
        canvas.Object(), "Joystick", kJoystickRing, kJoystickKnob);
    // See-through: the ring shows up over the player's own half, where the team stands.
    if (auto* ring = parts.joystick->background->Object().GetComponent<engine::ui::Image>())
        ring->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.28f);
    // The knob is about twice as opaque as the ring (0.55 against 0.28), so it stands out where
    // the two overlap.
    if (auto* knob = parts.joystick->handle->Object().GetComponent<engine::ui::Image>())
        knob->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.55f);

    // Both drivers share one object and are not tied to a side here; each reaches its formation
    // later, as an argument of PlayFormationController::Init. Only the user's driver is given the
    // joystick.
    auto& drivers = engine.CreateObject("MovementDrivers");
    parts.userMovement = drivers.AddComponent<match::UserMovement>();
    parts.userMovement->joystick = parts.joystick;
    parts.dummyMovement = drivers.AddComponent<match::DummyFormationMovement>();

    // The starter copies the parts as they stand, so this has to come after the formations,
    // drivers and spawner are made.
    if (options.starter) {
        auto* starter = engine.CreateObject("MatchStarter").AddComponent<MatchStarter>();
        starter->playerFormation = parts.playerFormation;
        starter->botFormation = parts.botFormation;
        starter->userMovement = parts.userMovement;
        starter->dummyMovement = parts.dummyMovement;
        starter->powerUpSpawner = parts.powerUpSpawner;
    }
    return parts;
}

}  // namespace game::scenes
