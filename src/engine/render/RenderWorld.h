#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine::render {

class MeshRenderer;
class DirectionalLight;

// What the renderer draws: every live mesh renderer and light, kept up to date by their enable and
// disable hooks so a frame never has to search the scene.
class RenderWorld : public core::Service {
public:
    // Data only: the renderer reads it.
    explicit RenderWorld(core::Engine&) : Service(core::FramePhase::Draw) {}

    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }
    DirectionalLight* MainLight() const { return _lights.empty() ? nullptr : _lights.front(); }

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(DirectionalLight* l);
    void Remove(DirectionalLight* l);

private:
    std::vector<MeshRenderer*> _renderers;
    std::vector<DirectionalLight*> _lights;
};

}  // namespace engine::render
