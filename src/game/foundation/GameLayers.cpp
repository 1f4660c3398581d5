#include "game/foundation/GameLayers.h"

#include "engine/physics/LayerTable.h"

namespace game::foundation {

void GameLayers::Register() {
    using engine::physics::Layers;
    engine::physics::LayerTable table;
    table.Name(PlayerCollider, "PlayerCollider")
        .Name(GoalCollider, "GoalCollider")
        .Name(Ball, "Ball")
        .Name(CollectablePowerUp, "CollectablePowerUp")
        .Name(StadiumLimits, "StadiumLimits")
        .Name(DummyPlayer, "DummyPlayer")
        .Name(PlayerStand, "PlayerStand")
        .Name(PlayerLimb, "PlayerLimb");
    // Ragdoll limbs meet only the ground and walls, which are on the Default layer.
    table.matrix.CollideOnlyWith(PlayerLimb, Layers::MaskOf(Default));
    Layers::Register(table);
}

}  // namespace game::foundation
