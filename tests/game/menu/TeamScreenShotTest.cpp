// The Team screen drawn for real (offscreen GL): a full-looking board, and a drag in progress.
// PITCHBLOCK_TEST_DUMP=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/GameData.h"
#include "game/progress/UserStats.h"
#include "game/scenes/MenuFootballer.h"
#include "support/MenuBoardTest.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;

class TeamScreenShotTest : public testing_support::OffscreenShotTest<testing_support::MenuBoardTest> {
protected:
    TeamScreenShotTest() : OffscreenShotTest(540, 960, 1024) {}

    static glm::vec3 pixel(const render::Bitmap& img, glm::vec2 p) {
        return testing_support::PixelAt(img, p);
    }
    // The level badge of a figure: where it is drawn, and its colour.
    glm::vec2 badgeAt(game::formation::FormationDummyPlayer& f) {
        auto* canvas = f.ui->Object().GetComponent<ui::Canvas>();
        return ScreenOf(f.GetTransform().Position() + canvas->worldOffset);
    }
    static bool near(const glm::vec3& a, const glm::vec3& b) { return testing_support::Near(a, b); }

    // A team that fills most of the board: every level, a few gaps.
    void fullLookingTeam() {
        auto& record = game::progress::UserStats::Instance();
        record.Coins = 1840;
        record.Wins = 12;
        record.Losses = 3;
        record.PlayersPurchased = 9;
        game::progress::GameData data;
        const auto& cells = data.AllowedCoordinates();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i % 7 == 3) continue;
            const int level = 1 + static_cast<int>((i * 3 + i / 5) % 5);
            record.TeamStats->PlayerFormation->push_back(
                game::progress::MakeSlot(level, static_cast<int>(cells[i].y), static_cast<int>(cells[i].x)));
        }
    }
};

TEST_F(TeamScreenShotTest, AFullLookingBoardWithBadgesCoinsAndAnAvailableBuyButton) {
    fullLookingTeam();
    BuildBoard(true);
    ShowTeamScreen();
    Steps(30);  // the hint scales in
    const render::Bitmap img = Shot("TeamScreen");
    // Badges in their level's colour over the figures.
    const auto& colors = game::scenes::LevelBadgeColors();
    int badgesSeen = 0, figures = 0;
    for (const auto& ref : Board().stands) {
        auto* f = ref->Player();
        if (!f) continue;
        ++figures;
        const glm::vec3 want(colors[static_cast<std::size_t>(f->Level() - 1)]);
        // The number sits in the middle; the disc's colour shows either side of it.
        const glm::vec2 at = badgeAt(*f);
        if (near(pixel(img, at + glm::vec2(-10, 0)), want) || near(pixel(img, at + glm::vec2(10, 0)), want))
            ++badgesSeen;
    }
    EXPECT_GE(figures, 30);
    EXPECT_GE(badgesSeen, figures * 3 / 4) << "most badges show their level's colour";
    // The buy button is green: the player can afford one and the board has room.
    auto& buyRect = *Parts().panel->buyButton->Object().GetComponent<ui::RectTransform>();
    const glm::vec3 face = pixel(img, buyRect.GetScreenRect().min + glm::vec2(30.0f, 20.0f));
    EXPECT_GT(face.g, face.r + 0.2f);
    EXPECT_GT(face.g, face.b + 0.2f);
}

TEST_F(TeamScreenShotTest, ADragInProgressLiftsTheFigureOffItsStand) {
    fullLookingTeam();
    game::progress::UserStats::Instance().Coins = 20;  // cannot afford: the grey button
    BuildBoard(true);
    ShowTeamScreen();
    auto* f = FigureAt(4, 1);
    ASSERT_NE(f, nullptr);
    const glm::vec2 before = badgeAt(*f);
    // On the chest, as a player takes it: at its feet the tall figure in front would be under the finger.
    Press(ScreenOf(f->GetTransform().Position() + glm::vec3(0.0f, 0.9f, 0.0f)));
    ASSERT_EQ(Parts().dragDrop->selected.Get(), f);
    const glm::vec3 over = (GroundAt(5, 2) + GroundAt(6, 2)) * 0.5f;
    for (int i = 0; i < 30; ++i) MoveTo(ScreenOf(over));
    const render::Bitmap img = Shot("TeamScreenDrag");
    const glm::vec2 after = badgeAt(*f);
    EXPECT_GT(glm::distance(before, after), 40.0f) << "the figure follows the finger";
    const glm::vec3 want(game::scenes::LevelBadgeColors()[static_cast<std::size_t>(f->Level() - 1)]);
    EXPECT_TRUE(near(pixel(img, after + glm::vec2(-10, 0)), want) ||
                near(pixel(img, after + glm::vec2(10, 0)), want))
        << "its badge is drawn where it floats";
    auto& buyRect = *Parts().panel->buyButton->Object().GetComponent<ui::RectTransform>();
    const glm::vec3 face = pixel(img, buyRect.GetScreenRect().min + glm::vec2(30.0f, 20.0f));
    EXPECT_LT(std::abs(face.g - face.r), 0.1f) << "grey while it cannot buy";
    Release(ScreenOf(over));
}

}  // namespace
