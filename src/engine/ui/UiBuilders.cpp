/*
 * Assembles UI elements as scene objects with their components already attached. The builders
 * stack: a button or a joystick is made of images and labels, which in turn start from CreateRect,
 * so each gets its rectangle before its graphic. The pictures for button faces, rings and knobs
 * are created once, on first use, and shared by all elements built here.
 */
#include "engine/ui/UiBuilders.h"

#include "engine/ui/Sprites.h"

namespace engine::ui::build {

namespace {
const render::BitmapPtr& buttonFace() {
    // The static holds a reference for the rest of the program, so more buttons cost no more
    // pictures.
    static const render::BitmapPtr face = sprites::ButtonFace(96, 96, 30);
    return face;
}
const render::BitmapPtr& ring() {
    static const render::BitmapPtr r = sprites::Ring(256, 18);
    return r;
}
const render::BitmapPtr& disc() {
    static const render::BitmapPtr d = sprites::Disc(128);
    return d;
}
}  // namespace

Canvas& CreateCanvas(core::Engine& engine, const std::string& name, int sortOrder) {
    core::SceneObject& obj = engine.CreateObject(name);
    Canvas* c = obj.AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return *c;
}

RectTransform& CreateRect(core::SceneObject& parent, const std::string& name, const glm::vec2& size) {
    core::SceneObject& obj = parent.GetEngine().CreateObject(name, &parent);
    RectTransform* r = obj.AddComponent<RectTransform>();
    r->sizeDelta = size;
    return *r;
}

Image& CreateImage(core::SceneObject& parent, const std::string& name, const glm::vec4& color,
                   render::BitmapPtr sprite, const glm::vec2& size) {
    RectTransform& r = CreateRect(parent, name, size);
    Image* img = r.Object().AddComponent<Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    return *img;
}

Label& CreateLabel(core::SceneObject& parent, const std::string& name, const std::string& text,
                   float fontSize, const glm::vec2& size) {
    RectTransform& r = CreateRect(parent, name, size);
    Label* l = r.Object().AddComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    return *l;
}

Button& CreateButton(core::SceneObject& parent, const std::string& name, const std::string& caption,
                     const glm::vec4& color, const glm::vec2& size) {
    Image& face = CreateImage(parent, name, color, buttonFace(), size);
    face.type = ImageType::Sliced;
    // The border must cover the corner radius of 30, or the curves would stretch with the button.
    // It also contains the dark lower edge, which keeps its thickness at any height.
    face.border = glm::vec4(32.0f);
    face.borderScale = 1.0f;
    core::SceneObject& obj = face.Object();
    // The caption's size follows the button's height: 130 gives 54.6, which `bestFit` below can
    // still shrink for a long text.
    Label& text = CreateLabel(obj, "Text", caption, size.y * 0.42f);
    auto* textRect = text.Object().GetComponent<RectTransform>();
    // On a 360 x 130 button this leaves 328 x 102 for the caption, centred 4 units above the
    // button's middle.
    textRect->Stretch(glm::vec4(16.0f, 18.0f, 16.0f, 10.0f));  // the lip takes the bottom
    text.bold = true;
    text.bestFit = true;
    text.outlineWidth = 3.0f;
    text.outlineColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);
    return *obj.AddComponent<Button>();
}

JoystickParts CreateJoystickParts(core::SceneObject& parent, const std::string& name, float ringSize,
                                  float knobSize) {
    JoystickParts parts;
    // Alpha zero hides the area but still lets it take presses. No handler is added here;
    // CreateJoystick puts it on this same object.
    Image& area = CreateImage(parent, name, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    area.Object().GetComponent<RectTransform>()->Stretch();
    parts.root = &area.Object();

    Image& bg = CreateImage(*parts.root, "Background", glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), ring(),
                            glm::vec2(ringSize));
    // Ring and knob stay out of hit testing, so the stretched area alone decides where a press
    // counts.
    bg.raycastTarget = false;
    parts.background = bg.Object().GetComponent<RectTransform>();
    // Both anchors meet at one point, so the ring keeps its size: in an area 1000 units high its
    // centre sits 220 above the bottom.
    parts.background->anchorMin = parts.background->anchorMax = glm::vec2(0.5f, 0.22f);

    // The knob must be a child of the ring: the joystick writes its position as an offset from the
    // ring's centre, in the ring's units.
    Image& knob =
        CreateImage(bg.Object(), "Handle", glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), disc(), glm::vec2(knobSize));
    knob.raycastTarget = false;
    parts.handle = knob.Object().GetComponent<RectTransform>();
    return parts;
}

}  // namespace engine::ui::build
