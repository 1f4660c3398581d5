#pragma once

#include <functional>

#include "engine/ui/Joystick.h"

namespace game::match {

// The match's stick: the ring is hidden until a finger goes down, then shows up under it; the
// formation hears when a finger goes down and up. Touches are ignored until Init and, for new
// presses, while switched off; a release is always heard.
//
// Arrow keys, WASD and a pad's left stick drive the same input without the ring: any of them
// deflected counts as a finger going down, all of them released as it going up. A finger on the
// screen wins over them.
class FloatingJoystick : public engine::ui::Joystick {
public:
    FloatingJoystick();

    void Init(std::function<void(bool)> onMovementChageCb);
    void SetOn(bool active);
    bool IsOn() const { return _isOn; }
    bool IsSet() const { return _isSet; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;

private:
    // The direction of the arrow keys, WASD and the pads' left stick (x right, y up), at most 1 long.
    glm::vec2 keyDirection() const;
    void tell(bool isMoving);

    std::function<void(bool)> _onMovementChageCb;
    bool _isSet = false;
    bool _isOn = false;
    bool _keysDown = false;
    bool _fingerDown = false;
};

}  // namespace game::match
