/*
 * Builds the settings window and its gear button, and keeps what they show equal to the stored
 * settings. BuildSettings makes the rows once and hooks the buttons to methods of the panel. Those
 * that alter a setting copy the current settings, edit the copy and hand it to change, which
 * stores it and repaints through Refresh, so the widgets are not a second source of truth.
 * BuildSettings doesn't set bar; until it is set, Update leaves the gear as it is.
 */
#include "game/menu/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/menu/IconPainter.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuStyle.h"

namespace game::menu {

namespace ui = engine::ui;
namespace st = style;
using engine::core::Ref;
using engine::core::SceneObject;
using engine::render::QualityLevel;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

constexpr vec4 kOff = st::kDisabled;
constexpr vec4 kStepOff{1.0f, 1.0f, 1.0f, 0.18f};
// Rows end at 430 either side of the centre, which leaves 60 units to each edge of the 980 wide
// panel.
constexpr float kRowWidth = 860.0f;
constexpr float kThumb = 140.0f;  // the smallest control: a thumb's width on a phone

ui::RectTransform& rectOf(const engine::core::Component& c) {
    return *c.Object().GetComponent<ui::RectTransform>();
}

// Pins a widget to one point of its parent: pivot names the spot on the widget that lands at
// position. The rows anchor to the top middle, so their y is negative and counts down from the
// panel's top.
void at(engine::core::Component& c, const vec2& anchor, const vec2& pivot, const vec2& position) {
    ui::RectTransform& r = rectOf(c);
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
}

engine::render::BitmapPtr gearIcon() {
    static const engine::render::BitmapPtr img =
        IconPainter::Later(128, 128, "menu/gear", [](IconPainter& p) {
            const vec2 c(64.0f, 64.0f);
            const vec4 outline{0.09f, 0.11f, 0.20f, 1.0f};
            const vec4 face{0.93f, 0.95f, 1.0f, 1.0f};
            // The first pass draws the gear 6 pixels fatter in the outline colour, the second the
            // face over it. Eight teeth stand 45 degrees apart; their outline reaches 44 + 11 + 6
            // = 61 from the centre, inside the half width of 64.
            for (int pass = 0; pass < 2; ++pass) {
                const float grow = pass == 0 ? 6.0f : 0.0f;
                const vec4 colour = pass == 0 ? outline : face;
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * 0.785398f;
                    const vec2 d(std::cos(a), std::sin(a));
                    p.Capsule(c + d * 30.0f, c + d * 44.0f, 11.0f + grow, colour);
                }
                p.Circle(c, 36.0f + grow, colour);
            }
            p.Circle(c, 17.0f, outline);
            // The hub takes the colour of the panel behind the icon, so it reads as a hole.
            p.Circle(c, 12.0f, st::kPanel);
        });
    return img;
}

ui::Button& roundButton(SceneObject& parent, const std::string& name, const std::string& caption,
                        const vec4& color, const vec2& size) {
    return st::CreateButton(parent, name, caption, color, size);
}

ui::Label& caption(SceneObject& parent, const std::string& name, const std::string& text, float y) {
    ui::Label& l = st::Text(parent, name, text, st::kBodyFont, {kRowWidth * 0.55f, 90.0f});
    l.alignment = engine::render::TextAlign::Left;
    at(l, {0.5f, 1.0f}, {0.0f, 0.5f}, {-kRowWidth * 0.5f, y});
    return l;
}

// An ON/OFF pill at the right end of a row.
ui::Button& toggle(SceneObject& parent, const std::string& name, float y, Ref<ui::Image>& face,
                   Ref<ui::Label>& text) {
    ui::Button& b = roundButton(parent, name, "ON", st::kGreen, {240.0f, kThumb});
    at(b, {0.5f, 1.0f}, {1.0f, 0.5f}, {kRowWidth * 0.5f, y});
    face = b.Object().GetComponent<ui::Image>();
    // The label is the child st::CreateButton names Text; without it the reference is empty and
    // showToggle skips the words.
    text = b.Object().FindChild("Text") ? b.Object().FindChild("Text")->GetComponent<ui::Label>() : nullptr;
    return b;
}

