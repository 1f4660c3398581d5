#include "game/match/teams/UserMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"

namespace game::match {

namespace {
// Below the low end gives the low end, above the high end the high end (low wins if they cross).
float clampTo(float v, const glm::vec2& range) {
    if (v < range.x) return range.x;
    if (v > range.y) return range.y;
    return v;
}
}  // namespace

void UserMovement::Init(const MovementLimits& limits, engine::core::SceneObject* playerTransform,
                        std::function<void(bool)> onInputChange,
                        std::function<void(const glm::quat&)> onRotationUpdate) {
    _onInputChange = std::move(onInputChange);
    _onRotationUpdate = std::move(onRotationUpdate);
    _limits = limits;
    _transformToMove = playerTransform;
    if (auto* j = joystick.Get()) j->Init([this](bool isMoving) { onJoystickInputChange(isMoving); });
    _movementSpeedMultiplier = 1.0f;
}

void UserMovement::TurnOn(bool active) {
    _isOn = active;
    if (auto* j = joystick.Get()) j->SetOn(active);
}

void UserMovement::IncreaseMovementSpeed(bool isActive) { _movementSpeedMultiplier = isActive ? 2.0f : 1.0f; }

void UserMovement::onJoystickInputChange(bool isMoving) {
    _update = isMoving;
    if (_onInputChange) _onInputChange(isMoving);
}

void UserMovement::FixedUpdate() {
    if (!_isOn || !_update) return;
    FloatingJoystick* j = joystick.Get();
    engine::core::SceneObject* root = _transformToMove.Get();
    if (!j || !root) return;
    const float h = j->Horizontal();
    const float v = j->Vertical();
    auto& t = root->GetTransform();
    const glm::vec3 p = t.Position();
    // The deflection is a displacement in world units, cut at the limits, so the side slows into
    // a limit and never crosses it.
    const float dx = clampTo(p.x + h, _limits.HorizontalLimit) - p.x;
    const float dz = clampTo(p.z + v, _limits.VerticalLimit) - p.z;
    const float m = std::max(std::abs(v), std::abs(h));
    const float step = Time().fixedDeltaTime;
    const glm::vec3 d(dx, 0.0f, dz);
    t.SetPosition(p + d * movementSpeed * _movementSpeedMultiplier * step * m);
    if (glm::dot(d, d) >= 1e-10f && _onRotationUpdate) {
        _onRotationUpdate(engine::core::LookRotation(d * _rotationSpeed * step));
    }
}

}  // namespace game::match
