// Runs the real binary headless against a data folder and reads what it left in the store.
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
    std::vector<char*> argv;
    std::string bin = PITCHBLOCK_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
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

int run(const std::filesystem::path& dir, double quitAfter = 1.0) {
    return waitExit(launch({"--headless", "--data-dir", dir.string(), "--quit-after",
                            std::to_string(quitAfter), "--seed", "3"}));
}

// Reads or writes the store the way a person with the sqlite3 tool would.
std::string readText(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);  // a failed open still hands out a handle
        return "<no db>";
    }
    sqlite3_stmt* s = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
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

std::string startingText() { return game::progress::UserStats().ToJSON(); }

TEST(HeadlessRun, EmptyFolderEndsWithTheStartingRecord) {
    TempDir dir;
    EXPECT_EQ(run(dir.Path()), 0);
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), startingText());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pitchblock.log"));
}

TEST(HeadlessRun, AnEditedRecordSurvivesAStartAndAQuit) {
    TempDir dir;
    ASSERT_EQ(run(dir.Path()), 0);
    game::progress::UserStats edited;
    edited.Coins = 98765;
    edited.Level = 9;
    edited.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(4, 0, 8));
    writeText(dir.Path() / "progress.db", "UserStats", edited.ToJSON());
    EXPECT_EQ(run(dir.Path()), 0);
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), edited.ToJSON());
}

TEST(HeadlessRun, AnUnreadableRecordIsReplacedByTheStartingRecord) {
    TempDir dir;
    ASSERT_EQ(run(dir.Path()), 0);
    std::string broken = startingText();
    // Damage the innermost layer: a footballer's number becomes no JSON at all.
    broken.replace(broken.find("0.0", broken.find("Power")), 3, "0.x");
    writeText(dir.Path() / "progress.db", "UserStats", broken);
    EXPECT_EQ(run(dir.Path()), 0);
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), startingText());
}

TEST(HeadlessRun, ADamagedDatabaseIsMovedAsideAndTheRunGoesOn) {
    TempDir dir;
    {
        std::ofstream junk(dir.Path() / "progress.db", std::ios::binary);
        for (int i = 0; i < 200; ++i) junk << "garbage garbage garbage ";
    }
    EXPECT_EQ(run(dir.Path()), 0);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0) ++asides;
    }
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), startingText());
}

TEST(HeadlessRun, SigtermStillSaves) {
    TempDir dir;
    const pid_t pid = launch({"--headless", "--data-dir", dir.Path().string(), "--quit-after", "100000000"});
    // The menu writes FirstTime as soon as it starts: then the game is running.
    for (int i = 0; i < 300 && readText(dir.Path() / "progress.db", "FirstTime") != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(readText(dir.Path() / "progress.db", "FirstTime"), "1");
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), "<none>") << "nothing saved before the quit";
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_EQ(readText(dir.Path() / "progress.db", "UserStats"), startingText());
}

}  // namespace