void volumeRow(SceneObject& parent, const std::string& name, float y, SettingsPanel::VolumeRow& row) {
    ui::Button& down = roundButton(parent, name + "Down", "-", st::kBlue, {kThumb, kThumb});
    at(down, {0.5f, 1.0f}, {0.0f, 0.5f}, {-kRowWidth * 0.5f, y});
    ui::Button& up = roundButton(parent, name + "Up", "+", st::kBlue, {kThumb, kThumb});
    at(up, {0.5f, 1.0f}, {1.0f, 0.5f}, {kRowWidth * 0.5f, y});
    row.down = &down;
    row.up = &up;
    // 860 less two buttons of 140 and 60 of spacing gives 520, so 30 units stay free between each
    // button and the bars.
    const float inner = kRowWidth - 2.0f * kThumb - 60.0f;
    const float gap = 10.0f;
    const float w = (inner - gap * (SettingsPanel::kVolumeSteps - 1)) / SettingsPanel::kVolumeSteps;
    // Heights run from 50 to 110 and need at least two steps, as they divide by the count less
    // one.
    for (int i = 0; i < SettingsPanel::kVolumeSteps; ++i) {
        // Rising bars: the louder end looks louder.
        const float h = 50.0f + 60.0f * static_cast<float>(i) / (SettingsPanel::kVolumeSteps - 1);
        ui::Image& step = ui::build::CreateImage(parent, name + "Step" + std::to_string(i), kStepOff,
                                                 st::RoundedSprite(), {w, h});
        step.type = ui::ImageType::Sliced;
        step.border = vec4(st::kCornerRadius);
        // Shrinks the 36 pixel corners to about 11, so that two fit side by side in a narrow bar.
        step.borderScale = 0.3f;
        step.raycastTarget = false;
        at(step, {0.5f, 1.0f}, {0.0f, 0.0f}, {-inner * 0.5f + static_cast<float>(i) * (w + gap), y - 55.0f});
        row.steps[static_cast<std::size_t>(i)] = &step;
    }
}

void showToggle(const Ref<ui::Image>& face, const Ref<ui::Label>& text, bool on) {
    if (auto* f = face.Get()) f->color = on ? st::kGreen : kOff;
    if (auto* t = text.Get()) t->text = on ? "ON" : "OFF";
}

void showRow(const SettingsPanel::VolumeRow& row, bool on, int volume) {
    showToggle(row.toggleFace, row.toggleText, on);
    // Rounds to the nearest step: with 10 steps, 74 would light 7 and 75 would light 8.
    const int lit = (volume * SettingsPanel::kVolumeSteps + 50) / 100;
    for (int i = 0; i < SettingsPanel::kVolumeSteps; ++i) {
        // While the sound is off the lit steps take the muted colour instead of going dark, so the
        // level can still be read.
        if (auto* s = row.steps[static_cast<std::size_t>(i)].Get())
            s->color = i < lit ? (on ? st::kGold : st::kTextMuted) : kStepOff;
    }
}

