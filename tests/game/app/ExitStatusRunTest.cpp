// The real binary's exit statuses and signals: a run that kept nothing never looks like one that
// did, and a closed terminal or pipe still gets the quit save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "game/progress/UserStats.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;

// Sets an environment variable for the games this test starts, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(ExitStatusRun, EachWayARunFailsItsPlayerHasAStatusOfItsOwn) {
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    std::filesystem::create_directories(dir.Path() / "fifo");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo" / "progress.db").c_str(), 0644), 0);
    const std::string missing = (dir.Path() / "no-such-folder" / "shot.png").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* videoDriver;
        int status;
        const char* says;
    } cases[] = {
        {"a store in the place of a FIFO keeps nothing",
         {"--headless", "--data-dir", (dir.Path() / "fifo").string(), "--quit-after", "0"},
         nullptr,
         4,
         "progress could not be saved"},
        {"a screenshot into a missing folder",
         {"--data-dir", data, "--quit-after", "0", "--screenshot", missing},
         nullptr,
         5,
         "could not write the screenshot"},
        {"a screenshot without a window",
         {"--headless", "--data-dir", data, "--quit-after", "0", "--screenshot", missing},
         nullptr,
         5,
         "needs a window"},
        {"no usable display",
         {"--data-dir", data, "--quit-after", "0"},
         "no-such-driver",
         6,
         "no usable display"},
        {"a run that kept its progress",
         {"--headless", "--data-dir", data, "--quit-after", "0"},
         nullptr,
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ScopedEnv> driver;
        if (c.videoDriver) driver.emplace("SDL_VIDEODRIVER", c.videoDriver);
        const GameOutput r = RunGamePrinting(c.args);
        EXPECT_EQ(r.status, c.status) << r.printed;
        EXPECT_NE(r.printed.find(c.says), std::string::npos) << r.printed;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ExitStatusRun, VersionPrintsTheVersionAndRunsNothing) {
    TempDir dir;
    const GameOutput r = RunGamePrinting({"--version", "--data-dir", dir.Path().string()});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.printed.rfind("pitchblock ", 0), 0u) << r.printed;
    EXPECT_GT(r.printed.size(), std::string("pitchblock \n").size());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no folder, store or log";
}

// A closed terminal quits with the quit save, as SIGTERM does; a closed pipe on the output costs
// the output only.
TEST(ExitStatusRun, SighupSavesAndQuitsAndAClosedPipeCostsOnlyTheOutput) {
    for (const bool closedPipe : {false, true}) {
        SCOPED_TRACE(closedPipe ? "output into a closed pipe" : "SIGHUP");
        TempDir dir;
        const auto db = dir.Path() / "progress.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        if (closedPipe) close(fds[0]);
        // Autoplay prints a line per settled match: with the pipe closed each one raises SIGPIPE.
        const pid_t pid = LaunchGame({"--headless", "--data-dir", dir.Path().string(), "--autoplay",
                                      "--matches", closedPipe ? "2" : "1000", "--seed", "3"},
                                     fds[1], -1);
        close(fds[1]);
        if (!closedPipe) {
            for (int i = 0; i < 600 && StoredValue(db, "FirstTime") != "1"; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ASSERT_EQ(StoredValue(db, "FirstTime"), "1");
            kill(pid, SIGHUP);
        }
        EXPECT_EQ(WaitExit(pid), 0);
        if (!closedPipe) close(fds[0]);
        game::progress::UserStats stored;
        ASSERT_TRUE(stored.FromJSON(StoredValue(db, "UserStats")));
        if (closedPipe) {
            EXPECT_EQ(stored.Wins + stored.Draws + stored.Losses, 2) << "both matches saved";
        }
    }
}

// The handlers are in place before the store opens: a SIGTERM as soon as the game has taken its
// folder ends the run through the quit, not by the signal.
TEST(ExitStatusRun, ASignalDuringTheStartStillQuitsThroughTheQuit) {
    TempDir dir;
    const auto log = dir.Path() / "pitchblock.log";
    const int null = ::open("/dev/null", O_WRONLY);
    const pid_t pid = LaunchGame(
        {"--headless", "--data-dir", dir.Path().string(), "--quit-after", "100000000"}, null, null);
    ::close(null);
    // The log is opened right after the folder is locked, before the store.
    for (int i = 0; i < 20000 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(std::filesystem::exists(log));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
}

}  // namespace
