// The match HUD as the player sees it, drawn offscreen by the real renderer: during play, with a
// goal banner up, and the end panel of a win. PITCHBLOCK_TEST_DUMP=folder keeps the pictures.

#include <string>

#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/match/flow/EndScreenPanel.h"
#include "game/match/hud/GameplayUI.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MatchUi.h"
#include "game/scenes/SceneLooks.h"
#include "game/scenes/Showcase.h"
#include "support/OffscreenView.h"
#include "support/TestSupport.h"

namespace {

using engine::core::SceneObject;

// The picture's size in pixels. Sampling offsets in the tests are pixels too, so a change of size
// means checking them again.
constexpr int kW = 540;
constexpr int kH = 960;

using testing_support::PixelAt;

// Sets up only the look, the line-up and the HUD, without loading a scene, so the tests drive the
// HUD by calling it directly. Each test puts the HUD in a state, lets time pass with shot(), and
// reads single pixels near elements located with at(). Screen y grows downward, so a positive y
// offset lies below the centre. Samples sit off centre to hit a plate or ribbon instead of the
// text on it.
class MatchHudShotTest : public testing_support::OffscreenShotTest<testing_support::HeadlessTest> {
protected:
    MatchHudShotTest() : OffscreenShotTest(kW, kH) {}
    void SetUp() override {
        OffscreenShotTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the building below would go on without a usable view.
        if (HasFatalFailure()) return;
        StartFrameServices();
        game::scenes::RegisterCatalogue(Eng());
        engine::core::Engine::BuildScope scope(Eng());
        game::scenes::BuildMatchLook(Eng());
        game::scenes::BuildMatchLineUp(Eng());
        hud = &game::scenes::BuildMatchHud(Eng());
    }
    // Runs the engine for roughly the given time in ticks of 1/30 s, then one tick of 1/60 s whose
    // drawing is kept for the picture. For 0.2 s that is about six discarded frames and one drawn.
    // Without the clearing, the picture would pile up all of them.
    engine::render::Bitmap shot(const char* name, float seconds) {
        const glm::ivec2 size = View().Size();
        Eng().Service<engine::render::FrameDrawing>().drawableSize = size;
        auto& drawing = Eng().Service<engine::render::FrameDrawing>();
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            Eng().Tick(1.0f / 30.0f);
            drawing.Clear();  // frames not drawn leave nothing behind
        }
        Eng().Tick(1.0f / 60.0f);
        return View().Draw(Eng(), std::string("hud_") + name);
    }
    // Where a UI element's centre is on screen.
    glm::vec2 at(const char* path) {
        // A wrong path fails the test but gives the origin instead of a null access, so the
        // remaining checks still run and report.
        SceneObject* o = hud->Object().FindChild(path);
        EXPECT_TRUE(o) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center() : glm::vec2(0.0f);
    }

    game::match::GameplayUI* hud = nullptr;
};

TEST_F(MatchHudShotTest, PlayGoalBannerAndTheEndPanelOfAWin) {
    hud->SetUI([] {}, glm::vec2(0.0f, 3.0f));
    hud->SetTime(42);
    hud->SetScore(1, 0);
    const auto play = shot("play", 0.2f);
    // The clock sits on a light plate between two dark halves of the score bar.
    const glm::vec3 clockPlate = PixelAt(play, at("ScoreBar/ClockBack") + glm::vec2(-45.0f, -10.0f));
    EXPECT_GT(clockPlate.r + clockPlate.g + clockPlate.b, 2.6f) << "light plate under the clock";
    const glm::vec3 bar = PixelAt(play, at("ScoreBar") + glm::vec2(-120.0f, 40.0f));
    EXPECT_LT(bar.r + bar.g + bar.b, 0.9f) << "dark score bar";
    const glm::vec3 refresh = PixelAt(play, at("RefreshButton") + glm::vec2(-30.0f, 30.0f));
    EXPECT_GT(refresh.b, refresh.r + 0.25f) << "blue refresh button";

    hud->TriggerGoal(true);
    const auto goal = shot("goal", 0.4f);
    const glm::vec3 ribbon = PixelAt(goal, at("GoalBanners/PlayerGoal") + glm::vec2(-150.0f, 30.0f));
    EXPECT_GT(ribbon.r, 0.8f);
    EXPECT_GT(ribbon.g, 0.55f);
    EXPECT_LT(ribbon.b, 0.35f) << "gold GOAL! ribbon";

    hud->ShowEndGamePanel({2, 1}, {0, 3}, true, 1600, [] {});
    const auto end = shot("end_win", 1.0f);
    // Six pixels in from the bottom left corner, where the panel's background shows with nothing
    // in front of it. Purple means that both blue and red exceed green.
    const glm::vec3 corner = PixelAt(end, {6.0f, kH - 6.0f});
    EXPECT_GT(corner.b, corner.g + 0.15f) << "win purple behind the panel";
    EXPECT_GT(corner.r, corner.g);
    const glm::vec3 button = PixelAt(end, at("EndPanel/ContinueButton") + glm::vec2(-120.0f, 0.0f));
    EXPECT_GT(button.g, button.r + 0.2f) << "green Continue";
    const glm::vec3 card = PixelAt(end, at("EndPanel/Table") + glm::vec2(0.0f, 130.0f));
    EXPECT_GT(card.r + card.g + card.b, 2.5f) << "light result card";
}

