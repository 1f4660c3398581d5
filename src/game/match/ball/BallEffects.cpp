/*
 * Switches the ball's particle systems on and off, with getEffect mapping an effect to its system
 * and null meaning no particles.
 */
#include "game/match/ball/BallEffects.h"

#include "engine/core/SceneObject.h"

namespace game::match {

engine::fx::ParticleSystem* BallEffects::getEffect(BallEffect effect) const {
    switch (effect) {
        case BallEffect::Fire:
            return fireEffect.Get();
        case BallEffect::Bounce:
            return bounceEffect.Get();
        default:
            return nullptr;
    }
}

void BallEffects::SetEffect(BallEffect effect, bool active) {
    engine::fx::ParticleSystem* ps = getEffect(effect);
    if (!ps) return;
    // The object is activated before Play, so the system starts on an active object.
    ps->Object().SetActive(active);
    if (active) {
        ps->Play();
    } else {
        ps->Stop();
    }
}

}  // namespace game::match
