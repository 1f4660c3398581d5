/*
 * Plays each particle look on an emitter of its own and samples it twice: at 0.3 s it must be
 * emitting within its particle cap, and 6 s later only the looping looks may still be alive.
 */
#include "game/art/ParticleLooks.h"

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "support/ParticleTest.h"

namespace {

using engine::fx::ParticleSettings;
using engine::fx::ParticleSystem;

class ParticleLooksTest : public testing_support::ParticleTest {};

TEST_F(ParticleLooksTest, EachLookProducesItsEffect) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        bool looping;
    };
    const Case cases[] = {
        {"confetti", game::art::particles::Confetti(), false},
        {"ball fire", game::art::particles::BallFire(), true},
        {"ball bounce", game::art::particles::BallBounce(), true},
        {"wall touch", game::art::particles::WallTouch(), false},
        {"power-up glow", game::art::particles::PowerUpGlow(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Emitter(c.settings);
        p.Play();
        Run(0.3f);
        EXPECT_GT(p.ParticleCount(), 0);
        EXPECT_LE(p.ParticleCount(), c.settings.maxParticles);
        // A one-shot look has 6.3 s in all to stop and lose its last particle; one made to last
        // longer would fail both checks below.
        Run(6.0f);
        EXPECT_EQ(p.IsPlaying(), c.looping);
        EXPECT_EQ(p.ParticleCount() > 0, c.looping) << "one-shot effects die out";
        // Ends the use of `p`, which refers into the destroyed object.
        Eng().Destroy(&p.Object());
        Steps(1);
    }
}

}  // namespace
