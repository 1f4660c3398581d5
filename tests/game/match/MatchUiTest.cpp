// The match HUD, goal banners, end panel and camera effects, on a headless engine driven by its clock.
#include <glm/gtx/norm.hpp>

#include "engine/fx/CameraNoise.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MatchUi.h"
#include "support/TestSupport.h"

namespace {

using engine::core::SceneObject;
using game::match::EndScreenPanel;
using game::match::GameplayUI;

// Builds the match HUD alone, without a match, and drives it by ticking the engine. SetUp fixes
// the drawable at 1080 x 1920 before the HUD exists, ends the build scope, then runs one frame so
// that each test starts from a HUD that has been ticked once.
class MatchUiTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        StartFrameServices();
        Eng().Service<engine::render::FrameDrawing>().drawableSize = {1080, 1920};
        game::scenes::RegisterCatalogue(Eng());
        {
            engine::core::Engine::BuildScope scope(Eng());
            hud = &game::scenes::BuildMatchHud(Eng());
        }
        Frame();
    }
    void Frame() { Eng().Tick(1.0f / 60.0f); }
    // Presses and releases a finger on the centre of a UI element, as a player would.
    void Tap(SceneObject& element) {
        // Layout runs first so that the rectangle read next reflects the element's current
        // position, for instance after a slide.
        Eng().Service<engine::ui::UiSystem>().Layout();
        const glm::vec2 px = element.GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center();
        auto& in = Eng().Service<engine::input::PointerInput>();
        in.TouchDown(1, px);
        // A frame between press and release lets the UI see the finger down before it goes up.
        Frame();
        in.TouchUp(1, px);
        Frame();
    }
    static float scaleOf(SceneObject& o) { return o.GetTransform().LocalScale().x; }
    EndScreenPanel& panel() { return *hud->endGamePanel.Get(); }

    // Points at the HUD built in SetUp; the fixture does not delete it.
    GameplayUI* hud = nullptr;
};

TEST_F(MatchUiTest, SetUIShowsZeroScoresTheClockAtSixtyAndBothBanners) {
    // Switched on beforehand, so the later check proves that SetUI itself hides the tutorial.
    hud->tutorialPanel->SetActive(true);
    hud->SetUI([] {}, glm::vec2(0.0f, 7.0f));
    EXPECT_EQ(hud->playerScore->text, "0");
    EXPECT_EQ(hud->opponentScore->text, "0");
    EXPECT_EQ(hud->timeText->text, "60");
    EXPECT_FALSE(hud->tutorialPanel->ActiveSelf());
    auto& res = game::foundation::ResourcesPooler::Instance();
    // Two missing sprites would compare equal, so the image must hold one before it is compared
    // with the pooler's. The vector passed to SetUI carries banner indices, x for the player and y
    // for the opponent.
    ASSERT_TRUE(hud->playerImage->sprite);
    EXPECT_EQ(hud->playerImage->sprite, res.GetBannerSprite(0));
    EXPECT_EQ(hud->opponentImage->sprite, res.GetBannerSprite(7));
}

TEST_F(MatchUiTest, ClockAndScoresAreWrittenAsPlainDigits) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{60, "60"}, {5, "5"}, {0, "0"}, {59, "59"}};  // seconds only, no "0:05"
    for (const auto& c : cases) {
        hud->SetTime(c.value);
        EXPECT_EQ(hud->timeText->text, c.text);
    }
    hud->SetScore(12, 3);
    EXPECT_EQ(hud->playerScore->text, "12");
    EXPECT_EQ(hud->opponentScore->text, "3");
}

TEST_F(MatchUiTest, TheLastTenSecondsTurnTheClockRedWithABeatEachSecond) {
    hud->SetUI([] {}, glm::vec2(0.0f));
    // The beat scales the parent of the digits, not the text object itself, so the scale is read
    // from there.
    SceneObject& plate = *hud->timeText->Object().Parent();
    // Eleven is the last calm value and ten the first red one, which pins the threshold from both
    // sides.
    hud->SetTime(11);
    Frame();
    const glm::vec4 calm = hud->timeText->color;
    EXPECT_LT(calm.r, 0.5f);
    hud->SetTime(10);
    Frame();
    EXPECT_GT(hud->timeText->color.r, hud->timeText->color.b + 0.4f) << "red digits";
    EXPECT_GT(scaleOf(plate), 1.05f);
    // By 0.4 s the beat is over and the plate must be back at its full size, ready for the next
    // second.
    Advance(0.4f);
    EXPECT_FLOAT_EQ(scaleOf(plate), 1.0f);
    hud->SetTime(60);  // a new match's clock is calm again
    Frame();
    EXPECT_EQ(hud->timeText->color, calm);
}

