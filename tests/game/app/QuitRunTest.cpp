// The real binary's way out: what the quit writes is in the store's file after the process has
// ended, and the store was closed (its log folded back into the file), windowed and headless.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/progress/UserStats.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;

TEST(QuitRun, WhatTheQuitSavesIsInTheClosedStoreOnceTheProcessHasEnded) {
    struct Case {
        std::vector<std::string> args;
        const char* lastWords;  // logged after the save, so the log was flushed to the end
    };
    const Case cases[] = {
        {{"--scene", "menu"}, "frames 1, draw calls per frame"},
        {{"--headless", "--scene", "menu"}, "headless run ended at"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = {"--data-dir", dir.Path().string(), "--quit-after", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(RunGame(args), 0) << c.lastWords;
        // A closed store leaves neither its write-ahead log nor its shared index behind (looked at
        // before anything opens the file again).
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "progress.db-wal")) << c.lastWords;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "progress.db-shm")) << c.lastWords;
        // The menu saves the record only when the game quits.
        EXPECT_EQ(StoredValue(dir.Path() / "progress.db", "UserStats"), game::progress::UserStats().ToJSON())
            << c.lastWords;
        const std::string log = FileText(dir.Path() / "pitchblock.log");
        EXPECT_NE(log.find("progress saved"), std::string::npos) << log;
        EXPECT_NE(log.find(c.lastWords), std::string::npos) << log;
    }
}

}  // namespace
