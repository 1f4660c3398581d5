/*
 * Turns static label calls into text entries on the current engine's FrameDrawing service, which
 * also holds the label colour. The engine is looked up on every call, so nothing here outlives it.
 */
#include "engine/render/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/render/FrameDrawing.h"

namespace engine::render {

namespace {
FrameDrawing* frame() {
    auto* e = core::Engine::Current();
    return e ? &e->Service<FrameDrawing>() : nullptr;
}
}  // namespace

void Overlay::SetColor(const glm::vec4& color) {
    if (auto* f = frame()) f->overlayColor = color;
}

glm::vec4 Overlay::Color() {
    auto* f = frame();
    return f ? f->overlayColor : glm::vec4(1.0f);
}

void Overlay::Label(const Rect& rect, const std::string& text, float fontSize) {
    auto* f = frame();
    if (!f) return;
    DrawList2D::Text t;
    t.text = text;
    t.min = {rect.x, rect.y};
    t.max = {rect.x + rect.width, rect.y + rect.height};
    t.pixelSize = fontSize;
    // The colour is read at this call, so SetColor has to come before the Label it should affect.
    t.color = f->overlayColor;
    t.align = TextAlign::TopLeft;
    f->overlay.AddText(t);
}

}  // namespace engine::render
