/*
 * Paints the menu's sprites and assembles its widgets from them. The rounded box painter makes the
 * plain, panel and button pictures, each requested on first use and kept in a static; the builders
 * use them as sliced images and add labels through Text. A priced button is the most involved:
 * CreatePriceButton wires the parts into a PriceButtonLook, whose SetAvailable recolours them, and
 * adds a PriceRow that recentres coin and number when the price text changes.
 */
#include "game/menu/MenuStyle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiBuilders.h"
#include "game/menu/IconPainter.h"

namespace game::menu::style {

using engine::core::SceneObject;
using engine::render::BitmapPtr;
namespace ui = engine::ui;

namespace {

// Rounded face over a soft shadow that falls `drop` pixels below it, one picture so a panel and
// its shadow move, scale and hide together. White face (tinted by the image), black shadow.
BitmapPtr shadowedBox(int size, float radius, float drop, float softness, float shadowAlpha, float lip,
                      const char* name) {
    // The painter captures its numbers by value, so it can run after this call has returned.
    return engine::render::PaintLater(size, size, 4, name, [=](engine::render::Bitmap& img) {
        const float s = static_cast<float>(size);
        // The picture holds the whole shadow: with size 128, drop 10 and softness 14 the face
        // spans y 7 to 111, the shadow box 17 to 121, and its blur of half the softness ends at
        // 128.
        const float faceBottom = s - drop - softness * 0.5f;
        // Signed distance to a rounded box: negative inside, 0 on the edge, positive outside. qx
        // and qy measure from the box shrunk by the radius, so a point beyond both is measured to
        // an arc. The left and right sides sit half the softness in from the picture's edge.
        auto boxDistance = [&](float px, float py, float top, float bottom) {
            const float cx = s * 0.5f, cy = (top + bottom) * 0.5f;
            const float hx = s * 0.5f - softness * 0.5f, hy = (bottom - top) * 0.5f;
            const float qx = std::abs(px - cx) - (hx - radius), qy = std::abs(py - cy) - (hy - radius);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
        };
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float dFace = boxDistance(px, py, softness * 0.5f, faceBottom);
                // The face fades over one pixel, so a pixel centre right on the edge gets 0.5; the
                // shadow spreads the same ramp over softness pixels.
                const float face = std::clamp(0.5f - dFace, 0.0f, 1.0f);
                const float dShadow = boxDistance(px, py, softness * 0.5f + drop, faceBottom + drop);
                const float shadow = shadowAlpha * std::clamp(0.5f - dShadow / softness, 0.0f, 1.0f);
                // A darker lip along the face's bottom edge gives buttons their depth.
                float shade = 1.0f - 0.10f * (py / s);
                // A pixel belongs to the lip if the point lip pixels lower is already outside the
                // face: with the button's face ending at 115 and a lip of 12, that starts near y
                // 103.
                if (lip > 0.0f && boxDistance(px, py + lip, softness * 0.5f, faceBottom) > 0.0f)
                    shade = 0.66f;
                // The face over a black shadow, stored with colour not multiplied by alpha: face
                // 0.5 over shadow 0.38 gives a = 0.69 and v = shade * 0.72. Where a is 0 the
                // division is skipped.
                const float a = face + shadow * (1.0f - face);
                const float v = a > 0.0f ? shade * face / a : 0.0f;
                auto* p = &img.rgba[static_cast<std::size_t>((y * size + x) * 4)];
                p[0] = p[1] = p[2] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
            }
        }
    });
}

// Must cover the corner arcs, or slicing would stretch them: the panel's shadow starts at 17 and
// curves for 36, so it needs 53 of these 56.
constexpr float kPanelBorder = 56.0f;  // picture pixels of the sliced corners (radius, shadow)

ui::RectTransform& rectOf(ui::Graphic& g) { return *g.Object().GetComponent<ui::RectTransform>(); }

}  // namespace

BitmapPtr RoundedSprite() {
    static const BitmapPtr img = shadowedBox(128, kCornerRadius, 0.0f, 2.0f, 0.0f, 0.0f, "menu/rounded");
    return img;
}

BitmapPtr ShadowSprite() {
    static const BitmapPtr img = shadowedBox(128, kCornerRadius, 10.0f, 14.0f, 0.38f, 0.0f, "menu/panel");
    return img;
}

BitmapPtr ButtonSprite() {
    static const BitmapPtr img = shadowedBox(128, kCornerRadius, 8.0f, 10.0f, 0.34f, 12.0f, "menu/button");
    return img;
}

BitmapPtr CoinIcon() {
    static const BitmapPtr img = IconPainter::Later(128, 128, "menu/coin", [](IconPainter& p) {
        const glm::vec2 c(64.0f, 64.0f);
        // Later shapes cover earlier ones, so the order runs from rim to shine; circles of 58 and
        // 47 leave an 11 pixel rim.
        p.Circle(c + glm::vec2(0, 4), 58.0f, {0.55f, 0.33f, 0.02f, 1.0f});  // rim's edge
        p.Circle(c, 58.0f, kGoldDark);
        p.Circle(c, 47.0f, kGold);
        p.Star(c + glm::vec2(0, 2), 30.0f, 13.0f, kGoldDark);
        p.Star(c, 28.0f, 12.0f, {1.0f, 0.93f, 0.55f, 1.0f});
        p.Capsule({34, 42}, {46, 30}, 5.0f, {1.0f, 1.0f, 1.0f, 0.55f});  // shine
    });
    return img;
}

