#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

using engine::app::ParseOptions;

TEST(AppOptions, ParsesTheCommandLine) {
    auto r =
        ParseOptions({"--headless", "--data-dir", "/tmp/x", "--quit-after", "1.5", "--seed", "77", "--window",
                      "720x1280", "--scene", "match", "--screenshot", "s.png", "--quality", "low"});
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
        {"--frobnicate"},          // unknown option
        // Numbers are decimal, nothing else.
        {"--quit-after", "0x10"},  // hexadecimal
        {"--quit-after", " 1"},    // a leading space
        {"--quit-after", "+1"},    // a sign
        {"--quit-after", "1e2"},   // an exponent
        {"--quit-after", "inf"},   // not finite
        {"--quit-after", "nan"},   // not a number at all
        {"--quit-after", "1."},    // a point without a fraction
        {"--quit-after", ".5"},    // a fraction without a whole part
        {"--seed", "0x10"},        // hexadecimal
        {"--seed", " 7"},          // a leading space
        {"--matches", "0x3"},      // hexadecimal
        {"--matches", "+3"},       // a sign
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

TEST(AppOptions, DecimalNumbersAndTheVersion) {
    const struct {
        const char* text;
        double seconds;
    } cases[] = {{"0", 0.0}, {"10", 10.0}, {"2.25", 2.25}, {"007.50", 7.5}};
    for (const auto& c : cases) {
        auto r = ParseOptions({"--quit-after", c.text});
        ASSERT_TRUE(r.options) << c.text << ": " << r.error;
        EXPECT_DOUBLE_EQ(*r.options->quitAfter, c.seconds) << c.text;
    }
    auto v = ParseOptions({"--version"});
    ASSERT_TRUE(v.options) << v.error;
    EXPECT_TRUE(v.options->showVersion);
    EXPECT_FALSE(ParseOptions({}).options->showVersion);
}
