#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine::fx {

class ParticleSystem;

// Steps every enabled emitter once per frame and hands their particles to the renderer.
class ParticleService : public core::Service {
public:
    explicit ParticleService(core::Engine& engine)
        : Service(core::FramePhase::TweensAndParticles), _engine(engine) {}

    static ParticleService& Get();  // of the current engine

    void Step(float dt) override;

    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    int LiveParticleCount() const;

private:
    core::Engine& _engine;
    std::vector<ParticleSystem*> _systems;  // enable order
};

}  // namespace engine::fx
