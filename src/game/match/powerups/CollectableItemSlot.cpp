#include "game/match/powerups/CollectableItemSlot.h"

#include "game/match/powerups/CollectablePowerUpObject.h"

namespace game::match {

void CollectableItemSlot::SetSlot(CollectablePowerUpObject* powerUpObject) {
    if (!powerUpObject) return;
    if (engine::fx::ParticleSystem* ps = effect.Get()) ps->Play();
    _powerUpObject = powerUpObject;
    // Pooled power-ups outlive the places of a match: the callback must not outlive this one.
    engine::core::Ref<CollectableItemSlot> self(this);
    powerUpObject->SetObject([self] {
        if (CollectableItemSlot* slot = self.Get()) slot->onCollect();
    });
}

void CollectableItemSlot::onCollect() {
    if (engine::fx::ParticleSystem* ps = effect.Get()) ps->Stop();
    _powerUpObject = nullptr;
}

void CollectableItemSlot::ResetObject() {
    CollectablePowerUpObject* held = _powerUpObject.Get();
    if (!held) return;
    if (engine::fx::ParticleSystem* ps = effect.Get()) ps->Stop();
    // Forget it before it goes back: a second reset must not return it to its pool twice.
    _powerUpObject = nullptr;
    held->SetObject(nullptr);
    held->Destroy();
}

}  // namespace game::match