BitmapPtr HandIcon() {
    static const BitmapPtr img = IconPainter::Later(160, 200, "menu/hand", [](IconPainter& p) {
        // A hand pointing up, palm toward the viewer: dark outline first, then the skin.
        const glm::vec4 outline{0.10f, 0.12f, 0.20f, 1.0f};
        const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1.0f};
        const glm::vec4 shade{0.93f, 0.74f, 0.60f, 1.0f};
        // Draws the whole hand widened by grow, so a first pass in the outline colour leaves a 6
        // pixel border around the second. The palm comes last to cover the roots of the fingers.
        // The widened palm reaches x 160, the picture's full width.
        auto hand = [&](float grow, const glm::vec4& col, const glm::vec4& fingerCol) {
            p.Capsule({70, 24}, {70, 110}, 15.0f + grow, fingerCol);  // index finger
            p.Capsule({97, 88}, {97, 122}, 14.0f + grow, fingerCol);  // folded fingers
            p.Capsule({121, 96}, {121, 128}, 13.0f + grow, fingerCol);
            p.Capsule({142, 106}, {140, 134}, 11.0f + grow, fingerCol);
            p.Capsule({48, 118}, {24, 92}, 14.0f + grow, fingerCol);                             // thumb
            p.RoundedBox({50 - grow, 100 - grow}, {154 + grow, 186 + grow}, 30.0f + grow, col);  // palm
        };
        hand(6.0f, outline, outline);
        hand(0.0f, skin, skin);
        p.Capsule({70, 26}, {70, 34}, 9.0f, {1.0f, 0.95f, 0.90f, 1.0f});  // nail
        p.Capsule({84, 150}, {130, 150}, 3.0f, shade);                    // crease
    });
    return img;
}

ui::Image& Panel(SceneObject& parent, const std::string& name, const glm::vec2& size,
                 const glm::vec4& color) {
    // size includes the sprite's shadow margins, so the visible face is smaller: inset 7 picture
    // pixels at the top and sides and 17 at the bottom.
    ui::Image& img = ui::build::CreateImage(parent, name, color, ShadowSprite(), size);
    img.type = ui::ImageType::Sliced;
    img.border = glm::vec4(kPanelBorder);
    img.borderScale = 1.0f;
    return img;
}

ui::Label& Text(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                const glm::vec2& size, const glm::vec4& color) {
    ui::Label& l = ui::build::CreateLabel(parent, name, text, fontSize, size);
    l.color = color;
    l.bold = true;
    l.bestFit = true;
    // Best fit may halve the text but not go under kMinFont: 80 can shrink to 40, while 64 stops
    // at 36 rather than 32.
    l.minFontSize = std::max(kMinFont, fontSize * 0.5f);
    l.outlineWidth = 3.0f;
    l.outlineColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.40f);
    return l;
}

// Each part is set only if its reference holds one, so a look with parts left out still works. The
// face takes its colour from the color field, so a new color shows at the next call.
void PriceButtonLook::SetAvailable(bool available) {
    _available = available;
    if (ui::Image* f = face.Get()) f->color = available ? color : kDisabled;
    if (ui::Label* c = caption.Get()) c->color = available ? kText : glm::vec4(0.90f, 0.92f, 0.95f, 0.85f);
    if (ui::Label* p = price.Get()) p->color = available ? kText : glm::vec4(1.0f, 0.78f, 0.74f, 1.0f);
    if (ui::Image* i = coin.Get())
        i->color = available ? glm::vec4(1.0f) : glm::vec4(0.85f, 0.85f, 0.85f, 0.9f);
    if (ui::Button* b = button.Get()) {
        b->SetInteractable(available);
        // The face shows the state itself; the button's own grey tint would darken it twice.
        b->disabledTint = glm::vec4(1.0f);
    }
}

namespace {
// Keeps the coin icon just left of the price, however wide the number is.
class PriceRow : public engine::core::Component {
public:
    engine::core::Ref<ui::Label> price;
    engine::core::Ref<ui::Image> coin;
    float coinSize = 64.0f;
    void LateUpdate() override {
        ui::Label* p = price.Get();
        ui::Image* c = coin.Get();
        if (!p || !c || p->text == _placedFor) return;
        _placedFor = p->text;
        const float width = ui::TextMetrics::MeasureWidth(p->text, p->fontSize, p->bold);
        const float gap = 14.0f;
        // Centres coin, gap and number as one block: coin 51, gap 14 and width 100 make 165, so
        // the coin's centre goes to -57 and the number's to 32.5.
        const float total = coinSize + gap + width;
        rectOf(*c).anchoredPosition.x = -total * 0.5f + coinSize * 0.5f;
        rectOf(*p).anchoredPosition.x = -total * 0.5f + coinSize + gap + width * 0.5f;
    }

private:
    // Differs from the builder's "0", so the first LateUpdate with both parts present places the
    // row.
    std::string _placedFor = "\x01";
};
}  // namespace

