// The settings panel as a player meets it: the gear on the top bar opens it, every control is
// thumb-sized, each press is stored and applied at once, and it looks like the rest of the menu.
#include "game/menu/SettingsPanel.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/menu/MenuStyle.h"
#include "game/progress/GameSettings.h"
#include "support/MenuSceneTest.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;
using game::menu::SettingsPanel;
using game::progress::GameSettings;

class SettingsPanelTest : public menu_test::MenuSceneTest {
protected:
    void open() {
        // Loaded ahead of StartMenu, so the menu and its panel start on the loaded settings.
        GameSettings::Instance().Load(Eng());
        StartMenu();
        ASSERT_NE(parts.settings, nullptr);
        Tap(*parts.settings->gear);
        ASSERT_TRUE(parts.settings->IsOpen());
    }
    // Usable only after StartMenu, as it dereferences parts.settings without a check; open() makes
    // that check itself.
    SettingsPanel& panel() { return *parts.settings; }
    // Reference canvas units (the canvas is 1080 wide on a 540 pixel window).
    static glm::vec2 sizeOf(const core::Component& c) {
        // The screen rect is in window pixels, and 540 / 1080 gives 0.5 pixel to a unit, so a
        // control 70 pixels high comes out as 140 units.
        return c.Object().GetComponent<ui::RectTransform>()->GetScreenRect().Size() / 0.5f;
    }
    // The live mixer shows whether a press was applied; the store only shows that it was saved.
    audio::Mixer& mixer() { return Eng().Service<audio::AudioService>().GetMixer(); }
};

TEST_F(SettingsPanelTest, TheGearOpensAPanelOfThumbSizedControls) {
    // Repeats the steps of open() by hand, because the closed panel and the gear have to be
    // checked before the tap.
    GameSettings::Instance().Load(Eng());
    StartMenu();
    EXPECT_FALSE(panel().IsOpen()) << "closed until asked for";
    EXPECT_GE(sizeOf(*panel().gear).y, 120.0f);
    Tap(*panel().gear);
    ASSERT_TRUE(panel().IsOpen());
    std::vector<const core::Component*> controls = {panel().close.Get(),        panel().effects.toggle.Get(),
                                                    panel().effects.down.Get(), panel().effects.up.Get(),
                                                    panel().music.toggle.Get(), panel().music.down.Get(),
                                                    panel().music.up.Get(),     panel().vibration.Get()};
    // The quality buttons join the same list, so they are held to the same 140 units, which is 70
    // pixels in this window.
    for (const auto& q : panel().quality) controls.push_back(q.Get());
    for (const core::Component* c : controls) {
        ASSERT_NE(c, nullptr);
        EXPECT_GE(sizeOf(*c).x, 140.0f) << c->Object().Name();
        EXPECT_GE(sizeOf(*c).y, 140.0f) << c->Object().Name();
    }
}

TEST_F(SettingsPanelTest, EachPressIsStoredAndAppliedAtOnce) {
    open();
    Tap(*panel().effects.toggle);
    // The default handed to GetInt differs from the expected value, here and in the similar checks
    // below, so a key that was never written fails instead of passing by its default.
    EXPECT_EQ(Store().GetInt(GameSettings::EffectsKey, 1), 0);
    EXPECT_EQ(panel().effects.toggleText->text, "OFF");
    EXPECT_FLOAT_EQ(mixer().BusVolume(audio::Bus::Effects), 0.0f);

    Tap(*panel().music.up);
    // The store keeps whole percent and the mixer a fraction: 70 becomes 0.7.
    EXPECT_EQ(Store().GetInt(GameSettings::MusicVolumeKey), 70);
    EXPECT_FLOAT_EQ(mixer().BusVolume(audio::Bus::Music), 0.7f);
    // Starts from 70 and keeps pressing after the bottom is reached, so a volume that ran below 0
    // would show.
    for (int i = 0; i < 12; ++i) Tap(*panel().music.down);
    EXPECT_EQ(Store().GetInt(GameSettings::MusicVolumeKey, -1), 0) << "stops at 0";

    // Effects are still off from the first press of this test, so this one press has to change
    // both the switch and the volume.
    Tap(*panel().effects.up);  // turning it up turns it on
    EXPECT_EQ(Store().GetInt(GameSettings::EffectsKey, 0), 1);
    EXPECT_EQ(Store().GetInt(GameSettings::EffectsVolumeKey), 90);

    Tap(*panel().vibration);
    EXPECT_EQ(Store().GetInt(GameSettings::VibrationKey, 1), 0);
    EXPECT_EQ(panel().vibrationText->text, "OFF");

    Tap(*panel().quality[1]);
    EXPECT_EQ(Store().GetString(GameSettings::QualityKey), "low");
    // The stored word alone would not prove the change; the renderer's own quality settings must
    // have moved too.
    EXPECT_EQ(Eng().Service<render::Quality>().settings.level, render::QualityLevel::Low);

    Tap(*panel().close);
    EXPECT_FALSE(panel().IsOpen());
    // Passes when no progress record was written at all; if there is one, its text must not
    // mention the music setting.
    EXPECT_FALSE(Store().HasKey("UserStats") &&
                 Store().GetString("UserStats").find("Music") != std::string::npos)
        << "the progress record holds no setting";
}

