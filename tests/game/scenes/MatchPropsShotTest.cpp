// The match scene as the player sees it, drawn offscreen by the real renderer: the goal nets are
// drawn from their cloths and the power-ups stand on the pitch. PITCHBLOCK_TEST_DUMP=folder keeps
// the picture.
#include <cstdlib>

#include "engine/render/FrameDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/ClothNetLook.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/powerups/CollectablePowerUpObject.h"
#include "game/scenes/Scenes.h"
#include "support/OffscreenView.h"
#include "support/TestSupport.h"

namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// Pixels whose colour differs noticeably between two pictures of the same frame.
int differing(const engine::render::Bitmap& a, const engine::render::Bitmap& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                      std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 24) ++n;
    }
    return n;
}

class MatchPropsShotTest : public testing_support::OffscreenShotTest<testing_support::HeadlessTest> {
protected:
    MatchPropsShotTest() : OffscreenShotTest(kW, kH) {}
    void SetUp() override {
        OffscreenShotTest::SetUp();
        if (HasFatalFailure()) return;
        StartFrameServices();
        game::scenes::RegisterScenes(Eng());
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    }
    void play(float seconds) {
        Eng().Service<engine::render::FrameDrawing>().drawableSize = View().Size();
        auto& drawing = Eng().Service<engine::render::FrameDrawing>();
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            drawing.Clear();  // frames not drawn leave nothing behind
            Eng().Tick(1.0f / 30.0f);
        }
    }
    // The current frame, drawn again with whatever is switched on now.
    engine::render::Bitmap draw(const char* name) { return View().Draw(Eng(), std::string("props_") + name); }
    template <class C>
    void showRenderersOf(bool shown) {
        for (C* c : Eng().FindObjectsOfType<C>()) {
            for (auto* r : c->Object().template GetComponentsInChildren<engine::render::MeshRenderer>())
                r->SetEnabled(shown);
        }
    }
};

TEST_F(MatchPropsShotTest, TheNetsAreDrawnFromTheirClothsAndPowerUpsStandOnThePitch) {
    play(2.5f);  // kick-off, and the first power-ups out
    ASSERT_FALSE(Eng().FindObjectsOfType<game::match::CollectablePowerUpObject>().empty());
    const auto full = draw("match");

    showRenderersOf<game::art::ClothNetLook>(false);
    const auto noNets = draw("no_nets");
    showRenderersOf<game::art::ClothNetLook>(true);
    EXPECT_GT(differing(full, noNets), 400) << "the nets' cloth backs show";

    showRenderersOf<game::match::CollectablePowerUpObject>(false);
    const auto noPowerUps = draw("no_power_ups");
    showRenderersOf<game::match::CollectablePowerUpObject>(true);
    EXPECT_GT(differing(full, noPowerUps), 150) << "a power-up shows on the pitch";
}

}  // namespace
