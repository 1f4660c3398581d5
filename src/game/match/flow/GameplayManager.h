#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/SharedTypes.h"
#include "game/progress/GameData.h"

namespace game::progress {
class UserStats;
class BotStats;
}  // namespace game::progress

namespace game::match {

class PlayFormationController;
class UserMovement;
class DummyFormationMovement;
class CollectablePowerUpSpawner;
class CameraEffects;
class GameplayUI;
class BallObject;

// Runs a match: builds both teams from the record, spawns the ball, runs the clock (none in the
// tutorial), counts goals, routes power-ups, ends the match, pays the reward and returns to the menu.
class GameplayManager : public engine::core::Component {
public:
    GameplayManager();

    engine::core::Ref<PlayFormationController> playerFormation;
    engine::core::Ref<PlayFormationController> botFormation;
    engine::core::Ref<UserMovement> userMovement;
    engine::core::Ref<DummyFormationMovement> dummyMovement;
    engine::core::Ref<CollectablePowerUpSpawner> powerUpSpawner;
    engine::core::Ref<CameraEffects> cameraEffects;
    std::int32_t gameTime = 60;
    engine::core::Ref<GameplayUI> ui;
    progress::GameData gameData;
    engine::core::Ref<BallObject> ball;

    void Awake() override;
    void Start() override;

    // Seconds from a goal to the restart, and from the end to the end panel.
    static constexpr float kRestartDelay = 4.5f;
    static constexpr float kEndPanelDelay = 3.0f;
    // Play stands this long after the ball left the pitch.
    static constexpr float kLostBallPause = 1.5f;

    // What a test or a tool may read; the match flow itself never reads these from outside.
    glm::vec2 Score() const { return score; }
    bool IsGameEnd() const { return _isGameEnd; }

private:
    friend struct GameplayManagerAccess;  // tests drive the private callbacks

    void setDependencies();
    void spawnBall();
    float countdownStep();
    void endByTime();
    void onGoal(bool isScore);
    void onHomeReached();
    void countKickOff();
    void onBallLost();
    void resumeAfterLostBall();
    void onPickedUp(bool isPlayer, CollectablePowerUp powerUp);
    void endTutorial();
    void showEndGamePanel();
    std::int32_t getReward() const;
    void onPlayerCollectPowerUp(GlobalPowerups collectable, float time);
    void onOpponentCollectPowerUp(GlobalPowerups collectable, float time);
    // Both sides' pick-ups work alike: the freeze hits `opponents`, the ball's changes are shared.
    void routePowerUp(GlobalPowerups collectable, float time, PlayFormationController* opponents);
    void onContinueButton();

    progress::UserStats* _playerStats = nullptr;
    const progress::BotStats* _botStats = nullptr;
    glm::vec2 score{0.0f};
    glm::vec2 logos{0.0f};
    engine::core::RoutineHandle _countDownJob;
    std::int32_t _countdownValue = 0;
    bool _isGameEnd = false;
    bool _isSettled = false;
    bool _outOfPlay = false;    // paused after a lost ball
    double _lastKickOff = 0.0;  // game time both sides last started playing
    formation::GridCalcs calcs{{10.0f, 10.0f, 0.0f}, {3.05f, 5.5f}};
    glm::vec2 fieldSize{28.5f, 53.5f};
};

}  // namespace game::match
