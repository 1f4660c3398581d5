#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

namespace game::match {

class CollectablePowerUpObject;

// A place on the pitch where a power-up can appear; its glow plays while it holds one.
class CollectableItemSlot : public engine::core::Component {
public:
    engine::core::Ref<engine::fx::ParticleSystem> effect;  // set in the scene

    bool IsEmpty() const { return !_powerUpObject; }
    CollectablePowerUpObject* PowerUp() const { return _powerUpObject.Get(); }

    void SetSlot(CollectablePowerUpObject* powerUpObject);
    // Sends the power-up back to its pool; the place is free afterwards.
    void ResetObject();

private:
    void onCollect();

    engine::core::Ref<CollectablePowerUpObject> _powerUpObject;
};

}  // namespace game::match
