// The menu shell on the real menu scene: first start, the bar's marks, tints and camera rigs,
// switching screens by pointer and by keys.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/foundation/GameConfig.h"
#include "game/menu/LeagueScreen.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/StadiumScreen.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/menu/TeamScreen.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/GameManager.h"
#include "game/progress/UserStats.h"
#include "support/MenuSceneTest.h"

namespace {

using game::ScreenType;
using game::foundation::GameConfig;
using game::menu::Color32;
using game::progress::GameManager;
using game::progress::UserStats;

// Each test sets up the store and the record first, starts the menu, then compares `parts` with
// the live engine state. What the menu reads while starting has to be written before StartMenu.
class MenuShellTest : public menu_test::MenuSceneTest {
protected:
    // Converted to bytes, so tints are compared exactly as four whole channel values and not as
    // floats.
    Color32 tint(const engine::ui::Image* img) const { return Color32::FromColor(img->color); }
    // Asks again on each call instead of keeping a pointer, so a check made after a tab press sees
    // the camera that is main by then.
    const engine::render::Camera* mainCamera() const { return engine::render::Camera::Main(); }
    const engine::render::Camera* rig(engine::core::SceneObject* o) const {
        return o->GetComponent<engine::render::Camera>();
    }
    // Of the stadium models built so far, only `model` is on.
    void expectOnlyShown(const engine::core::SceneObject* model) const {
        // Without this check a null model would turn the loop into "every child is off", and a
        // scene that shows no stadium at all would pass.
        ASSERT_NE(model, nullptr);
        // Walks the children of the stadiums' parent and not a fixed list, so a model left on by
        // an earlier level is caught as well; its name goes into the failure message.
        for (auto* m : parts.look.stadiums->Children()) EXPECT_EQ(m->ActiveSelf(), m == model) << m->Name();
    }
};

TEST_F(MenuShellTest, TheFirstStartGoesIntoTheTutorialMatch) {
    StartMenu(/*firstStart=*/true);
    EXPECT_TRUE(game::foundation::GameConfig::Instance().IsInTutorial());
    EXPECT_EQ(Store().GetInt("FirstTime"), 1) << "written before the tutorial decision";
    EXPECT_NE(Eng().FindObject("MatchRoot"), nullptr) << "the match scene was loaded";
    // The match takes the menu's place: its root is there and the menu's is gone.
    EXPECT_EQ(Eng().FindObject("MenuRoot"), nullptr);
}

// Goes through the registered scenes and real scene loads instead of StartMenu, so both visits
// share one engine and one store.
TEST_F(MenuShellTest, FirstMenuStartGoesToTheTutorialLaterStartsDoNot) {
    game::scenes::RegisterScenes(Eng());
    Eng().LoadSceneNow(0);
    EXPECT_TRUE(GameConfig::Instance().IsInTutorial());
    EXPECT_EQ(Store().GetInt("FirstTime"), 1);
    // The tutorial flag and the stored mark are there right after the load, but the match is only
    // requested; it takes a step before scene 1 is the active one.
    Steps(1);
    EXPECT_EQ(Eng().ActiveScene().BuildIndex(), 1) << "the tutorial match was requested";

    // The second visit starts with FirstTime stored as 1 and the tutorial flag still on from the
    // first. It must clear the flag and still be in scene 0 after the same single step.
    Eng().LoadSceneNow(0);
    Steps(1);
    EXPECT_FALSE(GameConfig::Instance().IsInTutorial());
    EXPECT_EQ(Eng().ActiveScene().BuildIndex(), 0);
    // The menu was loaded twice with a match between, and there is one manager in all, not one for
    // each load.
    EXPECT_EQ(Eng().FindObjectsOfType<GameManager>(true).size(), 1u);
}

TEST_F(MenuShellTest, ALaterStartShowsTheTeamScreenWithItsTabTinted) {
    game::foundation::GameConfig::Instance().SetIsInTutorial(true);  // left over from the tutorial
    // Set before the start, because nothing in this test opens the Stadium screen: the model has
    // to come from the start itself.
    UserStats::Instance().StadiumLevel = 3;
    StartMenu();
    EXPECT_FALSE(game::foundation::GameConfig::Instance().IsInTutorial());
    EXPECT_NE(Eng().FindObject("MenuRoot"), nullptr);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Team);
    EXPECT_EQ(parts.bar->ActivePanel(), ScreenType::Team);
    // The chosen tint is pinned to literal bytes here; the camera test below compares with
    // selectedColor and would not notice if that value changed.
    EXPECT_EQ(tint(parts.bar->teamButton.Get()), (Color32{255, 253, 215, 255}));
    EXPECT_EQ(tint(parts.bar->stadiumButton.Get()), parts.bar->NormalColor());
    EXPECT_EQ(tint(parts.bar->leagueButton.Get()), parts.bar->NormalColor());
    EXPECT_TRUE(Shown(parts.team.panel));
    EXPECT_FALSE(Shown(parts.leaguePanel));
    EXPECT_FALSE(Shown(parts.stadiumPanel));
    EXPECT_EQ(mainCamera(), rig(parts.look.normalCamera));
    // Hiding the Stadium screen at start showed the stadium of the record.
    EXPECT_EQ(parts.stadium->CurrentStadium(), 2);
    // CurrentStadium counts from 0 and ShownLevel from 1, so level 3 reads as 2 there and as 3
    // here.
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 3);
    expectOnlyShown(parts.look.stadiumModels->Shown());
}

