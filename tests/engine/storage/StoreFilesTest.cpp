// The store's file among other files: side files, a FIFO in its place, damage set aside as it was,
// a file or folder taken away while it runs.
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SideFiles.h"
#include "support/FaultVfs.h"
#include "support/TestSupport.h"

using engine::core::log::Capture;
using engine::storage::KeyValueStore;
using testing_support::FaultVfs;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void sql(sqlite3* h, const std::string& text) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
}

// A WAL database whose last write is still only in its -wal (as a kill leaves it), with its -shm.
void walWithUncheckpointedWrite(const fs::path& db) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sql(h,
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('Coins', 1234);");
    sqlite3_close(h);
    ASSERT_TRUE(fs::exists(db.string() + "-wal"));
}

bool exists(const fs::path& db, const char* suffix) { return fs::exists(db.string() + suffix); }

// Reading a file the store cannot write makes nothing beside it: a side file made with a
// write-protected file's mode would break every later save.
TEST(StoreFiles, AFileThatCannotBeWrittenIsReadWithoutMakingSideFiles) {
    struct Case {
        const char* what;
        bool pendingJournal;  // the last write is still in the -wal
    };
    for (const Case c : {Case{"closed cleanly", false}, Case{"with a journal left by a kill", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto db = dir.Path() / "progress.db";
        if (c.pendingJournal) {
            walWithUncheckpointedWrite(db);
            fs::remove(db.string() + "-shm");
        } else {
            KeyValueStore(db).SetInt("Coins", 1234);
        }
        const bool walBefore = exists(db, "-wal");
        const std::string walBytes = walBefore ? fileBytes(db.string() + "-wal") : "";
        {
            FaultVfs vfs;
            FaultVfs::Set().openForWrite = SQLITE_CANTOPEN;
            FaultVfs::Set().pathEnd = "progress.db";
            KeyValueStore store(db);
            EXPECT_FALSE(store.Saving());
            EXPECT_EQ(store.GetInt("Coins"), 1234);
        }
        EXPECT_FALSE(exists(db, "-shm"));
        EXPECT_EQ(exists(db, "-wal"), walBefore);
        if (walBefore) {
            EXPECT_EQ(fileBytes(db.string() + "-wal"), walBytes) << "the journal is left as it was";
        }
        KeyValueStore after(db);
        EXPECT_TRUE(after.SetInt("Wins", 1)) << "once the file may be written, it is";
        EXPECT_EQ(after.GetInt("Coins"), 1234);
    }
}

// Side files a write-protected start left are mended while nobody has the file open: the index
// removed, the journal made again with the same bytes, so the next start saves.
TEST(StoreFiles, SideFilesTheGameCannotWriteAreMended) {
    TempDir dir;
    const auto db = dir.Path() / "progress.db";
    walWithUncheckpointedWrite(db);
    const std::string wal = db.string() + "-wal", shm = db.string() + "-shm";
    const std::string walBytes = fileBytes(wal);
    ASSERT_TRUE(exists(db, "-shm"));
    fs::permissions(wal, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(shm, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Capture logged;
    EXPECT_EQ(engine::storage::ReclaimSideFiles(db), 2);
    EXPECT_FALSE(fs::exists(shm));
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_EQ(fileBytes(wal), walBytes);
    EXPECT_NE(fs::status(wal).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(logged.Count(engine::core::log::Level::Warning), 2);
    EXPECT_EQ(engine::storage::ReclaimSideFiles(db), 0) << "nothing left to mend";
    KeyValueStore store(db);
    EXPECT_EQ(store.GetInt("Coins"), 1234) << "the journal's write is still there";
    EXPECT_TRUE(store.SetInt("Coins", 1300));
    EXPECT_TRUE(store.Saving());
}

// A FIFO (or any file that is not a plain file) in the store's place is never opened: no hang.
TEST(StoreFiles, OnlyARegularFileIsOpenedAsTheStore) {
    TempDir dir;
    const auto db = dir.Path() / "progress.db";
    ASSERT_EQ(::mkfifo(db.c_str(), 0644), 0);
    Capture logged;
    KeyValueStore store(db);
    EXPECT_TRUE(store.MovedAsideTo().empty()) << "not damage: left where it is";
    EXPECT_FALSE(store.SetInt("Coins", 5));
    EXPECT_FALSE(store.Saving());
    EXPECT_EQ(store.GetInt("Coins"), 5) << "the run goes on in memory";
    struct stat st {};
    ASSERT_EQ(::stat(db.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_GE(logged.Count(engine::core::log::Level::Error), 1);
}

// A damaged file is checked before anything writes to it, set aside byte for byte, and what still
// reads (on both sides of the damage) goes into the fresh file.
TEST(StoreFiles, ADamagedFileIsSetAsideAsItWasAndWhatStillReadsIsCarried) {
    TempDir dir;
    const auto db = dir.Path() / "progress.db";
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
        sql(h,
            "PRAGMA page_size=512; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
            "INSERT INTO prefs VALUES('UserStats', '{\"Level\":7}'), ('FirstTime', 1);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
            "INSERT INTO prefs SELECT 'k'||i, hex(randomblob(40)) FROM n;"
            "INSERT INTO prefs VALUES('Last', 'written last');");
        sqlite3_close(h);
    }
    {
        std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(512 * 30);
        f << std::string(512 * 4, '\x5a');
    }
    const std::string damaged = fileBytes(db);
    Capture logged;
    KeyValueStore store(db);
    ASSERT_FALSE(store.MovedAsideTo().empty());
    EXPECT_EQ(fileBytes(store.MovedAsideTo()), damaged) << "set aside byte for byte";
    EXPECT_GT(store.CarriedFromDamaged(), 2);
    EXPECT_LT(store.CarriedFromDamaged(), 303) << "the damaged pages' rows are gone";
    EXPECT_EQ(store.GetString("UserStats"), "{\"Level\":7}");
    EXPECT_EQ(store.GetInt("FirstTime"), 1);
    EXPECT_EQ(store.GetString("Last"), "written last") << "read from the far side of the damage";
    EXPECT_TRUE(store.Saving());
    KeyValueStore after(db);
    EXPECT_EQ(after.GetString("UserStats"), "{\"Level\":7}") << "in the fresh file";
    EXPECT_TRUE(after.MovedAsideTo().empty());
}

// The file, its folder or its journal taken away while the store runs: the next write makes them
// again and writes everything the run holds, old keys included.
TEST(StoreFiles, AFileTakenAwayWhileRunningIsMadeAgainWholeAtTheNextWrite) {
    struct Case {
        const char* what;
        void (*takeAway)(const fs::path& folder);
    };
    const Case cases[] = {
        {"folder removed", [](const fs::path& f) { fs::remove_all(f); }},
        {"folder renamed", [](const fs::path& f) { fs::rename(f, f.string() + ".old"); }},
        {"file removed", [](const fs::path& f) { fs::remove(f / "progress.db"); }},
        {"journal removed", [](const fs::path& f) { fs::remove(f / "progress.db-wal"); }},
    };
    for (const Case& c : cases) {
        for (const bool writer : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (writer ? ", with a writer" : ""));
            TempDir dir;
            const auto folder = dir.Path() / "data";
            fs::create_directories(folder);
            const auto db = folder / "progress.db";
            {
                KeyValueStore store(db);
                if (writer) {
                    ASSERT_TRUE(store.StartWriter());
                }
                store.SetInt("FirstTime", 1);
                store.SetString("UserStats", "before", true);
                ASSERT_TRUE(store.WaitForWrites());
                c.takeAway(folder);
                Capture logged;
                store.SetString("UserStats", "after", true);
                EXPECT_TRUE(store.WaitForWrites());
                EXPECT_EQ(store.Recreated(), 1);
                EXPECT_TRUE(store.Saving());
                EXPECT_GE(logged.Count(engine::core::log::Level::Error), 1);
                store.SetInt("Wins", 2);
                EXPECT_EQ(store.Recreated(), 1) << "once is enough";
            }
            KeyValueStore after(db);
            EXPECT_EQ(after.GetString("UserStats"), "after");
            EXPECT_EQ(after.GetInt("FirstTime"), 1);
            EXPECT_EQ(after.GetInt("Wins"), 2);
        }
    }
}

}  // namespace
