// What a player reads off the match, drawn offscreen by the real renderer: each footballer's level
// on its mark, the call when a side collects a power-up, and the arrow toward a ball the camera
// does not show. PITCHBLOCK_TEST_DUMP=folder keeps the pictures.
#include <string>

#include <gtest/gtest.h>

#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "game/match/hud/BallPointer.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/scenes/Scenes.h"
#include "support/OffscreenView.h"
#include "support/TestSupport.h"

namespace {

using testing_support::PixelAt;

// The tests compare positions with fractions of this size, where y = 0 is the top of the picture.
constexpr int kW = 540;
constexpr int kH = 960;

// Loads the whole play scene and draws it into a view it opens itself. Tests find the live objects
// by type, act on them through their public members, and let shot() run the match on before they
// read the pixels. The match keeps playing during the shots, so positions are looked up again
// after each one.
class MatchReadingShotTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        std::string error;
        // If the view cannot be opened, set-up stops here and the test body is skipped, but
        // TearDown still runs and must cope with an engine that loaded nothing.
        ASSERT_TRUE(_view.Open(kW, kH, {}, error)) << error;
        // The returned services are dropped, as asking for them is all that is wanted. This
        // happens before the scene loads, and so does turning the tutorial off, so the scene
        // starts as an ordinary match.
        Eng().Service<engine::input::PointerInput>();
        Eng().Service<engine::fx::Tweener>();
        Eng().Service<engine::fx::ParticleService>();
        Eng().Service<engine::ui::UiSystem>();
        Eng().Service<engine::render::FrameDrawing>().drawableSize = _view.Size();
        game::scenes::RegisterScenes(Eng());
        game::foundation::GameConfig::Instance().SetIsInTutorial(false);
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    }
    void TearDown() override {
        // The reverse of the set-up, where the view came first: the engine goes down while the
        // view it drew into is still open.
        ShutdownEngine();
        _view.Close();
    }
    // Frames before the last are ticked and thrown away, so the picture holds the final tick
    // alone, whatever the length of the wait.
    engine::render::Bitmap shot(const char* name, float seconds) {
        auto& drawing = Eng().Service<engine::render::FrameDrawing>();
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            Eng().Tick(1.0f / 30.0f);
            drawing.Clear();
        }
        Eng().Tick(1.0f / 60.0f);
        return _view.Draw(Eng(), std::string("reading_") + name);
    }
    static glm::vec2 centreOf(const engine::core::Component& c) {
        return c.Object().GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center();
    }
    static engine::ui::ScreenRect rectOf(const engine::core::Component& c) {
        return c.Object().GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    }
    // Finds the formation of the player or of the computer by asking each one in the scene; null
    // when there is none for that side.
    game::match::PlayFormationController* side(bool player) {
        for (auto* f : Eng().FindObjectsOfType<game::match::PlayFormationController>())
            if (f->IsPlayer() == player) return f;
        return nullptr;
    }

private:
    testing_support::OffscreenView _view;
};

TEST_F(MatchReadingShotTest, EveryFootballerShowsItsLevelOnItsMarkInItsSidesColour) {
    const auto img = shot("levels", 0.5f);
    int marks = 0;
    for (auto* mark : Eng().FindObjectsOfType<game::match::PlayerFormationMark>()) {
        ASSERT_TRUE(mark->levelText && mark->levelBackground);
        // A mark does not say whose it is, so its side is read from the hierarchy: the player's
        // marks hang under the player's formation parent, and the rest count as the computer's.
        const bool player =
            mark->Object().GetTransform().IsChildOf(side(true)->formationParent->GetTransform());
        EXPECT_EQ(mark->levelText->text, std::to_string(mark->Level()));
        EXPECT_GE(mark->Level(), 1);
        const auto r = rectOf(*mark->levelBackground);
        EXPECT_GT(r.Size().x, 12.0f) << "big enough to read at 540x960";
        // Between the digit and the ring: the badge's own colour, the side's kit colour.
        const glm::vec3 face = PixelAt(img, r.Center() + glm::vec2(-0.28f * r.Size().x, 0.0f));
        if (player) {
            EXPECT_GT(face.b, face.r + 0.2f) << "the player's badge is blue";
        } else {
            EXPECT_GT(face.r, face.b + 0.2f) << "the computer's badge is red";
        }
        // The digit is white on it.
        float brightest = 0.0f;
        for (float dx = -4.0f; dx <= 4.0f; dx += 1.0f) {
            for (float dy = -6.0f; dy <= 6.0f; dy += 1.0f) {
                const glm::vec3 p = PixelAt(img, r.Center() + glm::vec2(dx, dy));
                brightest = std::max(brightest, std::min({p.r, p.g, p.b}));
            }
        }
        EXPECT_GT(brightest, 0.8f) << "a white digit";
        ++marks;
    }
    // Guards against an empty search, with which the loop above would pass without checking
    // anything.
    EXPECT_GE(marks, 3) << "both sides' footballers";
}

