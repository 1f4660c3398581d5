/*
 * Checks how a quality level is picked and what it switches on. ChooseQuality weighs the screen
 * size against the GL renderer's name; SettingsFor turns the level into shadow, MSAA and detail
 * settings, and given a renderer name it also drops MSAA for software rasterisers.
 */
#include <gtest/gtest.h>

#include "engine/render/Quality.h"

namespace {

using engine::render::ChooseQuality;
using engine::render::QualityLevel;

TEST(Quality, LevelsFollowTheGpuAndTheScreen) {
    struct Case {
        glm::ivec2 screen;
        const char* renderer;
        QualityLevel want;
    };
    // Neither input decides alone: the same Adreno gets High at 1080x2340 but Low at 400x700, and
    // a capable GPU falls to Medium at 2160x3840.
    const Case cases[] = {
        {{1080, 2340}, "Adreno (TM) 640", QualityLevel::High},                   // a recent phone
        {{720, 1520}, "Mali-T720", QualityLevel::Low},                           // an old phone GPU
        {{720, 1280}, "PowerVR SGX 544MP", QualityLevel::Low},                   // older still
        {{400, 700}, "Adreno (TM) 640", QualityLevel::Low},                      // a small screen
        {{540, 960}, "llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Medium},  // software rasteriser
        {{2160, 3840}, "Mali-G78", QualityLevel::Medium},  // more pixels than the GPU fills
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by an earlier one cannot pass.
        std::string why;
        EXPECT_EQ(ChooseQuality(c.screen, c.renderer, &why), c.want) << c.renderer;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Quality, NamesRoundTripAndLowerLevelsCostLess) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
        EXPECT_EQ(engine::render::ParseQuality(engine::render::QualityName(l)), l);
    // An unknown name gives no level at all instead of falling back to one.
    EXPECT_FALSE(engine::render::ParseQuality("ultra"));
    const auto low = engine::render::SettingsFor(QualityLevel::Low);
    const auto medium = engine::render::SettingsFor(QualityLevel::Medium);
    const auto high = engine::render::SettingsFor(QualityLevel::High);
    EXPECT_EQ(low.shadowMapSize, 0) << "no shadow pass on low";
    EXPECT_EQ(low.msaaSamples, 0) << "no MSAA on low";
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LT(low.detail, high.detail);
}

TEST(Quality, ASoftwareRasteriserKeepsItsLevelButDrawsWithoutMsaa) {
    using engine::render::SettingsFor;
    // Low is left out because it has no MSAA to lose; the check that plain has some keeps the
    // software case from passing for nothing.
    for (QualityLevel l : {QualityLevel::Medium, QualityLevel::High}) {
        const auto plain = SettingsFor(l);
        const auto gpu = SettingsFor(l, "Adreno (TM) 640");
        const auto software = SettingsFor(l, "llvmpipe (LLVM 15.0.6, 256 bits)");
        EXPECT_GT(plain.msaaSamples, 0);
        EXPECT_EQ(gpu.msaaSamples, plain.msaaSamples) << "a GPU gets the level as it stands";
        EXPECT_EQ(software.msaaSamples, 0);
        EXPECT_EQ(software.shadowMapSize, plain.shadowMapSize);
        EXPECT_EQ(software.detail, plain.detail);
    }
    // The name may stand anywhere in the string and in any case, as "Google SwiftShader" and
    // "LLVMPIPE" show.
    for (const char* name : {"softpipe", "Google SwiftShader", "LLVMPIPE"})
        EXPECT_TRUE(engine::render::IsSoftwareRasteriser(name)) << name;
    EXPECT_FALSE(engine::render::IsSoftwareRasteriser("Mali-G78"));
}

}  // namespace
