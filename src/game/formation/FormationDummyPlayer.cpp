#include "game/formation/FormationDummyPlayer.h"

#include "engine/core/Engine.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/PlayerAnimator.h"
#include "game/formation/PlayerStand.h"
#include "game/formation/TeamKit.h"

namespace game::formation {

void FormationDummyPlayer::SetPlayer(int playerIndex, const progress::PlayerStats& stats) {
    if (DummyPlayerUI* badge = ui.Get()) badge->SetLevel(stats.Level);
    // Pooled figures move between the boards: put on the kit of the board that shows this one.
    if (formation::TeamKit* k = kit.Get()) k->Wear(playerIndex >= 0);
    _index = playerIndex;
    _stats = stats;
}

void FormationDummyPlayer::SetStand(PlayerStand* playerStand) { _stand = playerStand; }

void FormationDummyPlayer::Dragging(const glm::vec3& position) {
    // The step is a fixed step's length although this runs once per frame: the figure trails a
    // fast finger by the same distance on every device.
    const float maxStep = Time().fixedDeltaTime * kFollowStepsPerCall;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 delta = position - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) {
        GetTransform().SetPosition(position);
    } else {
        GetTransform().SetPosition(from + delta / distance * maxStep);
    }
}

void FormationDummyPlayer::SetBackToPosition() { GetTransform().SetLocalPosition(glm::vec3(0.0f)); }

void FormationDummyPlayer::OnSpawn() {
    if (!_isSet) {
        if (formation::PlayerAnimator* a = animator.Get()) a->Init();
        _isSet = true;
    }
    PoolObject::OnSpawn();
}

}  // namespace game::formation