// Covers five kinds of power-up, with the sides taking turns so that the colour has to change from
// one call to the next.
TEST_F(MatchReadingShotTest, APowerUpPickUpIsCalledOutInTheColourOfTheSideThatGotIt) {
    struct Case {
        const char* name;
        bool player;
        game::CollectablePowerUp kind;
        const char* call;
    };
    const Case cases[] = {
        {"freeze", true, game::CollectablePowerUp::FreezeOpponent, "FREEZE!"},
        {"big_ball", false, game::CollectablePowerUp::BigBall, "BIG BALL!"},
        {"fire", true, game::CollectablePowerUp::FireBall, "FIRE BALL!"},
        {"speed", false, game::CollectablePowerUp::MovementSpeed, "SPEED!"},
        {"bouncy", true, game::CollectablePowerUp::BouncyBall, "BOUNCY!"},
    };
    auto* hud = Eng().FindObjectOfType<game::match::GameplayUI>();
    ASSERT_NE(hud, nullptr);
    shot("before", 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = side(c.player);
        ASSERT_TRUE(f && f->onPickedUp) << "the match flow listens to every pick-up";
        // Calls the formation's callback directly, as if its side had just collected the power-up.
        // No ball or power-up has to meet on the pitch, so the test depends only on what the match
        // does with the news.
        f->onPickedUp(c.kind);
        const auto img = shot(c.name, 0.3f);
        // The cases follow each other by about 0.3 s, and each new call has to be the one on show,
        // whatever was shown before.
        EXPECT_EQ(hud->NoticeShown(), c.call);
        const auto r = rectOf(*hud->noticeFace);
        // Low on the pill's face, below its shine and clear of the caption.
        const glm::vec3 face = PixelAt(img, {r.min.x + 0.05f * r.Size().x, r.Center().y + 0.1f * r.Size().y});
        if (c.player) {
            EXPECT_GT(face.g, face.r + 0.3f) << "green for the player's side";
        } else {
            EXPECT_GT(face.r, face.g + 0.4f) << "red for the computer's";
        }
    }
    // Waits half a second longer than a notice lasts, counted from the last case, after which the
    // text must be empty.
    shot("after", game::match::GameplayUI::kNoticeSeconds + 0.5f);
    EXPECT_EQ(hud->NoticeShown(), "") << "the call goes away by itself";
}

TEST_F(MatchReadingShotTest, AnArrowAtTheEdgePointsToABallTheCameraDoesNotShow) {
    shot("ball_in_view", 2.0f);  // the ball is spawned at the kick-off and has landed
    auto* pointer = Eng().FindObjectOfType<game::match::BallPointer>();
    auto* ball = Eng().FindObjectOfType<game::match::BallObject>();
    ASSERT_TRUE(pointer && ball);
    // Checked first, so that the arrow seen later can only come from moving the ball.
    EXPECT_FALSE(pointer->IsShown()) << "a ball on the pitch needs no arrow";

    // A lob high over the centre spot, above the top of the picture, held there.
    auto* body = ball->Object().GetComponent<engine::physics::RigidBody>();
    // A kinematic body is not pulled down by gravity, so the ball stays at height 70 while the
    // frames run. Its x of 6 puts it to the right of the middle, which the arrow has to reflect.
    body->SetKinematic(true);
    ball->GetTransform().SetPosition({6.0f, 70.0f, 0.0f});
    const auto img = shot("ball_above", 0.2f);
    ASSERT_TRUE(pointer->IsShown());
    // The arrow must lie within the top 192 pixels and to the right of x = 270. Its centre is then
    // also the spot where its colour is read.
    const glm::vec2 at = centreOf(*pointer->arrow);
    EXPECT_LT(at.y, kH * 0.2f) << "at the top edge";
    EXPECT_GT(at.x, kW * 0.5f) << "toward the ball's side";
    const glm::vec3 face = PixelAt(img, at);
    EXPECT_GT(face.r, 0.8f);
    EXPECT_GT(face.g, 0.6f);
    EXPECT_LT(face.b, 0.4f) << "a gold arrow";
}

}  // namespace