TEST_F(MenuShellTest, AttentionMarksGoAtTheFirstPressOfTheirTabAndStayGone) {
    StartMenu();
    // Both marks are fetched once, so the checks after the taps look at the same objects that were
    // on at the start.
    auto* stadiumMark = parts.bar->stadiumButtonInfoImage.Get();
    auto* leagueMark = parts.bar->leagueButtonInfoImage.Get();
    EXPECT_TRUE(stadiumMark->ActiveSelf());
    EXPECT_TRUE(leagueMark->ActiveSelf());
    Tap(*parts.stadiumTab);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Stadium);
    EXPECT_FALSE(stadiumMark->ActiveSelf());
    EXPECT_EQ(Store().GetInt("StadiumPanelClicked"), 1);
    // Each tab has its own mark and its own stored key: pressing Stadium must leave League's mark
    // alone.
    EXPECT_TRUE(leagueMark->ActiveSelf());
    Tap(*parts.leagueTab);
    EXPECT_FALSE(leagueMark->ActiveSelf());
    EXPECT_EQ(Store().GetInt("LeaguePanelClicked"), 1);
}

TEST_F(MenuShellTest, TheMarksOfPressedTabsDoNotComeBackOnTheNextVisit) {
    // The same key and value that a press of the Stadium tab stores, written before the start to
    // stand for an earlier visit.
    Store().SetInt("StadiumPanelClicked", 1);
    StartMenu();
    EXPECT_FALSE(parts.bar->stadiumButtonInfoImage->ActiveSelf());
    EXPECT_TRUE(parts.bar->leagueButtonInfoImage->ActiveSelf());
}

TEST_F(MenuShellTest, LeagueHasItsOwnCameraRigAndTheOtherTabsTheNormalOne) {
    StartMenu();
    struct Step {
        ScreenType tab;
        bool leagueRig;  // which rig is on afterwards
    };
    // The menu starts on Team, so these four steps enter League from Team and from Stadium, and
    // leave it once for each of them.
    const Step steps[] = {{ScreenType::League, true},
                          {ScreenType::Stadium, false},
                          {ScreenType::League, true},
                          {ScreenType::Team, false}};
    for (const Step& s : steps) {
        const engine::ui::Button* tab = s.tab == ScreenType::League    ? parts.leagueTab
                                        : s.tab == ScreenType::Stadium ? parts.stadiumTab
                                                                       : parts.teamTab;
        Tap(*tab);
        SCOPED_TRACE(static_cast<int>(s.tab));
        EXPECT_EQ(parts.screens->ActiveScreen(), s.tab);
        // Comparing two truth values checks both directions: the pressed tab has the chosen tint,
        // and in the same pass the other two must not have it.
        EXPECT_EQ(tint(parts.bar->stadiumButton.Get()) == parts.bar->selectedColor,
                  s.tab == ScreenType::Stadium);
        EXPECT_EQ(tint(parts.bar->leagueButton.Get()) == parts.bar->selectedColor,
                  s.tab == ScreenType::League);
        EXPECT_EQ(tint(parts.bar->teamButton.Get()) == parts.bar->selectedColor, s.tab == ScreenType::Team);
        EXPECT_EQ(parts.look.leagueCamera->ActiveSelf(), s.leagueRig);
        EXPECT_EQ(parts.look.normalCamera->ActiveSelf(), !s.leagueRig);
        // Beyond the rigs' on and off flags, the camera the engine takes as main has to be the one
        // on the active rig.
        EXPECT_EQ(mainCamera(), rig(s.leagueRig ? parts.look.leagueCamera : parts.look.normalCamera));
        EXPECT_EQ(Shown(parts.leaguePanel), s.tab == ScreenType::League);
        EXPECT_EQ(Shown(parts.stadiumPanel), s.tab == ScreenType::Stadium);
        EXPECT_EQ(Shown(parts.team.panel), s.tab == ScreenType::Team);
    }
}

