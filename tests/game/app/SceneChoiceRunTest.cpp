// --scene takes the names of the game's scene list; the app checks them once the game has
// registered its scenes.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TestSupport.h"

namespace {

struct Ran {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

Ran runGame(const std::filesystem::path& dir, const std::string& scene) {
    const std::string cmd = std::string(PITCHBLOCK_BINARY) + " --headless --quit-after 0.2 --data-dir '" +
                            dir.string() + "' --scene '" + scene + "' 2>&1";
    Ran r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return r;
}

std::string logOf(const std::filesystem::path& dir) {
    std::ifstream in(dir / "pitchblock.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SceneChoiceRun, AnUnknownSceneEndsTheRunAndNamesTheScenes) {
    testing_support::TempDir dir;
    const Ran r = runGame(dir.Path(), "lobby");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--scene lobby: no scene of that name (the scenes: Menu, Match)"),
              std::string::npos)
        << r.output;
}

TEST(SceneChoiceRun, NamesOfTheListStartThereInAnyLetterCase) {
    struct Case {
        const char* scene;
        bool tutorialSkipped;  // asking for the menu on a first start means the menu
    };
    for (const Case& c : {Case{"menu", true}, Case{"MENU", true}, Case{"Match", false}}) {
        testing_support::TempDir dir;
        const Ran r = runGame(dir.Path(), c.scene);
        EXPECT_EQ(r.exitCode, 0) << c.scene << "\n" << r.output;
        const bool skipped = logOf(dir.Path()).find("first-start tutorial skipped") != std::string::npos;
        EXPECT_EQ(skipped, c.tutorialSkipped) << c.scene;
    }
}

}  // namespace
