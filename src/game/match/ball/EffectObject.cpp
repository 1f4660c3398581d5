#include "game/match/ball/EffectObject.h"

#include "engine/core/SceneObject.h"

namespace game::match {

void EffectObject::set() {
    if (_isSet) return;
    _effect = Object().GetComponent<engine::fx::ParticleSystem>();
    _isSet = true;
}

void EffectObject::OnSpawn() {
    set();
    PoolObject::OnSpawn();
}

void EffectObject::Play(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    if (engine::fx::ParticleSystem* ps = _effect.Get()) ps->Play();
    // A second Play restarts the wait, so the effect goes back to its pool once, not twice.
    StopRoutine(_returnJob);
    _returnJob = StartRoutine(kLifetime, [this] {
        DestroyEffect();
        return engine::core::kRoutineDone;
    });
}

}  // namespace game::match
