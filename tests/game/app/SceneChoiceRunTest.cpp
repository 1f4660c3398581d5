// --scene takes the names of the game's scene list; the app checks them once the game has
// registered its scenes.
#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

testing_support::GameOutput runGame(const std::filesystem::path& dir, const std::string& scene) {
    return testing_support::RunGamePrinting(
        {"--headless", "--quit-after", "0.2", "--data-dir", dir.string(), "--scene", scene});
}

TEST(SceneChoiceRun, AnUnknownSceneEndsTheRunAndNamesTheScenes) {
    testing_support::TempDir dir;
    const auto r = runGame(dir.Path(), "lobby");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.printed.find("--scene lobby: no scene of that name (the scenes: Menu, Match)"),
              std::string::npos)
        << r.printed;
}

TEST(SceneChoiceRun, NamesOfTheListStartThereInAnyLetterCase) {
    struct Case {
        const char* scene;
        bool tutorialSkipped;  // asking for the menu on a first start means the menu
    };
    for (const Case& c : {Case{"menu", true}, Case{"MENU", true}, Case{"Match", false}}) {
        testing_support::TempDir dir;
        const auto r = runGame(dir.Path(), c.scene);
        EXPECT_EQ(r.status, 0) << c.scene << "\n" << r.printed;
        const bool skipped =
            testing_support::FileText(dir.Path() / "pitchblock.log").find("first-start tutorial skipped") !=
            std::string::npos;
        EXPECT_EQ(skipped, c.tutorialSkipped) << c.scene;
    }
}

}  // namespace
