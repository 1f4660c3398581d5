#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/GameSettings.h"

namespace engine::core {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

namespace game::menu {

class MenuDownButtons;

// The settings panel the gear on the menu's top bar opens: sound effects and music (on/off and a
// volume in ten steps), vibration, graphics quality. Every press changes the stored settings at
// once (GameSettings), so closing the panel has nothing left to save.
class SettingsPanel : public engine::core::Component {
public:
    // The gear shows on the Team screen only: the League and Stadium panels reach up over its place.
    engine::core::Ref<MenuDownButtons> bar;
    static constexpr int kVolumeSteps = 10;
    struct VolumeRow {
        engine::core::Ref<engine::ui::Button> toggle, down, up;
        engine::core::Ref<engine::ui::Image> toggleFace;
        engine::core::Ref<engine::ui::Label> toggleText;
        std::array<engine::core::Ref<engine::ui::Image>, kVolumeSteps> steps;
    };
    engine::core::Ref<engine::ui::Button> gear;
    engine::core::Ref<engine::ui::Button> close;
    engine::core::SceneObject* window = nullptr;  // the dimmed screen and the panel, hidden when closed
    VolumeRow effects, music;
    engine::core::Ref<engine::ui::Button> vibration;
    engine::core::Ref<engine::ui::Image> vibrationFace;
    engine::core::Ref<engine::ui::Label> vibrationText;
    // Auto, low, medium, high.
    std::array<engine::core::Ref<engine::ui::Button>, 4> quality;
    std::array<engine::core::Ref<engine::ui::Image>, 4> qualityFace;

    void Update() override;
    void Open();
    void Close();
    bool IsOpen() const;
    // Shows the stored settings.
    void Refresh();

    void Effects_Button();
    void Music_Button();
    void Vibration_Button();
    void Volume_Button(bool music, int delta);
    void Quality_Button(int index);  // 0 auto, then low, medium, high

private:
    void change(const progress::Settings& s);
};

// The gear on the top bar and the panel over everything else of `canvas` (built last, so drawn last).
SettingsPanel& BuildSettings(engine::core::SceneObject& canvas);

}  // namespace game::menu
