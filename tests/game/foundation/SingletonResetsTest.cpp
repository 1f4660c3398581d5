// Run-long singletons put themselves on the reset list when first made.
#include <gtest/gtest.h>

#include "game/foundation/GameConfig.h"
#include "game/foundation/GameStrings.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SingletonResets.h"
#include "game/progress/BotStats.h"
#include "game/progress/UserStats.h"

namespace {

using namespace game::foundation;

struct Tally : Singleton<Tally> {
    int count = 0;
};

TEST(SingletonResets, ASingletonMadeOnceIsForgottenByResetAll) {
    // The 3 marks this first Tally: after the reset, reading 0 shows that a new object was built
    // rather than the old one kept.
    Tally::Instance().count = 3;
    SingletonResets::ResetAll();
    EXPECT_FALSE(Tally::HasInstance());
    EXPECT_EQ(Tally::Instance().count, 0);
    // The read above built a second Tally, so this reset has one to drop again.
    SingletonResets::ResetAll();  // a second reset of the same kind is harmless
    EXPECT_FALSE(Tally::HasInstance());
}

TEST(SingletonResets, EveryRunLongSingletonOfTheGameIsForgotten) {
    // A kind joins the reset list when first made, so all six are made before the reset; without
    // these calls HasInstance could be false from the start and the checks below would prove
    // nothing.
    game::progress::UserStats::Instance();
    game::progress::BotStats::Instance();
    GameConfig::Instance();
    ScenesManager::Instance();
    ResourcesPooler::Instance();
    GameStrings::Instance();
    SingletonResets::ResetAll();
    EXPECT_FALSE(game::progress::UserStats::HasInstance());
    EXPECT_FALSE(game::progress::BotStats::HasInstance());
    EXPECT_FALSE(GameConfig::HasInstance());
    EXPECT_FALSE(ScenesManager::HasInstance());
    EXPECT_FALSE(ResourcesPooler::HasInstance());
    EXPECT_FALSE(GameStrings::HasInstance());
}

}  // namespace
