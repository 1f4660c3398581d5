/*
 * Checks which rows the league table shows for a given player level and what stands in them. The
 * fixture builds four bare rows on a canvas and hands them to the table; each test then calls
 * SetRanks with the player's row and the score for that level, and reads back visibility, level
 * labels and banners. The three upper rows stand for the levels one below, equal to and one above
 * the player's, and a row without a team is hidden. The tests cover both ends of the table, the
 * levels between them and a level past the end.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiBuilders.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/menu/LeagueRanks.h"
#include "game/progress/BotStats.h"
#include "game/scenes/Catalogue.h"
#include "support/TestSupport.h"

namespace {

using game::menu::LeagueRanks;
using game::menu::LeagueRanksRow;
using game::progress::PlayerRow;

// The four rows of the table as a layout would build them: banner image and level label each.
class LeagueRanksTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        game::scenes::RegisterCatalogue(Eng());
        engine::core::Engine::BuildScope scope(Eng());
        auto& canvas = engine::ui::build::CreateCanvas(Eng(), "Canvas");
        ranks = canvas.Object().AddComponent<LeagueRanks>();
        // The array holds the addresses of the fixture's own pointers, so one loop can build a row
        // and store it in its field. Rows and names are paired by position and must stay in the
        // same order.
        LeagueRanksRow** rows[] = {&first, &second, &third, &player};
        const char* names[] = {"First", "Second", "Third", "Player"};
        for (int i = 0; i < 4; ++i) {
            auto& rect = engine::ui::build::CreateRect(canvas.Object(), names[i]);
            auto* row = rect.Object().AddComponent<LeagueRanksRow>();
            row->teamBanner = &engine::ui::build::CreateImage(rect.Object(), "Banner", glm::vec4(1.0f));
            row->teamLevel = &engine::ui::build::CreateLabel(rect.Object(), "Level", "", 40);
            *rows[i] = row;
        }
        ranks->firstRow = first;
        ranks->secondRow = second;
        ranks->thirdRow = third;
        ranks->playerRank = player;
    }
    static std::string level(const LeagueRanksRow* r) { return r->teamLevel->text; }
    // Banners are drawn anew on every load, so a row is compared by the banner's name and pixels.
    static bool showsBanner(const LeagueRanksRow* r, int banner) {
        const auto expected = game::foundation::ResourcesPooler::Instance().GetBannerSprite(banner);
        const auto& shown = r->teamBanner->sprite;
        // A missing sprite on either side counts as a mismatch, so two absent banners never pass
        // as equal. The pixel buffers are compared by content, not by address.
        return shown && expected && *shown->GetPixels() == *expected->GetPixels();
    }

    LeagueRanks* ranks = nullptr;
    LeagueRanksRow* first = nullptr;
    LeagueRanksRow* second = nullptr;
    LeagueRanksRow* third = nullptr;
    LeagueRanksRow* player = nullptr;
};

// No team stands below level 1, so the table starts with the opponent's row. The player's row
// takes both its values from PlayerRow{0, 1}: banner 0 and level 1.
TEST_F(LeagueRanksTest, LevelOneHidesTheFirstRow) {
    ranks->SetRanks(PlayerRow{0, 1}, game::progress::BotStats::Instance().GetScore(1));
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_EQ(level(second), "1");
    EXPECT_TRUE(showsBanner(second, 1));
    EXPECT_TRUE(third->Object().ActiveSelf());
    EXPECT_EQ(level(third), "2");
    EXPECT_TRUE(showsBanner(third, 2));
    EXPECT_EQ(level(player), "1");
    EXPECT_TRUE(showsBanner(player, 0));
}

TEST_F(LeagueRanksTest, LevelsTwoToFourteenShowTheTeamBelowTheNextAndTheOneAbove) {
    const auto& bots = game::progress::BotStats::Instance();
    // These are the levels with a team on both sides: 2 gives 1, 2, 3 and 14 gives 13, 14, 15.
    // GetTeam's result is dereferenced unchecked, so widening the range would ask for level 0 or
    // 16.
    for (int l = 2; l <= 14; ++l) {
        SCOPED_TRACE(l);
        ranks->SetRanks(PlayerRow{0, l}, bots.GetScore(l));
        EXPECT_TRUE(first->Object().ActiveSelf());
        EXPECT_TRUE(third->Object().ActiveSelf());
        EXPECT_EQ(level(first), std::to_string(l - 1));
        EXPECT_EQ(level(second), std::to_string(l)) << "the next opponent has the player's level";
        EXPECT_EQ(level(third), std::to_string(l + 1));
        EXPECT_EQ(level(player), std::to_string(l));
        EXPECT_TRUE(showsBanner(first, bots.GetTeam(l - 1)->BannerIndex));
        EXPECT_TRUE(showsBanner(second, bots.GetTeam(l)->BannerIndex));
        EXPECT_TRUE(showsBanner(third, bots.GetTeam(l + 1)->BannerIndex));
        EXPECT_TRUE(showsBanner(player, 0));
    }
}

TEST_F(LeagueRanksTest, LevelFifteenHidesTheThirdRow) {
    ranks->SetRanks(PlayerRow{0, 15}, game::progress::BotStats::Instance().GetScore(15));
    EXPECT_TRUE(first->Object().ActiveSelf());
    EXPECT_EQ(level(first), "14");
    // A banner's number is not its team's level: level 14 carries banner 4 and level 15 banner 5.
    EXPECT_TRUE(showsBanner(first, 4));
    EXPECT_EQ(level(second), "15");
    EXPECT_TRUE(showsBanner(second, 5));
    EXPECT_FALSE(third->Object().ActiveSelf());
    EXPECT_EQ(level(player), "15");
}

TEST_F(LeagueRanksTest, ALevelOutsideTheTableHidesTheRowsItHasNoTeamFor) {
    // Only a damaged record holds level 16; the table shows the one neighbour that exists.
    ranks->SetRanks(PlayerRow{0, 16}, game::progress::BotStats::Instance().GetScore(16));
    EXPECT_EQ(level(first), "15");
    // Here even the opponent's row goes, while the player's row still shows the level it was
    // given.
    EXPECT_FALSE(second->Object().ActiveSelf());
    EXPECT_FALSE(third->Object().ActiveSelf());
    EXPECT_EQ(level(player), "16");
}

}  // namespace