TEST_F(MatchUiTest, RefreshButtonRunsTheRefreshActionThroughAPress) {
    int refreshes = 0;
    hud->SetUI([&] { ++refreshes; }, glm::vec2(0.0f));
    SceneObject* button = hud->Object().FindChild("RefreshButton");
    ASSERT_TRUE(button);
    const auto rect = button->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    EXPECT_GE(rect.Size().y, 140.0f) << "a thumb-sized button on the reference canvas";
    Tap(*button);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MatchUiTest, TutorialPanelGrowsInWhenShown) {
    hud->SetUI([] {}, glm::vec2(0.0f));
    hud->SetTutorial();
    SceneObject& t = *hud->tutorialPanel.Get();
    EXPECT_TRUE(t.ActiveSelf());
    // No frame has run since SetTutorial, so the small starting scale must be set by the call
    // itself.
    EXPECT_LT(scaleOf(t), 1.0f);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(scaleOf(t), 1.0f);
}

TEST_F(MatchUiTest, GoalBannerSpinsInStaysAndSpinsOut) {
    SceneObject& mine = *hud->resultText->playerScoreText.Get();
    EXPECT_EQ(scaleOf(mine), 0.0f) << "hidden at rest";
    hud->TriggerGoal(true);
    Advance(0.3f);
    EXPECT_FLOAT_EQ(scaleOf(mine), 1.0f);
    Advance(1.9f);  // 2.2 s
    EXPECT_FLOAT_EQ(scaleOf(mine), 1.0f);
    // The removal starts at 2.25 s and ends at 2.5 s. The check at 2.2 s falls just before it and
    // this one, at 2.55 s, just after.
    Advance(0.35f);  // 2.55 s: the removal at 2.25 s has run its 0.25 s
    EXPECT_EQ(scaleOf(mine), 0.0f);
    EXPECT_EQ(scaleOf(*hud->resultText->opponentScoreText.Get()), 0.0f);
}

// Removals are neither cancelled nor postponed by a later goal. Goals at 0 s and 1 s schedule them
// for 2.25 s and 3.25 s; the first hides the banner although the second goal is only 1.25 s old.
TEST_F(MatchUiTest, TwoGoalsOneSecondApartShareTheFirstRemoval) {
    SceneObject& mine = *hud->resultText->playerScoreText.Get();
    hud->TriggerGoal(true);
    Advance(1.0f);
    hud->TriggerGoal(true);
    Advance(1.2f);  // 2.2 s after the first goal
    EXPECT_FLOAT_EQ(scaleOf(mine), 1.0f);
    Advance(0.35f);  // the first goal's removal (at 2.25 s) takes the second banner down
    EXPECT_EQ(scaleOf(mine), 0.0f);
    // This reaches 3.55 s, past the second removal, which must leave the scale at 0 and no tween
    // running.
    Advance(1.0f);  // the second removal finds nothing showing
    EXPECT_EQ(scaleOf(mine), 0.0f);
    EXPECT_EQ(engine::fx::Tweener::Get().CountOf(mine), 0);
}

TEST_F(MatchUiTest, AGoalByEachSideSwapsTheBanners) {
    SceneObject& mine = *hud->resultText->playerScoreText.Get();
    SceneObject& theirs = *hud->resultText->opponentScoreText.Get();
    hud->TriggerGoal(true);
    Advance(1.0f);
    hud->TriggerGoal(false);
    // At 1.3 s the first goal's own removal is still almost a second away, so the player's banner
    // can only have gone because the other side scored.
    Advance(0.3f);
    EXPECT_EQ(scaleOf(mine), 0.0f);
    EXPECT_FLOAT_EQ(scaleOf(theirs), 1.0f);
}

