// Start-up runs of the real binary: --quit-after 0 shows the first frame and quits, and the log
// names the quality level the run uses.
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Png.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

TEST(StartUpRun, QuitAfterZeroShowsTheFirstFrameAtTheChosenQuality) {
    struct Case {
        std::vector<std::string> args;
        const char* quality;  // what the log must say
        const char* frames;
    };
    const Case cases[] = {
        // Windowed with a forced level: one frame drawn, and kept for the screenshot.
        {{"--scene", "menu", "--quality", "low", "--screenshot", "shot.png"},
         "quality low (--quality)",
         "frames 1,"},
        // Headless picks the cheapest level by itself and still runs one frame.
        {{"--headless", "--scene", "menu"}, "quality low (no GPU)", "1 frames"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        std::vector<std::string> args = {"--data-dir", dir.Path().string(), "--quit-after", "0"};
        for (const auto& a : c.args) args.push_back(a == "shot.png" ? (dir.Path() / a).string() : a);
        ASSERT_EQ(testing_support::RunGame(args), 0) << c.quality;
        const std::string log = testing_support::FileText(dir.Path() / "pitchblock.log");
        EXPECT_NE(log.find(c.quality), std::string::npos) << log;
        EXPECT_NE(log.find(c.frames), std::string::npos) << log;
        if (std::find(c.args.begin(), c.args.end(), "shot.png") != c.args.end()) {
            const auto shot = engine::render::ReadPng(dir.Path() / "shot.png");
            ASSERT_TRUE(shot);
            EXPECT_EQ(shot->width, 540);
            EXPECT_EQ(shot->height, 960);
        }
    }
}

// SDL (and the fifty-odd libraries it pulls in) is opened only when something needs it: a
// headless game never maps it.
TEST(StartUpRun, AHeadlessGameNeverOpensSdl) {
    testing_support::TempDir dir;
    const pid_t pid = testing_support::LaunchGame(
        {"--headless", "--data-dir", dir.Path().string(), "--scene", "menu", "--quit-after", "100000000"});
    const auto db = dir.Path() / "progress.db";
    for (int i = 0; i < 300 && testing_support::StoredValue(db, "FirstTime") != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(testing_support::StoredValue(db, "FirstTime"), "1");
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::stringstream mapped;
    mapped << maps.rdbuf();
    kill(pid, SIGTERM);
    EXPECT_EQ(testing_support::WaitExit(pid), 0);
    EXPECT_NE(mapped.str().find("libstdc++"), std::string::npos) << "the maps were read";
    EXPECT_EQ(mapped.str().find("libSDL2"), std::string::npos);
}

}  // namespace
