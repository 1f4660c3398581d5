#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/progress/JsonExtensions.h"
#include "game/progress/SaveService.h"
#include "game/progress/StoredForms.h"
#include "game/progress/UserStats.h"
#include "support/TestSupport.h"

using namespace game::progress;
using engine::core::log::Level;

namespace {

// The starting record exactly as it is stored, four layers deep.
const char* kStartingText =
    R"({"Level":1,"Wins":0,"Losses":0,"Draws":0,"StadiumLevel":1,"TicketsLevel":1,"Coins":0,"PlayersPurchased":0,"TeamStats":"{\"Level\":0,\"BannerIndex\":0,\"PlayerFormationJSON\":\"{\\\"Row\\\":2,\\\"Column\\\":4,\\\"PlayerJSON\\\":\\\"{\\\\\\\"Power\\\\\\\":0.0,\\\\\\\"Speed\\\\\\\":0.0,\\\\\\\"Level\\\\\\\":1}\\\"}~{\\\"Row\\\":2,\\\"Column\\\":5,\\\"PlayerJSON\\\":\\\"{\\\\\\\"Power\\\\\\\":0.0,\\\\\\\"Speed\\\\\\\":0.0,\\\\\\\"Level\\\\\\\":1}\\\"}~\"}"})";

class SaveFormatTest : public testing_support::HeadlessTest {
protected:
    UserStats stats;  // a record of its own, not the singleton

    static void expectSameRecord(const UserStats& a, const UserStats& b) {
        EXPECT_EQ(a.ToJSON(), b.ToJSON());
        EXPECT_EQ(a.Level, b.Level);
        EXPECT_EQ(a.Coins, b.Coins);
        ASSERT_EQ(a.TeamStats->PlayerFormation->size(), b.TeamStats->PlayerFormation->size());
        for (std::size_t i = 0; i < a.TeamStats->PlayerFormation->size(); ++i) {
            const auto& sa = *(*a.TeamStats->PlayerFormation)[i];
            const auto& sb = *(*b.TeamStats->PlayerFormation)[i];
            EXPECT_EQ(sa.Row, sb.Row);
            EXPECT_EQ(sa.Column, sb.Column);
            EXPECT_EQ(sa.Player->Level, sb.Player->Level);
            EXPECT_FLOAT_EQ(sa.Player->Power, sb.Player->Power);
            EXPECT_FLOAT_EQ(sa.Player->Speed, sb.Player->Speed);
        }
    }
};

TEST_F(SaveFormatTest, StartingRecordIsStoredLayerByLayer) {
    EXPECT_EQ(stats.ToJSON(), kStartingText);
    EXPECT_EQ(JsonExtensions::ToJson(PlayerStatsDTO(PlayerStats{})),
              R"({"Power":0.0,"Speed":0.0,"Level":1})");
}

TEST_F(SaveFormatTest, RoundTripKeepsEveryValueAndOrder) {
    stats.Level = 7;
    stats.Wins = 3;
    stats.Losses = 2;
    stats.Draws = 1;
    stats.StadiumLevel = 4;
    stats.TicketsLevel = 6;
    stats.Coins = 123456;
    stats.PlayersPurchased = 9;
    stats.TeamStats->Level = 2;
    stats.TeamStats->BannerIndex = 3;
    stats.TeamStats->PlayerFormation->clear();
    stats.TeamStats->PlayerFormation->push_back(MakeSlot(5, 4, 8, 1.25f, -3.5f));
    stats.TeamStats->PlayerFormation->push_back(MakeSlot(1, 0, 1));
    stats.TeamStats->PlayerFormation->push_back(MakeSlot(3, 2, 2, 0.1f, 0.0f));

    UserStats loaded;
    ASSERT_TRUE(loaded.FromJSON(stats.ToJSON()));
    expectSameRecord(stats, loaded);
}

TEST_F(SaveFormatTest, EmptyFormationIsTheEmptyTextAndLoadsBackEmpty) {
    stats.TeamStats->PlayerFormation->clear();
    const std::string text = stats.ToJSON();
    EXPECT_NE(text.find(R"(\"PlayerFormationJSON\":\"\")"), std::string::npos) << text;
    UserStats loaded;
    ASSERT_TRUE(loaded.FromJSON(text));
    EXPECT_TRUE(loaded.TeamStats->PlayerFormation->empty());
}

