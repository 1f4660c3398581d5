#include "game/match/powerups/CollectablePowerUpObject.h"

namespace game::match {

void CollectablePowerUpObject::OnSpawn() {
    // The endless spin of an earlier spawn is still running: end it, so spins never pile up.
    _spin.Kill();
    if (engine::core::SceneObject* model = powerupObject.Get()) {
        _spin = engine::fx::tween::Rotate(*model, glm::vec3(0.0f, 1.0f, 0.0f), 360.0f, kSpinSeconds);
        _spin.SetLoops(-1);
    }
    PoolObject::OnSpawn();
}

void CollectablePowerUpObject::OnCollect() {
    if (_onCollect) _onCollect();
    Destroy();
}

}  // namespace game::match
