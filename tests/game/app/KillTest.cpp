// The game killed with SIGKILL at random moments while it plays itself, again and again on one data
// folder: after each kill the store opens, passes its integrity check and holds a whole record,
// never older than what the runs printed: the last save reported (or a newer one, never one reported
// before it) and every match result printed. Every other run is killed only after it reported a
// save, and the test fails if too few reports were seen to prove anything. (scripts/kill-test does
// the same 200 times.)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/progress/UserStats.h"
#include "support/GameRun.h"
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
    // Short lives land anywhere, start-up included; every other run lives on after its first save
    // report, so the kill falls among later saves and matches.
    std::uniform_real_distribution<double> shortLife(0.0, 2.0), afterReport(0.0, 8.0);
    std::string lastSaved;
    std::set<std::string> reportedBefore;  // every digest reported before the newest
    std::map<std::string, int> printed{{"win", 0}, {"draw", 0}, {"loss", 0}};
    int saves = 0, matches = 0;
    for (int i = 0; i < 20; ++i) {
        const bool waitForReport = i % 2 == 1;
        const double life = waitForReport ? afterReport(rng) : shortLife(rng);
        const pid_t pid =
            testing_support::LaunchGameTo({"--headless", "--autoplay", "--data-dir", data.string(),
                                           "--quit-after", "100000000", "--seed", std::to_string(100 + i)},
                                          logFile, true);
        if (waitForReport) {
            // A loaded machine may take long to start; the test is only worth something with reports.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (testing_support::FileText(logFile).find("progress saved: ") == std::string::npos &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(life));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << i << " ended before its kill";

        const std::string log = testing_support::FileText(logFile);
        std::istringstream lines(log);
        for (std::string l; std::getline(lines, l);) {
            int n, level, mine, theirs, reward, coins, used = 0;
            char result[8] = {};
            if (std::sscanf(l.c_str(), "match %d: level %d score %d-%d %7s reward %d coins %d%n", &n, &level,
                            &mine, &theirs, result, &reward, &coins, &used) == 7 &&
                used == static_cast<int>(l.size()) && printed.count(result)) {
                ++printed[result];
                ++matches;
            }
        }
        std::vector<std::string> reported;
        for (std::size_t at = log.find("progress saved: "); at != std::string::npos;
             at = log.find("progress saved: ", at + 1)) {
            const std::size_t tag = log.find("(record ", at);
            if (tag != std::string::npos && tag + 16 <= log.size() && log.find('\n', at) > tag)
                reported.push_back(log.substr(tag + 8, 8));
        }
        saves += static_cast<int>(reported.size());
        if (!reported.empty()) {
            if (!lastSaved.empty()) reportedBefore.insert(lastSaved);
            reportedBefore.insert(reported.begin(), reported.end() - 1);
            lastSaved = reported.back();
            reportedBefore.erase(lastSaved);
        }

        if (!std::filesystem::exists(db)) {  // killed before the store was made
            ASSERT_TRUE(lastSaved.empty() && matches == 0) << "run " << i << ": the store is gone";
            continue;
        }
        const auto [verdict, record] = inspect(db);
        ASSERT_EQ(verdict, "ok") << "run " << i;
        if (record == "<none>") {
            ASSERT_TRUE(lastSaved.empty() && matches == 0) << "run " << i << ": a reported save is missing";
            continue;
        }
        game::progress::UserStats read;
        ASSERT_TRUE(read.FromJSON(record)) << "run " << i << ": the record is not whole";
        EXPECT_EQ(read.ToJSON(), record) << "run " << i;
        // Every printed result is in the record (the first start is on an empty folder).
        EXPECT_GE(read.Wins, printed["win"]) << "run " << i;
        EXPECT_GE(read.Draws, printed["draw"]) << "run " << i;
        EXPECT_GE(read.Losses, printed["loss"]) << "run " << i;
        const std::string digest = digestOf(record);
        if (!lastSaved.empty() && digest != lastSaved) {
            // Killed between a save and its report: newer, never one reported before.
            ASSERT_EQ(reportedBefore.count(digest), 0u)
                << "run " << i << ": older than the reported " << lastSaved;
            reportedBefore.insert(lastSaved);
            lastSaved = digest;
        }
    }
    RecordProperty("saves", saves);
    RecordProperty("matches", matches);
    std::cout << "20 kills, " << saves << " saves reported, " << matches << " match results printed\n";
    // Ten runs each waited for a report; fewer than that and the checks above held nothing to account.
    EXPECT_GE(saves, 10) << "too few reports to prove anything";
}

}  // namespace