// Runs all three results through the same panel. The loss comes last on purpose of order: the step
// shown by the two wins before it must be gone again, although levels 3 and 4 are passed in for
// the loss as well.
TEST_F(MatchHudShotTest, TheEndPanelTellsTheLeagueStepOfAWinAndShortensBigRewards) {
    struct Case {
        const char* what;
        glm::vec2 score;
        int from, to;
        int reward;
        const char* step;  // null: no step shown
        const char* coins;
    };
    const Case cases[] = {
        {"a win climbs a level", {2, 1}, 3, 4, 1600, "LEAGUE 3 \u2192 4", "1600"},
        {"a win at the top stays there", {1, 0}, 15, 15, 200, "LEAGUE 15 \u2605 TOP", "200"},
        {"a loss has no step; a huge reward is shortened", {0, 2}, 3, 4, 2147483647, nullptr, "2.1B"},
    };
    hud->SetUI([] {}, glm::vec2(0.0f, 3.0f));
    auto* panel = hud->endGamePanel.Get();
    ASSERT_NE(panel, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Follows from the goals: 2 to 1 is a win, 0 to 2 is not.
        const bool win = c.score.x > c.score.y;
        // The step is handed over before the panel is shown, and again for each case, so no case
        // relies on what the last one left.
        panel->SetLeagueStep(win, c.from, c.to);
        hud->ShowEndGamePanel(c.score, {0, 3}, win, c.reward, [] {});
        const auto img = shot(("end_step_" + std::to_string(n++)).c_str(), 0.8f);
        EXPECT_EQ(panel->coinsText->text, c.coins);
        // Only the last case exceeds 999999, which is why a single literal will do here. Another
        // reward of a million or more in the table would need its own text.
        EXPECT_EQ(panel->coinsFullText->text, c.reward > 999999 ? "2,147,483,647 COINS" : "")
            << "every digit under a shortened reward";
        // The object is there even when no step is shown; a loss only switches it off. Hence the
        // null check applies to each case and the active check tells them apart.
        SceneObject* step = hud->Object().FindChild("EndPanel/LeagueStep");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->ActiveSelf(), c.step != nullptr);
        // Nothing is left to measure on a hidden step. The picture has been drawn by now, so a
        // loss still leaves one.
        if (!c.step) continue;
        EXPECT_EQ(panel->leagueStepText->text, c.step);
        // A dark plate with gold letters on it, between the table and Continue.
        const glm::vec2 centre = at("EndPanel/LeagueStep");
        EXPECT_GT(centre.y, at("EndPanel/Table").y);
        EXPECT_LT(centre.y, at("EndPanel/ContinueButton").y);
        int gold = 0;
        // Letters cover only part of the line, so one pixel could fall between two of them. The
        // scan reads 101 spots, 4 pixels apart, and asks for at least 9 gold ones.
        for (float dx = -200.0f; dx <= 200.0f; dx += 4.0f) {
            const glm::vec3 p = PixelAt(img, centre + glm::vec2(dx, 0.0f));
            if (p.r > 0.8f && p.g > 0.6f && p.b < 0.4f) ++gold;
        }
        EXPECT_GT(gold, 8) << "gold text on the plate";
        // 135 pixels left of the centre and 20 above it, to read the plate beside the gold line
        // rather than a letter.
        const glm::vec3 plate = PixelAt(img, centre + glm::vec2(-270.0f * 0.5f, -20.0f));
        EXPECT_LT(plate.r + plate.g + plate.b, 1.6f) << "dark plate";
    }
}

