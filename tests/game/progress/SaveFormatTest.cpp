/*
 * Checks how a user record becomes text and comes back. The text is nested: the record holds its
 * team as a string, the team holds its formation as a list of slot texts that each end in "~", and
 * each slot holds its footballer as a string again. The tests go through ToJSON and FromJSON,
 * damage one layer at a time, and read the count of fallbacks and the logged warnings to see what
 * was replaced. The last test takes the same text through SaveService and the key-value store.
 */
#include <cmath>
#include <memory>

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

// Gives each test a fresh record in its starting state, along with the log and store helpers of
// the headless base.
class SaveFormatTest : public testing_support::HeadlessTest {
protected:
    UserStats stats;  // a record of its own, not the singleton

    // Comparing the two texts covers every stored member at once; the checks after it read the
    // objects themselves, so a text that is out of step with its object is noticed too.
    static void expectSameRecord(const UserStats& a, const UserStats& b) {
        EXPECT_EQ(a.ToJSON(), b.ToJSON());
        EXPECT_EQ(a.Level, b.Level);
        EXPECT_EQ(a.Coins, b.Coins);
        // The sizes must match before the loop, which indexes both formations by the length of the
        // first.
        ASSERT_EQ(a.TeamStats->PlayerFormation->size(), b.TeamStats->PlayerFormation->size());
        for (std::size_t i = 0; i < a.TeamStats->PlayerFormation->size(); ++i) {
            const auto& sa = *(*a.TeamStats->PlayerFormation)[i];
            const auto& sb = *(*b.TeamStats->PlayerFormation)[i];
            EXPECT_EQ(sa.Row, sb.Row);
            EXPECT_EQ(sa.Column, sb.Column);
            EXPECT_EQ(sa.Player->Level, sb.Player->Level);
            // This comparison allows a few units in the last place and takes 0.0 and -0.0 as
            // equal, so a test that cares about the sign has to check it separately.
            EXPECT_FLOAT_EQ(sa.Player->Power, sb.Player->Power);
            EXPECT_FLOAT_EQ(sa.Player->Speed, sb.Player->Speed);
        }
    }
};

TEST_F(SaveFormatTest, StartingRecordIsStoredLayerByLayer) {
    // Each layer escapes the quotes of the one inside it, so the backslashes before a quote grow
    // from none to 1, 3 and 7. The member order is part of the expected text.
    EXPECT_EQ(stats.ToJSON(), kStartingText);
    EXPECT_EQ(JsonExtensions::ToJson(PlayerStatsDTO(PlayerStats{})),
              R"({"Power":0.0,"Speed":0.0,"Level":1})");
}

