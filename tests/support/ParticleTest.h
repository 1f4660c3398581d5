#pragma once

#include <glm/glm.hpp>

#include "engine/fx/ParticleSystem.h"
#include "support/TestSupport.h"

namespace testing_support {

// A headless engine for particle emitters, run in frames of 1/50 s.
class ParticleTest : public HeadlessTest {
protected:
    static constexpr float kFrame = 1.0f / 50.0f;

    // An emitter at `at` with these settings; it plays as its settings say.
    engine::fx::ParticleSystem& Emitter(const engine::fx::ParticleSettings& s,
                                        const glm::vec3& at = glm::vec3(0.0f)) {
        engine::core::Engine::BuildScope scope(Eng());
        auto& o = Eng().CreateObject("emitter");
        o.GetTransform().SetPosition(at);
        auto* p = o.AddComponent<engine::fx::ParticleSystem>();
        p->settings = s;
        return *p;
    }
    void Run(float seconds) { Advance(seconds, kFrame); }
};

}  // namespace testing_support
