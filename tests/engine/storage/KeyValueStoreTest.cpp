/*
 * Runs KeyValueStore on SQLite files in temporary folders, and the JSON helpers on short texts.
 * Values go in through the store and are read back through it, or through a second store on the
 * same path once the first has closed. Where the stored form matters, columnType reads the row
 * over a connection of its own.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestSupport.h"

using engine::core::log::Capture;
using engine::core::log::Level;
using engine::storage::KeyValueStore;

namespace {

// Gives SQLite's type name for the value under the key, or an empty string when the query yields
// no row.
std::string columnType(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    sqlite3_open(db.string().c_str(), &h);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The returned text belongs to the statement, so it is copied into out before the finalize.
    std::string out =
        sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

TEST(KeyValueStore, KindsDefaultsAndPersistence) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "progress.db";
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("missing"), 0);
        EXPECT_EQ(store.GetInt("missing", 9), 9);
        EXPECT_EQ(store.GetString("missing"), "");
        store.SetInt("n", -42);
        store.SetString("t", "hello");
        // A key of the other kind reads as the default.
        EXPECT_EQ(store.GetString("n"), "");
        EXPECT_EQ(store.GetInt("t"), 0);
        store.SetInt("n", 5);  // overwrite keeps one row
    }
    // The first store has closed with its scope, so n must come back from the file as 5, not -42.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("n"), 5);
    EXPECT_EQ(reopened.GetString("t"), "hello");
    EXPECT_EQ(columnType(file, "n"), "integer");
    EXPECT_EQ(columnType(file, "t"), "text");
}

TEST(KeyValueStore, KeysAndValuesAreDataNotSql) {
    testing_support::TempDir dir;
    KeyValueStore store(dir.Path() / "progress.db");
    // Pasted between quotes in a statement, the quote after k would end the literal and the rest
    // would run as SQL.
    const std::string evilKey = "k'); DROP TABLE prefs; --";
    const std::string evilValue = "v\"'\\~\n{\"x\":1}";
    store.SetString(evilKey, evilValue);
    store.SetInt("other", 3);
    EXPECT_EQ(store.GetString(evilKey), evilValue);
    EXPECT_EQ(store.GetInt("other"), 3);
}

TEST(KeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreTakesOver) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "progress.db";
    {
        // The inner scope closes the stream, so the bytes are written out before the store opens
        // the file.
        std::ofstream junk(file, std::ios::binary);
        junk << "this is not a database, just some bytes that happen to be here...........";
    }
    // Must exist before the store, since the damage is found and logged during construction.
    Capture logged;
    KeyValueStore store(file);
    EXPECT_FALSE(store.InMemory());
    ASSERT_FALSE(store.MovedAsideTo().empty());
    EXPECT_TRUE(std::filesystem::exists(store.MovedAsideTo()));
    EXPECT_NE(store.MovedAsideTo().filename().string().find("progress.db.corrupt-"), std::string::npos);
    std::ifstream kept(store.MovedAsideTo());
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content.rfind("this is not a database", 0), 0u) << "the damaged file is kept as it was";
    EXPECT_GE(logged.Count(Level::Error), 1);
    EXPECT_TRUE(store.SetInt("k", 1));
    EXPECT_EQ(store.GetInt("k"), 1);
}

TEST(Json, MembersKeepTheirOrderAndBadTextIsAResult) {
    engine::storage::Json j = engine::storage::Json::object();
    j["zeta"] = 1;
    j["alpha"] = 2.0;
    j["mid"] = "x";
    // Sorted keys would put alpha first; 2.0 also keeps its fraction, unlike the integer 1.
    EXPECT_EQ(engine::storage::ToText(j), R"({"zeta":1,"alpha":2.0,"mid":"x"})");
    auto bad = engine::storage::ParseJson("{\"a\":");
    EXPECT_FALSE(bad.Ok());
    EXPECT_FALSE(bad.error.empty());
    auto good = engine::storage::ParseJson(R"({"b":1,"a":2})");
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(good.value->begin().key(), "b");
}

}  // namespace
