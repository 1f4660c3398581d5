#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::anim {

// What a clip says about one bone at one moment, as an offset from the bone's bind pose:
// the bone's local position is bind + position, its local rotation bind * rotation.
// Offsets keep clips independent of where a rig puts its joints.
struct BoneSample {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class Interpolation {
    Linear,
    Smooth,  // eases in and out of every key; right for poses held at the keys
};

struct RotationKey {
    float time = 0.0f;
    glm::vec3 euler{0.0f};  // degrees, engine order (z, x, y)
};

struct PositionKey {
    float time = 0.0f;
    glm::vec3 offset{0.0f};
};

// A clip sampled once at a fixed rate, bone by bone: what animators play, so a frame costs a table
// look-up per bone instead of a curve call (trigonometry, Euler angles) per track.
struct BakedClip {
    static constexpr float kRate = 120.0f;  // samples per second of clip time, ends included

    std::vector<std::string> bones;   // as AnimationClip::Bones()
    int frames = 0;                   // samples per bone, the first at 0, the last at the length
    float rate = 0.0f;                // samples per second, fitted so the last falls on the length
    std::vector<BoneSample> samples;  // bone after bone

    // Between the two samples around `time` (clamped to the clip), for the bone at `bone` in `bones`.
    BoneSample Sample(int bone, float time) const;
};

// A named, procedural animation: per-bone tracks of keyframes or functions of time.
// Built once in code and shared by every animator that plays it.
class AnimationClip {
public:
    using Curve = std::function<BoneSample(float time)>;

    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loops() const { return _loop; }

    // Keys need not be sorted; for a looping clip the last key blends back into the first.
    AnimationClip& Rotate(const std::string& bone, std::vector<RotationKey> keys,
                          Interpolation mode = Interpolation::Smooth);
    AnimationClip& Move(const std::string& bone, std::vector<PositionKey> keys,
                        Interpolation mode = Interpolation::Smooth);
    // A sine swing over one clip length: euler = base + amplitude * sin(2 pi (t / length + phase)).
    // `cycles` whole swings per clip length keep a looping clip seamless.
    AnimationClip& Swing(const std::string& bone, const glm::vec3& baseEuler, const glm::vec3& amplitudeEuler,
                         float phase = 0.0f, int cycles = 1);
    // The same for a position offset.
    AnimationClip& Bob(const std::string& bone, const glm::vec3& base, const glm::vec3& amplitude,
                       float phase = 0.0f, int cycles = 1);
    // Anything else: a function of clip time. Replaces nothing; several tracks on one bone compose
    // (positions add, rotations multiply in the order they were added).
    AnimationClip& AddCurve(const std::string& bone, Curve curve);

    // Clip time of a play time: wrapped for a looping clip, held at the ends otherwise.
    float LocalTime(float playTime) const;

    struct Track {
        std::string bone;
        Curve curve;
    };
    const std::vector<Track>& Tracks() const { return _tracks; }

    // The bones a clip touches, each once, in the order of their first track.
    std::vector<std::string> Bones() const;
    // Sum of every track of `bone` at clip time `time` (already wrapped or clamped).
    BoneSample SampleBone(const std::string& bone, float time) const;
    // The clip baked at BakedClip::kRate; made on first use, again after a track is added.
    const BakedClip& Baked() const;

private:
    std::string _name;
    float _length;
    bool _loop;
    std::vector<Track> _tracks;
    mutable std::shared_ptr<const BakedClip> _baked;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine::anim
