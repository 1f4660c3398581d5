#pragma once

#include <gtest/gtest.h>

#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiSystem.h"
#include "support/TestSupport.h"

namespace ui_test {

// A headless engine with a portrait screen at the reference size (one canvas unit per pixel).
class UiTest : public testing_support::HeadlessTest {
protected:
    UiTest() { Screen(1080, 1920); }

    void Screen(int w, int h) { Eng().Service<engine::render::FrameDrawing>().drawableSize = {w, h}; }
    engine::ui::UiSystem& Ui() { return Eng().Service<engine::ui::UiSystem>(); }
    engine::input::PointerInput& In() { return Eng().Service<engine::input::PointerInput>(); }
    engine::ui::Canvas& NewCanvas(int sortOrder = 0) {
        return engine::ui::build::CreateCanvas(Eng(), "Canvas", sortOrder);
    }
    void Frame() { Eng().Tick(1.0f / 60.0f); }

    // The draw list the UI would hand to the renderer now.
    engine::render::DrawList2D Drawn() {
        Ui().Layout();
        engine::render::DrawList2D list;
        Ui().Draw(list);
        return list;
    }

    void MouseTap(const glm::vec2& px) {
        In().MouseButton(0, true, px);
        Frame();
        In().MouseButton(0, false, px);
        Frame();
    }
    void FingerTap(const glm::vec2& px, std::int64_t finger = 1) {
        In().TouchDown(finger, px);
        Frame();
        In().TouchUp(finger, px);
        Frame();
    }
};

inline void ExpectVecNear(const glm::vec2& a, const glm::vec2& b, float eps = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace ui_test
