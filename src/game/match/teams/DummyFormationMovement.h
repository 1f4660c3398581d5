#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/match/teams/IFormationMovement.h"

namespace game::match {

class FormationPlayerObject;

// The computer's driver: puts the place of the footballer that can reach the ball and is nearest
// to it onto the ball, and wanders to random places inside its limits while none can, looking
// again every second. Random draws come from the engine's seeded source, so a seed repeats a match.
class DummyFormationMovement : public engine::core::Component, public IFormationMovement {
public:
    float movementSpeed = 3.5f;

    void Init(const MovementLimits& limits, engine::core::SceneObject* playerTransform,
              std::function<void(bool)> onInputChange,
              std::function<void(const glm::quat&)> onRotationUpdate) override;
    void TurnOn(bool active) override;
    void IncreaseMovementSpeed(bool increase) override;

    // A point inside the limits, at ground height.
    glm::vec3 randomPosition();

    void FixedUpdate() override;

    bool IsOn() const { return _isOn; }
    bool IsFollowingBall() const { return _followingBall; }
    const glm::vec3& TargetPosition() const { return _targetPosition; }
    const glm::vec3& Offset() const { return _offset; }
    float SpeedMultiplier() const { return _movementSpeedMultiplier; }
    const MovementLimits& Limits() const { return _limits; }
    bool IsCheckingBall() const { return IsRoutineRunning(checkBallPositionJob); }

    engine::core::RoutineHandle checkBallPositionJob;

private:
    void startFollowingBall(bool forced);
    void startMovingToPosition(const glm::vec3& position);
    std::optional<glm::vec3> getClosestPlayerToBall() const;
    // When no footballer's place can stand on the ball: the one whose place can come within reach
    // of it, nearest first.
    std::optional<glm::vec3> getNearestReach() const;
    glm::vec3 clampToLimits(const glm::vec3& p) const;
    bool isOutsideLimits(const glm::vec3& positionToFollow) const;
    void stopCheckBallPositionJob();
    void checkBallPosition();

    engine::core::Ref<engine::core::SceneObject> _transformToMove;
    engine::core::Ref<engine::core::SceneObject> _ballTransform;
    MovementLimits _limits;
    bool _isOn = false;
    glm::vec3 _targetPosition{0.0f};
    glm::vec3 _offset{0.0f};
    float _movementSpeedMultiplier = 1.0f;
    std::vector<engine::core::Ref<FormationPlayerObject>> _playerObjects;
    bool _followingBall = false;
    std::function<void(bool)> _onInputChange;
    std::function<void(const glm::quat&)> _onRotationUpdate;
};

}  // namespace game::match
