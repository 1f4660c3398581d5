// Runs the real binary headless with the autopilot on an empty data folder, reads what it printed,
// what it stored and what it reported.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "game/progress/UserStats.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;

// Plays whole matches in a child process and checks that the separate accounts of a run agree. The
// first test turns the printed lines into match records, walks them in order while carrying coins
// and level from one match to the next, and compares the totals with the stored record and the
// analytics events. Those files are read only after the process has exited. The second test takes
// its figures from the log instead, once with a window and once without.
struct MatchLine {
    int n, level, mine, theirs, reward, coins;
    std::string result;
};

std::vector<MatchLine> matchLines(const std::vector<std::string>& lines) {
    std::vector<MatchLine> out;
    for (const auto& l : lines) {
        MatchLine m{};
        // Seven characters, the most that %7s reads, plus the terminating zero.
        char result[8] = {};
        int used = 0;
        // The result is 7 because %n stores a position and is not counted as a conversion. That
        // position must equal the line's length, so "match 1: level 1 score 1-0 win reward 200
        // coins 200" is taken, but the same line with anything after it is dropped.
        if (std::sscanf(l.c_str(), "match %d: level %d score %d-%d %7s reward %d coins %d%n", &m.n, &m.level,
                        &m.mine, &m.theirs, result, &m.reward, &m.coins, &used) == 7 &&
            used == static_cast<int>(l.size())) {
            m.result = result;
            out.push_back(m);
        }
    }
    return out;
}

std::vector<std::string> autoplay(const TempDir& dir, const char* name) {
    // The output goes beside the data folder and not into it, so the folder can be deleted between
    // two runs without losing what was printed.
    const auto out = dir.Path() / name;
    const int rc =
        WaitExit(LaunchGameTo({"--headless", "--autoplay", "--matches", "3", "--seed", "7", "--data-dir",
                               (dir.Path() / "data").string(), "--quit-after", "900"},
                              out, false));
    EXPECT_EQ(rc, 0);
    return FileLines(out);
}

TEST(AutoplayRun, PlaysTheTutorialAndTwoLeagueMatchesAndStoresWhatItPrinted) {
    TempDir dir;
    const auto printed = autoplay(dir, "first.txt");
    const auto lines = matchLines(printed);
    // Has to stop the test on failure, since the lines are indexed directly from here on.
    ASSERT_EQ(lines.size(), 3u) << "one line per settled match";

    // The first start goes into the tutorial, which ends 1 to 0 at the player's goal.
    EXPECT_EQ(lines[0].level, 1);
    EXPECT_EQ(lines[0].mine, 1);
    EXPECT_EQ(lines[0].theirs, 0);
    EXPECT_EQ(lines[0].result, "win");

    // What the next line should show, carried forward from match to match: a win raises the level
    // by one up to 15, a draw or a loss leaves it. After a win at level 1 the next line must say
    // level 2.
    int coins = 0, wins = 0, draws = 0, losses = 0, level = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        EXPECT_EQ(l.n, static_cast<int>(i) + 1);
        EXPECT_EQ(l.level, level) << "each match is played at the level the last one left";
        const char* expected = l.mine > l.theirs ? "win" : (l.mine < l.theirs ? "loss" : "draw");
        EXPECT_EQ(l.result, expected);
        EXPECT_EQ(l.reward, l.result == "win" ? 200 : (l.result == "draw" ? 150 : 100)) << "levels 1/1";
        // Between matches the menu's autopilot may spend coins, never add any.
        EXPECT_GE(l.coins, l.reward);
        // With 200 coins left and a win worth 200, the next line may show from 200, if all the old
        // coins were spent, up to 400.
        EXPECT_LE(l.coins, coins + l.reward);
        // Taken from the line and not added up, because spending between matches makes the sum
        // unpredictable.
        coins = l.coins;
        if (l.result == "win") {
            ++wins;
            level = std::min(level + 1, 15);
        } else if (l.result == "draw") {
            ++draws;
        } else {
            ++losses;
        }
    }

    game::progress::UserStats stored;
    ASSERT_TRUE(stored.FromJSON(StoredValue(dir.Path() / "data" / "progress.db", "UserStats")));
    // This is the balance on the last match line, so nothing may be spent or earned between the
    // last settled match and the quit.
    EXPECT_EQ(stored.Coins, coins);
    EXPECT_EQ(stored.Wins, wins);
    EXPECT_EQ(stored.Draws, draws);
    EXPECT_EQ(stored.Losses, losses);
    EXPECT_EQ(stored.Level, level);

    std::vector<int> finishedScores;
    int started = 0;
    for (const auto& l : FileLines(dir.Path() / "data" / "analytics.jsonl")) {
        // Each line is a JSON document of its own. A line cut short makes parse() throw, which
        // fails the test.
        const auto j = nlohmann::json::parse(l);
        if (j["event"] == "game_finished") finishedScores.push_back(j["score"].get<int>());
        if (j["event"] == "game_started") ++started;
    }
    ASSERT_EQ(finishedScores.size(), 3u);
    // The events must come in the order of the matches, and their score is the player's own goals,
    // not the opponent's.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(finishedScores[i], lines[i].mine);
    EXPECT_EQ(started, 2) << "the two league matches were started from the menu";

    // The same seed on a fresh folder plays the same matches.
    std::filesystem::remove_all(dir.Path() / "data");
    // All printed lines are compared, not just the match lines, so a time or any other text that
    // differs between runs would break this.
    EXPECT_EQ(autoplay(dir, "second.txt"), printed);
}

// The stick takes what the autopilot's finger asks, windowed (real frame pacing, SDL's event loop)
// as well as headless: the autopilot reads the knob on screen and logs how far off it was.
TEST(AutoplayRun, TheKnobShowsWhatTheFingerAskedWindowedAndHeadless) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"windowed", {"--window", "540x960"}},
        {"headless", {"--headless"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A copy, because the cases are const and both need the same arguments added.
        std::vector<std::string> args = c.args;
        for (const char* a : {"--scene", "match", "--autoplay", "--quit-after", "8", "--seed", "7"})
            args.push_back(a);
        args.push_back("--data-dir");
        args.push_back((dir.Path() / "data").string());
        ASSERT_EQ(WaitExit(LaunchGameTo(args, dir.Path() / "out.txt", false)), 0);
        // Stays at -1 when the log has no such line, and then fails the lower bound below, so a
        // missing measurement cannot pass as a perfect one.
        float error = -1.0f;
        int frames = 0;
        for (const auto& l : FileLines(dir.Path() / "data" / "pitchblock.log")) {
            const auto at = l.find("autopilot: the knob was off what the finger asked by ");
            if (at == std::string::npos) continue;
            // Reads from where the phrase was found, so whatever the log puts in front of it does
            // not matter. If there are several such lines, the last one counts.
            std::sscanf(l.c_str() + at,
                        "autopilot: the knob was off what the finger asked by %f (median of %d frames)",
                        &error, &frames);
        }
        EXPECT_GT(frames, 100) << "the finger steered for most of the run";
        EXPECT_GE(error, 0.0f);
        EXPECT_LE(error, 0.05f);
    }
}

}  // namespace
