/*
 * Shakes an object by laying smooth noise over its local pose late in each frame. Each update
 * first works out the undisturbed base pose, then writes base plus offset and remembers exactly
 * what it wrote. Finding that same pose next time means nobody else moved the object, so the old
 * base still holds; otherwise the pose found becomes the new base. Disabling or a gain of 0 puts
 * the base back.
 */
#include "engine/fx/CameraNoise.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"

namespace engine::fx {

void CameraNoise::Awake() {
    auto& random = GetEngine().GetRandom();
    // Each of the six channels gets a seed of its own, so the axes don't move in step.
    for (auto& n : _noise) n.Seed(static_cast<std::uint32_t>(random.Range(0, INT_MAX)));
}

glm::vec3 CameraNoise::SamplePosition(float t) const {
    const auto& f = profile.positionFrequency;
    return profile.positionAmplitude *
           glm::vec3(_noise[0].Sample(t * f.x), _noise[1].Sample(t * f.y), _noise[2].Sample(t * f.z));
}

glm::vec3 CameraNoise::SampleRotation(float t) const {
    const auto& f = profile.rotationFrequency;
    return profile.rotationAmplitude *
           glm::vec3(_noise[3].Sample(t * f.x), _noise[4].Sample(t * f.y), _noise[5].Sample(t * f.z));
}

// Exact float comparison is intended: any outside change, however small, must count as a new base,
// or the next write would undo it.
void CameraNoise::takeBase() {
    auto& t = GetTransform();
    const bool untouched =
        _applied && t.LocalPosition() == _writtenPosition && t.LocalRotation() == _writtenRotation;
    if (untouched) return;
    _basePosition = t.LocalPosition();
    _baseRotation = t.LocalRotation();
}

void CameraNoise::restore() {
    if (!_applied) return;
    auto& t = GetTransform();
    // If someone else has moved the object since the last write, their pose stands and only the
    // offsets are cleared.
    if (t.LocalPosition() == _writtenPosition && t.LocalRotation() == _writtenRotation) {
        t.SetLocalPosition(_basePosition);
        t.SetLocalRotation(_baseRotation);
    }
    _applied = false;
    _positionOffset = glm::vec3(0.0f);
    _rotationOffset = glm::vec3(0.0f);
}

void CameraNoise::LateUpdate() {
    takeBase();
    // Noise time runs on at gain 0 too, so raising the gain picks the noise up wherever it has got
    // to.
    _time += Time().deltaTime * frequencyGain;
    if (amplitudeGain == 0.0f) {
        restore();
        return;
    }
    _positionOffset = SamplePosition(_time) * amplitudeGain;
    _rotationOffset = SampleRotation(_time) * amplitudeGain;
    auto& t = GetTransform();
    // Offsets along the camera's own axes, so the shake looks the same whichever way it faces.
    t.SetLocalPosition(_basePosition + _baseRotation * _positionOffset);
    t.SetLocalRotation(_baseRotation * core::Euler(_rotationOffset));
    // Read back rather than kept from the sums above, because the rotation setter normalizes and
    // the comparison in takeBase needs the stored value.
    _writtenPosition = t.LocalPosition();
    _writtenRotation = t.LocalRotation();
    _applied = true;
}

void CameraNoise::OnDisable() { restore(); }

}  // namespace engine::fx
