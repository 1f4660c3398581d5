#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace engine::render {

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;
    int triangles = 0;
    int culled = 0;
    double cpuMilliseconds = 0.0;  // time spent submitting the frame, not waiting for the GPU
};

// Draws one frame of an engine: its mesh renderers through the main camera, then the frame's
// billboards, UI and overlay lists, which it clears. Implementations: GlRenderer, NullRenderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(core::Engine& engine, const glm::ivec2& drawableSize) = 0;
    // The last frame's pixels (rows top to bottom); false when there are none.
    virtual bool ReadPixels(Image& out) = 0;
    const RenderStats& LastStats() const { return _stats; }

protected:
    RenderStats _stats;
};

// Headless: draws nothing and makes no GL call, but consumes the frame's lists like a real one.
class NullRenderer : public Renderer {
public:
    void Render(core::Engine& engine, const glm::ivec2& drawableSize) override;
    bool ReadPixels(Image&) override { return false; }
};

struct RendererSettings {
    int msaaSamples = 4;  // clamped to what the context offers; 0 or 1 turns it off
    int shadowMapSize = 2048;
};

// OpenGL ES 3.0 renderer. Needs a current context (see GlWindow) for its whole life.
std::unique_ptr<Renderer> CreateGlRenderer(const RendererSettings& settings, std::string* error);

}  // namespace engine::render
