// The manager saves settled changes, retries failed saves at the next change and tells the
// player once when progress cannot be kept.
#include <chrono>
#include <cstdio>
#include <thread>

#include <filesystem>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/KeyValueStore.h"
#include "game/foundation/Toast.h"
#include "game/progress/GameManager.h"
#include "game/progress/UserStats.h"
#include "support/FaultVfs.h"
#include "support/TestSupport.h"

using engine::core::log::Level;
using engine::storage::KeyValueStore;
using game::foundation::Toast;
using game::progress::GameManager;
using game::progress::UserStats;
using testing_support::FaultVfs;

namespace {

// Changes Coins on the live UserStats and follows the value through GameManager into the bound
// store: after the settle time, on pause and on quit. A test with a store of its own binds it
// before calling SceneInstance(), so that the manager works on that store from the start. Failures
// are made with FaultVfs or by removing the folder, and are checked in three places: the toast,
// the log and the file as a second store reads it.
class ProgressSavingTest : public testing_support::HeadlessTest {
protected:
    // Also serves a test that leaves early through a failed ASSERT, before its own Bind back to
    // Store(): the local store it bound no longer exists here.
    ~ProgressSavingTest() override { engine::storage::prefs::Bind(&Store()); }

    // The one toast of the run, if one was shown.
    Toast* toast() {
        auto found = Eng().FindObjectsOfType<Toast>(true);
        return found.empty() ? nullptr : found.front();
    }

    // Reads into a UserStats of its own, so the live record is not disturbed. An unreadable text
    // leaves the starting 0 coins, which is why the tests look for other amounts.
    static int storedCoins(KeyValueStore& store) {
        UserStats read;
        read.FromJSON(store.GetString("UserStats"));
        return read.Coins;
    }
};

TEST_F(ProgressSavingTest, ASettledChangeIsSavedWithoutWaitingForAQuit) {
    GameManager* gm = GameManager::SceneInstance();
    ASSERT_NE(gm, nullptr);
    Advance(2.0f);
    EXPECT_FALSE(Store().HasKey("UserStats")) << "nothing changed, nothing written";
    UserStats::Instance().Coins = 40;
    // The extra tenth of a second takes the clock past the end of the settle time.
    Advance(gm->settleSeconds + 0.1f);
    EXPECT_EQ(storedCoins(Store()), 40);
    // 32-bit FNV-1a over the stored text, worked out here so that the digest in the log has to
    // belong to exactly these bytes. The unsigned char keeps bytes from 0x80 up from being
    // sign-extended before the xor.
    std::uint32_t h = 0x811C9DC5u;
    for (const unsigned char c : Store().GetString("UserStats")) h = (h ^ c) * 0x01000193u;
    // Eight hex digits and the closing zero; %08x keeps leading zeros, so 0x1a2b becomes 00001a2b.
    char digest[9];
    std::snprintf(digest, sizeof digest, "%08x", h);
    EXPECT_TRUE(Logged().Contains(
        Level::Info, "progress saved: level 1, coins 40, wins 0, draws 0, losses 0, footballers 2 (record " +
                         std::string(digest) + ")"));
    EXPECT_EQ(toast(), nullptr) << "saving works: nothing to tell";
}

TEST_F(ProgressSavingTest, AFailedSaveIsToldOnceAndRetriedAtTheNextChange) {
    // Comes before the store so that it is destroyed after it.
    FaultVfs vfs;
    KeyValueStore store(DataDir() / "faulty.db");
    engine::storage::prefs::Bind(&store);
    GameManager* gm = GameManager::SceneInstance();
    const float settle = gm->settleSeconds + 0.1f;

    FaultVfs::Set().write = SQLITE_FULL;  // the disk fills up
    UserStats::Instance().Coins = 20;
    Advance(settle);
    EXPECT_FALSE(store.Saving());
    ASSERT_NE(toast(), nullptr);
    EXPECT_TRUE(toast()->IsShowing());
    EXPECT_EQ(toast()->Text(), GameManager::cannotSaveText);
    EXPECT_EQ(storedCoins(store), 20) << "the run goes on with the held record";

    UserStats::Instance().Coins = 25;  // still full: failing again tells nothing new
    Advance(settle);
    // The log is not cleared between the two failures, so the count covers both: one for 20 coins,
    // none for 25.
    EXPECT_EQ(Logged().Count(Level::Warning, std::string("told the player: ") + GameManager::cannotSaveText),
              1);

    FaultVfs::Set() = FaultVfs::Faults{};  // room again
    UserStats::Instance().Coins = 30;
    Advance(settle);
    EXPECT_TRUE(store.Saving());
    Advance(toast()->showSeconds);
    EXPECT_FALSE(toast()->IsShowing()) << "the notice goes away by itself";

    engine::storage::prefs::Bind(&Store());
    // Reading through `store` would prove little, since it answered 20 while its disk was full.
    KeyValueStore reopened(DataDir() / "faulty.db");
    EXPECT_EQ(storedCoins(reopened), 30);
}

TEST_F(ProgressSavingTest, WithAWriterPauseAndQuitWaitForTheFileAndFailuresAreStillTold) {
    FaultVfs vfs;
    const auto file = DataDir() / "written.db";
    KeyValueStore store(file);
    ASSERT_TRUE(store.StartWriter());
    engine::storage::prefs::Bind(&store);
    GameManager::SceneInstance();
    // What another connection finds in the file right after the call returned.
    auto coinsInFile = [&] {
        // A new store for each look: `store` may answer with a value its writer has not yet put in
        // the file.
        KeyValueStore other(file);
        return storedCoins(other);
    };

    // A slow disk: syncs answer only a while after the pause was sent.
    FaultVfs::HoldSyncs(true);
    // The pause call blocks this thread, so the syncs have to be released from another one. A
    // pause that did not wait would return while they are still held.
    std::thread disk([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        FaultVfs::HoldSyncs(false);
    });
    UserStats::Instance().Coins = 11;
    Eng().SendApplicationPause(true);
    EXPECT_EQ(coinsInFile(), 11) << "going to the background waits for the writer";
    // A std::thread destroyed while joinable ends the process, and the hold must be over before
    // the next part begins.
    disk.join();
    Eng().SendApplicationPause(false);

    FaultVfs::Set().write = SQLITE_FULL;
    UserStats::Instance().Coins = 12;
    Eng().SendApplicationPause(true);
    // The write fails on the writer's side; this short step gives the manager a frame in which to
    // notice it and show the toast.
    Advance(0.1f);
    ASSERT_NE(toast(), nullptr) << "the writer's failure reaches the player";
    EXPECT_EQ(toast()->Text(), GameManager::cannotSaveText);
    EXPECT_TRUE(Logged().Contains(
        Level::Error, "store: cannot save UserStats to " + file.string() + ": " + store.LastError()));
    Eng().SendApplicationPause(false);

    FaultVfs::Set() = FaultVfs::Faults{};
    UserStats::Instance().Coins = 13;
    Eng().SendApplicationQuit();
    EXPECT_EQ(coinsInFile(), 13) << "a quit waits for the writer";
    EXPECT_TRUE(store.Saving());
    engine::storage::prefs::Bind(&Store());
}

TEST_F(ProgressSavingTest, AStoreStandingInForAMissingFolderIsToldOnScreen) {
    // Nothing changes in the record and no write has to fail here: the manager finds the mark by
    // itself within the first step.
    KeyValueStore memory;
    memory.MarkAsStandIn();
    engine::storage::prefs::Bind(&memory);
    GameManager::SceneInstance();
    Advance(0.1f);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->Text(), GameManager::inMemoryText);
}

