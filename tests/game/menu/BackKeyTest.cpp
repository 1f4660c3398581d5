// The back key (a phone's back button, Escape on a desktop) as a player meets it: it closes what is
// open, asks before leaving a match or quitting, and never quits or loses a match on one press.
#include <gtest/gtest.h>

#include "engine/input/KeyInput.h"
#include "game/foundation/ConfirmPanel.h"
#include "game/match/hud/MatchBackKey.h"
#include "game/menu/MenuBackKey.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/UserStats.h"
#include "support/MenuSceneTest.h"

namespace {

using engine::input::Key;
using game::ScreenType;
using game::foundation::ConfirmPanel;
using game::progress::UserStats;

class BackKeyTest : public menu_test::MenuSceneTest {
protected:
    // The quit handler is replaced by a counter after the menu has started, so a test can see that
    // quitting was asked for, and how often, and still go on afterwards. The lambda holds the
    // fixture's pointer, so the fixture must outlive every key press.
    void StartCountingQuits() {
        StartMenu();
        parts.backKey->onQuit = [this] { ++quits; };
    }
    ConfirmPanel& question() { return *parts.confirm.panel; }
    int quits = 0;
};

TEST_F(BackKeyTest, OnTheHomeScreenItAsksBeforeQuittingAndBackAgainStays) {
    StartCountingQuits();
    ASSERT_EQ(parts.bar->ActivePanel(), ScreenType::Team);
    PressKey(Key::Escape);
    EXPECT_TRUE(question().IsShown());
    EXPECT_EQ(question().question->text, "QUIT THE GAME?");
    EXPECT_EQ(quits, 0) << "never a quit on one press";
    PressKey(Key::Escape);
    EXPECT_FALSE(question().IsShown()) << "back closes the open question";
    EXPECT_EQ(quits, 0);
    // The question has to be opened afresh for each answer, because back, No and Yes all close it.
    // Of the three, Yes alone moves the counter, from 0 to 1.
    PressKey(Key::Escape);
    Tap(*parts.confirm.no);
    EXPECT_FALSE(question().IsShown());
    EXPECT_EQ(quits, 0) << "STAY stays";
    PressKey(Key::Escape);
    Tap(*parts.confirm.yes);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(question().IsShown());
}

// The settings are opened over the Team screen, where the same press would otherwise raise the
// quit question. One press may therefore do one thing only: close the topmost panel.
TEST_F(BackKeyTest, ItClosesTheOpenSettingsAndAsksNothing) {
    StartCountingQuits();
    Tap(*parts.settings->gear);
    ASSERT_TRUE(parts.settings->IsOpen());
    PressKey(Key::Escape);
    EXPECT_FALSE(parts.settings->IsOpen()) << "back closes the settings";
    EXPECT_FALSE(question().IsShown()) << "and asks nothing on the way";
    EXPECT_EQ(parts.bar->ActivePanel(), ScreenType::Team);
    EXPECT_EQ(quits, 0);
}

TEST_F(BackKeyTest, OnTheOtherScreensItGoesBackToTheHomeScreen) {
    StartCountingQuits();
    // Both tabs are tried in one run of the menu; each round ends on the Team screen, so the
    // second starts from the same place as the first.
    for (auto* tab : {parts.leagueTab, parts.stadiumTab}) {
        Tap(*tab);
        ASSERT_NE(parts.bar->ActivePanel(), ScreenType::Team);
        PressKey(Key::Escape);
        EXPECT_EQ(parts.bar->ActivePanel(), ScreenType::Team);
        EXPECT_TRUE(Shown(parts.team.panel)) << "the Team screen shows";
        EXPECT_FALSE(question().IsShown()) << "no question on the way home";
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(BackKeyTest, InAMatchItAsksAndLeavingSettlesTheMatchAsRefreshDoes) {
    StartCountingQuits();
    Tap(*parts.leagueTab);
    Tap(*parts.playButton);
    Steps(30);
    auto* back = Eng().FindObjectOfType<game::match::MatchBackKey>();
    ASSERT_TRUE(back) << "the match scene is up";
    ConfirmPanel& leave = *back->confirm;
    const auto& record = UserStats::Instance();
    // Only the sum is compared, so the test does not depend on which result leaving counts as: a
    // win, a draw or a loss each raises it by one.
    const int settled = record.Wins + record.Draws + record.Losses;

    PressKey(Key::Escape);
    EXPECT_TRUE(leave.IsShown());
    EXPECT_EQ(leave.question->text, "LEAVE THE MATCH?");
    // The match stands still under the question.
    const double gameTime = Eng().Time().time;
    // A second passes for the engine while game time must not move at all.
    Advance(1.0f);
    EXPECT_DOUBLE_EQ(Eng().Time().time, gameTime);
    PressKey(Key::Escape);
    EXPECT_FALSE(leave.IsShown()) << "back again closes the question, the match goes on";
    Steps(5);
    EXPECT_GT(Eng().Time().time, gameTime) << "and goes on once it is closed";
    EXPECT_TRUE(Eng().FindObjectOfType<game::match::MatchBackKey>()) << "still in the match";
    EXPECT_EQ(record.Wins + record.Draws + record.Losses, settled);

    PressKey(Key::Escape);
    // The answer is given by calling the button's handler directly. The reference to the panel
    // belongs to the match scene, so it must not be used after the steps below, which bring the
    // menu back.
    leave.Yes_Button();
    Steps(5);
    EXPECT_EQ(record.Wins + record.Draws + record.Losses, settled + 1) << "leaving settles the match";
    EXPECT_FALSE(Eng().FindObjectOfType<game::match::MatchBackKey>()) << "back in the menu";
    EXPECT_TRUE(Eng().FindObjectOfType<game::menu::MenuBackKey>());
    // The match is left while the question is holding game time still, so that hold must be undone
    // on the way out or the menu would inherit it.
    EXPECT_FLOAT_EQ(Eng().Time().timeScale, 1.0f) << "the menu runs on normal time";
    EXPECT_EQ(quits, 0);
}

}  // namespace
