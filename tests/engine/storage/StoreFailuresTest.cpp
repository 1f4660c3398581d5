// The store under failing disks, held locks, missing permissions, damaged files and foreign tables.
#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/FaultVfs.h"
#include "support/TestSupport.h"

using engine::core::log::Capture;
using engine::core::log::Level;
using engine::storage::KeyValueStore;
using testing_support::FaultVfs;
using testing_support::TempDir;

namespace {

// A short fingerprint, so a failing comparison prints no binary file.
std::size_t fingerprint(const std::filesystem::path& p) {
    return std::hash<std::string>{}(testing_support::FileText(p));
}

std::vector<std::string> folderNames(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int countStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& name : folderNames(dir)) n += name.rfind(prefix, 0) == 0;
    return n;
}

void sql(const std::filesystem::path& db, const std::string& text) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_close(h);
}

std::string integrity(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "<failed>";
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

// One kind of failure, on the files whose path ends with `pathEnd` (all when empty).
FaultVfs::Faults failing(int FaultVfs::Faults::*what, int code, const std::string& pathEnd = {}) {
    FaultVfs::Faults f;
    f.*what = code;
    f.pathEnd = pathEnd;
    return f;
}

// A store file holding some progress, closed cleanly (no journal left beside it).
std::filesystem::path healthyStore(const TempDir& dir) {
    const auto file = dir.Path() / "progress.db";
    KeyValueStore store(file);
    store.SetInt("Coins", 1234);
    store.SetString("UserStats", "{\"Level\":7}");
    return file;
}

// Open-time trouble that is not damage: the file stays exactly as it was and is never moved
// aside; the store runs on what it could read and says it is not saving.
TEST(StoreFailures, TroubleAtOpenKeepsTheFileAndRunsOnWhatCouldBeRead) {
    struct Case {
        const char* what;
        FaultVfs::Faults faults;
        bool readable;  // whether the progress could still be read
    };
    const Case cases[] = {
        {"I/O error reading the file", failing(&FaultVfs::Faults::read, SQLITE_IOERR_READ, "progress.db"),
         false},
        {"permission error on the file",
         failing(&FaultVfs::Faults::openForWrite, SQLITE_CANTOPEN, "progress.db"), true},
        {"permission error on its -wal",
         failing(&FaultVfs::Faults::openForWrite, SQLITE_CANTOPEN, "progress.db-wal"), true},
        // SQLite opens the shared-memory file itself; a permission error shows when it is mapped.
        {"permission error on its -shm", failing(&FaultVfs::Faults::shm, SQLITE_CANTOPEN), true},
        {"I/O error on its -shm", failing(&FaultVfs::Faults::shm, SQLITE_IOERR_SHMOPEN), true},
        {"full disk at the first write", failing(&FaultVfs::Faults::write, SQLITE_FULL), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = healthyStore(dir);
        const std::size_t before = fingerprint(file);
        Capture logged;
        {
            FaultVfs vfs;
            FaultVfs::Set() = c.faults;
            KeyValueStore store(file);
            EXPECT_TRUE(store.MovedAsideTo().empty());
            EXPECT_EQ(store.GetInt("Coins"), c.readable ? 1234 : 0);
            EXPECT_FALSE(store.SetInt("Coins", 99)) << "nothing can reach the file";
            EXPECT_FALSE(store.Saving());
            EXPECT_EQ(store.GetInt("Coins"), 99) << "the run goes on with its own writes";
            EXPECT_GE(FaultVfs::Failed(), 1);
        }
        EXPECT_GE(logged.Count(Level::Error), 1);
        EXPECT_EQ(countStartingWith(dir.Path(), "progress.db.corrupt"), 0);
        EXPECT_EQ(fingerprint(file), before) << "the file is left as it was";
        KeyValueStore after(file);
        EXPECT_EQ(after.GetInt("Coins"), 1234);
        EXPECT_EQ(after.GetString("UserStats"), "{\"Level\":7}");
    }
}

// The held writes go to the file with the first write after the trouble is over.
TEST(StoreFailures, HeldWritesAreSavedAtTheNextChangeOnceTheDiskTakesThemAgain) {
    TempDir dir;
    const auto file = healthyStore(dir);
    {
        FaultVfs vfs;
        FaultVfs::Set() = failing(&FaultVfs::Faults::write, SQLITE_FULL);
        Capture logged;
        KeyValueStore store(file);
        EXPECT_FALSE(store.SetString("UserStats", "{\"Level\":8}", true));
        EXPECT_NE(store.LastError().find("full"), std::string::npos) << store.LastError();
        EXPECT_TRUE(logged.Contains(
            Level::Error, "store: cannot save UserStats to " + file.string() + ": " + store.LastError()))
            << "a failed save is logged with SQLite's own message";
        EXPECT_EQ(store.GetString("UserStats"), "{\"Level\":8}");

        FaultVfs::Set() = FaultVfs::Faults{};  // the disk has room again
        EXPECT_TRUE(store.SetInt("FirstTime", 1));
        EXPECT_TRUE(store.Saving());
    }
    KeyValueStore after(file);
    EXPECT_EQ(after.GetString("UserStats"), "{\"Level\":8}");
    EXPECT_EQ(after.GetInt("FirstTime"), 1);
    EXPECT_EQ(after.GetInt("Coins"), 1234);
    EXPECT_EQ(integrity(file), "ok");
}

// A file that could not be opened at start is written once it can be, as long as the run read it.
TEST(StoreFailures, AStoreThatCouldNotBeOpenedIsWrittenOnceItCanBe) {
    TempDir dir;
    const auto file = healthyStore(dir);
    {
        FaultVfs vfs;
        FaultVfs::Set() = failing(&FaultVfs::Faults::openForWrite, SQLITE_CANTOPEN, "progress.db");
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("Coins"), 1234);
        EXPECT_FALSE(store.SetInt("Coins", 1300));
        FaultVfs::Set() = FaultVfs::Faults{};
        EXPECT_TRUE(store.SetInt("Wins", 2));
        EXPECT_TRUE(store.Saving());
    }
    KeyValueStore after(file);
    EXPECT_EQ(after.GetInt("Coins"), 1300);
    EXPECT_EQ(after.GetInt("Wins"), 2);
}

// What the run could not read is never written over, even after the file can be written again.
TEST(StoreFailures, WhatCouldNotBeReadIsNeverWrittenOver) {
    TempDir dir;
    const auto file = healthyStore(dir);
    {
        FaultVfs vfs;
        FaultVfs::Set() = failing(&FaultVfs::Faults::read, SQLITE_IOERR_READ, "progress.db");
        Capture logged;
        KeyValueStore store(file);
        EXPECT_EQ(store.GetString("UserStats"), "") << "nothing could be read";
        FaultVfs::Set() = FaultVfs::Faults{};
        EXPECT_FALSE(store.SetString("UserStats", "{\"Level\":1}", true))
            << "held: it would replace unread progress";
        EXPECT_EQ(store.GetString("UserStats"), "{\"Level\":1}");
        store.SetInt("MovedPlayer", 1);  // a key the file did not hold goes through
        EXPECT_FALSE(store.Saving());
        EXPECT_TRUE(logged.Contains(Level::Warning, "store: UserStats in " + file.string() +
                                                        " could not be read at start; it is left as it is"));
    }
    KeyValueStore after(file);
    EXPECT_EQ(after.GetString("UserStats"), "{\"Level\":7}");
    EXPECT_EQ(after.GetInt("Coins"), 1234);
    EXPECT_EQ(after.GetInt("MovedPlayer"), 1);
}

// A lock held by another connection: the store waits its busy timeout, then runs on and does not
// treat the file as damaged.
TEST(StoreFailures, ABusyFileIsWaitedForAndNeverMovedAside) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    // A file still in rollback-journal mode: an exclusive lock there keeps readers out too.
    sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('Coins', 5);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Capture logged;
        KeyValueStore store(file);
        EXPECT_TRUE(store.MovedAsideTo().empty());
        EXPECT_FALSE(store.Saving());
        EXPECT_NE(store.LastError().find("locked"), std::string::npos) << store.LastError();
        sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        holder = nullptr;
        // Free again: a key the file did not hold is saved, the unread one is left alone.
        store.SetInt("Wins", 1);
        store.SetInt("Coins", 0);
    }
    if (holder) sqlite3_close(holder);
    EXPECT_EQ(countStartingWith(dir.Path(), "progress.db.corrupt"), 0);
    KeyValueStore after(file);
    EXPECT_EQ(after.GetInt("Coins"), 5);
    EXPECT_EQ(after.GetInt("Wins"), 1);
}