TEST_F(SettingsPanelTest, APressBesideThePanelClosesIt) {
    open();
    // Close to the left edge and half-way down the 960 pixel window, where the dimmed screen lies
    // and not the panel.
    TapAt({10.0f, 480.0f});
    EXPECT_FALSE(panel().IsOpen());
}

class SettingsPanelShotTest : public SettingsPanelTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(_view.Open(540, 960, render::RendererSettings{}, error))
            << "no GL window/context: " << error;
    }
    // The engine goes first: GL objects can be released only while their context exists, and
    // closing the view ends it.
    void TearDown() override {
        ShutdownEngine();
        _view.Close();
    }
    // Clears what earlier frames left to draw, then steps once, so the picture holds the one frame
    // that shows the present state.
    render::Bitmap shot(const std::string& name) {
        Eng().Service<render::FrameDrawing>().Clear();
        Steps(1);
        return _view.Draw(Eng(), name);
    }
    // Samples the button's face in window pixels, y growing downwards: for a button from y 200 to
    // 300 the point is at 240, 5 pixels in from the left.
    glm::vec3 faceOf(const render::Bitmap& img, const core::Component& button) {
        const ui::ScreenRect r = button.Object().GetComponent<ui::RectTransform>()->GetScreenRect();
        // Inside the left edge, a little above the middle: clear of a long caption (MEDIUM).
        return testing_support::PixelAt(img, {r.min.x + 5.0f, r.Center().y - 0.1f * r.Size().y});
    }
    testing_support::OffscreenView _view;
};

TEST_F(SettingsPanelShotTest, ThePanelIsDrawnInTheMenusColoursOverADimmedScreen) {
    open();
    Steps(10);
    const render::Bitmap img = shot("SettingsPanel");
    const glm::vec3 on = faceOf(img, *panel().effects.toggle);
    // Colours are compared by a margin between channels, not by exact values, so shading on the
    // button does not decide the result.
    EXPECT_GT(on.g, on.r + 0.2f) << "ON is green";
    const glm::vec3 chosen = faceOf(img, *panel().quality[0]);
    EXPECT_GT(chosen.r, chosen.b + 0.3f) << "the chosen quality (auto) is orange";
    const glm::vec3 other = faceOf(img, *panel().quality[2]);
    EXPECT_GT(other.b, other.r + 0.3f) << "the others blue";
    const glm::vec3 dimmed = testing_support::PixelAt(img, {4.0f, 480.0f});
    // The three channels add up to at most 3, so the limit means an average brightness below 0.4.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 1.2f) << "the screen under the panel is dimmed";

    Tap(*panel().effects.toggle);
    Steps(5);
    // Needs a new picture, since the first one still shows the button as it was before the tap.
    const glm::vec3 off = faceOf(shot("SettingsPanelEffectsOff"), *panel().effects.toggle);
    // Red and green nearly equal; the ON face had green ahead by more than 0.2, so a button that
    // kept its colour fails here.
    EXPECT_LT(std::abs(off.r - off.g), 0.1f) << "OFF is grey";
}

}  // namespace
