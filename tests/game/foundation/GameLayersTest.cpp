// The game's layer table: the names objects and queries use, and which layers meet.
#include <gtest/gtest.h>

#include "engine/physics/LayerTable.h"
#include "game/foundation/GameLayers.h"

namespace {

using engine::physics::Layers;
using game::foundation::GameLayers;

TEST(GameLayers, TheGamesLayerNamesAreInTheTable) {
    // Each test registers the table itself, so neither needs the other to have run first.
    GameLayers::Register();
    struct Row {
        const char* name;
        int layer;
    };
    for (const Row& r :
         {Row{"Default", GameLayers::Default}, Row{"PlayerCollider", GameLayers::PlayerCollider},
          Row{"GoalCollider", GameLayers::GoalCollider}, Row{"Ball", GameLayers::Ball},
          Row{"CollectablePowerUp", GameLayers::CollectablePowerUp},
          Row{"StadiumLimits", GameLayers::StadiumLimits}, Row{"DummyPlayer", GameLayers::DummyPlayer},
          Row{"PlayerStand", GameLayers::PlayerStand}, Row{"PlayerLimb", GameLayers::PlayerLimb}}) {
        // Both directions are checked, so two names sharing a number would show: LayerToName could
        // then return just one of them.
        EXPECT_EQ(Layers::NameToLayer(r.name), r.layer) << r.name;
        EXPECT_EQ(Layers::LayerToName(r.layer), r.name);
    }
    EXPECT_EQ(Layers::NameToLayer("wallsLimit"), -1);  // a tag, not a layer
}

TEST(GameLayers, LimbsMeetOnlyTheDefaultLayer) {
    GameLayers::Register();
    const auto& m = Layers::Registered().matrix;
    // The whole mask is compared, so a limb that met one more layer, even one this test does not
    // name, would add a bit and fail here.
    EXPECT_EQ(m.CollisionMask(GameLayers::PlayerLimb), Layers::MaskOf(Layers::Default));
    EXPECT_TRUE(m.GetIgnoreLayerCollision(GameLayers::Ball, GameLayers::PlayerLimb));
    EXPECT_TRUE(m.GetIgnoreLayerCollision(GameLayers::PlayerLimb, GameLayers::PlayerLimb));
    EXPECT_FALSE(m.GetIgnoreLayerCollision(Layers::Default, GameLayers::PlayerLimb));
    // Every other pair meets.
    for (int a = 0; a < GameLayers::PlayerLimb; ++a) {
        // Starting b at 0 covers a layer with itself and both orders of a pair, so an entry set on
        // one side shows too.
        for (int b = 0; b < GameLayers::PlayerLimb; ++b)
            EXPECT_FALSE(m.GetIgnoreLayerCollision(a, b)) << a << "," << b;
    }
}

}  // namespace
