#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "game/foundation/SharedTypes.h"
#include "game/progress/PlayerStats.h"

namespace game::match {

class FormationPlayerObject;

// What a slot is built from.
struct GridFormationSlotDTO {
    FormationPlayerObject* Object = nullptr;
    std::function<void(const PowerupStats&)> OnCollectCollectable;
    std::function<void(CollectablePowerUp)> OnUsedPowerUp;
    bool IsPlayer = false;
    progress::PlayerStats Stats;
};

// One footballer of a formation in play; the formation reaches its footballer through it.
class GridFormationSlot {
public:
    // Keeps the footballer and initialises it.
    explicit GridFormationSlot(const GridFormationSlotDTO& slotData);

    void OnInputChange(bool isMoving);
    void OnRotationChange(const glm::quat& rotation);
    void RunningHome(bool active, bool isWining);
    void FreezeePlayer(bool isActive);
    void AddPowerUp(CollectablePowerUp collectable);
    void RemovePowerUp(CollectablePowerUp collectable);
    void SetTrail(bool isActive);

    FormationPlayerObject* Player() const { return _playerObject.Get(); }

private:
    engine::core::Ref<FormationPlayerObject> _playerObject;
};

}  // namespace game::match
