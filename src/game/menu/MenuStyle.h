#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bitmap.h"

namespace engine::core {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

// The menu's one look: colours, sizes and the builders of its panels, priced buttons and coin
// counter, shared by the Team, League and Stadium screens and the bottom bar. Sizes are units of
// the 1080 x 1920 reference canvas.
namespace game::menu::style {

// Colours
inline constexpr glm::vec4 kPanel{0.10f, 0.16f, 0.32f, 0.88f};    // deep navy glass
inline constexpr glm::vec4 kPanelLight{1.0f, 1.0f, 1.0f, 0.96f};  // white cards
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.32f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.12f, 0.16f, 0.28f, 1.0f};
inline constexpr glm::vec4 kTextMuted{0.72f, 0.78f, 0.90f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.16f, 1.0f};
inline constexpr glm::vec4 kGoldDark{0.80f, 0.52f, 0.05f, 1.0f};
inline constexpr glm::vec4 kGreen{0.24f, 0.78f, 0.30f, 1.0f};     // buy
inline constexpr glm::vec4 kBlue{0.18f, 0.52f, 0.98f, 1.0f};      // secondary actions
inline constexpr glm::vec4 kOrange{1.0f, 0.56f, 0.12f, 1.0f};     // play
inline constexpr glm::vec4 kDisabled{0.55f, 0.58f, 0.64f, 1.0f};  // a button that cannot act
inline constexpr glm::vec4 kWinColor{0.40f, 0.90f, 0.45f, 1.0f};
inline constexpr glm::vec4 kLossColor{1.0f, 0.45f, 0.40f, 1.0f};

// Sizes (reference canvas units)
inline constexpr float kMargin = 36.0f;
inline constexpr float kCornerRadius = 36.0f;
inline constexpr float kTopBarHeight = 132.0f;     // coin counter and stat chips at the top
inline constexpr float kBottomBarHeight = 230.0f;  // the three tabs
inline constexpr float kButtonHeight = 170.0f;     // main buttons; never below kMinButtonHeight
inline constexpr float kMinButtonHeight = 140.0f;
inline constexpr float kTitleFont = 64.0f;
inline constexpr float kBodyFont = 46.0f;
inline constexpr float kNumberFont = 58.0f;
// The smallest text: 12 dp, as the layout fits a phone at 3 units to the dp.
inline constexpr float kMinFont = 36.0f;

// Pictures, drawn once and shared (white where tinted, gold coins in their own colours).
engine::render::BitmapPtr RoundedSprite();  // sliced with a border of kCornerRadius
engine::render::BitmapPtr ButtonSprite();   // sliced, a darker lip at the bottom
engine::render::BitmapPtr CoinIcon();       // a gold coin with a star
engine::render::BitmapPtr HandIcon();       // a pointing hand, for drag hints
engine::render::BitmapPtr ShadowSprite();   // a soft rounded shadow, sliced

// A rounded panel with a soft shadow under it, anchored at the parent's centre; set its rectangle
// through the returned image's RectTransform. The shadow is a child drawn first.
engine::ui::Image& Panel(engine::core::SceneObject& parent, const std::string& name, const glm::vec2& size,
                         const glm::vec4& color = kPanel);

// A label in the menu's font style: bold, with an outline for reading over the pitch.
engine::ui::Label& Text(engine::core::SceneObject& parent, const std::string& name, const std::string& text,
                        float fontSize, const glm::vec2& size, const glm::vec4& color = kText);

// The look of a priced button: caption on top, coin icon and price under it, and a grey face with
// a muted caption while it cannot act.
class PriceButtonLook : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Button> button;
    engine::core::Ref<engine::ui::Image> face;
    engine::core::Ref<engine::ui::Label> caption;
    engine::core::Ref<engine::ui::Label> price;
    engine::core::Ref<engine::ui::Image> coin;
    glm::vec4 color = kGreen;

    // Unavailable: grey and not interactable (a press there still lands on the UI, not the pitch).
    void SetAvailable(bool available);
    bool Available() const { return _available; }

private:
    bool _available = true;
};

// A big button with `caption` and a price line (coin icon and number) under it.
PriceButtonLook& CreatePriceButton(engine::core::SceneObject& parent, const std::string& name,
                                   const std::string& caption, const glm::vec4& color = kGreen,
                                   const glm::vec2& size = glm::vec2(560.0f, kButtonHeight));

// A big button with a caption only.
engine::ui::Button& CreateButton(engine::core::SceneObject& parent, const std::string& name,
                                 const std::string& caption, const glm::vec4& color = kOrange,
                                 const glm::vec2& size = glm::vec2(560.0f, kButtonHeight));

// The coin pill for the top of a screen: icon and number; returns the number's label.
engine::ui::Label& CreateCoinCounter(engine::core::SceneObject& parent, const std::string& name,
                                     const glm::vec2& size = glm::vec2(360.0f, 110.0f));

// A small stat chip ("WINS" over a number) on a rounded panel; returns the number's label.
engine::ui::Label& CreateStatChip(engine::core::SceneObject& parent, const std::string& name,
                                  const std::string& title, const glm::vec4& numberColor,
                                  const glm::vec2& size = glm::vec2(200.0f, 110.0f));

}  // namespace game::menu::style
