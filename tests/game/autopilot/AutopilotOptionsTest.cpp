/*
 * Parses command lines with the autopilot's options added to the engine's own.
 * AutopilotCommandLine ties the parser to an AutopilotOptions object, so autopilot values land
 * there while the engine's come back in the result, which holds no options when parsing fails.
 */
#include "game/autopilot/AutopilotOptions.h"

#include <gtest/gtest.h>

namespace {

using game::autopilot::AutopilotCommandLine;
using game::autopilot::AutopilotOptions;

TEST(AutopilotOptions, AutoplayAndMatchCount) {
    AutopilotOptions pilot;
    // An engine flag follows the autopilot's two, so one pass has to serve both sets and go on
    // past the count that --matches consumes.
    auto r = engine::app::ParseOptions({"--autoplay", "--matches", "3", "--show-fps"},
                                       AutopilotCommandLine(pilot));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(pilot.autoplay);
    EXPECT_TRUE(r.options->showFps);
    EXPECT_EQ(*pilot.matches, 3);
    EXPECT_TRUE(pilot.Wanted());
}

TEST(AutopilotOptions, WithoutThemNoAutopilotIsWanted) {
    AutopilotOptions pilot;
    auto r = engine::app::ParseOptions({"--headless"}, AutopilotCommandLine(pilot));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_FALSE(pilot.autoplay);
    EXPECT_FALSE(pilot.matches);
    EXPECT_FALSE(pilot.Wanted());
    // A fresh object, so that Wanted() can be true through the count alone, with autoplay never
    // asked for.
    AutopilotOptions counting;
    engine::app::ParseOptions({"--matches", "1"}, AutopilotCommandLine(counting));
    EXPECT_TRUE(counting.Wanted()) << "a match count alone ends the run too";
}

TEST(AutopilotOptions, RejectsBadCountsWithAMessage) {
    // 0 and 1000001 lie just outside the accepted range. A lenient parser such as strtol would
    // read "3x", "+3" and " 3" as 3, so these hold the option to plain digits from end to end.
    const std::vector<std::vector<std::string>> bad = {
        {"--matches"},             // missing count
        {"--matches", "0"},        // nothing to play
        {"--matches", "-2"},       // negative
        {"--matches", "two"},      // not a number
        {"--matches", "3x"},       // trailing junk
        {"--matches", "1000001"},  // beyond the limit
        {"--matches", "0x3"},      // hexadecimal
        {"--matches", "+3"},       // a sign
        {"--matches", " 3"},       // a leading space
    };
    for (const auto& args : bad) {
        AutopilotOptions pilot;
        auto r = engine::app::ParseOptions(args, AutopilotCommandLine(pilot));
        EXPECT_FALSE(r.options) << args.back();
        EXPECT_EQ(r.error, "--matches needs a whole number from 1 to 1000000") << args.back();
        // A rejected count must leave the field unset, not half-parsed or clamped to the range.
        EXPECT_FALSE(pilot.matches) << args.back();
    }
}

TEST(AutopilotOptions, TheUsageListsBoth) {
    AutopilotOptions pilot;
    const std::string text = engine::app::UsageText("pitchblock", AutopilotCommandLine(pilot));
    EXPECT_NE(text.find("--autoplay"), std::string::npos) << text;
    EXPECT_NE(text.find("--matches N"), std::string::npos) << text;
}

}  // namespace
