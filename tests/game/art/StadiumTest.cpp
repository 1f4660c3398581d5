#include "game/art/Stadium.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "support/TestSupport.h"

namespace {

using engine::render::QualityLevel;

class StadiumTest : public testing_support::HeadlessTest {
protected:
    // The spectators' triangles in the stadium of `level` built at `quality`.
    std::size_t CrowdTriangles(int level, QualityLevel quality) {
        Eng().Service<engine::render::Quality>().settings = engine::render::SettingsFor(quality);
        engine::core::Engine::BuildScope scope(Eng());
        auto& root = Eng().CreateObject("root");
        auto& stadium = game::art::BuildStadium(root, level);
        for (auto* r : stadium.GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
            if (r->Object().Name() == "Crowd") return r->mesh->TriangleCount();
        }
        ADD_FAILURE() << "no crowd in stadium " << level;
        return 0;
    }
};

TEST(CrowdDensity, CheaperQualityLevelsSeatFewerAndHighFillsWhatTheStadiumSeats) {
    EXPECT_LT(game::art::CrowdDensity(QualityLevel::Low), game::art::CrowdDensity(QualityLevel::Medium));
    EXPECT_LT(game::art::CrowdDensity(QualityLevel::Medium), game::art::CrowdDensity(QualityLevel::High));
    EXPECT_GT(game::art::CrowdDensity(QualityLevel::Low), 0.0f) << "a low level still has spectators";
    EXPECT_EQ(game::art::CrowdDensity(QualityLevel::High), 1.0f);
}

TEST_F(StadiumTest, TheQualityLevelThinsTheCrowdOfEveryStadium) {
    for (int level = 1; level <= 5; ++level) {
        const std::size_t low = CrowdTriangles(level, QualityLevel::Low);
        const std::size_t high = CrowdTriangles(level, QualityLevel::High);
        EXPECT_GT(low, 0u) << "stadium " << level;
        EXPECT_LT(low, high) << "stadium " << level;
    }
}

}  // namespace
