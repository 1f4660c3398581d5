#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::build {

// Small builders for scene layouts, tests and tools. Each returns the new element's main
// component; set its rectangle through GetComponent<RectTransform>() (or the returned rect).

Canvas& CreateCanvas(core::Engine& engine, const std::string& name, int sortOrder = 0);
// A child with a rectangle anchored at the parent's centre, `size` big.
RectTransform& CreateRect(core::SceneObject& parent, const std::string& name,
                          const glm::vec2& size = glm::vec2(100.0f));
Image& CreateImage(core::SceneObject& parent, const std::string& name, const glm::vec4& color,
                   render::BitmapPtr sprite = {}, const glm::vec2& size = glm::vec2(100.0f));
Label& CreateLabel(core::SceneObject& parent, const std::string& name, const std::string& text,
                   float fontSize, const glm::vec2& size = glm::vec2(400.0f, 80.0f));
// A rounded button face (sliced) with a centred, outlined caption child named "Text".
Button& CreateButton(core::SceneObject& parent, const std::string& name, const std::string& caption,
                     const glm::vec4& color, const glm::vec2& size = glm::vec2(360.0f, 130.0f));

struct JoystickParts {
    core::SceneObject* root = nullptr;  // the touch area: stretched over its parent, invisible
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
};
JoystickParts CreateJoystickParts(core::SceneObject& parent, const std::string& name, float ringSize = 300.0f,
                                  float knobSize = 130.0f);

// A joystick of type J (Joystick or an extension of it) with its ring and knob wired.
template <class J = Joystick>
J& CreateJoystick(core::SceneObject& parent, const std::string& name, float ringSize = 300.0f,
                  float knobSize = 130.0f) {
    const JoystickParts parts = CreateJoystickParts(parent, name, ringSize, knobSize);
    J* j = parts.root->AddComponent<J>();
    j->background = parts.background;
    j->handle = parts.handle;
    return *j;
}

}  // namespace engine::ui::build
