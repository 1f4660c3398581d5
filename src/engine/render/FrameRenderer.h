#pragma once

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// The frame's Draw phase: the renderer the app hands over draws the engine's frame. Without one
// (tests, benchmarks that draw by hand) the phase draws nothing.
class FrameRenderer : public core::Service {
public:
    explicit FrameRenderer(core::Engine& engine) : Service(core::FramePhase::Draw), _engine(engine) {}

    Renderer* renderer = nullptr;  // not owned; the app clears it before the renderer goes away
    glm::ivec2 drawableSize{540, 960};

    void Step(float /*dt*/) override {
        if (renderer) renderer->Render(_engine, drawableSize);
    }

private:
    core::Engine& _engine;
};

}  // namespace engine::render
