// Runs the real binary headless against a data folder and reads what it left in the store.
#include <csignal>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/progress/UserStats.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;

// Each test prepares a data folder, lets the game run on it without a window and compares the
// stored record with an expected text. run() waits for the process to exit, so the store is read
// or edited only between runs; the SIGTERM test alone looks at it while the game is up. No matches
// are asked for, so the record should come out as it went in, or as the starting record when there
// was none that could be read.
int run(const std::filesystem::path& dir, double quitAfter = 1.0) {
    return WaitExit(LaunchGame({"--headless", "--data-dir", dir.string(), "--quit-after",
                                std::to_string(quitAfter), "--seed", "3"}));
}

// A record built with its defaults, in the same text form as the store's, so whole strings can be
// compared.
std::string startingText() { return game::progress::UserStats().ToJSON(); }

TEST(HeadlessRun, EmptyFolderEndsWithTheStartingRecord) {
    TempDir dir;
    EXPECT_EQ(run(dir.Path()), 0);
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), startingText());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pitchblock.log"));
}

TEST(HeadlessRun, AnEditedRecordSurvivesAStartAndAQuit) {
    TempDir dir;
    ASSERT_EQ(run(dir.Path()), 0);
    game::progress::UserStats edited;
    edited.Coins = 98765;
    edited.Level = 9;
    // The edit reaches into the nested team as well as the plain numbers, so a load that kept only
    // the outer fields would be noticed.
    edited.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(4, 0, 8));
    StoreValue(dir.Path() / "progress.db", "UserStats", edited.ToJSON());
    EXPECT_EQ(run(dir.Path()), 0);
    // Equal as text, so loading and saving again must not lose, reorder or reformat anything.
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), edited.ToJSON());
}

TEST(HeadlessRun, AnUnreadableRecordIsReplacedByTheStartingRecord) {
    TempDir dir;
    ASSERT_EQ(run(dir.Path()), 0);
    // The search for "0.0" starts at the first "Power", so an earlier number is not hit, and the
    // replacement has the same length.
    std::string broken = startingText();
    // Damage the innermost layer: a footballer's number becomes no JSON at all.
    broken.replace(broken.find("0.0", broken.find("Power")), 3, "0.x");
    StoreValue(dir.Path() / "progress.db", "UserStats", broken);
    EXPECT_EQ(run(dir.Path()), 0);
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), startingText());
}

TEST(HeadlessRun, ADamagedDatabaseIsMovedAsideAndTheRunGoesOn) {
    TempDir dir;
    {
        // The braces close the file, and so write it out, before the game starts. It gets 4800
        // bytes of text that do not begin with SQLite's file header.
        std::ofstream junk(dir.Path() / "progress.db", std::ios::binary);
        for (int i = 0; i < 200; ++i) junk << "garbage garbage garbage ";
    }
    EXPECT_EQ(run(dir.Path()), 0);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        // rfind() with position 0 matches only at the start of the name.
        if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0) ++asides;
    }
    // Exactly one: the damaged file is kept, and the new store made in its place is not moved as
    // well.
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), startingText());
}

TEST(HeadlessRun, SigtermStillSaves) {
    TempDir dir;
    const pid_t pid =
        LaunchGame({"--headless", "--data-dir", dir.Path().string(), "--quit-after", "100000000"});
    // The menu writes FirstTime as soon as it starts: then the game is running.
    for (int i = 0; i < 300 && StoredValue(dir.Path() / "progress.db", "FirstTime") != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(StoredValue(dir.Path() / "progress.db", "FirstTime"), "1");
    // Read while the game is still running. With no record there yet, the one found after the exit
    // can only have been written on the way out.
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), "<none>")
        << "nothing saved before the quit";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), startingText());
}

}  // namespace