TEST_F(MenuShellTest, KeysSwitchTabsAndPressTheShownScreensMainButton) {
    // Pays for both purchases below: 1000 - 800 for the stadium leaves 200, and 200 - 100 for the
    // footballer leaves 100.
    UserStats::Instance().Coins = 1000;
    StartMenu();
    using engine::input::Key;
    // The digits stand for Stadium (1), League (2) and Team (3), and Tab steps through them in
    // that order. The start is on Team, so each press here changes the screen.
    PressKey(Key::Digit2);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::League);
    EXPECT_TRUE(parts.look.leagueCamera->ActiveSelf());
    PressKey(Key::Digit1);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Stadium);
    PressKey(Key::Enter);  // buys the stadium level
    EXPECT_EQ(UserStats::Instance().StadiumLevel, 2);
    EXPECT_EQ(UserStats::Instance().Coins, 200);
    PressKey(Key::Tab);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::League);
    PressKey(Key::Tab);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Team);
    // Only the growth by one is checked, so the test does not depend on how many footballers the
    // record begins with.
    const auto before = UserStats::Instance().TeamStats->PlayerFormation->size();
    PressKey(Key::Enter);  // buys a footballer for 100
    EXPECT_EQ(UserStats::Instance().Coins, 100);
    EXPECT_EQ(UserStats::Instance().TeamStats->PlayerFormation->size(), before + 1);
    PressKey(Key::Tab);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Stadium) << "Tab wraps round";
    PressKey(Key::Digit3);
    EXPECT_EQ(parts.screens->ActiveScreen(), ScreenType::Team);
}

TEST_F(MenuShellTest, TheStadiumUpgradeButtonBuysTheNextModel) {
    // Exactly the price of level 2, so the purchase must also go through when it leaves 0 coins.
    UserStats::Instance().Coins = 800;
    StartMenu();
    Tap(*parts.stadiumTab);
    // Remembered before the purchase, to show that a different object is on afterwards and not
    // just a higher level number.
    const auto* first = parts.look.stadiumModels->Shown();
    Tap(*parts.buyStadium);
    EXPECT_EQ(UserStats::Instance().Coins, 0);
    EXPECT_EQ(UserStats::Instance().StadiumLevel, 2);
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 2);
    EXPECT_NE(parts.look.stadiumModels->Shown(), first);
    expectOnlyShown(parts.look.stadiumModels->Shown());
    EXPECT_EQ(parts.buyStadium->price->text, "2000");
    EXPECT_FALSE(parts.buyStadium->Available());
    // Parsed into a separate record, since Instance() would show the new level even if nothing had
    // been written.
    UserStats stored;
    ASSERT_TRUE(stored.FromJSON(Store().GetString("UserStats")));
    EXPECT_EQ(stored.StadiumLevel, 2) << "written at once";
}

TEST_F(MenuShellTest, EnterDoesNothingWhereTheMainButtonCannotAct) {
    // One coin short of the 800 that level 2 costs.
    UserStats::Instance().Coins = 799;
    StartMenu();
    PressKey(engine::input::Key::Digit1);
    PressKey(engine::input::Key::Enter);
    EXPECT_EQ(UserStats::Instance().StadiumLevel, 1);
    EXPECT_EQ(UserStats::Instance().Coins, 799);
    EXPECT_FALSE(parts.buyStadium->Available()) << "the button looks disabled";
    // Tickets cost 200 at level 1, so 799 coins cover them: each button follows its own price, and
    // the stadium's does not disable its neighbour.
    EXPECT_TRUE(parts.buyTickets->Available());
}

}  // namespace
