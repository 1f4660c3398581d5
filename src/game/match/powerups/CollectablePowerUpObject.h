#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/Tweener.h"
#include "game/foundation/PoolObject.h"
#include "game/foundation/SharedTypes.h"

namespace game::match {

// A power-up waiting on the pitch: its model spins until a footballer runs into it, which hands its
// kind and time to the footballer's formation and sends it back to its pool.
class CollectablePowerUpObject : public foundation::PoolObject {
public:
    static constexpr float kSpinSeconds = 7.5f;  // one full turn

    CollectablePowerUp type = CollectablePowerUp::BouncyBall;    // set on the template
    float effectTime = 5.0f;                                     // seconds, set on the template
    engine::core::Ref<engine::core::SceneObject> powerupObject;  // the model that spins

    CollectablePowerUp Type() const { return type; }
    PowerupStats getData() const { return PowerupStats{type, effectTime}; }

    // The place's callback, run when the power-up is collected.
    void SetObject(std::function<void()> onCollect) { _onCollect = std::move(onCollect); }
    void OnCollect();

    void OnSpawn() override;
    void OnDestroyObject() override { PoolObject::OnDestroyObject(); }

    bool IsSpinning() const { return _spin.IsActive(); }

private:
    std::function<void()> _onCollect;
    engine::fx::Tween _spin;
};

}  // namespace game::match
