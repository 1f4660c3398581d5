// Stored records no save of the game writes: deep nesting, numbers past what the record holds,
// footballers no board can show, texts that cannot be read at all.
#include <cfloat>
#include <climits>
#include <functional>

#include <gtest/gtest.h>
#include <pthread.h>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "game/progress/JsonExtensions.h"
#include "game/progress/SaveService.h"
#include "game/progress/StoredForms.h"
#include "game/progress/UserStats.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

using namespace game::progress;
using engine::core::log::Level;

namespace {

// Builds stored records with one damaged place, passes them to ParseJson, UserStats::FromJSON or
// SaveService, and compares what was loaded, logged and stored. A record is text within text: the
// footballer is a JSON string inside its slot, the slots, each followed by '~', are a string
// inside the team, and the team is a string inside the record. Each layer is parsed on its own, so
// damage inside one leaves the layers around it readable. The text helpers below mirror this and
// are called from the inside out.
class RecordHardeningTest : public testing_support::HeadlessTest {};

// The text of each layer, built the way a save builds it, so a test can damage one layer.
std::string playerText(const std::string& power = "0.0") {
    // Power is pasted in as raw text, because a case such as 1e39 could not be passed as a float.
    return "{\"Power\":" + power + ",\"Speed\":0.0,\"Level\":1}";
}
// The player goes in as a string value, so ToText escapes its quotes. Row 2, column 4 is an
// allowed cell, so the default slot is not moved and adds no warning to a test that counts them.
std::string slotText(const std::string& player, int row = 2, int column = 4) {
    return engine::storage::ToText(
        engine::storage::Json{{"Row", row}, {"Column", column}, {"PlayerJSON", player}});
}
std::string teamText(const std::string& formation) {
    return engine::storage::ToText(
        engine::storage::Json{{"Level", 0}, {"BannerIndex", 0}, {"PlayerFormationJSON", formation}});
}
// Json(team) makes a string value and ToText adds the quotes and escapes. The coins are joined in
// unquoted, so that a number of 400 digits stays a number in the text.
std::string userText(const std::string& team, const std::string& coins = "0") {
    return "{\"Level\":1,\"Wins\":0,\"Losses\":0,\"Draws\":0,\"StadiumLevel\":1,\"TicketsLevel\":1,"
           "\"Coins\":" +
           coins +
           ",\"PlayersPurchased\":0,\"TeamStats\":" + engine::storage::ToText(engine::storage::Json(team)) +
           "}";
}

// Balanced brackets, so depth is the one thing wrong with the text: nested(3) is [[[]]].
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Runs `f` on a thread with a phone-sized stack.
template <class F>
void onSmallStack(F f) {
    // std::thread has no way to choose a stack size, so the thread is made with pthreads; 1 << 20
    // bytes is 1 MiB.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t t;
    // The thread's entry point takes a single void*, so the callable is moved to the heap and the
    // thread deletes it after the call.
    auto* heap = new F(std::move(f));
    ASSERT_EQ(pthread_create(
                  &t, &attr,
                  [](void* p) -> void* {
                      auto* fn = static_cast<F*>(p);
                      (*fn)();
                      delete fn;
                      return nullptr;
                  },
                  heap),
              0);
    // The callable may hold references to the caller's locals, so it has to finish before this
    // function returns.
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
}

// Deep nesting is never a crash: the outer text is then unreadable, a deeper layer takes its
// starting value (the starting team, no slot, a level-1 footballer).
TEST_F(RecordHardeningTest, DeepNestingAtAnyLayerIsUnreadableNotACrash) {
    // At 100000 levels a 1 MiB stack leaves about 10 bytes for each, so a parser that calls itself
    // once per level without a limit would run out.
    const std::string deep = nested(100000);
    // The starting team without its last slot: what remains equals the slot at row 2, column 4
    // with a level-1 footballer that the "footballer" case falls back to.
    UserStats oneSlot;
    oneSlot.TeamStats->PlayerFormation->pop_back();
    UserStats noSlot;
    noSlot.TeamStats->PlayerFormation->clear();
    // Only damage in the outermost text makes FromJSON return false. The deeper cases load, and
    // `after` shows which part took its starting value.
    const struct {
        const char* layer;
        std::string text;
        bool loaded;
        std::string after;
    } cases[] = {
        {"record", "{\"Level\":1,\"Wins\":" + deep + ",\"Coins\":5}", false, UserStats().ToJSON()},
        {"team", userText("{\"Level\":" + deep + ",\"BannerIndex\":0,\"PlayerFormationJSON\":\"\"}"), true,
         UserStats().ToJSON()},
        {"slot", userText(teamText("{\"Row\":" + deep + ",\"Column\":4,\"PlayerJSON\":\"{}\"}~")), true,
         noSlot.ToJSON()},
        {"footballer", userText(teamText(slotText("{\"Power\":" + deep + ",\"Level\":1}") + "~")), true,
         oneSlot.ToJSON()},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the case fails if the thread never runs:
        // an ASSERT inside onSmallStack leaves only that helper.
        bool loaded = !c.loaded;
        std::string after;
        onSmallStack([&] {
            UserStats record;
            record.Coins = 3;
            loaded = record.FromJSON(c.text);
            // Only the coins are put back, so another field changed by the failed load would still
            // show in the comparison.
            if (!loaded) record.Coins = 0;  // compared with the starting record below
            after = record.ToJSON();
        });
        EXPECT_EQ(loaded, c.loaded) << c.layer;
        EXPECT_EQ(after, c.after) << c.layer;
    }
    // The limit is far above anything a record holds: 64 levels still read.
    EXPECT_TRUE(engine::storage::ParseJson(nested(64)).Ok());
    // 65 is the first depth refused. Brackets inside a string must not count towards it, as the
    // inner layers of a record are strings full of them.
    EXPECT_FALSE(engine::storage::ParseJson(nested(65)).Ok());
    EXPECT_TRUE(engine::storage::ParseJson("\"" + std::string(500, '[') + "\"").Ok())
        << "brackets in a string";
}

TEST(JsonNumbers, NumbersPastDoubleReadAsTheLargestDoubleOfTheirSign) {
    // A number too large for a double becomes the largest one with its sign, wherever it stands in
    // the text. 1e-400 is too small instead and becomes 0.0, while the quoted "1e400" is a string
    // and stays as it is. Clamping must not let bad syntax through: a leading zero, a missing
    // bracket or a stray letter still fails.
    const struct {
        std::string text;
        bool ok;
        std::string readBack;
    } cases[] = {
        {"[1e400,-1e400,1E+309,-0.5e9999]", true,
         "[1.7976931348623157e+308,-1.7976931348623157e+308,1.7976931348623157e+308,"
         "-1.7976931348623157e+308]"},
        {"{\"a\":\"1e400\",\"b\":1e-400}", true, "{\"a\":\"1e400\",\"b\":0.0}"},  // a text, and a tiny number
        {"[01e400]", false, ""},                                                  // still not JSON
        {"[1e400", false, ""},
        {"[1e400x]", false, ""},
    };
    for (const auto& c : cases) {
        const auto r = engine::storage::ParseJson(c.text);
        EXPECT_EQ(r.Ok(), c.ok) << c.text;
        // `value` is read only after Ok(), so the empty readBack of the failing rows is never
        // compared.
        if (r.Ok()) {
            EXPECT_EQ(engine::storage::ToText(*r.value), c.readBack) << c.text;
        }
    }
    // The depth limit still comes first.
    EXPECT_FALSE(engine::storage::ParseJson(std::string(65, '[') + "1e400" + std::string(65, ']')).Ok());
}

TEST_F(RecordHardeningTest, NumbersPastWhatTheRecordHoldsAreBroughtIntoRange) {
    // One warning is expected for each field brought into range, so 1e400 as both power and coins
    // gives two. 3.4028234e38 gives none: it is slightly below FLT_MAX, but FLT_MAX is the nearest
    // float, so it is plain rounding.
    const struct {
        const char* what;
        std::string power, coins;
        float loadedPower;
        int loadedCoins;
        int warnings;
    } cases[] = {
        {"float past float range", "1e39", "0", FLT_MAX, 0, 1},
        {"negative float past float range", "-3.5e38", "0", -FLT_MAX, 0, 1},
        {"integer past 32 bits", "0.0", "5000000000", 0.0f, INT_MAX, 1},
        {"negative integer past 32 bits", "0.0", "-5000000000", 0.0f, INT_MIN, 1},
        {"integer past 64 bits", "0.0", "99999999999999999999999", 0.0f, INT_MAX, 1},
        {"largest float and int are kept", "3.4028234e38", "2147483647", FLT_MAX, INT_MAX, 0},
        {"numbers past double", "1e400", "1e400", FLT_MAX, INT_MAX, 2},
        {"negative numbers past double", "-2.5E+999", "-1e400", -FLT_MAX, INT_MIN, 2},
        {"a 400-digit integer", "0.0", std::string(400, '9'), 0.0f, INT_MAX, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The warnings are counted for each case, so those of the case before must go.
        Logged().Clear();
        UserStats record;
        ASSERT_TRUE(record.FromJSON(userText(teamText(slotText(playerText(c.power)) + "~"), c.coins)));
        EXPECT_EQ(record.Coins, c.loadedCoins);
        EXPECT_FLOAT_EQ((*record.TeamStats->PlayerFormation)[0]->Player->Power, c.loadedPower);
        EXPECT_EQ(Logged().Count(Level::Warning), c.warnings);
        // What it holds now is written so that it reads back the same.
        UserStats again;
        // Clamping has to settle in one pass: writing the loaded record and reading it again must
        // give the same text.
        ASSERT_TRUE(again.FromJSON(record.ToJSON()));
        EXPECT_EQ(again.ToJSON(), record.ToJSON());
        // JSON cannot express infinity and some writers put null in its place, so a null here
        // would mean that a number had escaped the clamping.
        EXPECT_EQ(record.ToJSON().find("null"), std::string::npos);
    }
}

TEST_F(RecordHardeningTest, ASaveThatWouldNotReadBackKeepsTheStoredRecord) {
    SaveService service;
    UserStats record;
    // A good save first, so that there is a stored record for the refused ones to leave alone.
    record.Coins = 77;
    ASSERT_TRUE(service.SaveData(record.ToJSON()));
    const std::string stored = Store().GetString(SaveService::userStatsKey);

    Logged().Clear();
    // The text must come back unchanged after being read and written again. 1e39 is valid JSON but
    // loads as FLT_MAX, and the trailing space of the last text is lost on the way, so both
    // differ.
    const std::string bad[] = {
        userText(teamText(slotText(playerText("1e39")) + "~")),  // reads back as another number
        "{\"Level\":",                                           // not JSON at all
        record.ToJSON() + " ",                                   // not the text a save writes
    };
    for (const auto& text : bad) EXPECT_FALSE(service.SaveData(text)) << text;
    EXPECT_EQ(Store().GetString(SaveService::userStatsKey), stored);
    EXPECT_EQ(Logged().Count(Level::Error), 3);
}

TEST_F(RecordHardeningTest, AnUnreadableRecordIsKeptUnderAnotherKeyBeforeAnythingOverwritesIt) {
    SaveService service;
    // Without its first five characters the text has no opening brace and is not JSON.
    const std::string unreadable = UserStats().ToJSON().substr(5);  // one cut from readable
    std::vector<std::string> keys;
    // The same damaged text is stored twice. The second round must find a key of its own, although
    // the content is equal, and leave the first copy in place.
    for (int i = 0; i < 2; ++i) {
        Store().SetString(SaveService::userStatsKey, unreadable);
        UserStats record;
        record.Coins = 3;
        keys.push_back(service.MapData(record));
        EXPECT_EQ(record.Coins, 3) << "the record stays as it was";
        // rfind with position 0 can match only at the start, so this checks that the key begins
        // with the prefix.
        ASSERT_EQ(keys.back().rfind(SaveService::unreadablePrefix, 0), 0u) << keys.back();
        EXPECT_EQ(Store().GetString(keys.back()), unreadable);
        // Overwrites the damaged record, as the game's next save would; from here on the copy is
        // all that is left of it.
        service.SaveData(record.ToJSON());
    }
    EXPECT_NE(keys[0], keys[1]) << "a second damaged start keeps its own copy";
    EXPECT_EQ(Store().GetString(keys[0]), unreadable);
    EXPECT_EQ(Logged().Count(Level::Error), 2);

    // Nothing stored, or blank: nothing to keep.
    Store().DeleteKey(SaveService::userStatsKey);
    UserStats record;
    EXPECT_EQ(service.MapData(record), "");
    // Whitespace counts as no record, so no copy is made and the returned key is empty.
    Store().SetString(SaveService::userStatsKey, " \n");
    EXPECT_EQ(service.MapData(record), "");
}

// A stored record that is no text (another tool wrote it) is kept as it is, of its own kind; a
// BLOB holding UTF-8 is the text it holds.
TEST_F(RecordHardeningTest, AStoredRecordThatIsNoTextIsKeptAsItIs) {
    const auto db = DataDir() / "progress.db";
    UserStats donor;
    donor.Coins = 41;
    const struct {
        const char* what;
        // A function rather than a value, because the cases all write the same key: each has to be
        // stored just before it is read.
        std::function<bool()> store;
        const char* keptAs;  // nullptr: read as the record
    } cases[] = {
        {"an integer", [&] { return testing_support::StoreValue(db, "UserStats", 5); }, "integer"},
        {"a real", [&] { return testing_support::StoreValue(db, "UserStats", 1.5); }, "real"},
        {"a BLOB that is not UTF-8", [&] { return testing_support::StoreBlob(db, "UserStats", "\xff\xfe{"); },
         "blob"},
        {"a BLOB holding the record's text",
         [&] { return testing_support::StoreBlob(db, "UserStats", donor.ToJSON()); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.store());
        UserStats record;
        record.Coins = 3;
        const std::string key = SaveService().MapData(record);
        if (!c.keptAs) {
            EXPECT_EQ(key, "");
            EXPECT_EQ(record.Coins, 41);
            continue;
        }
        EXPECT_EQ(record.Coins, 3) << "the record stays as it was";
        ASSERT_EQ(key.rfind(SaveService::unreadablePrefix, 0), 0u) << key;
        // The SQLite type is compared because a copy made through text would turn the integer 5
        // into the string "5".
        EXPECT_EQ(testing_support::StoredType(db, key), c.keptAs);
    }
}

// A record that loads only in part is kept aside as stored; the store then holds what was loaded.
TEST_F(RecordHardeningTest, ARecordThatLoadsInPartIsKeptAsStoredAndTheLoadedOneStored) {
    // Wins is a string where a number belongs, so it alone falls back to its starting 0, while
    // Level 3 and 12 coins are taken over.
    const std::string partly =
        "{\"Level\":3,\"Wins\":\"many\",\"Coins\":12,\"TeamStats\":" +
        engine::storage::ToText(engine::storage::Json(teamText(slotText(playerText()) + "~"))) + "}";
    Store().SetString(SaveService::userStatsKey, partly);
    UserStats record;
    const std::string key = SaveService().MapData(record);
    ASSERT_EQ(key.rfind(SaveService::unreadablePrefix, 0), 0u) << key;
    EXPECT_EQ(Store().GetString(key), partly);
    EXPECT_EQ(record.Level, 3);
    EXPECT_EQ(record.Coins, 12);
    EXPECT_EQ(record.Wins, 0);
    // The loaded record may still be on its way to the file, so the check waits for the writes
    // first.
    ASSERT_TRUE(Store().WaitForWrites());
    EXPECT_EQ(Store().GetString(SaveService::userStatsKey), record.ToJSON());
    UserStats again;
    // The store now holds the text a save writes, so nothing is set aside again.
    EXPECT_EQ(SaveService().MapData(again), "") << "read whole the next time";
}

TEST_F(RecordHardeningTest, FootballersNoBoardCanShowMoveToFreeCellsOrAreDropped) {
    struct Cell {
        int row, column;
    };
    struct Case {
        const char* what;
        std::vector<Cell> stored;
        std::vector<Cell> loaded;
        int warnings;
    };
    // All 40 allowed cells, 8 columns of 5 rows, in the order in which a free one is looked for.
    // The last case can therefore use this list as its expected result too.
    std::vector<Cell> all;
    for (int column = 1; column <= 8; ++column) {
        for (int row = 0; row <= 4; ++row) all.push_back({row, column});
    }
    std::vector<Cell> fortyOne = all;
    // A second footballer on row 2, column 4. With all 40 cells taken there is nowhere to move it,
    // so 40 slots remain.
    fortyOne.push_back({2, 4});
    // Footballers on allowed cells keep them, whatever their place in the list. In the case with
    // {-1, -1} first, the search starts at {0, 1}, but the later slot owns that cell, so the stray
    // one goes to {1, 1}. The order of the slots stays the same.
    const Case cases[] = {
        {"all on allowed cells: untouched", {{2, 4}, {0, 8}}, {{2, 4}, {0, 8}}, 0},
        // First free allowed cell: column 1 upwards, row 0 upwards within a column.
        {"off the board", {{7, 4}, {2, 4}}, {{0, 1}, {2, 4}}, 1},
        {"column 0 and column 9", {{2, 0}, {2, 9}}, {{0, 1}, {1, 1}}, 2},
        {"two on one cell: the later one moves", {{0, 1}, {0, 1}}, {{0, 1}, {1, 1}}, 1},
        {"a taken cell found before its owner", {{-1, -1}, {0, 1}}, {{1, 1}, {0, 1}}, 1},
        {"41 footballers: the one without a cell is dropped", fortyOne, all, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserStats src;
        src.TeamStats->PlayerFormation->clear();
        for (const Cell& cell : c.stored)
            src.TeamStats->PlayerFormation->push_back(MakeSlot(2, cell.row, cell.column));
        Logged().Clear();
        UserStats loaded;
        // Goes through the stored text, because it is FromJSON that moves or drops footballers;
        // the slots in `src` still hold the bad cells.
        ASSERT_TRUE(loaded.FromJSON(src.ToJSON()));
        const auto& slots = *loaded.TeamStats->PlayerFormation;
        // Must stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(slots.size(), c.loaded.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i]->Row, c.loaded[i].row) << i;
            EXPECT_EQ(slots[i]->Column, c.loaded[i].column) << i;
            // Level 2 differs from the level-1 starting footballer, so a slot that was replaced
            // rather than moved would be noticed.
            EXPECT_EQ(slots[i]->Player->Level, 2);
        }
        EXPECT_EQ(Logged().Count(Level::Warning), c.warnings);
    }
}

}  // namespace
