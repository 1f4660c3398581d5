// The autopilot in the match scene: what its finger asks of the stick is what the stick takes,
// at the headless frame and at uneven window-like frames.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

using game::autopilot::AutopilotRun;

class AutopilotRunTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        Eng().Service<engine::input::PointerInput>();
        Eng().Service<engine::fx::Tweener>();
        Eng().Service<engine::fx::ParticleService>();
        Eng().Service<engine::ui::UiSystem>();
        Eng().Service<engine::render::FrameDrawing>().drawableSize = {540, 960};
        game::scenes::RegisterScenes(Eng());
        auto& o = Eng().CreateObject("Autopilot");
        Eng().DontDestroyOnLoad(&o);
        pilot = o.AddComponent<AutopilotRun>();
        pilot->autoplay = true;
        game::foundation::GameConfig::Instance().SetIsInTutorial(false);
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    }
    AutopilotRun* pilot = nullptr;
};

float median(std::vector<float> v) {
    if (v.empty()) return -1.0f;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST_F(AutopilotRunTest, TheStickTakesWhatTheFingerAsks) {
    struct Case {
        const char* name;
        std::vector<float> frames;  // frame lengths, used in turn
    };
    const Case cases[] = {
        // The headless app's frame.
        {"headless", {1.0f / 60.0f}},
        // A window at 120 Hz with the odd late frame: zero, one or two fixed steps per frame.
        {"window", {1.0f / 120.0f, 1.0f / 120.0f, 1.0f / 90.0f, 1.0f / 120.0f, 1.0f / 30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* stick = Eng().FindObjectOfType<engine::ui::Joystick>();
        ASSERT_NE(stick, nullptr);
        std::vector<float> errors;
        glm::vec2 askedBefore(0.0f);
        int moving = 0;
        for (int i = 0; i < 1500; ++i) {
            Eng().Tick(c.frames[static_cast<std::size_t>(i) % c.frames.size()]);
            // After a frame the stick holds what the finger asked in the frame before (the feed
            // of one frame reaches the UI in the next).
            if (stick->IsHeld() && askedBefore != glm::vec2(0.0f)) {
                errors.push_back(glm::length(stick->Direction() - askedBefore));
                if (glm::length(stick->Direction()) > 0.3f) ++moving;
            }
            askedBefore = pilot->Asked();
        }
        ASSERT_GT(errors.size(), 600u) << "the finger steered most of the time";
        EXPECT_GT(moving, 300) << "and the stick was deflected";
        EXPECT_LE(median(errors), 0.05f);
        // What the autopilot read off the knob on screen agrees.
        EXPECT_GE(pilot->StickFrames(), 300);
        EXPECT_LE(pilot->MedianStickError(), 0.05f);
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    }
}

}  // namespace
