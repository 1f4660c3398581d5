#include "engine/input/KeyInput.h"

#include <algorithm>

namespace engine::input {

KeyInput& KeyInput::Get() { return core::Engine::Get().Service<KeyInput>(); }

void KeyInput::press(Press& p, bool down) {
    const std::int64_t next = frame() + 1;
    if (down) {
        // Auto-repeat and a second pad reporting the same button are not new presses.
        if (p.downFrame != 0 && p.upFrame == 0) return;
        p.downFrame = next;
        p.upFrame = 0;
        return;
    }
    if (p.downFrame == 0 || p.upFrame != 0) return;
    // Never release in the frame of the press: the press must be seen held once.
    p.upFrame = std::max(next, p.downFrame + 1);
}

void KeyInput::KeyEvent(Key key, bool down) {
    if (key >= Key::Count) return;
    press(_keys[static_cast<std::size_t>(key)], down);
}

void KeyInput::PadButtonEvent(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    press(_pad[static_cast<std::size_t>(button)], down);
}

glm::vec2 KeyInput::PadStick() const {
    const glm::vec2 v = glm::clamp(_rawStick, glm::vec2(-1.0f), glm::vec2(1.0f));
    const float len = glm::length(v);
    if (len <= padDeadZone || len <= 1e-6f) return glm::vec2(0.0f);
    const float scaled = std::min(1.0f, (len - padDeadZone) / std::max(1e-6f, 1.0f - padDeadZone));
    return v / len * scaled;
}

void KeyInput::ReleaseAll() {
    for (auto& p : _keys) press(p, false);
    for (auto& p : _pad) press(p, false);
    _rawStick = glm::vec2(0.0f);
}

}  // namespace engine::input
