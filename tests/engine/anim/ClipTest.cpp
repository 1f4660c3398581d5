#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

using engine::anim::AnimationClip;
using engine::anim::Interpolation;
using engine::anim::PositionKey;
using engine::anim::RotationKey;

namespace {

// Signed angle of a rotation about +z, degrees.
float zAngle(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

struct KeyCase {
    const char* what;
    bool loop;
    Interpolation mode;
    float time;
    float expectedX;
};

class ClipKeys : public ::testing::TestWithParam<KeyCase> {};

// Keys at 0.25 (x = 0) and 0.75 (x = 1) in a 1 s clip, given out of order.
TEST_P(ClipKeys, PositionKeysInterpolate) {
    const KeyCase& c = GetParam();
    AnimationClip clip("c", 1.0f, c.loop);
    clip.Move("Bone", {{0.75f, {1, 0, 0}}, {0.25f, {0, 0, 0}}}, c.mode);
    const float x = clip.SampleBone("Bone", clip.LocalTime(c.time)).position.x;
    EXPECT_NEAR(x, c.expectedX, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipKeys,
                         ::testing::Values(
                             // between the keys, linear: halfway
                             KeyCase{"linear middle", false, Interpolation::Linear, 0.5f, 0.5f},
                             // a quarter of the way in, smooth eases: 3u^2 - 2u^3 at u = 0.25
                             KeyCase{"smooth quarter", false, Interpolation::Smooth, 0.375f, 0.15625f},
                             // before the first key a one-shot clip holds the first key
                             KeyCase{"one-shot before first", false, Interpolation::Linear, 0.1f, 0.0f},
                             // after the last key a one-shot clip holds the last key
                             KeyCase{"one-shot after last", false, Interpolation::Linear, 0.9f, 1.0f},
                             // past its end a one-shot clip is held at its length
                             KeyCase{"one-shot clamped", false, Interpolation::Linear, 7.0f, 1.0f},
                             // a loop runs from the last key back to the first across the seam: 0.75 -> 1.25
                             KeyCase{"loop seam after last", true, Interpolation::Linear, 0.875f, 0.75f},
                             KeyCase{"loop seam before first", true, Interpolation::Linear, 0.125f, 0.25f},
                             // a loop wraps play time: 2.5 s plays like 0.5 s
                             KeyCase{"loop wraps", true, Interpolation::Linear, 2.5f, 0.5f},
                             // negative play times wrap too
                             KeyCase{"loop negative", true, Interpolation::Linear, -0.5f, 0.5f}));

TEST(Clip, RotationKeysTakeTheShortWayBetweenEulerAngles) {
    AnimationClip clip("c", 1.0f, false);
    // 170 to -170 degrees is 20 degrees through 180, not 340 degrees through 0.
    clip.Rotate("Bone", {{0.0f, {0, 0, 170}}, {1.0f, {0, 0, -170}}}, Interpolation::Linear);
    const float a = zAngle(clip.SampleBone("Bone", 0.5f).rotation);
    EXPECT_NEAR(std::abs(a), 180.0f, 1e-2f);
}

TEST(Clip, SwingIsSeamlessAndReachesItsAmplitude) {
    AnimationClip clip("c", 0.8f, true);
    clip.Swing("Bone", {0, 0, 10}, {0, 0, 30}, 0.0f, 2);
    const auto at = [&](float t) { return zAngle(clip.SampleBone("Bone", clip.LocalTime(t)).rotation); };
    EXPECT_NEAR(at(0.0f), 10.0f, 1e-3f);
    // Two cycles per length: the first peak is at an eighth of the length.
    EXPECT_NEAR(at(0.1f), 40.0f, 1e-3f);
    EXPECT_NEAR(at(0.3f), -20.0f, 1e-3f);
    EXPECT_NEAR(at(0.8f - 1e-4f), at(0.0f), 0.1f) << "the end meets the start";
}

TEST(Clip, TracksOnOneBoneCompose) {
    AnimationClip clip("c", 1.0f, true);
    clip.Rotate("Bone", {{0.0f, {0, 0, 20}}});
    clip.Swing("Bone", {0, 0, 5}, {0, 0, 0});
    clip.Move("Bone", {{0.0f, {1, 0, 0}}});
    clip.Bob("Bone", {0, 2, 0}, {0, 0, 0});
    clip.Move("Other", {{0.0f, {9, 9, 9}}});
    const auto s = clip.SampleBone("Bone", 0.3f);
    EXPECT_NEAR(zAngle(s.rotation), 25.0f, 1e-3f);
    EXPECT_NEAR(s.position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(s.position.y, 2.0f, 1e-6f);
    EXPECT_EQ(clip.Bones(), (std::vector<std::string>{"Bone", "Other"}));
    const auto none = clip.SampleBone("Nobody", 0.3f);
    EXPECT_EQ(none.position, glm::vec3(0.0f));
    EXPECT_NEAR(zAngle(none.rotation), 0.0f, 1e-6f);
}

TEST(Clip, FunctionCurvesSeeClipTime) {
    AnimationClip clip("c", 2.0f, true);
    clip.AddCurve("Bone", [](float t) {
        engine::anim::BoneSample s;
        s.position.y = t;
        return s;
    });
    EXPECT_NEAR(clip.SampleBone("Bone", clip.LocalTime(3.5f)).position.y, 1.5f, 1e-5f);
}

// What animators play is the baked table: it must follow the exact curves between its samples, hold
// the ends, take the short way through 180 degrees, and follow a track added after a first bake.
TEST(Clip, TheBakedTableFollowsTheCurves) {
    AnimationClip clip("c", 0.7f, true);
    clip.Swing("Bone", {0, 0, 10}, {0, 0, 40}, 0.1f, 2);
    clip.Rotate("Other", {{0.0f, {0, 0, 170}}, {0.35f, {0, 0, -170}}}, Interpolation::Linear);
    clip.Move("Other", {{0.1f, {0, 0, 0}}, {0.6f, {2, 0, 0}}});
    const engine::anim::BakedClip* baked = &clip.Baked();
    ASSERT_EQ(baked->bones, (std::vector<std::string>{"Bone", "Other"}));
    for (const float t : {0.0f, 0.0031f, 0.1234f, 0.349f, 0.5f, 0.6999f, 0.7f}) {
        for (int b = 0; b < 2; ++b) {
            const auto exact = clip.SampleBone(baked->bones[static_cast<std::size_t>(b)], t);
            const auto table = baked->Sample(b, t);
            // Same rotation up to sign: the angle between them.
            const float d = std::abs(glm::dot(exact.rotation, table.rotation));
            EXPECT_GT(d, std::cos(glm::radians(0.25f))) << "bone " << b << " at " << t;
            EXPECT_NEAR(glm::length(exact.position - table.position), 0.0f, 2e-3f)
                << "bone " << b << " at " << t;
        }
    }
    EXPECT_NEAR(baked->Sample(1, 5.0f).position.x, clip.SampleBone("Other", 0.7f).position.x, 1e-5f)
        << "past the end holds the last sample";
    clip.Move("Late", {{0.0f, {0, 3, 0}}});
    baked = &clip.Baked();
    ASSERT_EQ(baked->bones.size(), 3u);
    EXPECT_NEAR(baked->Sample(2, 0.2f).position.y, 3.0f, 1e-6f);
}

}  // namespace
