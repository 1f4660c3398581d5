/*
 * Builds real stadiums in a headless engine and looks at their meshes by object name. One part
 * checks that the quality level sets how many spectators are seated, first as a bare density and
 * then as triangles in the built crowd. The other checks the cache of stadium meshes: a purge must
 * empty it without touching a mesh still in use, and a later build must give equal geometry.
 */
#include "game/art/Stadium.h"

#include <gtest/gtest.h>

#include "engine/core/RebuildableCaches.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "support/TestSupport.h"

namespace {

using engine::render::QualityLevel;

class StadiumTest : public testing_support::HeadlessTest {
protected:
    // The spectators' triangles in the stadium of `level` built at `quality`.
    std::size_t CrowdTriangles(int level, QualityLevel quality) {
        // BuildStadium takes no quality argument, so the level has to be in the engine's Quality
        // service before the build.
        Eng().Service<engine::render::Quality>().settings = engine::render::SettingsFor(quality);
        engine::core::Engine::BuildScope scope(Eng());
        auto& root = Eng().CreateObject("root");
        auto& stadium = game::art::BuildStadium(root, level);
        // The search starts at the stadium just returned, not at the scene, so stadiums left from
        // earlier calls in the same test are not counted.
        for (auto* r : stadium.GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
            if (r->Object().Name() == "Crowd") return r->mesh->TriangleCount();
        }
        // ADD_FAILURE does not end the test; the 0 returned then fails the caller's comparison as
        // well, whether it stands for the low or the high count.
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

// Low memory: the built stadiums kept for later let go, the shown one keeps its meshes, and the
// next build makes a stadium the same as before.
TEST_F(StadiumTest, LowMemoryLetsTheKeptStadiumMeshesGoAndTheNextBuildMakesThemAgain) {
    using engine::core::RebuildableCaches;
    auto meshOf = [&](engine::core::SceneObject& stadium) {
        for (auto* r : stadium.GetComponentsInChildren<engine::render::MeshRenderer>(true))
            if (r->Object().Name() == "Stands") return r->mesh;
        return engine::render::MeshPtr();
    };
    engine::core::Engine::BuildScope scope(Eng());
    auto& root = Eng().CreateObject("root");
    const engine::render::MeshPtr shown = meshOf(game::art::BuildStadium(root, 2));
    ASSERT_TRUE(shown);
    // A lower bound, as it counts just the vertices of the stands. It also shows the cache was
    // filled, without which the zero after the purge would prove nothing.
    EXPECT_GE(RebuildableCaches::BytesOf("stadium meshes"),
              shown->vertices.size() * sizeof(engine::render::Vertex));
    RebuildableCaches::PurgeAll();
    EXPECT_EQ(RebuildableCaches::BytesOf("stadium meshes"), 0u);
    EXPECT_FALSE(shown->vertices.empty()) << "the shown stadium keeps its meshes";
    const engine::render::MeshPtr again = meshOf(game::art::BuildStadium(root, 2));
    ASSERT_TRUE(again);
    // Both handles are held here, so unequal ones mean two separate meshes rather than the first
    // handed out again.
    EXPECT_NE(again, shown) << "built anew";
    EXPECT_EQ(again->vertices.size(), shown->vertices.size());
    EXPECT_EQ(again->indices, shown->indices);
}

}  // namespace
