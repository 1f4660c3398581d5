#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

using engine::app::ParseOptions;

TEST(AppOptions, ParsesTheCommandLine) {
    auto r = ParseOptions({"--headless", "--data-dir", "/tmp/x", "--quit-after", "1.5", "--seed", "77",
                           "--window", "720x1280", "--scene", "match", "--screenshot", "s.png", "--quality",
                           "low", "--insets", "80,48"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_DOUBLE_EQ(*r.options->quitAfter, 1.5);
    EXPECT_EQ(*r.options->seed, 77u);
    EXPECT_EQ(r.options->windowWidth, 720);
    EXPECT_EQ(r.options->windowHeight, 1280);
    EXPECT_EQ(r.options->scene, "match");
    EXPECT_EQ(r.options->screenshot, "s.png");
    EXPECT_FALSE(r.options->autoplay);
    EXPECT_FALSE(r.options->matches);
    EXPECT_EQ(r.options->quality, "low");
    EXPECT_FALSE(r.options->showFps);
    EXPECT_EQ(r.options->insetTop, 80);
    EXPECT_EQ(r.options->insetBottom, 48);
}

TEST(AppOptions, AutoplayAndMatchCount) {
    auto r = ParseOptions({"--autoplay", "--matches", "3", "--show-fps"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_TRUE(r.options->showFps);
    EXPECT_EQ(*r.options->matches, 3);
}

TEST(AppOptions, RejectsBadInputWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--quit-after"},          // missing value
        {"--quit-after", "-1"},    // negative
        {"--quit-after", "soon"},  // not a number
        {"--seed", "1x"},          // trailing junk
        {"--window", "540"},       // no height
        {"--window", "10x10"},     // too small
        {"--scene"},               // no scene name (the names are checked once the game registered them)
        {"--matches"},             // missing count
        {"--matches", "0"},        // nothing to play
        {"--matches", "-2"},       // negative
        {"--matches", "two"},      // not a number
        {"--quality", "ultra"},    // unknown quality level
        {"--insets", "80"},        // no bottom margin
        {"--insets", "80,-4"},     // negative
        {"--insets", "a,b"},       // not numbers
        {"--frobnicate"},          // unknown option
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
}

TEST(AppOptions, AnySceneNameParsesTheAppChecksItAgainstTheGamesList) {
    auto r = ParseOptions({"--scene", "Lobby"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->scene, "Lobby");
}