// Two damaged starts within one second keep both damaged files, each under a name of its own.
TEST(StoreFailures, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    std::set<std::string> kept;
    for (int i = 0; i < 3; ++i) {
        {
            std::ofstream junk(file, std::ios::binary | std::ios::trunc);
            junk << "damaged copy " << i << std::string(600, 'x');
        }
        KeyValueStore store(file);
        ASSERT_FALSE(store.MovedAsideTo().empty());
        EXPECT_EQ(
            testing_support::FileText(store.MovedAsideTo()).rfind("damaged copy " + std::to_string(i), 0),
            0u);
        kept.insert(store.MovedAsideTo().filename().string());
    }
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(countStartingWith(dir.Path(), "progress.db.corrupt-"), 3);
}

// A page that SQLite's own check finds broken counts as damage, like a file that is no database.
TEST(StoreFailures, AFailedQuickCheckMovesTheFileAside) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    sql(file,
        "PRAGMA page_size=512; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
        "INSERT INTO prefs SELECT 'k'||i, hex(randomblob(40)) FROM n;");
    {
        // Scribble over the middle of the file: the pages are there, their content is not.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(512 * 6);
        f << std::string(512 * 4, '\x5a');
    }
    Capture logged;
    KeyValueStore store(file);
    ASSERT_FALSE(store.MovedAsideTo().empty());
    EXPECT_TRUE(store.SetInt("k", 1));
    EXPECT_TRUE(store.Saving());
    EXPECT_GE(logged.Count(Level::Error), 1);
}

