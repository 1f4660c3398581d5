/*
 * Checks the menu's bottom bar: tab tints, attention marks and the callback that reports a chosen
 * tab, along with byte colours and the switch between two camera rigs. The fixture wires three tab
 * images and two marks to the bar but leaves Init to the tests, because Init reads the stored
 * clicks that some of them set first. A press then tints the tab, reports it through the callback
 * and, for Stadium and League, hides the mark and stores the click. The camera test uses plain
 * scene objects as rigs and does not touch the bar.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiBuilders.h"
#include "game/menu/MenuCameraManager.h"
#include "game/menu/MenuDownButtons.h"
#include "support/TestSupport.h"

namespace {

using game::ScreenType;
using game::menu::Color32;
using game::menu::MenuCameraManager;
using game::menu::MenuDownButtons;

// The bar's parts as a layout would wire them: three tab images, two attention marks.
class MenuDownButtonsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        engine::core::Engine::BuildScope scope(Eng());
        auto& canvas = engine::ui::build::CreateCanvas(Eng(), "Canvas");
        bar = canvas.Object().AddComponent<MenuDownButtons>();
        // The Stadium tab alone gets a colour other than white, so the test can tell that the
        // normal tint is taken from it and not from another tab.
        stadium =
            &engine::ui::build::CreateImage(canvas.Object(), "Stadium", glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
        league = &engine::ui::build::CreateImage(canvas.Object(), "League", glm::vec4(1.0f));
        team = &engine::ui::build::CreateImage(canvas.Object(), "Team", glm::vec4(1.0f));
        stadiumMark = &engine::ui::build::CreateRect(stadium->Object(), "Mark").Object();
        leagueMark = &engine::ui::build::CreateRect(league->Object(), "Mark").Object();
        bar->stadiumButton = stadium;
        bar->leagueButton = league;
        bar->teamButton = team;
        bar->stadiumButtonInfoImage = stadiumMark;
        bar->leagueButtonInfoImage = leagueMark;
    }
    void init() {
        // The callback only records the tab, so the list shows both the order of presses and any
        // repeats.
        bar->Init([this](ScreenType s) { chosen.push_back(s); }, ScreenType::Team);
    }
    static Color32 tint(const engine::ui::Image* img) { return Color32::FromColor(img->color); }

    MenuDownButtons* bar = nullptr;
    engine::ui::Image* stadium = nullptr;
    engine::ui::Image* league = nullptr;
    engine::ui::Image* team = nullptr;
    engine::core::SceneObject* stadiumMark = nullptr;
    engine::core::SceneObject* leagueMark = nullptr;
    std::vector<ScreenType> chosen;
};

// The product has to be taken in float. 0.3f lies slightly above 0.3, and in double it would give
// about 76.500003 and round to 77, while in float it lands on 76.5 exactly.
TEST(Color32, BytesRoundToNearestWithHalvesToEvenAndClamp) {
    // 0.5 * 255 = 127.5 goes to 128 (even), 0.3 * 255 = 76.5 to 76 (even); out-of-range clamps.
    EXPECT_EQ(Color32::FromColor({0.5f, 0.3f, -1.0f, 2.0f}), (Color32{128, 76, 0, 255}));
    EXPECT_EQ(Color32::FromColor({0.2f, 0.4f, 0.8f, 1.0f}), (Color32{51, 102, 204, 255}));
}

TEST_F(MenuDownButtonsTest, TheStadiumTabsColourIsTheNormalTintAndTheChosenTabIsPaleYellow) {
    init();
    // The fixture's 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204.
    EXPECT_EQ(bar->NormalColor(), (Color32{51, 102, 204, 255}));
    EXPECT_EQ(bar->selectedColor, (Color32{255, 253, 215, 255}));
    EXPECT_EQ(tint(team), (Color32{255, 253, 215, 255}));
    EXPECT_EQ(bar->ActivePanel(), ScreenType::Team);

    bar->League_Button();
    EXPECT_EQ(tint(league), bar->selectedColor);
    // A tab that is left takes the shared normal tint, not the white it was built with.
    EXPECT_EQ(tint(team), bar->NormalColor());
    EXPECT_EQ(tint(stadium), bar->NormalColor());
    bar->Stadium_Button();
    EXPECT_EQ(tint(stadium), bar->selectedColor);
    EXPECT_EQ(tint(league), bar->NormalColor());
    bar->Stadium_Button();  // the tab already chosen: told again, stays chosen
    EXPECT_EQ(tint(stadium), bar->selectedColor);
    // The list starts with League: Init selects Team without reporting it, while a second press on
    // the same tab is reported again.
    EXPECT_EQ(chosen,
              (std::vector<ScreenType>{ScreenType::League, ScreenType::Stadium, ScreenType::Stadium}));
}

TEST_F(MenuDownButtonsTest, AttentionMarksStayUntilTheirTabIsFirstPressed) {
    init();
    EXPECT_TRUE(stadiumMark->ActiveSelf());
    EXPECT_TRUE(leagueMark->ActiveSelf());
    // Team has no mark of its own, and pressing it must not clear those of the others.
    bar->Team_Button();
    EXPECT_TRUE(stadiumMark->ActiveSelf());
    bar->Stadium_Button();
    EXPECT_FALSE(stadiumMark->ActiveSelf());
    EXPECT_EQ(Store().GetInt("StadiumPanelClicked"), 1);
    EXPECT_TRUE(leagueMark->ActiveSelf()) << "League keeps its mark until League is pressed";
    // Until its tab is pressed the key is absent altogether, not stored as 0.
    EXPECT_FALSE(Store().HasKey("LeaguePanelClicked"));
    bar->League_Button();
    EXPECT_FALSE(leagueMark->ActiveSelf());
    EXPECT_EQ(Store().GetInt("LeaguePanelClicked"), 1);
}

TEST_F(MenuDownButtonsTest, StoredClicksKeepTheMarksHidden) {
    struct Case {
        int stadiumClicked, leagueClicked;  // stored flags (0: absent)
        bool stadiumShown, leagueShown;
    };
    const Case cases[] = {
        {0, 0, true, true},
        {1, 0, false, true},
        {0, 1, true, false},
        {1, 1, false, false},
    };
    for (const Case& c : cases) {
        // Both keys are removed first, or a flag from the case before would leak into this one.
        Store().DeleteKey("StadiumPanelClicked");
        Store().DeleteKey("LeaguePanelClicked");
        if (c.stadiumClicked) Store().SetInt("StadiumPanelClicked", 1);
        if (c.leagueClicked) Store().SetInt("LeaguePanelClicked", 1);
        // Init runs again on the same bar, so it has to turn marks on as well as off: the second
        // case hides the Stadium mark and the third must bring it back.
        init();
        EXPECT_EQ(stadiumMark->ActiveSelf(), c.stadiumShown) << c.stadiumClicked << c.leagueClicked;
        EXPECT_EQ(leagueMark->ActiveSelf(), c.leagueShown) << c.stadiumClicked << c.leagueClicked;
    }
}

TEST_F(MenuDownButtonsTest, CameraSwitchTurnsOneRigOnAndTheOtherOff) {
    auto& normal = Eng().CreateObject("Normal");
    auto& leagueRig = Eng().CreateObject("LeagueRig");
    // The League rig starts off, so the first switch has to change both rigs.
    leagueRig.SetActive(false);
    auto* cams = Eng().CreateObject("Cameras").AddComponent<MenuCameraManager>();
    cams->normalCamera = &normal;
    cams->leagueCamera = &leagueRig;
    cams->SetCamera(MenuCameraManager::CameraType::League);
    EXPECT_TRUE(leagueRig.ActiveSelf());
    EXPECT_FALSE(normal.ActiveSelf());
    cams->SetCamera(MenuCameraManager::CameraType::Normal);
    EXPECT_TRUE(normal.ActiveSelf());
    EXPECT_FALSE(leagueRig.ActiveSelf());
    cams->SetCamera(static_cast<MenuCameraManager::CameraType>(7));  // unknown: nothing changes
    EXPECT_TRUE(normal.ActiveSelf());
    EXPECT_FALSE(leagueRig.ActiveSelf());
}

}  // namespace
