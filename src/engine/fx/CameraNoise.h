#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/fx/SmoothNoise.h"

namespace engine::fx {

// How far and how fast the noise moves the camera at gains of 1.
struct NoiseProfile {
    glm::vec3 positionAmplitude{0.12f, 0.12f, 0.06f};  // world units along the camera's own axes
    glm::vec3 rotationAmplitude{0.9f, 0.9f, 0.6f};     // degrees about x, y, z
    glm::vec3 positionFrequency{5.3f, 6.1f, 4.7f};     // noise cells per second
    glm::vec3 rotationFrequency{5.9f, 4.3f, 6.7f};
};

// The noise channel of a virtual camera: smooth noise on the position and rotation of its
// object, scaled by `amplitudeGain` (0: still) and sped up by `frequencyGain`.
//
// The offset rides on whatever pose the object has: each LateUpdate it takes the pose back out
// unless someone else moved the object since (then that pose is the new base), and puts the new
// noise on top. At gain 0 the object rests exactly at its base pose.
class CameraNoise : public core::Component {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
    NoiseProfile profile;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    const glm::vec3& PositionOffset() const { return _positionOffset; }  // last applied
    const glm::vec3& RotationOffset() const { return _rotationOffset; }  // degrees, last applied
    const glm::vec3& BasePosition() const { return _basePosition; }

    // The noise at `time` seconds of noise time for gain 1 (pure; tests and tools).
    glm::vec3 SamplePosition(float time) const;
    glm::vec3 SampleRotation(float time) const;

private:
    void takeBase();
    void restore();

    SmoothNoise _noise[6];
    float _time = 0.0f;
    bool _applied = false;
    glm::vec3 _basePosition{0.0f};
    glm::quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _writtenPosition{0.0f};
    glm::quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _positionOffset{0.0f};
    glm::vec3 _rotationOffset{0.0f};
};

}  // namespace engine::fx