TEST_F(ProgressSavingTest, ManagerLoadsOnceAndWritesOnBackgroundAndQuitOnly) {
    UserStats stored;
    stored.Coins = 321;
    // Stored before SceneInstance(), because creating the manager is what loads the record.
    Store().SetString("UserStats", stored.ToJSON());

    GameManager* gm = GameManager::SceneInstance();
    EXPECT_EQ(UserStats::Instance().Coins, 321);

    UserStats::Instance().Coins = 500;
    // Another load would put the stored 321 back over the 500 that is not saved yet.
    gm->Awake();  // a second creation event loads nothing
    EXPECT_EQ(UserStats::Instance().Coins, 500);

    // Time is never advanced in this test, so a settled save cannot be what writes the record.
    Eng().SendApplicationPause(false);
    EXPECT_EQ(Store().GetString("UserStats"), stored.ToJSON()) << "resuming writes nothing";
    Eng().SendApplicationPause(true);
    EXPECT_EQ(Store().GetString("UserStats"), UserStats::Instance().ToJSON());
    UserStats::Instance().Coins = 501;
    Eng().SendApplicationQuit();
    EXPECT_EQ(Store().GetString("UserStats"), UserStats::Instance().ToJSON());
}

// A data folder removed while the game runs: the next save makes it again, whole, and says so.
TEST_F(ProgressSavingTest, AFolderRemovedWhileRunningIsMadeAgainAtTheNextSaveAndToldOnScreen) {
    // A folder inside DataDir(), so that removing it leaves the test's own folder in place.
    const auto dir = DataDir() / "data";
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.db";
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.StartWriter());
        engine::storage::prefs::Bind(&store);
        // Written once and not again after the removal. Finding it in the new file shows that the
        // whole store was written out, not just the changed record.
        store.SetInt("FirstTime", 1);
        GameManager* gm = GameManager::SceneInstance();
        UserStats::Instance().Coins = 40;
        Advance(gm->settleSeconds + 0.1f);
        // The first file must be complete before it is removed, or the writer could still be at
        // work on it.
        ASSERT_TRUE(store.WaitForWrites());
        std::filesystem::remove_all(dir);
        // The removal alone starts no save; a changed record does.
        UserStats::Instance().Coins = 41;
        Advance(gm->settleSeconds + 0.1f);
        ASSERT_TRUE(store.WaitForWrites());
        EXPECT_EQ(store.Recreated(), 1);
        ASSERT_NE(toast(), nullptr);
        EXPECT_EQ(toast()->Text(), GameManager::madeAgainText);
        // Must come before the closing brace, which destroys the store that prefs points to.
        engine::storage::prefs::Bind(&Store());
    }
    KeyValueStore after(file);
    EXPECT_EQ(storedCoins(after), 41);
    EXPECT_EQ(after.GetInt("FirstTime"), 1) << "what was saved before is in the new file too";
}

}  // namespace