TEST_F(MatchUiTest, EndPanelShowsTheResultImageColourAndDecoration) {
    struct Case {
        const char* name;
        glm::vec2 score;
        const char* shown;
        glm::u8vec4 colour;
        bool decoration;
    };
    const EndScreenPanel& p = panel();
    // The same panel is shown for each case without being closed in between. With the win first,
    // the draw also proves that the decoration and its tween are switched off again.
    const Case cases[] = {
        {"win", {3, 1}, "WinImage", p.winColor, true},
        {"draw", {2, 2}, "DrawImage", p.drawColor, false},
        {"loss", {0, 1}, "LoseImage", p.loseColor, false},
    };
    for (const auto& c : cases) {
        hud->ShowEndGamePanel(c.score, glm::vec2(0, 4), c.score.x > c.score.y, 1600, [] {});
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(panel().Object().ActiveSelf());
        for (const char* name : {"WinImage", "DrawImage", "LoseImage"})
            EXPECT_EQ(panel().Object().FindChild(name)->ActiveSelf(), std::string(name) == c.shown) << name;
        const glm::vec4 expected = glm::vec4(c.colour) / 255.0f;
        EXPECT_EQ(panel().backgroundColor->color, expected);
        EXPECT_EQ(panel().effect->ActiveSelf(), c.decoration);
        EXPECT_EQ(engine::fx::Tweener::Get().CountOf(*panel().effect.Get()) > 0, c.decoration);
        EXPECT_EQ(panel().playerOneScore->text, std::to_string(static_cast<int>(c.score.x)));
        EXPECT_EQ(panel().playerTwoScore->text, std::to_string(static_cast<int>(c.score.y)));
        EXPECT_EQ(panel().coinsText->text, "1600");
        EXPECT_TRUE(panel().playerTwoLogo->sprite);
    }
}

TEST_F(MatchUiTest, WinDecorationTurnsOnceEverySevenAndAHalfSeconds) {
    hud->ShowEndGamePanel({1, 0}, {0, 1}, true, 200, [] {});
    SceneObject& fx = *panel().effect.Get();
    // Follows where the local x axis points, which avoids comparing angles that wrap or
    // quaternions whose sign may differ.
    auto pointing = [&] { return fx.GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f); };
    Advance(3.75f);  // half a turn
    EXPECT_NEAR(pointing().x, -1.0f, 0.01f);
    // The total is now 9.375 s, or 450 degrees at 48 degrees a second, leaving 90. Pointing to +y
    // also fixes the direction of the turn, which half a turn cannot tell.
    Advance(3.75f + 1.875f);  // one whole turn and a quarter
    EXPECT_NEAR(pointing().y, 1.0f, 0.02f);
    EXPECT_TRUE(fx.ActiveSelf());
}

TEST_F(MatchUiTest, ContinueSlidesInFromTheLeftAndTheTableRises) {
    // Resting places are read before the first showing, since showing the panel moves both
    // elements at once.
    const glm::vec2 buttonRest = panel().continueButton->anchoredPosition;
    const glm::vec2 tableRest = panel().tablePanel->anchoredPosition;
    hud->ShowEndGamePanel({1, 0}, {0, 1}, true, 200, [] {});
    EXPECT_EQ(panel().continueButton->anchoredPosition, glm::vec2(-1000.0f, buttonRest.y));
    EXPECT_EQ(panel().tablePanel->anchoredPosition, tableRest - glm::vec2(0.0f, 50.0f));
    Advance(0.1f);
    // After 0.1 s the table is about halfway up its 50 units, while the button still has more than
    // 300 units to go.
    EXPECT_NEAR(panel().tablePanel->anchoredPosition.y, tableRest.y - 25.0f, 3.0f);
    EXPECT_LT(panel().continueButton->anchoredPosition.x, buttonRest.x - 300.0f);
    Advance(0.5f);
    EXPECT_EQ(panel().continueButton->anchoredPosition, buttonRest);
    EXPECT_EQ(panel().tablePanel->anchoredPosition, tableRest);
    // A second showing starts from the same resting places.
    hud->ShowEndGamePanel({0, 0}, {0, 1}, false, 150, [] {});
    EXPECT_EQ(panel().continueButton->anchoredPosition, glm::vec2(-1000.0f, buttonRest.y));
    // The stored rest position must survive a showing; if it were taken again from the displaced
    // button, the slide would end in the wrong place.
    EXPECT_EQ(panel().continueButtonPosition, buttonRest);
}

