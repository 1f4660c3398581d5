#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "game/match/teams/MovementLimits.h"

namespace game::match {

// A driver that moves a formation's root; implemented by components in the match scene.
class IFormationMovement {
public:
    virtual ~IFormationMovement() = default;

    // `onInputChange` hears when the side starts (true) and stops (false) moving; `onRotationUpdate`
    // the rotation the side should face, at most once per fixed step.
    virtual void Init(const MovementLimits& limits, engine::core::SceneObject* playerTransform,
                      std::function<void(bool)> onInputChange,
                      std::function<void(const glm::quat&)> onRotationUpdate) = 0;
    virtual void TurnOn(bool active) = 0;
    virtual void IncreaseMovementSpeed(bool increase) = 0;
};

}  // namespace game::match
