#include <gtest/gtest.h>

#include "game/foundation/ScenesManager.h"
#include "game/progress/UserStats.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

class SceneLayoutTest : public testing_support::HeadlessTest {};

TEST_F(SceneLayoutTest, TheMenuShowsTheStadiumOfTheSavedRecord) {
    game::progress::UserStats saved;
    saved.StadiumLevel = 4;
    Store().SetString("UserStats", saved.ToJSON());
    Store().SetInt("FirstTime", 1);  // not the tutorial start

    game::scenes::RegisterScenes(Eng());
    Eng().LoadSceneNow(game::foundation::kMenuSceneIndex);
    Steps(1);
    EXPECT_EQ(game::progress::UserStats::Instance().StadiumLevel, 4);
    engine::core::SceneObject* stadiums = Eng().FindObject("Stadiums");
    ASSERT_NE(stadiums, nullptr);
    const auto models = stadiums->Children();
    ASSERT_EQ(models.size(), 5u);
    for (std::size_t i = 0; i < models.size(); ++i)
        EXPECT_EQ(models[i]->ActiveSelf(), i == 3) << "model " << i + 1;
}

}  // namespace
