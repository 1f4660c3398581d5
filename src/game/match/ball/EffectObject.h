#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"
#include "game/foundation/PoolObject.h"

namespace game::match {

// A pooled one-shot particle effect (the ball's wall touch): plays where it is told and goes back
// to its pool 3 s later.
class EffectObject : public foundation::PoolObject {
public:
    static constexpr float kLifetime = 3.0f;

    void OnSpawn() override;
    void Play(const glm::vec3& position);
    void DestroyEffect() { Destroy(); }

    engine::fx::ParticleSystem* Effect() const { return _effect.Get(); }

private:
    void set();

    engine::core::Ref<engine::fx::ParticleSystem> _effect;
    bool _isSet = false;
    engine::core::RoutineHandle _returnJob;
};

}  // namespace game::match