TEST_F(SaveFormatTest, ListTextSkipsEmptyAndBlankPieces) {
    const std::string one = JsonExtensions::ToJson(PlayerStatsDTO(PlayerStats{0, 0, 2}));
    const auto list = JsonExtensions::JsonToList<PlayerStatsDTO>("~~ " + one + "~ \n ~~" + one + "~");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Level, 2);
}

TEST_F(SaveFormatTest, LoadReplacesTheTeamObject) {
    auto oldTeam = stats.TeamStats;
    ASSERT_TRUE(stats.FromJSON(stats.ToJSON()));
    EXPECT_NE(stats.TeamStats, oldTeam);
    EXPECT_NE(stats.TeamStats->PlayerFormation, oldTeam->PlayerFormation);
}

TEST_F(SaveFormatTest, UnreadableTextAtAnyLayerLeavesTheRecordExactlyAsItWas) {
    stats.Coins = 999;
    stats.Level = 4;
    const std::string before = stats.ToJSON();

    UserStats donor;
    donor.Coins = 5;
    const std::string good = donor.ToJSON();
    auto replaceOnce = [](std::string s, const std::string& from, const std::string& to) {
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"outer text not JSON", "{\"Level\":"},
        {"outer text not an object", "[1,2,3]"},
        {"counter of the wrong kind", replaceOnce(good, "\"Coins\":5", "\"Coins\":\"many\"")},
        {"team text not JSON", replaceOnce(good, "{\\\"Level\\\":0", "{\\\"Level\\\":")},
        {"slot text not JSON", replaceOnce(good, "{\\\\\\\"Row\\\\\\\":2", "{\\\\\\\"Row\\\\\\\":")},
        // The footballer is the innermost layer: only reached after the counters were read.
        {"footballer text not JSON", replaceOnce(good, "{\\\\\\\\\\\\\\\"Power\\\\\\\\\\\\\\\":0.0",
                                                 "{\\\\\\\\\\\\\\\"Power\\\\\\\\\\\\\\\":")},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(stats.FromJSON(text)) << what;
        EXPECT_EQ(stats.ToJSON(), before) << what;
    }
    EXPECT_FALSE(stats.FromJSON("  \n "));
    EXPECT_EQ(stats.ToJSON(), before);
}

TEST_F(SaveFormatTest, LevelsOutsideTheirRangesAreBroughtInWithAWarning) {
    struct Case {
        int storedLeague, storedFootballer, league, footballer;
    };
    const Case cases[] = {
        {0, 0, 1, 1},     // below both ranges
        {16, 6, 15, 5},   // above both ranges
        {-40, 99, 1, 5},  // far out
        {15, 5, 15, 5},   // at the top edge: untouched
    };
    for (const Case& c : cases) {
        UserStats src;
        src.Level = c.storedLeague;
        (*src.TeamStats->PlayerFormation)[0]->Player->Level = c.storedFootballer;
        src.StadiumLevel = 0;  // kept as stored: the price rules treat it as the first level
        src.TicketsLevel = -3;
        Logged().Clear();
        UserStats loaded;
        ASSERT_TRUE(loaded.FromJSON(src.ToJSON()));
        EXPECT_EQ(loaded.Level, c.league);
        EXPECT_EQ((*loaded.TeamStats->PlayerFormation)[0]->Player->Level, c.footballer);
        EXPECT_EQ((*loaded.TeamStats->PlayerFormation)[1]->Player->Level, 1);
        EXPECT_EQ(loaded.StadiumLevel, 0);
        EXPECT_EQ(loaded.TicketsLevel, -3);
        const int fixes = (c.storedLeague != c.league) + (c.storedFootballer != c.footballer);
        EXPECT_EQ(Logged().Count(Level::Warning), fixes) << c.storedLeague << "/" << c.storedFootballer;
    }
}

TEST_F(SaveFormatTest, SaveServiceStoresUnderUserStatsAndMapsBack) {
    SaveService service;
    stats.Coins = 4242;
    service.SaveData(stats.ToJSON());
    EXPECT_EQ(Store().GetString("UserStats"), stats.ToJSON());
    UserStats loaded;
    service.MapData(loaded);
    EXPECT_EQ(loaded.Coins, 4242);

    Store().DeleteKey("UserStats");
    UserStats fresh;
    fresh.Coins = 1;
    service.MapData(fresh);
    EXPECT_EQ(fresh.Coins, 1) << "nothing stored: the record stays as it is";
}

}  // namespace
