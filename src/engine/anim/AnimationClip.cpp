/*
 * Turns keyframes and sine swings into per-bone functions of clip time, then resamples them into a
 * table for playback. Rotate, Move, Swing and Bob wrap their input in a closure and hand it to
 * AddCurve, which stores the track and drops the old table. SampleBone composes the tracks of one
 * bone, and Baked calls it for every bone and frame on first use. BakedClip::Sample then only
 * blends two neighbouring table entries. Times passed to the curves must already be clip time,
 * which LocalTime produces from a running play time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/MathUtil.h"

namespace engine::anim {

namespace {

float ease(float u, Interpolation mode) {
    u = std::clamp(u, 0.0f, 1.0f);
    // Smooth has zero slope at both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.156.
    return mode == Interpolation::Smooth ? u * u * (3.0f - 2.0f * u) : u;
}

// Finds the pair of keys around `t` and the blend weight between them. Keys are sorted by time.
template <class Key>
void bracket(const std::vector<Key>& keys, float t, float length, bool loop, const Key*& a, const Key*& b,
             float& u) {
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (keys.size() == 1) {
        a = b = &first;
        u = 0.0f;
        return;
    }
    // Past this branch t lies strictly between the first and last key, which the search below
    // relies on.
    if (t <= first.time || t >= last.time) {
        if (!loop) {
            a = b = (t <= first.time) ? &first : &last;
            u = 0.0f;
            return;
        }
        // The seam of a loop: from the last key around to the first.
        const float span = length - last.time + first.time;
        // With length 2 and keys at 0.5 and 1.5 the seam spans 1.0: t = 1.75 is 0.25 into it, and
        // t = 0.25 is 0.75 into it.
        const float into = t >= last.time ? t - last.time : t + length - last.time;
        a = &last;
        b = &first;
        // Keys on both 0 and the length leave no seam, so the first key wins instead of a division
        // by zero.
        u = span > 1e-6f ? into / span : 1.0f;
        return;
    }
    // Finds the first key later than t; the range check above means it is neither begin nor end,
    // so it - 1 exists.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    b = &*it;
    a = &*(it - 1);
    const float span = b->time - a->time;
    u = span > 1e-6f ? (t - a->time) / span : 1.0f;
}

template <class Key>
std::vector<Key> sorted(std::vector<Key> keys) {
    // Stable, so keys with equal times keep the caller's order: the curve approaches the first of
    // them and leaves from the last.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
    return keys;
}

}  // namespace

// The lower bound on the length keeps the divisions by it finite for a zero or negative argument.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(length, 1e-3f)), _loop(loop) {}

AnimationClip& AnimationClip::Rotate(const std::string& bone, std::vector<RotationKey> keys,
                                     Interpolation mode) {
    assert(!keys.empty() && "a rotation track needs at least one key");
    // With asserts compiled out, an empty list adds no track; bracket() needs at least one key.
    if (keys.empty()) return *this;
    struct QuatKey {
        float time;
        glm::quat q;
    };
    std::vector<QuatKey> q;
    // Angles become quaternions once here, so the curve only has to slerp.
    for (const RotationKey& k : sorted(std::move(keys))) q.push_back({k.time, core::Euler(k.euler)});
    // Copied into locals so that the closure holds values rather than a pointer to this clip.
    const float length = _length;
    const bool loop = _loop;
    return AddCurve(bone, [q = std::move(q), length, loop, mode](float t) {
        const QuatKey* a = nullptr;
        const QuatKey* b = nullptr;
        float u = 0.0f;
        bracket(q, t, length, loop, a, b, u);
        BoneSample s;
        s.rotation = glm::slerp(a->q, b->q, ease(u, mode));
        return s;
    });
}

AnimationClip& AnimationClip::Move(const std::string& bone, std::vector<PositionKey> keys,
                                   Interpolation mode) {
    assert(!keys.empty() && "a position track needs at least one key");
    if (keys.empty()) return *this;
    const float length = _length;
    const bool loop = _loop;
    return AddCurve(bone, [keys = sorted(std::move(keys)), length, loop, mode](float t) {
        const PositionKey* a = nullptr;
        const PositionKey* b = nullptr;
        float u = 0.0f;
        bracket(keys, t, length, loop, a, b, u);
        BoneSample s;
        s.position = glm::mix(a->offset, b->offset, ease(u, mode));
        return s;
    });
}

AnimationClip& AnimationClip::Swing(const std::string& bone, const glm::vec3& baseEuler,
                                    const glm::vec3& amplitudeEuler, float phase, int cycles) {
    // A whole number of cycles, at least one, ends where it began: length 2 and 3 cycles give 3 pi
    // per second, so 6 pi over the clip.
    const float omega = glm::two_pi<float>() * static_cast<float>(std::max(cycles, 1)) / _length;
    // The phase is a fraction of a cycle; 0.25 starts the swing at its peak.
    const float shift = glm::two_pi<float>() * phase;
    return AddCurve(bone, [=](float t) {
        BoneSample s;
        s.rotation = core::Euler(baseEuler + amplitudeEuler * std::sin(omega * t + shift));
        return s;
    });
}

AnimationClip& AnimationClip::Bob(const std::string& bone, const glm::vec3& base, const glm::vec3& amplitude,
                                  float phase, int cycles) {
    const float omega = glm::two_pi<float>() * static_cast<float>(std::max(cycles, 1)) / _length;
    const float shift = glm::two_pi<float>() * phase;
    return AddCurve(bone, [=](float t) {
        BoneSample s;
        s.position = base + amplitude * std::sin(omega * t + shift);
        return s;
    });
}

AnimationClip& AnimationClip::AddCurve(const std::string& bone, Curve curve) {
    _tracks.push_back({bone, std::move(curve)});
    // The table no longer matches the tracks; references obtained from Baked() before this must
    // not be used afterwards.
    _baked.reset();
    return *this;
}

float AnimationClip::LocalTime(float playTime) const {
    if (_loop) {
        float t = std::fmod(playTime, _length);
        // fmod keeps the sign of its input: with length 2, a play time of -0.5 gives -0.5 and
        // wraps to 1.5.
        if (t < 0.0f) t += _length;
        return t;
    }
    return std::clamp(playTime, 0.0f, _length);
}

std::vector<std::string> AnimationClip::Bones() const {
    std::vector<std::string> out;
    for (const Track& t : _tracks) {
        if (std::find(out.begin(), out.end(), t.bone) == out.end()) out.push_back(t.bone);
    }
    return out;
}

BoneSample AnimationClip::SampleBone(const std::string& bone, float time) const {
    BoneSample sum;
    for (const Track& t : _tracks) {
        if (t.bone != bone) continue;
        const BoneSample s = t.curve(time);
        sum.position += s.position;
        sum.rotation = sum.rotation * s.rotation;
    }
    return sum;
}

const BakedClip& AnimationClip::Baked() const {
    if (_baked) return *_baked;
    auto baked = std::make_shared<BakedClip>();
    baked->bones = Bones();
    // Rounded up, plus one for the end sample: 0.51 s needs 61.2 steps, so 62 steps and 63 frames
    // at about 121.6 per second. Two frames is the least that Sample can blend between.
    baked->frames = std::max(2, static_cast<int>(std::ceil(_length * BakedClip::kRate)) + 1);
    baked->rate = static_cast<float>(baked->frames - 1) / _length;
    baked->samples.reserve(baked->bones.size() * static_cast<std::size_t>(baked->frames));
    for (const std::string& bone : baked->bones) {
        for (int f = 0; f < baked->frames; ++f)
            baked->samples.push_back(SampleBone(bone, static_cast<float>(f) / baked->rate));
    }
    _baked = std::move(baked);
    return *_baked;
}

BoneSample BakedClip::Sample(int bone, float time) const {
    const float at = std::clamp(time * rate, 0.0f, static_cast<float>(frames - 1));
    // At the very end i stays one short and u becomes 1, so that i + 1 is still this bone's sample
    // and not the next bone's first.
    const int i = std::min(static_cast<int>(at), frames - 2);
    const float u = at - static_cast<float>(i);
    const BoneSample& a = samples[static_cast<std::size_t>(bone * frames + i)];
    const BoneSample& b = samples[static_cast<std::size_t>(bone * frames + i + 1)];
    BoneSample s;
    s.position = glm::mix(a.position, b.position, u);
    // Normalised blend along the shorter way: the samples lie close enough for it to match a slerp.
    const glm::quat to = glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation;
    s.rotation = glm::normalize(a.rotation * (1.0f - u) + to * u);
    return s;
}

}  // namespace engine::anim
