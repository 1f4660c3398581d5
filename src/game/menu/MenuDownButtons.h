#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/foundation/SharedTypes.h"

namespace game::menu {

// A colour as four bytes, the way the bar's tints are kept.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;

    // Each channel clamped to 0..1, times 255, rounded to nearest (halves to even).
    static Color32 FromColor(const glm::vec4& c);
    glm::vec4 ToColor() const;
};

// The menu's bottom bar: three tabs (Stadium, League, Team). The selected tab is tinted; Stadium
// and League carry an attention mark until they are first pressed (remembered in the store).
class MenuDownButtons : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Image> stadiumButton;
    engine::core::Ref<engine::core::SceneObject> stadiumButtonInfoImage;
    engine::core::Ref<engine::ui::Image> leagueButton;
    engine::core::Ref<engine::core::SceneObject> leagueButtonInfoImage;
    engine::core::Ref<engine::ui::Image> teamButton;
    Color32 selectedColor{255, 253, 215, 255};

    void Init(std::function<void(ScreenType)> onChangeScreenButton, ScreenType activePanel);

    void Stadium_Button();
    void League_Button();
    void Team_Button();

    // Tints one tab: the selected colour or the normal one; other values do nothing.
    void setPanelActive(ScreenType panel, bool isActive);

    ScreenType ActivePanel() const { return _activePanel; }
    Color32 NormalColor() const { return _normalColor; }

private:
    void press(ScreenType screen);

    Color32 _normalColor;
    std::function<void(ScreenType)> _onChangeScreenButton;
    ScreenType _activePanel = ScreenType::Team;
};

}  // namespace game::menu