// Follows the order of the names in BuildSettings: 0 is AUTO and gives an empty value, as does an
// index outside 1 to 3.
std::optional<QualityLevel> qualityOf(int index) {
    switch (index) {
        case 1:
            return QualityLevel::Low;
        case 2:
            return QualityLevel::Medium;
        case 3:
            return QualityLevel::High;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The component sits on the root object, not on the gear, so hiding the gear doesn't deactivate
// the object that has to show it again.
void SettingsPanel::Update() {
    auto* g = gear.Get();
    auto* b = bar.Get();
    if (!g || !b) return;
    const bool home = b->ActivePanel() == ScreenType::Team;
    if (g->Object().ActiveSelf() != home) g->Object().SetActive(home);
}

void SettingsPanel::Open() {
    // Repaints first, so settings changed elsewhere while the window was hidden are right when it
    // appears.
    Refresh();
    if (window) window->SetActive(true);
}

void SettingsPanel::Close() {
    if (window) window->SetActive(false);
}

bool SettingsPanel::IsOpen() const { return window && window->ActiveSelf(); }

void SettingsPanel::Refresh() {
    const progress::Settings& s = progress::GameSettings::Instance().Get();
    showRow(effects, s.effectsOn, s.effectsVolume);
    showRow(music, s.musicOn, s.musicVolume);
    showToggle(vibrationFace, vibrationText, s.vibrationOn);
    for (int i = 0; i < 4; ++i) {
        // An empty quality equals the empty result of qualityOf(0), so AUTO lights up when no
        // level is chosen.
        if (auto* f = qualityFace[static_cast<std::size_t>(i)].Get())
            f->color = qualityOf(i) == s.quality ? st::kOrange : st::kBlue;
    }
}

void SettingsPanel::change(const progress::Settings& s) {
    progress::GameSettings::Instance().Change(s);
    Refresh();
}

void SettingsPanel::Effects_Button() {
    progress::Settings s = progress::GameSettings::Instance().Get();
    s.effectsOn = !s.effectsOn;
    change(s);
}

void SettingsPanel::Music_Button() {
    progress::Settings s = progress::GameSettings::Instance().Get();
    s.musicOn = !s.musicOn;
    change(s);
}

void SettingsPanel::Vibration_Button() {
    progress::Settings s = progress::GameSettings::Instance().Get();
    s.vibrationOn = !s.vibrationOn;
    change(s);
}

void SettingsPanel::Volume_Button(bool isMusic, int delta) {
    progress::Settings s = progress::GameSettings::Instance().Get();
    int& v = isMusic ? s.musicVolume : s.effectsVolume;
    // With 10 steps a press would move the volume by 10, and the clamp turns 95 + 10 into 100.
    // Reaching 0 leaves the on flag as it is.
    v = std::clamp(v + delta * (100 / kVolumeSteps), 0, 100);
    // Turning a volume up means wanting to hear it.
    if (delta > 0) (isMusic ? s.musicOn : s.effectsOn) = true;
    change(s);
}

void SettingsPanel::Quality_Button(int index) {
    progress::Settings s = progress::GameSettings::Instance().Get();
    s.quality = qualityOf(index);
    change(s);
}

SettingsPanel& BuildSettings(SceneObject& canvas) {
    auto& root = ui::build::CreateRect(canvas, "Settings");
    root.Stretch();
    auto* panel = root.Object().AddComponent<SettingsPanel>();
    // Clicks hold a Ref instead of a plain pointer and ask it each time, so a click does nothing
    // once Get gives null.
    const Ref<SettingsPanel> ref(panel);
    auto call = [ref](auto f) {
        return [ref, f] {
            if (auto* p = ref.Get()) f(*p);
        };
    };

    // The gear: centred on the top bar, between the coins and the stat chips.
    ui::Image& gearFace = st::Panel(root.Object(), "Gear", {160.0f, 160.0f}, st::kPanel);
    at(gearFace, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -st::kMargin + 6.0f});
    ui::Image& gearIconImage =
        ui::build::CreateImage(gearFace.Object(), "Icon", vec4(1.0f), gearIcon(), {116.0f, 116.0f});
    gearIconImage.raycastTarget = false;
    panel->gear = gearFace.Object().AddComponent<ui::Button>();
    panel->gear->onClick = call([](SettingsPanel& p) { p.Open(); });

    // The window: a dimmed screen that takes every press, the panel on it.
    auto& window = ui::build::CreateRect(root.Object(), "Window");
    window.Stretch();
    panel->window = &window.Object();
    ui::Image& dim = ui::build::CreateImage(window.Object(), "Dim", vec4(0.0f, 0.0f, 0.0f, 0.55f));
    rectOf(dim).Stretch();
    // The dimmer is a button too, so a press beside the panel closes the window.
    dim.Object().AddComponent<ui::Button>()->onClick = call([](SettingsPanel& p) { p.Close(); });

    // Nearly opaque: the board under it would make the rows hard to read.
    ui::Image& box = st::Panel(window.Object(), "Panel", {980.0f, 1340.0f}, vec4(vec3(st::kPanel), 0.97f));
    SceneObject& b = box.Object();
    ui::Label& title = st::Text(b, "Title", "SETTINGS", st::kTitleFont, {600.0f, 100.0f});
    at(title, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -90.0f});
    ui::Button& close = roundButton(b, "Close", "X", st::kLossColor, {kThumb, kThumb});
    at(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -22.0f});
    close.onClick = call([](SettingsPanel& p) { p.Close(); });
    panel->close = &close;

    caption(b, "EffectsCaption", "SOUND EFFECTS", -240.0f);
    ui::Button& fx = toggle(b, "Effects", -240.0f, panel->effects.toggleFace, panel->effects.toggleText);
    fx.onClick = call([](SettingsPanel& p) { p.Effects_Button(); });
    panel->effects.toggle = &fx;
    // Fills in down and up of the row, so it has to run before their onClick is set.
    volumeRow(b, "EffectsVolume", -410.0f, panel->effects);
    panel->effects.down->onClick = call([](SettingsPanel& p) { p.Volume_Button(false, -1); });
    panel->effects.up->onClick = call([](SettingsPanel& p) { p.Volume_Button(false, 1); });

    caption(b, "MusicCaption", "MUSIC", -590.0f);
    ui::Button& mu = toggle(b, "Music", -590.0f, panel->music.toggleFace, panel->music.toggleText);
    mu.onClick = call([](SettingsPanel& p) { p.Music_Button(); });
    panel->music.toggle = &mu;
    volumeRow(b, "MusicVolume", -760.0f, panel->music);
    panel->music.down->onClick = call([](SettingsPanel& p) { p.Volume_Button(true, -1); });
    panel->music.up->onClick = call([](SettingsPanel& p) { p.Volume_Button(true, 1); });

    caption(b, "VibrationCaption", "VIBRATION", -940.0f);
    ui::Button& vib = toggle(b, "Vibration", -940.0f, panel->vibrationFace, panel->vibrationText);
    vib.onClick = call([](SettingsPanel& p) { p.Vibration_Button(); });
    panel->vibration = &vib;

    caption(b, "QualityCaption", "GRAPHICS", -1090.0f);
    // The position in this list is the index handed to Quality_Button and read by qualityOf, so
    // the two orders must match.
    const char* names[4] = {"AUTO", "LOW", "MEDIUM", "HIGH"};
    // Four buttons and three gaps of 16 fill the row: w is 203, the left edges are -430, -211, 8
    // and 227, and the last button ends at 430.
    const float w = (kRowWidth - 3 * 16.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        ui::Button& q = roundButton(b, std::string("Quality") + names[i], names[i], st::kBlue, {w, kThumb});
        at(q, {0.5f, 1.0f}, {0.0f, 0.5f},
           {-kRowWidth * 0.5f + static_cast<float>(i) * (w + 16.0f), -1230.0f});
        q.onClick = call([i](SettingsPanel& p) { p.Quality_Button(i); });
        panel->quality[static_cast<std::size_t>(i)] = &q;
        panel->qualityFace[static_cast<std::size_t>(i)] = q.Object().GetComponent<ui::Image>();
    }
    // Replaces the ON and green the toggles were built with by the stored settings.
    panel->Refresh();
    window.Object().SetActive(false);
    return *panel;
}

}  // namespace game::menu