PriceButtonLook& CreatePriceButton(SceneObject& parent, const std::string& name, const std::string& caption,
                                   const glm::vec4& color, const glm::vec2& size) {
    ui::Image& face = ui::build::CreateImage(parent, name, color, ButtonSprite(), size);
    face.type = ui::ImageType::Sliced;
    face.border = glm::vec4(kPanelBorder);
    SceneObject& obj = face.Object();
    auto* button = obj.AddComponent<ui::Button>();
    auto* look = obj.AddComponent<PriceButtonLook>();
    look->button = button;
    look->face = &face;
    look->color = color;

    ui::Label& title = Text(obj, "Caption", caption, size.y * 0.30f, {size.x - 60.0f, size.y * 0.42f});
    rectOf(title).anchorMin = rectOf(title).anchorMax = {0.5f, 0.70f};
    look->caption = &title;

    auto& row = ui::build::CreateRect(obj, "PriceRow", {size.x - 40.0f, size.y * 0.36f});
    row.anchorMin = row.anchorMax = {0.5f, 0.33f};
    const float coinSize = size.y * 0.30f;
    ui::Image& coin =
        ui::build::CreateImage(row.Object(), "Coin", glm::vec4(1.0f), CoinIcon(), glm::vec2(coinSize));
    coin.raycastTarget = false;
    ui::Label& price = Text(row.Object(), "Price", "0", size.y * 0.28f, {size.x - 120.0f, size.y * 0.36f});
    // Best fit could draw the number smaller than fontSize, while PriceRow measures at fontSize;
    // turning it off keeps the two widths in step.
    price.bestFit = false;
    look->coin = &coin;
    look->price = &price;
    auto* placer = row.Object().AddComponent<PriceRow>();
    placer->price = &price;
    placer->coin = &coin;
    placer->coinSize = coinSize;
    // Runs after the references are set, as it colours the parts through them.
    look->SetAvailable(true);
    return *look;
}

ui::Button& CreateButton(SceneObject& parent, const std::string& name, const std::string& caption,
                         const glm::vec4& color, const glm::vec2& size) {
    ui::Image& face = ui::build::CreateImage(parent, name, color, ButtonSprite(), size);
    face.type = ui::ImageType::Sliced;
    face.border = glm::vec4(kPanelBorder);
    // The settings toggles look this child up by the name Text to change its words.
    ui::Label& title = Text(face.Object(), "Text", caption, size.y * 0.40f, {size.x - 60.0f, size.y * 0.6f});
    rectOf(title).anchorMin = rectOf(title).anchorMax = {0.5f, 0.55f};
    return *face.Object().AddComponent<ui::Button>();
}

ui::Label& CreateCoinCounter(SceneObject& parent, const std::string& name, const glm::vec2& size) {
    ui::Image& pill = Panel(parent, name, size, kPanel);
    pill.raycastTarget = false;
    const float coinSize = size.y * 0.86f;
    ui::Image& coin =
        ui::build::CreateImage(pill.Object(), "Coin", glm::vec4(1.0f), CoinIcon(), glm::vec2(coinSize));
    coin.raycastTarget = false;
    auto& coinRect = rectOf(coin);
    coinRect.anchorMin = coinRect.anchorMax = {0.0f, 0.5f};
    coinRect.anchoredPosition = {coinSize * 0.5f + 6.0f, 4.0f};
    // The width leaves a fixed 10 units between coin and number: 40 less the coin's inset of 6 and
    // the right margin of 24.
    ui::Label& number =
        Text(pill.Object(), "Coins", "0", kNumberFont, {size.x - coinSize - 40.0f, size.y * 0.8f});
    auto& numberRect = rectOf(number);
    numberRect.anchorMin = numberRect.anchorMax = {1.0f, 0.5f};
    numberRect.pivot = {1.0f, 0.5f};
    numberRect.anchoredPosition = {-24.0f, 4.0f};
    number.alignment = engine::render::TextAlign::Right;
    return number;
}

ui::Label& CreateStatChip(SceneObject& parent, const std::string& name, const std::string& title,
                          const glm::vec4& numberColor, const glm::vec2& size) {
    ui::Image& chip = Panel(parent, name, size, kPanel);
    chip.raycastTarget = false;
    // At kMinFont best fit has no room to shrink, so a long title isn't made smaller to fit.
    ui::Label& caption =
        Text(chip.Object(), "Title", title, kMinFont, {size.x - 16.0f, size.y * 0.34f}, kTextMuted);
    rectOf(caption).anchorMin = rectOf(caption).anchorMax = {0.5f, 0.74f};
    ui::Label& number =
        Text(chip.Object(), "Value", "0", size.y * 0.44f, {size.x - 24.0f, size.y * 0.5f}, numberColor);
    rectOf(number).anchorMin = rectOf(number).anchorMax = {0.5f, 0.36f};
    return number;
}

}  // namespace game::menu::style
