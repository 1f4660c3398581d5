// The real binary against data folders it cannot use or must not touch.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;

// Starts the game on folders that are blocked, held by someone else or shared, and checks its exit
// status, its messages and what is left on disk. Status 2 stands for a folder that cannot be used
// and 3 for one already held. runWith() runs one short game to its end, and snapshot() records a
// folder's state so that two moments can be compared. The last test also keeps a game running in
// the background while others try the same folder.
GameOutput runWith(const std::string& dataDir, const std::string& quitAfter = "0.5") {
    return RunGamePrinting({"--headless", "--data-dir", dataDir, "--quit-after", quitAfter, "--seed", "5"});
}

// Names, sizes and change times of everything in a folder.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    // Looks at the top level only. A change inside a subfolder would show at most as a new time on
    // that subfolder.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        stat(e.path().c_str(), &st);
        out[e.path().filename().string()] = std::to_string(st.st_size) + "/" +
                                            std::to_string(st.st_mtim.tv_sec) + "." +
                                            std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

TEST(DataFolderRun, AFolderThatCannotBeUsedIsAConsoleErrorAndStatus2) {
    TempDir dir;
    const auto file = dir.Path() / "a-file";
    std::ofstream(file) << "in the way";
    // Three different obstacles: a parent that is a regular file, a target that is one, and a
    // 300-character name, longer than the 255 that common file systems allow.
    const struct {
        const char* what;
        std::string dataDir;
    } cases[] = {
        {"a file in the way of the folder", (file / "data").string()},
        {"the folder is a file", file.string()},
        {"a path too long", (dir.Path() / std::string(300, 'd')).string()},
    };
    for (const auto& c : cases) {
        const GameOutput r = runWith(c.dataDir);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_NE(r.printed.find("cannot use the data folder"), std::string::npos)
            << c.what << ": " << r.printed;
        EXPECT_EQ(r.printed.find("moving it aside"), std::string::npos) << c.what;
    }
    // The one entry is the file the test wrote itself.
    EXPECT_EQ(snapshot(dir.Path()).size(), 1u) << "nothing was created";
}

TEST(DataFolderRun, ASecondGameOnAHeldFolderSaysSoAndTouchesNothing) {
    TempDir dir;
    ASSERT_EQ(runWith(dir.Path().string()).status, 0);  // a folder with a store and a log
    const int fd = open((dir.Path() / "pitchblock.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open of the file, so the game's own open of it conflicts even
    // though no other game is running. LOCK_NB makes a failure return at once and not wait.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);  // as the running game holds it
    const auto before = snapshot(dir.Path());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a touch would show in the times
    const GameOutput r = runWith(dir.Path().string());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.printed.find("already running"), std::string::npos) << r.printed;
    EXPECT_EQ(snapshot(dir.Path()), before);
    // Closing drops the lock, so it comes after the game has run and the folder has been compared.
    close(fd);
}

TEST(DataFolderRun, TwoGamesOnOneFreshFolderNeverMoveEachOthersStoreAside) {
    TempDir dir;
    // The time limit is far beyond the test's length, so this game ends only by the signal below.
    const pid_t first =
        LaunchGame({"--headless", "--data-dir", dir.Path().string(), "--quit-after", "100000000"});
    // Up to 300 waits of 50 ms, about 15 seconds, for the first game to write its store. The check
    // after the loop tells a timeout from success.
    for (int i = 0; i < 300 && StoredValue(dir.Path() / "progress.db", "FirstTime") != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(StoredValue(dir.Path() / "progress.db", "FirstTime"), "1");
    const GameOutput second = runWith(dir.Path().string());
    EXPECT_EQ(second.status, 3);
    // Taking the lock file away does not let a second game in either.
    std::filesystem::remove(dir.Path() / "pitchblock.lock");
    EXPECT_EQ(runWith(dir.Path().string()).status, 3);
    kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
    for (const auto& [name, info] : snapshot(dir.Path()))
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    EXPECT_NE(StoredValue(dir.Path() / "progress.db", "UserStats"), "<none>");
    // Once the first has quit, the folder is free again.
    EXPECT_EQ(runWith(dir.Path().string()).status, 0);
}

}  // namespace
