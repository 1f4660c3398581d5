// The League and Stadium screens and the bar drawn for real (offscreen GL), checked at the places a
// player looks. PITCHBLOCK_TEST_DUMP=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/menu/LeagueRanks.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/progress/UserStats.h"
#include "game/scenes/MenuFootballer.h"
#include "support/MenuSceneTest.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;
using game::progress::UserStats;

class MenuScreenShotTest : public testing_support::OffscreenShotTest<menu_test::MenuSceneTest> {
protected:
    MenuScreenShotTest() : OffscreenShotTest(540, 960, 1024) {}
    static glm::vec3 pixel(const render::Bitmap& img, glm::vec2 p) {
        return testing_support::PixelAt(img, p);
    }
    static ui::ScreenRect rectOf(const core::Component& c) {
        return c.Object().GetComponent<ui::RectTransform>()->GetScreenRect();
    }
    static bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 0.12f) {
        return testing_support::Near(a, b, tolerance);
    }
    // A button's face colour, sampled inside its left edge clear of the caption.
    static glm::vec3 face(const render::Bitmap& img, const core::Component& button) {
        const ui::ScreenRect r = rectOf(button);
        return pixel(img, {r.min.x + 14.0f, r.Center().y});
    }
    static bool greyish(const glm::vec3& c) {
        return std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.1f;
    }
};

TEST_F(MenuScreenShotTest, LeagueShowsTheOpponentOnTheFarHalfTheTableAndAnOrangePlay) {
    UserStats::Instance().Level = 8;
    StartMenu();
    Tap(*parts.leagueTab);
    Steps(10);
    const render::Bitmap img = Shot("LeagueScreen");

    const glm::vec3 play = face(img, *parts.playButton);
    EXPECT_GT(play.r, 0.8f);
    EXPECT_GT(play.r, play.g + 0.2f);
    EXPECT_GT(play.g, play.b + 0.2f) << "orange";
    EXPECT_GE(rectOf(*parts.playButton).Size().y / 0.5f, 140.0f) << "at least 140 reference pixels high";

    // The opponent's figures stand on screen, badges in their level's colour.
    const auto* cam = render::Camera::Main();
    ASSERT_EQ(cam, parts.look.leagueCamera->GetComponent<render::Camera>());
    const auto& colors = game::scenes::LevelBadgeColors();
    int figures = 0, badges = 0;
    for (const auto& ref : parts.leagueBoard->stands) {
        auto* f = ref->Player();
        if (!f) continue;
        ++figures;
        const glm::vec3 at3 = cam->WorldToScreenPoint(
            f->GetTransform().Position() + f->ui->Object().GetComponent<ui::Canvas>()->worldOffset,
            {540.0f, 960.0f});
        const glm::vec2 at(at3);
        EXPECT_GT(at.y, rectOf(*parts.leaguePanel->ranksPanel).max.y) << "below the table";
        EXPECT_LT(at.y, rectOf(*parts.playButton).min.y) << "above Play";
        const glm::vec3 want(colors[static_cast<std::size_t>(f->Level() - 1)]);
        if (near(pixel(img, at + glm::vec2(-10, 0)), want) || near(pixel(img, at + glm::vec2(10, 0)), want))
            ++badges;
    }
    EXPECT_EQ(figures, 4);
    EXPECT_GE(badges, 3);

    // The table: three team rows and the player's row, each with its banner drawn (not the row's colour).
    auto* ranks = parts.leaguePanel->ranksPanel.Get();
    for (const auto* row :
         {ranks->firstRow.Get(), ranks->secondRow.Get(), ranks->thirdRow.Get(), ranks->playerRank.Get()}) {
        const ui::ScreenRect banner = rectOf(*row->teamBanner);
        const ui::ScreenRect back = rectOf(*row);
        EXPECT_FALSE(
            near(pixel(img, banner.Center()), pixel(img, {back.max.x - 8.0f, back.Center().y}), 0.05f));
    }
    const glm::vec3 you =
        pixel(img, {rectOf(*ranks->playerRank).max.x - 200.0f, rectOf(*ranks->playerRank).Center().y});
    EXPECT_GT(you.b, you.r + 0.3f) << "the player's row is blue";
}

TEST_F(MenuScreenShotTest, StadiumShowsCoinsLevelsAndGreysTheUpgradeItCannotAfford) {
    UserStats::Instance().Coins = 3000;
    UserStats::Instance().StadiumLevel = 3;  // next: 5000
    UserStats::Instance().TicketsLevel = 2;  // next: 300
    StartMenu();
    Tap(*parts.stadiumTab);
    Steps(10);
    const render::Bitmap img = Shot("StadiumScreen");
    EXPECT_EQ(parts.buyStadium->price->text, "5000");
    EXPECT_EQ(parts.buyTickets->price->text, "300");
    EXPECT_TRUE(greyish(face(img, *parts.buyStadium))) << "5000 is more than 3000 coins";
    const glm::vec3 tickets = face(img, *parts.buyTickets);
    EXPECT_GT(tickets.g, tickets.r + 0.2f);
    EXPECT_GT(tickets.g, tickets.b + 0.2f) << "green: affordable";
    for (const auto* b : {parts.buyStadium, parts.buyTickets})
        EXPECT_GE(rectOf(*b).Size().y / 0.5f, 140.0f) << "at least 140 reference pixels high";
    EXPECT_EQ(parts.stadiumPanel->coinsText->text, "3000");
    EXPECT_EQ(parts.stadiumPanel->stadiumLevel->text, "3");
    EXPECT_EQ(parts.stadiumPanel->ticketsLevel->text, "2");
    // The third stadium model is the one shown.
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 3);
    EXPECT_TRUE(parts.look.stadiumModels->Shown()->ActiveSelf());
    // The bar: Stadium is the tinted tab now; its mark is gone, League's red mark still shows.
    const glm::vec3 selected =
        pixel(img, rectOf(*parts.bar->stadiumButton).Center() + glm::vec2(-60.0f, 26.0f));
    EXPECT_TRUE(near(selected, glm::vec3(1.0f, 253.0f / 255.0f, 215.0f / 255.0f), 0.08f));
    const glm::vec3 mark =
        pixel(img, rectOf(*parts.bar->leagueButtonInfoImage->GetComponent<ui::Image>()).Center() +
                       glm::vec2(-8.0f, 8.0f));
    EXPECT_GT(mark.r, 0.8f);
    EXPECT_LT(mark.g, 0.35f) << "red";
}

}  // namespace
