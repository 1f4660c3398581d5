/*
 * Runs a repeating routine that picks one random free slot each time and fills it with a power-up
 * of a random kind from that kind's pool. Init has to come before StartSpawning, because a run
 * without a pooler does nothing. Stop empties the slots and ends the routine, after which
 * StartSpawning can begin again.
 */
#include "game/match/powerups/CollectablePowerUpSpawner.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/powerups/CollectablePowerUpObject.h"

namespace game::match {

using foundation::ResourcesPooler;

void CollectablePowerUpSpawner::setPooler() {
    _resourcesPooler = &ResourcesPooler::Instance();
    foundation::ObjectPooler* pooler = foundation::ObjectPooler::SceneInstance();
    _pooler = pooler;
    if (!pooler) return;
    for (CollectablePowerUp kind :
         {CollectablePowerUp::BigBall, CollectablePowerUp::BouncyBall, CollectablePowerUp::FireBall,
          CollectablePowerUp::FreezeOpponent, CollectablePowerUp::MovementSpeed}) {
        // spawnNewPowerup asks for a pool by this same name, so both must take it from
        // getPowerUpName.
        pooler->AddNewPool(
            foundation::Pool{ResourcesPooler::getPowerUpName(kind), _resourcesPooler->GetPowerUp(kind), 1});
    }
}

void CollectablePowerUpSpawner::StartSpawning() {
    StopRoutine(spawningJob);
    spawningJob = StartRoutine(spawnCd, [this] {
        spawnNewPowerup();
        return spawnCd;
    });
}

void CollectablePowerUpSpawner::Stop() {
    for (const auto& slot : slots) {
        if (CollectableItemSlot* s = slot.Get()) s->ResetObject();
    }
    StopRoutine(spawningJob);
    spawningJob = {};
}

void CollectablePowerUpSpawner::spawnNewPowerup() {
    foundation::ObjectPooler* pooler = _pooler.Get();
    if (!pooler) return;
    // Each free place draws a key; the smallest wins (ties keep the array order).
    CollectableItemSlot* chosen = nullptr;
    // One pass gives the free places equal chances without listing them first: with keys 0.7, 0.2
    // and 0.5 the second place is chosen.
    float best = 2.0f;
    auto& random = GetEngine().GetRandom();
    for (const auto& ref : slots) {
        CollectableItemSlot* slot = ref.Get();
        if (!slot || !slot->IsEmpty()) continue;
        const float key = random.Value();
        if (key < best) {
            best = key;
            chosen = slot;
        }
    }
    if (!chosen) return;
    const CollectablePowerUp kind = GetRandomEnumValue<CollectablePowerUp>();
    auto* powerUp = pooler->SpawnFromPool<CollectablePowerUpObject>(
        ResourcesPooler::getPowerUpName(kind), chosen->GetTransform().Position(), glm::quat(1, 0, 0, 0),
        &chosen->Object(), true);
    // When the pool gives nothing, the place stays empty and can be drawn again on the next run.
    if (powerUp) chosen->SetSlot(powerUp);
}

}  // namespace game::match
