/*
 * Loads the menu scene headlessly from a prepared store and checks which stadium model hangs under
 * the "Stadiums" object, first for a saved level, then across switches between levels on one
 * running scene.
 */
#include <gtest/gtest.h>

#include "game/foundation/ScenesManager.h"
#include "game/progress/UserStats.h"
#include "game/scenes/SceneLooks.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

class SceneLayoutTest : public testing_support::HeadlessTest {};

TEST_F(SceneLayoutTest, TheMenuShowsTheStadiumOfTheSavedRecord) {
    game::progress::UserStats saved;
    saved.StadiumLevel = 4;
    // Stored before the scene loads and never set on the shared instance, so the 4 read from it
    // below must have come through this JSON.
    Store().SetString("UserStats", saved.ToJSON());
    Store().SetInt("FirstTime", 1);  // not the tutorial start

    game::scenes::RegisterScenes(Eng());
    Eng().LoadSceneNow(game::foundation::kMenuSceneIndex);
    Steps(1);
    EXPECT_EQ(game::progress::UserStats::Instance().StadiumLevel, 4);
    engine::core::SceneObject* stadiums = Eng().FindObject("Stadiums");
    ASSERT_NE(stadiums, nullptr);
    // Only the model shown is built.
    ASSERT_EQ(stadiums->Children().size(), 1u);
    EXPECT_EQ(stadiums->Children()[0]->Name(), "Stadium_4");
    EXPECT_TRUE(stadiums->Children()[0]->ActiveSelf());
}

TEST_F(SceneLayoutTest, StadiumModelsAreBuiltWhenFirstShownAndKeptHidden) {
    Store().SetInt("FirstTime", 1);
    game::scenes::RegisterScenes(Eng());
    Eng().LoadSceneNow(game::foundation::kMenuSceneIndex);
    Steps(1);
    engine::core::SceneObject* stadiums = Eng().FindObject("Stadiums");
    ASSERT_NE(stadiums, nullptr);
    // Level 1 of a fresh record, then 3, then back to 1: the first model is reused, not rebuilt.
    ASSERT_TRUE(game::scenes::ShowStadiumModel(Eng(), 3));
    Steps(1);
    ASSERT_TRUE(game::scenes::ShowStadiumModel(Eng(), 1));
    Steps(1);
    // Showing 1, 3, 1 leaves two children; building level 1 again beside the old one would make
    // three.
    const auto models = stadiums->Children();
    ASSERT_EQ(models.size(), 2u);
    // Comparing the two flags checks both directions: Stadium_1 must be active and the other model
    // inactive.
    for (auto* m : models) EXPECT_EQ(m->ActiveSelf(), m->Name() == "Stadium_1") << m->Name();
    auto* shown = stadiums->GetComponent<game::scenes::StadiumModels>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ShownLevel(), 1);
    // Level 9 ends at Stadium_5, and the returned reference must be the very object Shown()
    // reports.
    engine::core::SceneObject* last = &shown->Show(9);
    EXPECT_EQ(last, shown->Shown()) << "levels past the last show the last";
    EXPECT_EQ(shown->Shown()->Name(), "Stadium_5");
}

}  // namespace
