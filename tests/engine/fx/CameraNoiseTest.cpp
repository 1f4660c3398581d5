/*
 * Puts a noise component on a camera rig with a known pose, runs frames and measures how far the
 * rig strays from that pose. The noise adds an offset, scaled by amplitudeGain, around a base
 * pose, and setting the gain back to zero returns the rig to that base. When other code moves the
 * rig, its new place becomes the base.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/fx/CameraNoise.h"
#include "engine/fx/VirtualCamera.h"
#include "support/TestSupport.h"

namespace {

using engine::fx::CameraNoise;

constexpr float kFrame = 1.0f / 60.0f;

class CameraNoiseTest : public testing_support::HeadlessTest {
protected:
    // The rig is tilted so that its own axes differ from the world's. One frame runs before each
    // test body, with the gain still untouched.
    void SetUp() override {
        auto& rig = Eng().CreateObject("rig");
        rig.GetTransform().SetPosition(kBase);
        rig.GetTransform().SetRotation(engine::core::Euler(30, 0, 0));
        rig.AddComponent<engine::fx::VirtualCamera>();
        noise = rig.AddComponent<CameraNoise>();
        Steps(1);
    }
    engine::core::Transform& T() { return noise->GetTransform(); }
    const glm::vec3 kBase{0, 12, -20};
    CameraNoise* noise = nullptr;
};

TEST_F(CameraNoiseTest, VirtualCameraFindsItsNoiseChannel) {
    EXPECT_EQ(noise->Object().GetComponent<engine::fx::VirtualCamera>()->Noise(), noise);
}

// The comparison is exact: a second of frames at zero gain must not let rounding creep into the
// pose.
TEST_F(CameraNoiseTest, ZeroGainLeavesThePoseExactlyAlone) {
    const glm::quat rot = T().Rotation();
    Advance(1.0f, kFrame);
    EXPECT_EQ(T().Position(), kBase);
    EXPECT_EQ(T().Rotation(), rot);
}

TEST_F(CameraNoiseTest, GainShakesSmoothlyWithinItsAmplitudeAndRestoresAtZero) {
    const glm::quat rot = T().Rotation();
    noise->amplitudeGain = 2.0f;
    // The limit per axis is the profile's amplitude times the gain of 2, with one percent of slack
    // for rounding.
    const glm::vec3 bound = noise->profile.positionAmplitude * 2.0f * 1.01f;
    float biggest = 0.0f, biggestStep = 0.0f;
    glm::vec3 last = T().Position();
    for (int i = 0; i < 120; ++i) {
        Eng().Tick(kFrame);
        // Turns the world offset back into the rig's own axes, since the limits hold along those;
        // with the tilt about x, world y and z would mix two of them.
        const glm::vec3 local = glm::inverse(rot) * (T().Position() - kBase);
        EXPECT_LE(std::abs(local.x), bound.x);
        EXPECT_LE(std::abs(local.y), bound.y);
        EXPECT_LE(std::abs(local.z), bound.z);
        biggest = std::max(biggest, glm::length(local));
        biggestStep = std::max(biggestStep, glm::length(T().Position() - last));
        last = T().Position();
    }
    EXPECT_GT(biggest, 0.05f) << "a gain of 2 visibly moves the camera";
    // Smooth, not white jitter: one frame moves it a small share of the swing.
    EXPECT_LT(biggestStep, biggest * 0.5f);
    EXPECT_GT(engine::core::AngleBetween(T().Rotation(), rot), 0.0f);

    noise->amplitudeGain = 0.0f;
    Steps(1);
    EXPECT_EQ(T().Position(), kBase);
    EXPECT_NEAR(engine::core::AngleBetween(T().Rotation(), rot), 0.0f, 1e-3f);
}

TEST_F(CameraNoiseTest, OffsetScalesWithTheGain) {
    // Two runs from the same seed see the same noise; only the gain differs.
    auto offsetAt = [](float gain) {
        // A fresh engine for each call starts the noise from the same seed and the same time.
        engine::core::Engine e({99, 0.02f});
        auto* n = e.CreateObject("rig").AddComponent<CameraNoise>();
        n->amplitudeGain = gain;
        for (int i = 0; i < 20; ++i) e.Tick(kFrame);
        return std::make_pair(n->PositionOffset(), n->RotationOffset());
    };
    const auto [p1, r1] = offsetAt(1.0f);
    const auto [p3, r3] = offsetAt(3.0f);
    // Zero offsets would satisfy the ratio checks below without proving anything.
    ASSERT_GT(glm::length(p1), 0.0f);
    EXPECT_NEAR(glm::length(p3 - p1 * 3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(r3 - r1 * 3.0f), 0.0f, 1e-4f);
}

TEST_F(CameraNoiseTest, ARigMovedByTheGameKeepsShakingAroundItsNewPlace) {
    noise->amplitudeGain = 1.0f;
    Steps(5);
    // Set between two frames, so the next one finds the rig away from where the noise left it and
    // must take this place as the base instead of going back to kBase.
    T().SetPosition({5, 5, 5});  // another component places the rig
    Steps(1);
    EXPECT_EQ(noise->BasePosition(), glm::vec3(5, 5, 5));
    EXPECT_LT(glm::length(T().Position() - glm::vec3(5, 5, 5)),
              glm::length(noise->profile.positionAmplitude) * 1.01f);
    noise->amplitudeGain = 0.0f;
    Steps(1);
    EXPECT_EQ(T().Position(), glm::vec3(5, 5, 5));
}

}  // namespace
