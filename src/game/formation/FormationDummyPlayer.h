#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/foundation/PoolObject.h"
#include "game/progress/PlayerStats.h"

namespace game::formation {

class DummyPlayerUI;
class PlayerAnimator;
class PlayerStand;
class TeamKit;

// A footballer figure of the menu board, pooled by level. Carries its level, an identity number and
// its stand, and follows the pointer while dragged.
class FormationDummyPlayer : public foundation::PoolObject {
public:
    engine::core::Ref<PlayerAnimator> animator;
    engine::core::Ref<DummyPlayerUI> ui;
    engine::core::Ref<TeamKit> kit;  // the player's kit on the Team board, the computer's on the League's

    // The figure trails the finger: at most this many fixed steps' length per call.
    static constexpr float kFollowStepsPerCall = 30.0f;

    void SetPlayer(int playerIndex, const progress::PlayerStats& stats);
    void SetStand(PlayerStand* playerStand);
    // One step toward `position` (world), bounded by the fixed step's length times 30.
    void Dragging(const glm::vec3& position);
    // Back onto the centre of its stand.
    void SetBackToPosition();

    void OnSpawn() override;

    // Unique among the Team screen's figures; -1 on the League board.
    int Index() const { return _index; }
    PlayerStand* Stand() const { return _stand.Get(); }
    std::int32_t Level() const { return _stats.Level; }

private:
    bool _isSet = false;
    int _index = -1;
    engine::core::Ref<PlayerStand> _stand;
    progress::PlayerStats _stats;
};

}  // namespace game::formation