TEST_F(MatchHudShotTest, TutorialPanelLeavesThePlayersHalfAndTheButtonsClear) {
    hud->SetUI([] {}, glm::vec2(0.0f, 3.0f));
    hud->SetTutorial();
    const auto img = shot("tutorial", 0.7f);
    const auto panelRect = hud->tutorialPanel->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    // Screen y counts from the top, so the panel's lower edge must stay above 384 of 960 pixels.
    EXPECT_LT(panelRect.max.y, kH * 0.4f) << "the player's half, where the team stands, stays in view";
    const auto refresh =
        hud->Object().FindChild("RefreshButton")->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    // Two upright rectangles are apart if one ends before the other begins, in x or in y. One of
    // the four conditions is enough, and edges that just touch count as apart.
    const bool apart = panelRect.max.x <= refresh.min.x || panelRect.min.x >= refresh.max.x ||
                       panelRect.max.y <= refresh.min.y || panelRect.min.y >= refresh.max.y;
    EXPECT_TRUE(apart) << "the refresh button stays pressable";
    const glm::vec3 back = PixelAt(img, panelRect.Center() + glm::vec2(-160.0f, 0.0f));
    EXPECT_LT(back.r + back.g + back.b, 1.2f) << "dark panel behind the light text";
}

TEST_F(MatchHudShotTest, OpponentsBannerAndTheLossAndDrawPanels) {
    hud->SetUI([] {}, glm::vec2(0.0f, 3.0f));
    hud->SetTime(7);  // a late goal: the clock is in its hurry
    hud->TriggerGoal(false);
    const auto theirs = shot("opponent_goal", 0.4f);
    const glm::vec3 ribbon = PixelAt(theirs, at("GoalBanners/OpponentGoal") + glm::vec2(-150.0f, 25.0f));
    EXPECT_GT(ribbon.r, ribbon.g + 0.4f) << "red ribbon when the opponent scores";

    struct Case {
        const char* name;
        glm::vec2 score;
        const char* image;
    };
    const Case cases[] = {{"end_loss", {0, 2}, "EndPanel/LoseImage"},
                          {"end_draw", {1, 1}, "EndPanel/DrawImage"}};
    for (const auto& c : cases) {
        // Neither result is a win, so the flag is false for both; the reward is 150 for the draw
        // and 100 for the loss.
        hud->ShowEndGamePanel(c.score, {0, 3}, false, c.score.x == c.score.y ? 150 : 100, [] {});
        const auto img = shot(c.name, 0.7f);
        // The colour is taken from the panel itself, so the check follows a change of palette. A
        // channel of 0.8 must show as 0.6, give or take 0.06.
        const glm::vec4 expected = hud->endGamePanel->backgroundColor->color;
        const glm::vec3 corner = PixelAt(img, {6.0f, kH - 6.0f});
        // The shade over the background darkens it by a quarter.
        EXPECT_NEAR(corner.r, expected.r * 0.75f, 0.06f) << c.name;
        EXPECT_NEAR(corner.b, expected.b * 0.75f, 0.06f) << c.name;
        // Just inside the ribbon's left end, beside its caption.
        const auto r =
            hud->Object().FindChild(c.image)->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        // Compared with the corner of the same picture: the ribbon must be lighter than the bare
        // background by more than 0.3 in the sum of channels.
        const glm::vec3 face = PixelAt(img, {r.min.x + 22.0f, r.Center().y});
        EXPECT_GT(face.r + face.g + face.b, corner.r + corner.g + corner.b + 0.3f)
            << c.name << ": ribbon shows";
        // The effect belongs to a win, so it has to stay off for a loss and for a draw.
        EXPECT_FALSE(hud->endGamePanel->effect->ActiveSelf()) << c.name;
    }
}

}  // namespace
