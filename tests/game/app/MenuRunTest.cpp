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
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;

pid_t launch(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::string bin = PITCHBLOCK_BINARY;
    std::vector<char*> argv{bin.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads and writes the store the way a person with the sqlite3 tool would.
std::string readText(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return out;
}

void writeText(const std::filesystem::path& db, const std::string& key, const std::string& value) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(h);
}

void writeInt(const std::filesystem::path& db, const std::string& key, int value) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, value);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(h);
}

bool fileHas(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

int countLevel(const game::progress::UserStats& r, int level) {
    int n = 0;
    for (const auto& slot : *r.TeamStats->PlayerFormation)
        if (slot->Player->Level == level) ++n;
    return n;
}

// A store made by the game, then edited: 5000 coins and four level-1 footballers, past the first start.
std::filesystem::path editedStore(const TempDir& dir) {
    const auto db = dir.Path() / "progress.db";
    EXPECT_EQ(waitExit(launch({"--headless", "--scene", "menu", "--quit-after", "0.1", "--data-dir",
                               dir.Path().string()})),
              0);
    game::progress::UserStats edited;
    edited.Coins = 5000;
    edited.TeamStats->PlayerFormation->clear();
    for (int column = 1; column <= 4; ++column)
        edited.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(1, 0, column));
    writeText(db, "UserStats", edited.ToJSON());
    writeInt(db, "FirstTime", 1);  // the tutorial is behind us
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
    const pid_t pid = launch(
        {"--headless", "--autoplay", "--matches", "1", "--seed", "5", "--data-dir", dir.Path().string()});
    // The game-started event goes out as Play is pressed; killing the game then leaves only what the
    // menu itself wrote (a kill sends no quit, so nothing is saved on the way out).
    bool started = false;
    for (int i = 0; i < 30000 && !started; ++i) {
        started = fileHas(dir.Path() / "analytics.jsonl", "game_started");
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitExit(pid);
    ASSERT_TRUE(started) << "the autopilot pressed Play";
    game::progress::UserStats stored;
    ASSERT_TRUE(stored.FromJSON(readText(db, "UserStats")));
    expectTheMenusWork(stored);
    EXPECT_EQ(stored.Wins + stored.Losses + stored.Draws, 0) << "killed before the match was settled";
}

TEST(MenuRun, OneAutoplayedMatchFromTheMenuEndsTheRun) {
    TempDir dir;
    const auto db = editedStore(dir);
    EXPECT_EQ(waitExit(launch({"--headless", "--autoplay", "--matches", "1", "--seed", "5", "--data-dir",
                               dir.Path().string(), "--quit-after", "900"})),
              0);
    game::progress::UserStats stored;
    ASSERT_TRUE(stored.FromJSON(readText(db, "UserStats")));
    expectTheMenusWork(stored);
    EXPECT_EQ(stored.Wins + stored.Losses + stored.Draws, 1) << "one match, settled";
    EXPECT_TRUE(fileHas(dir.Path() / "pitchblock.log", "menu autopilot: Play"));
}

}  // namespace
