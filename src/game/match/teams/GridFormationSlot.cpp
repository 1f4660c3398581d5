/*
 * Passes a formation's commands on to the one footballer it refers to. Each call looks the
 * footballer up again and does nothing when there is none, so callers need no check of their own.
 */
#include "game/match/teams/GridFormationSlot.h"

#include "game/match/footballer/FormationPlayerObject.h"

namespace game::match {

// Init is called only from this constructor. A slot copied or moved later, as when a vector of
// slots grows, refers to the same footballer without initialising it a second time.
GridFormationSlot::GridFormationSlot(const GridFormationSlotDTO& slotData) : _playerObject(slotData.Object) {
    if (auto* p = _playerObject.Get()) {
        p->Init(slotData.OnCollectCollectable, slotData.OnUsedPowerUp, slotData.IsPlayer, slotData.Stats);
    }
}

void GridFormationSlot::OnInputChange(bool isMoving) {
    if (auto* p = _playerObject.Get()) p->OnTouchInputChange(isMoving);
}

void GridFormationSlot::OnRotationChange(const glm::quat& rotation) {
    if (auto* p = _playerObject.Get()) p->OnRotationChange(rotation);
}

void GridFormationSlot::RunningHome(bool active, bool isWining) {
    if (auto* p = _playerObject.Get()) p->RunningHome(active, isWining);
}

void GridFormationSlot::FreezeePlayer(bool isActive) {
    if (auto* p = _playerObject.Get()) p->Freeze(isActive);
}

void GridFormationSlot::AddPowerUp(CollectablePowerUp collectable) {
    if (auto* p = _playerObject.Get()) p->AddChargablePowerUp(collectable);
}

void GridFormationSlot::RemovePowerUp(CollectablePowerUp collectable) {
    if (auto* p = _playerObject.Get()) p->RemoveChargablePowerUp(collectable);
}

void GridFormationSlot::SetTrail(bool isActive) {
    if (auto* p = _playerObject.Get()) p->SetTrail(isActive);
}

}  // namespace game::match