TEST_F(SaveFormatTest, RoundTripKeepsEveryValueAndOrder) {
    // The outer members all get different numbers, so a value loaded under the wrong name changes
    // the text. The levels stay inside the ranges that loading enforces; a league level of 16
    // would come back as 15 and fail the comparison.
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

// Teams and footballers already turned into text are not turned again; a change to any number of
// any footballer must still show in the next text, as the per-second save check relies on it.
TEST_F(SaveFormatTest, EveryChangeToAFootballerShowsInTheNextText) {
    // The lambdas capture nothing, which lets them convert to the plain function pointer in the
    // table.
    const struct {
        const char* what;
        void (*change)(GameFormationSlot&);
    } changes[] = {
        {"level", [](GameFormationSlot& s) { s.Player->Level = 4; }},
        {"power", [](GameFormationSlot& s) { s.Player->Power = 0.5f; }},
        {"speed, zero to negative zero", [](GameFormationSlot& s) { s.Player->Speed = -0.0f; }},
        {"row", [](GameFormationSlot& s) { s.Row = 4; }},
        {"column", [](GameFormationSlot& s) { s.Column = 2; }},
        {"a new footballer object with the same numbers",
         [](GameFormationSlot& s) { s.Player = std::make_shared<PlayerStats>(*s.Player); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // A new record for each case keeps one change from hiding or adding to the next.
        UserStats record;
        record.TeamStats->PlayerFormation->clear();
        for (int row = 0; row < 4; ++row) record.TeamStats->PlayerFormation->push_back(MakeSlot(2, row, 3));
        // The text has to be asked for before the change, so that any text kept from an earlier
        // call exists and could wrongly be reused.
        const std::string before = record.ToJSON();
        EXPECT_EQ(record.ToJSON(), before);  // asked again: the same text
        // The last of four slots is changed while the three before it stay as they were, so reuse
        // of their texts is exercised together with one renewed text.
        c.change(*(*record.TeamStats->PlayerFormation)[3]);
        // This text is not required to differ from the earlier one, since a new footballer object
        // with the same numbers gives the same text. Loading it and comparing the records works
        // for every case.
        const std::string after = record.ToJSON();
        UserStats loaded;
        ASSERT_TRUE(loaded.FromJSON(after));
        expectSameRecord(record, loaded);
        const auto& slot = *(*loaded.TeamStats->PlayerFormation)[3];
        // Zero and negative zero compare equal, so a change check using == on floats would keep
        // the old text; only the sign bit shows the difference.
        EXPECT_EQ(std::signbit(slot.Player->Speed),
                  std::signbit((*record.TeamStats->PlayerFormation)[3]->Player->Speed));
    }
}

TEST_F(SaveFormatTest, EmptyFormationIsTheEmptyTextAndLoadsBackEmpty) {
    stats.TeamStats->PlayerFormation->clear();
    const std::string text = stats.ToJSON();
    // The team is one string deep in the record, so its quotes carry one backslash in the outer
    // text, and the raw string looks for exactly that.
    EXPECT_NE(text.find(R"(\"PlayerFormationJSON\":\"\")"), std::string::npos) << text;
    UserStats loaded;
    ASSERT_TRUE(loaded.FromJSON(text));
    EXPECT_TRUE(loaded.TeamStats->PlayerFormation->empty());
}

TEST_F(SaveFormatTest, ListTextSkipsEmptyAndBlankPieces) {
    const std::string one = JsonExtensions::ToJson(PlayerStatsDTO(PlayerStats{0, 0, 2}));
    // Splitting at "~" gives seven pieces, of which five are empty or only whitespace. The two
    // left are the footballers, the first with a leading space that must not matter.
    const auto list = JsonExtensions::JsonToList<PlayerStatsDTO>("~~ " + one + "~ \n ~~" + one + "~");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Level, 2);
}

TEST_F(SaveFormatTest, LoadReplacesTheTeamObject) {
    auto oldTeam = stats.TeamStats;
    ASSERT_TRUE(stats.FromJSON(stats.ToJSON()));
    // A pointer taken before a load still points at the old team afterwards, so code that keeps
    // one has to read TeamStats again.
    EXPECT_NE(stats.TeamStats, oldTeam);
    EXPECT_NE(stats.TeamStats->PlayerFormation, oldTeam->PlayerFormation);
}

TEST_F(SaveFormatTest, AnOuterTextThatIsNoObjectLeavesTheRecordExactlyAsItWas) {
    // Values other than the starting ones tell a record left alone from one that was reset.
    stats.Coins = 999;
    stats.Level = 4;
    const std::string before = stats.ToJSON();
    // These are an object cut short, two valid JSON values that are not objects, and plain
    // whitespace. Each must be refused before any member is written.
    for (const char* text : {"{\"Level\":", "[1,2,3]", "\"text\"", "  \n "}) {
        EXPECT_FALSE(stats.FromJSON(text)) << text;
        EXPECT_EQ(stats.ToJSON(), before) << text;
    }
}

// Below the outer object one unreadable member or layer takes its starting value; the rest loads.
TEST_F(SaveFormatTest, AnUnreadableMemberOrLayerTakesItsStartingValueAndTheRestLoads) {
    using engine::storage::Json;
    using engine::storage::ToText;
    // Each layer's text as a save nests it; a case damages one of them.
    auto player = [](const std::string& level) {
        // The level is pasted in as raw JSON, so a case can pass "\"3\"" to store a string where a
        // number belongs.
        return "{\"Power\":0.0,\"Speed\":0.0,\"Level\":" + level + "}";
    };
    auto slot = [](const std::string& playerText, int column) {
        // ToText escapes the footballer's text as a string value, so even a broken footballer
        // leaves the slot itself readable.
        return ToText(Json{{"Row", 2}, {"Column", column}, {"PlayerJSON", playerText}});
    };
    auto team = [](const std::string& formation) {
        return ToText(Json{{"Level", 0}, {"BannerIndex", 0}, {"PlayerFormationJSON", formation}});
    };
    auto user = [](const std::string& teamText, const std::string& coins, const std::string& wins) {
        // Coins and wins are pasted in raw, while the team text is turned into a JSON string
        // first. A case can therefore damage a counter or an inner layer without breaking the
        // outer object.
        return "{\"Level\":1,\"Wins\":" + wins +
               ",\"Losses\":0,\"Draws\":0,\"StadiumLevel\":1,\"TicketsLevel\":1,"
               "\"Coins\":" +
               coins + ",\"PlayersPurchased\":0,\"TeamStats\":" + ToText(Json(teamText)) + "}";
    };
    // The second footballer has level 3, whereas both in the starting team have level 1, so the
    // last level tells whether this team or the starting one was loaded.
    const std::string goodTeam = team(slot(player("1"), 4) + "~" + slot(player("3"), 5) + "~");
    struct Case {
        const char* what;
        std::string text;
        int coins, wins;
        std::size_t footballers;
        int lastLevel;  // level of the last footballer
    };
    // What is lost depends on the layer. A bad slot is dropped, leaving 1 footballer; a bad
    // footballer keeps its slot and starts at level 1, so 2 remain; a bad team gives way to the
    // starting one, also with 2.
    const Case cases[] = {
        {"counter of the wrong kind", user(goodTeam, "\"many\"", "9"), 0, 9, 2, 3},
        {"counter that is a fraction", user(goodTeam, "5", "1.5"), 5, 0, 2, 3},
        {"counter that is null", user(goodTeam, "null", "9"), 0, 9, 2, 3},
        // The starting team takes the place of one that cannot be read.
        {"team text not JSON", user("{\"Level\":", "5", "9"), 5, 9, 2, 1},
        {"slot text not JSON", user(team(slot(player("1"), 4) + "~{\"Row\":~"), "5", "9"), 5, 9, 1, 1},
        {"footballer text not JSON",
         user(team(slot(player("1"), 4) + "~" + slot("{\"Power\":", 5) + "~"), "5", "9"), 5, 9, 2, 1},
        {"footballer level a text",
         user(team(slot(player("1"), 4) + "~" + slot(player("\"3\""), 5) + "~"), "5", "9"), 5, 9, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserStats loaded;
        int fellBack = 0;
        // The log is emptied for each case, or a warning from an earlier one would satisfy the
        // count below.
        Logged().Clear();
        ASSERT_TRUE(loaded.FromJSON(c.text, &fellBack));
        // The count goes up once for the damaged layer, not for each value inside it: a lost team
        // counts 1 although it held two footballers.
        EXPECT_EQ(fellBack, 1);
        EXPECT_GE(Logged().Count(Level::Warning), 1);
        EXPECT_EQ(loaded.Coins, c.coins);
        EXPECT_EQ(loaded.Wins, c.wins);
        ASSERT_EQ(loaded.TeamStats->PlayerFormation->size(), c.footballers);
        EXPECT_EQ(loaded.TeamStats->PlayerFormation->back()->Player->Level, c.lastLevel);
    }
    // Starting at -1 shows that a load without fallbacks writes 0 itself and does not merely leave
    // the number alone.
    int fellBack = -1;
    UserStats whole;
    ASSERT_TRUE(whole.FromJSON(user(goodTeam, "5", "9"), &fellBack));
    EXPECT_EQ(fellBack, 0) << "a record as a save writes it reads whole";
}

// "~" ends a list element only outside strings; bytes that are not UTF-8 no longer cost the record.
TEST_F(SaveFormatTest, TildesInStringsAndBytesThatAreNotUtf8ReadAsTheRestOfTheRecord) {
    UserStats donor;
    donor.Coins = 77;
    const std::string good = donor.ToJSON();
    // A slot with an extra member holding "~", built as a save would nest it.
    const std::string slot = engine::storage::ToText(
        engine::storage::Json{{"Row", 2},
                              {"Column", 4},
                              {"PlayerJSON", "{\"Power\":0.0,\"Speed\":0.0,\"Level\":2}"},
                              {"Note", "a~b"}});
    const std::string team = engine::storage::ToText(
        engine::storage::Json{{"Level", 0}, {"BannerIndex", 0}, {"PlayerFormationJSON", slot + "~"}});
    engine::storage::Json user = engine::storage::ParseJson(good).value.value();
    // Assigning a string makes the JSON library escape the team text, just as a save nests it.
    user["TeamStats"] = team;
    UserStats loaded;
    int fellBack = -1;
    ASSERT_TRUE(loaded.FromJSON(engine::storage::ToText(user), &fellBack));
    EXPECT_EQ(fellBack, 0);
    // A split at the "~" inside "a~b" would cut the slot in two and leave neither half readable,
    // so finding one footballer shows that the string was kept whole.
    ASSERT_EQ(loaded.TeamStats->PlayerFormation->size(), 1u);
    EXPECT_EQ(loaded.TeamStats->PlayerFormation->front()->Player->Level, 2);

    UserStats withByte;
    // Position 1 is just after the opening brace, so the bad byte arrives inside an extra member
    // and the rest of the record follows unchanged.
    ASSERT_TRUE(withByte.FromJSON(std::string(good).insert(1, "\"note\":\"\xff\","), &fellBack));
    EXPECT_EQ(fellBack, 1) << "the repaired byte is counted";
    EXPECT_EQ(withByte.Coins, 77);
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
        src.StadiumLevel = 0;  // nothing below the first level was ever bought
        src.TicketsLevel = -3;
        Logged().Clear();
        UserStats loaded;
        ASSERT_TRUE(loaded.FromJSON(src.ToJSON()));
        EXPECT_EQ(loaded.Level, c.league);
        EXPECT_EQ((*loaded.TeamStats->PlayerFormation)[0]->Player->Level, c.footballer);
        EXPECT_EQ((*loaded.TeamStats->PlayerFormation)[1]->Player->Level, 1);
        EXPECT_EQ(loaded.StadiumLevel, 1);
        EXPECT_EQ(loaded.TicketsLevel, 1);
        // The stadium and tickets levels are out of range in every case and add 2. The first case
        // therefore expects 1 + 1 + 2 = 4 warnings, and the last, with both other levels in range,
        // just 2.
        const int fixes = (c.storedLeague != c.league) + (c.storedFootballer != c.footballer) + 2;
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
    // The starting value is 0, so a 1 that survives shows that MapData did not reset the record.
    fresh.Coins = 1;
    service.MapData(fresh);
    EXPECT_EQ(fresh.Coins, 1) << "nothing stored: the record stays as it is";
}

}  // namespace