// A prefs table an older or foreign tool made without its primary key is rebuilt, rows kept.
TEST(StoreFailures, APrefsTableWithoutItsPrimaryKeyIsRebuilt) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    sql(file,
        "CREATE TABLE prefs(key TEXT, value);"
        "INSERT INTO prefs VALUES('Coins', 1), ('UserStats', 'old'), ('Coins', 2), (NULL, 3),"
        " ('UserStats', 'new');");
    {
        Capture logged;
        KeyValueStore store(file);
        EXPECT_TRUE(store.MovedAsideTo().empty());
        EXPECT_EQ(store.GetInt("Coins"), 2) << "the newest value of a key wins";
        EXPECT_EQ(store.GetString("UserStats"), "new");
        EXPECT_TRUE(store.SetInt("Coins", 3)) << "saves work on the rebuilt table";
        EXPECT_EQ(logged.Count(Level::Warning), 1);
        EXPECT_EQ(logged.Count(Level::Error), 0);
    }
    KeyValueStore after(file);
    EXPECT_EQ(after.GetInt("Coins"), 3);
    sqlite3* h = nullptr;
    sqlite3_open(file.string().c_str(), &h);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT pk FROM pragma_table_info('prefs') WHERE name = 'key'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h, "SELECT count(*) FROM prefs", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    sqlite3_finalize(s);
    sqlite3_close(h);
}

// A prefs table of some other shape is kept under another name; a new one takes its place.
TEST(StoreFailures, AForeignPrefsTableIsKeptAndANewOneStarted) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    sql(file, "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('x', 1);");
    KeyValueStore store(file);
    EXPECT_TRUE(store.MovedAsideTo().empty());
    EXPECT_TRUE(store.SetInt("Coins", 7));
    EXPECT_EQ(store.GetInt("Coins"), 7);
    sqlite3* h = nullptr;
    sqlite3_open(file.string().c_str(), &h);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'prefs_unusable_%'", -1, &s,
                       nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(h);
}

// Durable writes survive as whole transactions; the file passes its integrity check after many.
TEST(StoreFailures, DurableWritesLeaveAConsistentFile) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    {
        KeyValueStore store(file);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.SetString("UserStats", std::to_string(i), true));
        EXPECT_TRUE(store.Saving());
    }
    EXPECT_EQ(integrity(file), "ok");
    KeyValueStore after(file);
    EXPECT_EQ(after.GetString("UserStats"), "19");
}

}  // namespace
