/*
 * Plays emitters with chosen settings, runs frames and checks how many particles live, where they
 * are and what they write as billboards. Settings are given before Play, emission and ageing
 * happen as frames run, and drawing data is collected either by calling WriteBillboards directly
 * or through the service, which fills the shared FrameDrawing. Most tests use fixed lifetimes so
 * that the expected counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleService.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/FrameDrawing.h"
#include "support/ParticleTest.h"

namespace {

using engine::fx::ParticleSettings;
using engine::fx::ParticleSystem;

class ParticleSystemTest : public testing_support::ParticleTest {};

// Random speeds, sizes and spins: what a seed has to repeat.
ParticleSettings randomSpray() {
    ParticleSettings s;
    s.looping = false;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 120}};
    s.lifetime = {2.0f, 3.0f};
    s.speed = {5.0f, 12.0f};
    s.size = {0.2f, 0.4f};
    s.rotationSpeed = {-300.0f, 300.0f};
    s.shape = engine::fx::EmitShape::Cone;
    s.angle = 30.0f;
    return s;
}

// Equal ends of the lifetime range make the whole burst die together, and the cap of 1000 stays
// out of the way unless a test lowers it.
ParticleSettings burstOnly(int count, float lifetime) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.5f;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, count}};
    s.lifetime = {lifetime, lifetime};
    s.maxParticles = 1000;
    return s;
}

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEmitterIsDone) {
    auto& p = Emitter(burstOnly(50, 1.0f));
    Steps(1);
    EXPECT_EQ(p.ParticleCount(), 0) << "nothing before Play";
    p.Play();
    Run(kFrame);
    EXPECT_EQ(p.ParticleCount(), 50);
    // The particles are now a little over 0.9 s old, still short of their 1 s life, though the 0.5
    // s cycle has ended. The next 0.2 s takes them past it.
    Run(0.9f);
    EXPECT_EQ(p.ParticleCount(), 50);
    EXPECT_FALSE(p.IsPlaying()) << "a one-shot cycle of 0.5 s is over";
    Run(0.2f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAliveOrPlaying());
}

TEST_F(ParticleSystemTest, ContinuousRateAndRepeatedBurstsPerCycle) {
    struct Case {
        const char* name;
        float rate;
        int burst;
        float seconds;
        int expected;
    };
    // Bursts fall at 0, 0.5, 1.0 and 1.5 s, so 1.9 s gives 4 x 5 = 20. In 0.9 s the mixed case
    // gets 10 x 0.9 = 9 from the rate and 2 x 3 = 6 from bursts.
    const Case cases[] = {
        // Spans end short of a cycle start, so no burst sits on the last frame's edge.
        {"rate 20/s for 1 s", 20.0f, 0, 1.0f, 20},
        {"burst 5 at the start of each 0.5 s cycle, 1.9 s", 0.0f, 5, 1.9f, 20},
        {"both, 0.9 s", 10.0f, 3, 0.9f, 9 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s;
        s.looping = true;
        s.duration = 0.5f;
        s.rateOverTime = c.rate;
        if (c.burst) s.bursts = {{0.0f, c.burst}};
        // Nothing dies within the run, so the live count equals the number emitted.
        s.lifetime = {100.0f, 100.0f};
        s.maxParticles = 1000;
        auto& p = Emitter(s);
        p.Play();
        Run(c.seconds);
        // One particle of leeway covers rounding of the emission time at the end of the span.
        EXPECT_NEAR(p.ParticleCount(), c.expected, 1);
        Eng().Destroy(&p.Object());
        Steps(1);
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    auto s = burstOnly(500, 5.0f);
    // The burst asks for 500, more than the cap allows.
    s.maxParticles = 120;
    auto& p = Emitter(s);
    p.Play();
    Run(0.1f);
    EXPECT_EQ(p.ParticleCount(), 120);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesFinishUnlessCleared) {
    ParticleSettings s;
    s.rateOverTime = 50.0f;
    // At 50 per second and a life of 0.5 s about 25 are alive at once, so the floor of 15 below
    // has room to spare.
    s.lifetime = {0.5f, 0.5f};
    auto& p = Emitter(s);
    p.Play();
    Run(1.0f);
    const int live = p.ParticleCount();
    EXPECT_GT(live, 15);
    p.Stop();
    // Particles born in the last 0.3 s before the stop are still alive here. After another 0.4 s
    // even the youngest is older than 0.5 s.
    Run(0.2f);
    EXPECT_GT(p.ParticleCount(), 0);
    EXPECT_LT(p.ParticleCount(), live);
    Run(0.4f);
    EXPECT_EQ(p.ParticleCount(), 0);

    p.Play();
    Run(0.3f);
    // Checked without running a frame: clearing has to empty the emitter at once.
    p.Stop(true);
    EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityDragAndChangesOverLife) {
    auto s = burstOnly(1, 2.0f);
    // No starting speed and a single birth point leave gravity as the one thing that moves the
    // particle.
    s.speed = {0.0f, 0.0f};
    s.shape = engine::fx::EmitShape::Point;
    s.gravityModifier = 1.0f;
    s.size = {1.0f, 1.0f};
    s.endSize = 0.0f;
    s.colorA = s.colorB = glm::vec4(1.0f);
    s.endTint = glm::vec4(1, 1, 1, 0);
    auto& p = Emitter(s, {0, 10, 0});
    p.Play();
    Run(1.0f + kFrame);  // born in the first frame, then one second old
    ASSERT_EQ(p.ParticleCount(), 1);
    const auto& q = p.Particles()[0];
    // Falling for 1 s covers 4.905, so y is near 5.095. The loose tolerance allows for motion
    // being added up frame by frame.
    EXPECT_NEAR(q.position.y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(q.age, 1.0f, 1e-3f);

    engine::render::BillboardList list;
    p.WriteBillboards(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].size, 0.5f, 1e-3f) << "half way from size 1 to end size 0";
    // Alpha goes from 1 to the end tint's 0, and an age of 1 s out of 2 is half way.
    EXPECT_NEAR(list.items[0].color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesFollowTheEmitter) {
    auto s = burstOnly(1, 5.0f);
    s.speed = {0.0f, 0.0f};
    s.shape = engine::fx::EmitShape::Point;
    s.worldSpace = false;
    auto& p = Emitter(s, {1, 2, 3});
    p.Play();
    Run(0.1f);
    // No frame runs between this move and the writing below, so the emitter's position has to be
    // applied when the billboards are written.
    p.GetTransform().SetPosition({-4, 0, 0});
    engine::render::BillboardList list;
    p.WriteBillboards(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].position, glm::vec3(-4, 0, 0));
}

TEST_F(ParticleSystemTest, ServiceWritesLiveParticlesIntoTheFrameAndSkipsInactiveEmitters) {
    auto& a = Emitter(burstOnly(30, 5.0f));
    auto& b = Emitter(burstOnly(12, 5.0f));
    a.Play();
    b.Play();
    auto& drawing = Eng().Service<engine::render::FrameDrawing>();
    Steps(1);
    // Clears what the first frame wrote, so the list holds the billboards of a single frame: 30 +
    // 12 = 42.
    drawing.Clear();
    Steps(1);
    EXPECT_EQ(drawing.billboards.items.size(), 42u);
    EXPECT_EQ(Eng().Service<engine::fx::ParticleService>().LiveParticleCount(), 42);

    b.Object().SetActive(false);
    drawing.Clear();
    Steps(1);
    EXPECT_EQ(drawing.billboards.items.size(), 30u);
    EXPECT_EQ(b.ParticleCount(), 0) << "switching an effect off clears it";
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [] {
        // Each run has its own engine with the same seed, so no random state carries over from the
        // first run to the second.
        engine::core::Engine e({7, 0.02f});
        ParticleSystem* p = nullptr;
        {
            engine::core::Engine::BuildScope scope(e);
            p = e.CreateObject("c").AddComponent<ParticleSystem>();
            p->settings = randomSpray();
        }
        p->Play();
        for (int i = 0; i < 30; ++i) e.Tick(kFrame);
        // Positions are copied out because the engine, and the particles with it, are gone when
        // the lambda returns.
        std::vector<glm::vec3> out;
        for (const auto& q : p->Particles()) out.push_back(q.position);
        return out;
    };
    const auto first = run();
    const auto second = run();
    // Two empty lists would compare equal, so the first must hold something.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