TEST_F(MatchUiTest, ContinueRunsTheActionOnceAndHidesThePanel) {
    int continues = 0;
    hud->ShowEndGamePanel({2, 1}, {0, 1}, true, 400, [&] { ++continues; });
    // Tap aims at the button's centre, so the slide must be over before the finger goes down.
    Advance(0.6f);  // the button has slid in
    SceneObject* button = panel().Object().FindChild("ContinueButton");
    ASSERT_TRUE(button);
    EXPECT_GE(button->GetComponent<engine::ui::RectTransform>()->GetScreenRect().Size().y, 140.0f);
    Tap(*button);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(engine::fx::Tweener::Get().CountOf(*panel().effect.Get()), 0) << "decoration stopped";
    Advance(0.25f);
    EXPECT_FALSE(panel().Object().ActiveSelf());
}

TEST_F(MatchUiTest, ContinueWithoutAnActionOnlyResetsThePanel) {
    // With a null action the button must skip the call and still close the panel, which is hidden
    // after the same 0.25 s wait.
    hud->ShowEndGamePanel({2, 1}, {0, 1}, true, 400, nullptr);
    EXPECT_NO_THROW(panel().Continue_Button());
    Advance(0.25f);
    EXPECT_FALSE(panel().Object().ActiveSelf());
}

class CameraEffectsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        Eng().Service<engine::fx::ParticleService>();
        engine::core::Engine::BuildScope scope(Eng());
        auto& rig = Eng().CreateObject("MatchCamera");
        rig.AddComponent<engine::render::Camera>();
        effects = &game::scenes::AddCameraEffects(rig);
    }
    float gain() const { return effects->cameraNoise->amplitudeGain; }
    game::match::CameraEffects* effects = nullptr;
};

TEST_F(CameraEffectsTest, ShakeCalmsLinearlyToStillness) {
    Steps(1);
    // gain() reads through cameraNoise, so the pointer is asserted before the first reading.
    ASSERT_TRUE(effects->cameraNoise);
    EXPECT_EQ(gain(), 0.0f);
    effects->Shake();
    EXPECT_FLOAT_EQ(gain(), 2.0f);
    Steps(50);  // 1 s
    // The gain falls from 2 by 1 a second, or 0.02 a step. The tolerance of 0.03 allows for one
    // step more or less.
    EXPECT_NEAR(gain(), 1.0f, 0.03f);
    EXPECT_TRUE(effects->IsShaking());
    Steps(50);  // 2 s (give or take the sum of the float steps)
    EXPECT_NEAR(gain(), 0.0f, 0.03f);
    // Rounding may leave a tiny remainder after 100 steps; one more step must bring the gain to
    // exactly 0 and end the shake.
    Steps(1);
    EXPECT_EQ(gain(), 0.0f);
    EXPECT_FALSE(effects->IsShaking());
}

TEST_F(CameraEffectsTest, ASecondShakeStartsOver) {
    Steps(1);
    effects->Shake();
    // After 1.5 s the gain is down to about 0.5. The second shake puts it back to 2, so a second
    // later it reads 1; had the first simply run on, it would read 0.
    Steps(75);
    effects->Shake();
    Steps(50);
    EXPECT_NEAR(gain(), 1.0f, 0.03f);
}

TEST_F(CameraEffectsTest, ConfettiBurstsOverThePitch) {
    Steps(1);
    effects->ShowConfette();
    // Five steps are 0.1 s, by which time more than 100 particles must be alive, so they come as a
    // burst and not a trickle.
    Steps(5);
    auto* fx = effects->confettiEffect.Get();
    ASSERT_TRUE(fx);
    EXPECT_GT(fx->ParticleCount(), 100);
}

}  // namespace
