/*
 * Moves the registered emitters forward once per frame, in the order they registered, and collects
 * their particles as billboards. Emitters are always simulated, but billboards are written only
 * when the frame is drawn, so effects advance equally without drawing.
 */
#include "engine/fx/ParticleService.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/FrameDrawing.h"

namespace engine::fx {

ParticleService& ParticleService::Get() { return core::Engine::Get().Service<ParticleService>(); }

void ParticleService::Register(ParticleSystem* system) {
    // A second registration is ignored; a duplicate would be simulated twice per frame.
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void ParticleService::Unregister(ParticleSystem* system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

void ParticleService::Step(float dt) {
    auto& drawing = _engine.Service<render::FrameDrawing>();
    for (ParticleSystem* s : _systems) {
        s->Simulate(dt);
        if (drawing.drawn) s->WriteBillboards(drawing.billboards);
    }
}

int ParticleService::LiveParticleCount() const {
    int n = 0;
    for (const ParticleSystem* s : _systems) n += s->ParticleCount();
    return n;
}

}  // namespace engine::fx
