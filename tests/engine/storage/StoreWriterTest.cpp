// The store's writer thread: writes return at once and read back at once, land in the file in
// order and synced, a burst coalesces into its newest value, failures are held and told, and
// closing the store waits for everything handed over.
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/FaultVfs.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

using engine::core::log::Capture;
using engine::core::log::Level;
using engine::storage::KeyValueStore;
using testing_support::FaultVfs;
// What another connection sees in the file ("<none>" for a missing key).
using testing_support::StoredValue;
using testing_support::TempDir;
using Written = KeyValueStore::Written;

namespace {

// Callbacks' reports, in the order the writer made them.
struct Reports {
    std::mutex mx;
    std::vector<std::string> seen;
    KeyValueStore::OnWritten For(std::string name) {
        return [this, name](Written w) {
            std::lock_guard lk(mx);
            seen.push_back(name + (w == Written::Stored ? " stored" : " superseded"));
        };
    }
    std::vector<std::string> Get() {
        std::lock_guard lk(mx);
        return seen;
    }
};

TEST(StoreWriter, WritesReadBackAtOnceAndReachTheFileInOrder) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    Reports reports;
    FaultVfs vfs;
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.StartWriter());
        FaultVfs::HoldSyncs(true);  // the disk does not answer: the write must not wait for it
        EXPECT_TRUE(store.SetString("UserStats", "one", true, reports.For("one")));
        EXPECT_EQ(store.GetString("UserStats"), "one") << "read back before the writer is done";
        EXPECT_EQ(StoredValue(file, "UserStats"), "<none>") << "not committed before its sync";
        EXPECT_TRUE(reports.Get().empty()) << "not reported before its sync";
        FaultVfs::HoldSyncs(false);
        store.SetInt("Sound", 1);
        store.SetString("k", "text");
        store.SetInt("k", 7);  // the same key as another kind: the later write wins
        store.DeleteKey("Sound");
        EXPECT_EQ(store.GetInt("k"), 7);
        EXPECT_FALSE(store.HasKey("Sound"));
        ASSERT_TRUE(store.WaitForWrites());
        EXPECT_EQ(StoredValue(file, "UserStats"), "one");
        EXPECT_EQ(StoredValue(file, "k"), "7");
        EXPECT_EQ(StoredValue(file, "Sound"), "<none>");
        EXPECT_EQ(reports.Get(), std::vector<std::string>{"one stored"});
        EXPECT_TRUE(store.Saving());

        // Closing waits for what was handed over last.
        store.SetString("UserStats", "two", true, reports.For("two"));
    }
    EXPECT_EQ(StoredValue(file, "UserStats"), "two");
    EXPECT_EQ(reports.Get(), (std::vector<std::string>{"one stored", "two stored"}));

    // In memory there is no file to wait for: no writer, writes as before.
    KeyValueStore memory;
    EXPECT_FALSE(memory.StartWriter());
    EXPECT_TRUE(memory.SetString("a", "b", true, reports.For("memory")));
    EXPECT_EQ(reports.Get().back(), "memory stored");
}

TEST(StoreWriter, ABurstOfWritesCoalescesIntoTheNewest) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    KeyValueStore store(file);
    ASSERT_TRUE(store.StartWriter());
    Reports reports;
    // The first write's callback holds the writer until the burst is handed over.
    std::mutex mx;
    std::condition_variable cv;
    bool release = false, inCallback = false;
    store.SetString("UserStats", "v1", true, [&](Written w) {
        reports.For("v1")(w);
        std::unique_lock lk(mx);
        inCallback = true;
        cv.notify_all();
        cv.wait(lk, [&] { return release; });
    });
    {
        std::unique_lock lk(mx);
        cv.wait(lk, [&] { return inCallback; });
    }
    for (const char* v : {"v2", "v3", "v4"}) {
        EXPECT_TRUE(store.SetString("UserStats", v, true, reports.For(v)));
        EXPECT_EQ(store.GetString("UserStats"), v);
    }
    {
        std::lock_guard lk(mx);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(store.WaitForWrites());
    EXPECT_EQ(StoredValue(file, "UserStats"), "v4");
    EXPECT_EQ(reports.Get(),
              (std::vector<std::string>{"v1 stored", "v2 superseded", "v3 superseded", "v4 stored"}));
}

TEST(StoreWriter, FailuresAreLoggedHeldAndSavedWithTheNextWrite) {
    const struct {
        const char* what;
        int FaultVfs::Faults::*fault;
        int code;
        const char* message;
    } cases[] = {
        {"a full disk", &FaultVfs::Faults::write, SQLITE_FULL, "full"},
        // Only a synced commit fails on a failing sync: the writer's commits are synced.
        {"a failing sync", &FaultVfs::Faults::sync, SQLITE_IOERR_FSYNC, "disk I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.Path() / "progress.db";
        FaultVfs vfs;
        Capture logged;
        Reports reports;
        KeyValueStore store(file);
        ASSERT_TRUE(store.StartWriter());
        store.SetString("UserStats", "before", true);
        ASSERT_TRUE(store.WaitForWrites());

        FaultVfs::Set().*c.fault = c.code;
        store.SetString("UserStats", "held", true, reports.For("held"));
        EXPECT_FALSE(store.WaitForWrites());
        EXPECT_FALSE(store.Saving()) << "what the player is told comes from here";
        EXPECT_NE(store.LastError().find(c.message), std::string::npos) << store.LastError();
        EXPECT_TRUE(logged.Contains(
            Level::Error, "store: cannot save UserStats to " + file.string() + ": " + store.LastError()));
        EXPECT_EQ(store.GetString("UserStats"), "held") << "the run goes on with the held value";
        EXPECT_EQ(StoredValue(file, "UserStats"), "before");
        EXPECT_TRUE(reports.Get().empty()) << "nothing reported before it is in the file";
        EXPECT_FALSE(store.SetString("Other", "x")) << "the writer's last try failed";

        FaultVfs::Set() = FaultVfs::Faults{};
        store.SetString("Other", "y");  // the next write takes the held one along
        EXPECT_TRUE(store.WaitForWrites());
        EXPECT_TRUE(store.Saving());
        EXPECT_EQ(StoredValue(file, "UserStats"), "held");
        EXPECT_EQ(StoredValue(file, "Other"), "y");
        EXPECT_EQ(reports.Get(), std::vector<std::string>{"held stored"});
    }
}

TEST(StoreWriter, AStoreThatCannotWriteItsFileHasNoWriter) {
    TempDir dir;
    const auto file = dir.Path() / "progress.db";
    { KeyValueStore first(file); }
    FaultVfs vfs;
    FaultVfs::Set().openForWrite = SQLITE_CANTOPEN;
    Capture logged;
    KeyValueStore store(file);
    EXPECT_FALSE(store.StartWriter()) << "held writes stay with the run's own retries";
    EXPECT_FALSE(store.HasWriter());
    EXPECT_FALSE(store.SetString("UserStats", "held", true));
    FaultVfs::Set() = FaultVfs::Faults{};
    EXPECT_TRUE(store.SetString("Other", "x"));
    EXPECT_EQ(StoredValue(file, "UserStats"), "held");
}

}  // namespace
