#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/match/hud/FloatingJoystick.h"
#include "game/match/teams/IFormationMovement.h"

namespace game::match {

// The player's driver: the joystick's deflection, cut at the limits, moves the formation root on
// every fixed step, and the side turns the way it moves.
class UserMovement : public engine::core::Component, public IFormationMovement {
public:
    engine::core::Ref<FloatingJoystick> joystick;
    float movementSpeed = 10.0f;

    void Init(const MovementLimits& limits, engine::core::SceneObject* playerTransform,
              std::function<void(bool)> onInputChange,
              std::function<void(const glm::quat&)> onRotationUpdate) override;
    void TurnOn(bool active) override;
    void IncreaseMovementSpeed(bool isActive) override;

    void FixedUpdate() override;

    bool IsOn() const { return _isOn; }
    float SpeedMultiplier() const { return _movementSpeedMultiplier; }
    const MovementLimits& Limits() const { return _limits; }

private:
    void onJoystickInputChange(bool isMoving);

    bool _isOn = false;
    bool _update = false;
    engine::core::Ref<engine::core::SceneObject> _transformToMove;
    float _rotationSpeed = 5.0f;
    MovementLimits _limits;
    std::function<void(bool)> _onInputChange;
    std::function<void(const glm::quat&)> _onRotationUpdate;
    float _movementSpeedMultiplier = 1.0f;
};

}  // namespace game::match
