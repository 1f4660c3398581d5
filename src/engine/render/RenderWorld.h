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

    // Smoothed motion: what fixed steps move is drawn between its pose before the last step and
    // its pose now, at the display time's fraction of a step, so motion does not judder when
    // frames and steps do not line up. The simulation is not touched. Off until a renderer that
    // draws asks for it (a headless run never pays for it).
    bool smoothMotion = false;
    void BeforeFixedStep() override;
    // Sets every renderer's DrawWorld for this frame.
    void PrepareDraw(float fixedStepFraction);
    // A jump longer than this in one step is a teleport (a reset, a pooled object reused): drawn
    // where it landed, not swept across.
    static constexpr float kTeleportDistance = 3.0f;
    void Add(DirectionalLight* l);
    void Remove(DirectionalLight* l);

private:
    std::vector<MeshRenderer*> _renderers;
    std::vector<DirectionalLight*> _lights;
};

}  // namespace engine::render
