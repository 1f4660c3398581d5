// The menu autopilot in the real binary: a record edited into the store, one autoplayed match, and
// what the menu wrote to the store before that match began.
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

int countLevel(const game::progress::UserStats& r, int level) {
    int n = 0;
    for (const auto& slot : *r.TeamStats->PlayerFormation)
        if (slot->Player->Level == level) ++n;
    return n;
}

// A store made by the game, then edited: 5000 coins and four level-1 footballers, past the first start.
std::filesystem::path editedStore(const TempDir& dir) {
    const auto db = dir.Path() / "progress.db";
    EXPECT_EQ(WaitExit(LaunchGame({"--headless", "--scene", "menu", "--quit-after", "0.1", "--data-dir",
                                   dir.Path().string()})),
              0);
    game::progress::UserStats edited;
    edited.Coins = 5000;
    edited.TeamStats->PlayerFormation->clear();
    for (int column = 1; column <= 4; ++column)
        edited.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(1, 0, column));
    StoreValue(db, "UserStats", edited.ToJSON());
    StoreValue(db, "FirstTime", 1);  // the tutorial is behind us
    return db;
}

void expectTheMenusWork(const game::progress::UserStats& r) {
    EXPECT_LT(r.Coins, 5000) << "coins were spent";
    EXPECT_GT(r.PlayersPurchased, 0);
    int merged = 0;
    for (int level = 2; level <= 5; ++level) merged += countLevel(r, level);
    EXPECT_GT(merged, 0) << "footballers were merged";
    EXPECT_LE(countLevel(r, 1), 1) << "no pair of level-1 footballers left";
}

TEST(MenuRun, TheMenuWritesPurchasesAndMergesBeforeTheMatchBegins) {
    TempDir dir;
    const auto db = editedStore(dir);
    const pid_t pid = LaunchGame(
        {"--headless", "--autoplay", "--matches", "1", "--seed", "5", "--data-dir", dir.Path().string()});
    // The game-started event goes out as Play is pressed; killing the game then leaves only what the
    // menu itself wrote (a kill sends no quit, so nothing is saved on the way out).
    bool started = false;
    for (int i = 0; i < 30000 && !started; ++i) {
        started = FileText(dir.Path() / "analytics.jsonl").find("game_started") != std::string::npos;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    WaitExit(pid);
    ASSERT_TRUE(started) << "the autopilot pressed Play";
    game::progress::UserStats stored;
    ASSERT_TRUE(stored.FromJSON(StoredValue(db, "UserStats")));
    expectTheMenusWork(stored);
    EXPECT_EQ(stored.Wins + stored.Losses + stored.Draws, 0) << "killed before the match was settled";
}

TEST(MenuRun, OneAutoplayedMatchFromTheMenuEndsTheRun) {
    TempDir dir;
    const auto db = editedStore(dir);
    EXPECT_EQ(WaitExit(LaunchGame({"--headless", "--autoplay", "--matches", "1", "--seed", "5", "--data-dir",
                                   dir.Path().string(), "--quit-after", "900"})),
              0);
    game::progress::UserStats stored;
    ASSERT_TRUE(stored.FromJSON(StoredValue(db, "UserStats")));
    expectTheMenusWork(stored);
    EXPECT_EQ(stored.Wins + stored.Losses + stored.Draws, 1) << "one match, settled";
    EXPECT_TRUE(FileText(dir.Path() / "pitchblock.log").find("menu autopilot: Play") != std::string::npos);
}

}  // namespace
