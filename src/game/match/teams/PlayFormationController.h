#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/SharedTypes.h"
#include "game/match/teams/GridFormationSlot.h"
#include "game/match/teams/IFormationMovement.h"
#include "game/match/teams/MovementLimits.h"
#include "game/progress/PlayerStats.h"

namespace game::match {

// One side in a match: turns the side's stored formation into footballers (with their marks)
// under one root that the side's movement driver moves, switches the driver with the side's
// state, fans the driver's input and rotation out to the footballers, slides home after a goal,
// and applies or hands on the power-ups its footballers collect.
class PlayFormationController : public engine::core::Component {
public:
    enum class ControllerMovementState : std::int32_t {
        Standing = 0,
        Playing = 1,
        Frozen = 2,
        MovingToStartPosition = 3,
        SpeedIncreased = 4,
    };

    // How long the slide home after a goal takes.
    static constexpr float kMoveHomeSeconds = 4.0f;

    // Scene content.
    engine::core::Ref<engine::core::SceneObject> formationParent;
    engine::core::Ref<engine::core::SceneObject> formationCentre;  // optional
    glm::vec4 marksColor{1.0f};

    // `gameFormationSlot` is the side's stored formation; it is read, never changed. A null or empty
    // list builds no footballers.
    void Init(bool isPlayer, std::shared_ptr<progress::Formation> gameFormationSlot,
              const formation::GridCalcs& gridCalcs, const glm::vec2& fieldSize, IFormationMovement* movement,
              std::function<void(GlobalPowerups, float)> onCollectCollectable);
    void StartPlaying();
    void StopPlaying();
    // A goal: true when the player scored.
    void OnGoal(bool isScore);
    void OnOpponentUsedPowerup(CollectablePowerUp powerUp, float time);

    ControllerMovementState CurrentState() const { return _currentState; }
    bool IsPlayer() const { return _isPlayer; }
    const std::vector<GridFormationSlot>& Slots() const { return _slots; }
    const MovementLimits& Limits() const { return _limits; }

    // Told of every power-up a footballer of this side collects, whatever it does (the HUD names it).
    std::function<void(CollectablePowerUp)> onPickedUp;

    std::vector<std::function<void(bool)>> onInputChangeEvents;
    std::vector<std::function<void(const glm::quat&)>> onRotationchangeEvents;

private:
    void setSlots();
    MovementLimits getLimits() const;
    void setMovementOnState(ControllerMovementState state);
    void onInputChange(bool isStart);
    void onRotationChange(const glm::quat& rotateDirection);
    void onMoveHomeFinish(bool isScore);
    void setSlotOnRunningHome(bool active, bool isWining);

    void onCollectPowerUp(const PowerupStats& collectable);
    void collectChargable(CollectablePowerUp fireBall);
    void onUsedChargable(CollectablePowerUp collectable);
    void freeze(float time);
    void unfreezee();
    void increaseSpeed(float time);
    void unIncreaseSpeed();
    void stopJobIfNotNull(engine::core::RoutineHandle job);
    // The stored formation's entries that can stand on the pitch.
    std::vector<const progress::GameFormationSlot*> entries() const;

    std::vector<GridFormationSlot> _slots;
    std::shared_ptr<progress::Formation> _gameFormationSlot;
    IFormationMovement* _movement = nullptr;
    engine::core::Ref<engine::core::Component> _movementComponent;  // tells whether _movement is alive
    std::function<void(GlobalPowerups, float)> _onCollectCollectable;
    formation::GridCalcs _calcs = formation::GridCalcs::Game();
    glm::vec2 _fieldSize{0.0f};
    engine::core::RoutineHandle _unfreezeeJob;
    engine::core::RoutineHandle _unIncreaseSpeedJob;
    bool _isPlayer = false;
    ControllerMovementState _currentState = ControllerMovementState::Standing;
    MovementLimits _limits;
};

}  // namespace game::match
