#include "game/match/hud/FloatingJoystick.h"

#include "engine/core/Engine.h"
#include "engine/input/KeyInput.h"
#include "engine/ui/RectTransform.h"

namespace game::match {

using engine::input::Key;
using engine::input::KeyInput;

FloatingJoystick::FloatingJoystick() {
    // A tenth of the ring reads as no input, so a resting thumb does not creep.
    deadZone = 0.1f;
}

void FloatingJoystick::Init(std::function<void(bool)> onMovementChageCb) {
    _onMovementChageCb = std::move(onMovementChageCb);
    _isSet = true;
}

void FloatingJoystick::SetOn(bool active) { _isOn = active; }

void FloatingJoystick::tell(bool isMoving) {
    if (_onMovementChageCb) _onMovementChageCb(isMoving);
}

void FloatingJoystick::Start() {
    Joystick::Start();
    if (auto* bg = background.Get()) bg->Object().SetActive(false);
}

void FloatingJoystick::OnDisable() {
    Joystick::OnDisable();
    _keysDown = false;
    _fingerDown = false;
}

void FloatingJoystick::OnPointerDown(const engine::ui::PointerEventData& data) {
    if (!_isSet || !_isOn) return;
    // The finger takes over from keys that are still held; the side keeps moving.
    const bool wasMoving = _keysDown;
    _keysDown = false;
    if (auto* bg = background.Get()) {
        bg->anchoredPosition = ScreenPointToAnchoredPosition(data.position);
        bg->Object().SetActive(true);
    }
    Joystick::OnPointerDown(data);
    _fingerDown = true;
    if (!wasMoving) tell(true);
}

void FloatingJoystick::OnPointerUp(const engine::ui::PointerEventData& data) {
    if (!_isSet) return;
    if (auto* bg = background.Get()) bg->Object().SetActive(false);
    Joystick::OnPointerUp(data);
    _fingerDown = false;
    tell(false);
}

glm::vec2 FloatingJoystick::keyDirection() const {
    auto* keys = GetEngine().FindService<KeyInput>();
    if (!keys) return glm::vec2(0.0f);
    glm::vec2 d(0.0f);
    if (keys->GetKey(Key::Left) || keys->GetKey(Key::A)) d.x -= 1.0f;
    if (keys->GetKey(Key::Right) || keys->GetKey(Key::D)) d.x += 1.0f;
    if (keys->GetKey(Key::Up) || keys->GetKey(Key::W)) d.y += 1.0f;
    if (keys->GetKey(Key::Down) || keys->GetKey(Key::S)) d.y -= 1.0f;
    if (d == glm::vec2(0.0f)) d = keys->PadStick();
    const float len = glm::length(d);
    return len > 1.0f ? d / len : d;
}

void FloatingJoystick::Update() {
    if (_fingerDown) return;
    const glm::vec2 d = keyDirection();
    const bool deflected = glm::length(d) > 1e-6f;
    if (deflected && !_keysDown) {
        // A new deflection is a new press: refused while unset or off.
        if (!_isSet || !_isOn) return;
        _keysDown = true;
        _held = true;
        tell(true);
    }
    if (!_keysDown) return;
    if (!deflected) {
        _keysDown = false;
        _held = false;
        _input = glm::vec2(0.0f);
        tell(false);
        return;
    }
    // Keys are full deflections already; the dead zone still applies to a pad's slight tilt.
    _input = ShapeInput(d);
}

}  // namespace game::match
