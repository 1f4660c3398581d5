/*
 * Checks how a command line becomes an options struct or an error text. The parser's result
 * carries both: options is empty when a parse fails, and error then says why, so the tests assert
 * on options before they read through it. A second argument passes in a game's own options, whose
 * handlers are called during the parse and can fail it with a message. The later tests cover the
 * usage text built from the same list and the decimal number format.
 */
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

using engine::app::GameOption;
using engine::app::ParseOptions;

TEST(AppOptions, ParsesTheCommandLine) {
    // A value is its own argument after the option's name. Two-part values split at their
    // separator: 720x1280 is width then height, 80,48 is top then bottom.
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
    EXPECT_EQ(r.options->quality, "low");
    EXPECT_FALSE(r.options->showFps);
    EXPECT_EQ(r.options->insetTop, 80);
    EXPECT_EQ(r.options->insetBottom, 48);
    EXPECT_TRUE(r.options->insetsGiven);
    EXPECT_FALSE(ParseOptions({}).options->insetsGiven) << "the platform's insets then";
    EXPECT_TRUE(ParseOptions({"--insets", "0,0"}).options->insetsGiven) << "no margins, asked for, still win";
}

TEST(AppOptions, ShowFps) {
    auto r = ParseOptions({"--show-fps"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->showFps);
}

TEST(AppOptions, RejectsBadInputWithAMessage) {
    // One fault per row, so a row that parses points at the single check that let it through.
    const std::vector<std::vector<std::string>> bad = {
        {"--quit-after"},          // missing value
        {"--quit-after", "-1"},    // negative
        {"--quit-after", "soon"},  // not a number
        {"--seed", "1x"},          // trailing junk
        {"--window", "540"},       // no height
        {"--window", "10x10"},     // too small
        {"--scene"},               // no scene name (the names are checked once the game registered them)
        {"--quality", "ultra"},    // unknown quality level
        {"--insets", "80"},        // no bottom margin
        {"--insets", "80,-4"},     // negative
        {"--insets", "a,b"},       // not numbers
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

// A game's options beside the engine's: a flag and an option with a value, recording what their
// handlers were given.
struct GameSide {
    // Filled as the handlers run, so it shows their order as well as their values.
    std::vector<std::string> calls;
    // The handlers capture this, so the GameSide has to stay alive and in place for as long as the
    // returned list is used.
    std::vector<GameOption> Options() {
        return {
            {"--sandbox", "", "play without saving",
             [this](std::optional<std::string_view> v) {
                 // The empty value name above makes this a flag, and v is then nullopt. A value
                 // that did arrive would be written into the record, so a wrong call shows there.
                 // Returning an empty string means no problem.
                 calls.push_back(v ? "sandbox=" + std::string(*v) : "sandbox");
                 return std::string();
             }},
            {"--rounds", "N", "play N rounds",
             [this](std::optional<std::string_view> v) {
                 // The missing value is tested first, as the later checks dereference v. The empty
                 // one needs its own test: find_first_not_of gives npos for an empty text, just as
                 // for digits only.
                 if (!v || v->empty() || v->find_first_not_of("0123456789") != std::string_view::npos)
                     return std::string("--rounds needs a count");
                 calls.push_back("rounds=" + std::string(*v));
                 return std::string();
             }},
        };
    }
};

TEST(AppOptions, TheGamesOwnOptionsGoToTheirHandlersBetweenTheEnginesOwn) {
    GameSide game;
    auto r = ParseOptions({"--sandbox", "--seed", "4", "--rounds", "3", "--headless"}, game.Options());
    ASSERT_TRUE(r.options) << r.error;
    // Had --sandbox swallowed the next argument, the record would start with sandbox=--seed and
    // the seed below would not be 4.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"sandbox", "rounds=3"})) << "a flag takes no value";
    EXPECT_EQ(*r.options->seed, 4u);
    EXPECT_TRUE(r.options->headless);
}

TEST(AppOptions, AGameOptionsProblemIsTheParsesError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--rounds", "many"}, "--rounds needs a count"},
        {{"--rounds"}, "--rounds needs a count"},  // given last, without its value
        {{"--laps", "2"}, "unknown option --laps"},
    };
    for (const auto& c : cases) {
        GameSide game;
        auto r = ParseOptions(c.args, game.Options());
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_FALSE(ParseOptions({"--sandbox"}).options) << "unknown without the game's list";
}

TEST(AppOptions, TheUsageNamesTheProgramAndListsTheGamesOptionsBeforeHelp) {
    GameSide game;
    const std::string text = engine::app::UsageText("kickabout", game.Options());
    // rfind from position 0 can match only at the start, so 0 means the text begins with this
    // line.
    EXPECT_EQ(text.rfind("usage: kickabout [options]\n", 0), 0u) << text;
    // Name and value name are padded to 24 characters: 11 plus 13 spaces for --sandbox, 12 plus 12
    // for --rounds N.
    const auto sandbox = text.find("  --sandbox             play without saving\n");
    const auto rounds = text.find("  --rounds N            play N rounds\n");
    const auto help = text.find("  --help ");
    EXPECT_NE(sandbox, std::string::npos) << text;
    EXPECT_NE(rounds, std::string::npos) << text;
    EXPECT_LT(text.find("  --headless "), sandbox);
    EXPECT_LT(sandbox, rounds);
    EXPECT_LT(rounds, help);
}

TEST(AppOptions, DecimalNumbersAndTheVersion) {
    // Leading zeros do not change the base: 007.50 is 7.5.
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
