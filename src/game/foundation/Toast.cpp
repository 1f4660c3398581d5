/*
 * Shows a timed notice on a single reusable panel. Show finds or creates the toast, writes the
 * text, restarts the countdown and activates the object; Update runs the countdown and deactivates
 * it at zero. Notices do not queue: a new text replaces the one on screen.
 */
#include "game/foundation/Toast.h"

#include "engine/core/Engine.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "game/foundation/ScreenFit.h"

namespace game::foundation {

namespace build = engine::ui::build;
using glm::vec2;
using glm::vec4;

namespace {
constexpr vec4 kPanel{0.07f, 0.09f, 0.18f, 0.92f};
constexpr vec4 kBadge{1.0f, 0.72f, 0.12f, 1.0f};
constexpr vec4 kBadgeMark{0.07f, 0.09f, 0.18f, 1.0f};
constexpr vec2 kSize{940.0f, 190.0f};
constexpr float kBottomGap = 300.0f;  // clear of the menu's tab bar and the joystick's thumb

// Holds the one toast between calls; when it gives null, Show makes a new canvas and stores the
// toast here.
engine::core::Ref<Toast>& current() {
    static engine::core::Ref<Toast> toast;
    return toast;
}
}  // namespace

Toast& Toast::Show(engine::core::Engine& engine, const std::string& text) {
    Toast* toast = current().Get();
    if (!toast) {
        auto& canvas = build::CreateCanvas(engine, "Toast", 1000);
        UseScreenFit(canvas);
        engine.DontDestroyOnLoad(&canvas.Object());
        toast = canvas.Object().AddComponent<Toast>();
        current() = toast;
    }
    toast->build();
    toast->_text = text;
    toast->_left = toast->showSeconds;
    // On the first call build made the label while _text was still empty, so the text has to be
    // written here each time.
    if (auto* label = toast->_label.Get()) label->text = text;
    toast->Object().SetActive(true);
    return *toast;
}

// Runs once per toast; the flag keeps later Show calls from adding a second panel.
void Toast::build() {
    if (_built) return;
    _built = true;
    static const auto rounded = engine::ui::sprites::RoundedBox(128, 128, 48);
    static const auto disc = engine::ui::sprites::Disc(128);

    auto& panelRect = build::CreateRect(Object(), "Panel", kSize);
    panelRect.SetAnchor(vec2(0.5f, 0.0f), kSize, vec2(0.0f, kBottomGap));
    auto& panel = build::CreateImage(panelRect.Object(), "Back", kPanel, rounded, kSize);
    panel.Object().GetComponent<engine::ui::RectTransform>()->Stretch();
    panel.type = engine::ui::ImageType::Sliced;
    // The border equals the 48 given to RoundedBox, so slicing stretches the middle and leaves the
    // round corners in shape.
    panel.border = vec4(48.0f);
    panel.borderScale = 0.9f;
    panel.raycastTarget = false;

    auto& badge = build::CreateImage(panelRect.Object(), "Badge", kBadge, disc, vec2(112.0f));
    badge.Object().GetComponent<engine::ui::RectTransform>()->SetAnchor(vec2(0.0f, 0.5f), vec2(112.0f),
                                                                        vec2(100.0f, 0.0f));
    badge.raycastTarget = false;
    auto& mark = build::CreateLabel(badge.Object(), "Mark", "!", 84.0f, vec2(112.0f));
    mark.bold = true;
    mark.color = kBadgeMark;

    auto& label = build::CreateLabel(panelRect.Object(), "Text", _text, 46.0f, vec2(730.0f, 160.0f));
    label.Object().GetComponent<engine::ui::RectTransform>()->SetAnchor(
        vec2(0.0f, 0.5f), vec2(730.0f, 160.0f), vec2(545.0f, 0.0f));
    label.bold = true;
    label.bestFit = true;
    label.minFontSize = 28.0f;
    _label = &label;
}

void Toast::Update() {
    // Once the time is up there is nothing left to hide.
    if (_left <= 0.0f) return;
    _left -= GetEngine().Time().unscaledDeltaTime;
    if (_left <= 0.0f) Object().SetActive(false);
}

bool Toast::IsShowing() const { return _left > 0.0f && Object().ActiveSelf(); }

}  // namespace game::foundation
