// The game killed with SIGKILL at random moments while it plays itself, again and again on one data
// folder: after each kill the store opens, passes its integrity check and holds a whole record,
// never older than the last save the run reported. (scripts/kill-test does the same 200 times.)
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/progress/UserStats.h"
#include "support/TestSupport.h"

namespace {

std::string digestOf(const std::string& text) {
    std::uint32_t h = 0x811C9DC5u;
    for (const unsigned char c : text) h = (h ^ c) * 0x01000193u;
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return out;
}

// Integrity verdict and the stored record ("<none>" when there is none).
std::pair<std::string, std::string> inspect(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return {"cannot open", ""};
    }
    sqlite3_busy_timeout(h, 5000);
    std::pair<std::string, std::string> out{"<failed>", "<none>"};
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        out.first = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'UserStats'", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        out.second = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

TEST(KillTest, TwentyKillsLeaveAWholeCurrentRecord) {
    testing_support::TempDir dir;
    const auto data = dir.Path() / "data";
    const auto db = data / "progress.db";
    const auto logFile = dir.Path() / "run.log";
    std::mt19937 rng(12);
    // Mostly short lives; now and then a long one, so matches settle and saves happen.
    std::uniform_real_distribution<double> shortLife(0.0, 2.0), longLife(4.0, 14.0);
    std::string lastSaved;
    int saves = 0;
    for (int i = 0; i < 20; ++i) {
        const double life = i % 4 == 3 ? longLife(rng) : shortLife(rng);
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            const std::string seed = std::to_string(100 + i);
            execl(PITCHBLOCK_BINARY, PITCHBLOCK_BINARY, "--headless", "--autoplay", "--data-dir",
                  data.c_str(), "--quit-after", "100000000", "--seed", seed.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(life));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << i << " ended before its kill";

        std::ifstream in(logFile);
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> reported;
        for (std::size_t at = log.find("progress saved: "); at != std::string::npos;
             at = log.find("progress saved: ", at + 1)) {
            const std::size_t tag = log.find("(record ", at);
            if (tag != std::string::npos && tag + 16 <= log.size() && log.find('\n', at) > tag)
                reported.push_back(log.substr(tag + 8, 8));
        }
        saves += static_cast<int>(reported.size());
        const std::set<std::string> earlier(reported.begin(), reported.end() - (reported.empty() ? 0 : 1));
        if (!reported.empty()) lastSaved = reported.back();

        if (!std::filesystem::exists(db)) continue;  // killed before the store was made
        const auto [verdict, record] = inspect(db);
        ASSERT_EQ(verdict, "ok") << "run " << i;
        if (record == "<none>") {
            ASSERT_TRUE(lastSaved.empty()) << "run " << i << ": a reported save is missing";
            continue;
        }
        game::progress::UserStats read;
        ASSERT_TRUE(read.FromJSON(record)) << "run " << i << ": the record is not whole";
        EXPECT_EQ(read.ToJSON(), record) << "run " << i;
        const std::string digest = digestOf(record);
        if (!lastSaved.empty() && digest != lastSaved) {
            // Killed between a save and its report: newer, never one reported earlier.
            ASSERT_EQ(earlier.count(digest), 0u) << "run " << i << ": older than the reported " << lastSaved;
            lastSaved = digest;
        }
    }
    RecordProperty("saves", saves);
    std::cout << "20 kills, " << saves << " saves reported\n";
}

}  // namespace
