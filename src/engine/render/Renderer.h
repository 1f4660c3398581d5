#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"

namespace engine::render {

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;
    int triangles = 0;
    int culled = 0;
    int shadowCulled = 0;  // shadow casters outside the light's view
    // The frame's CPU time up to the hand-over to the GPU (the resolve and the copy to the window
    // are left out), split into the renderer's own work and the time spent inside GL draw and
    // clear calls, where a software rasteriser does its vertex work and waits for its threads.
    double submitMilliseconds = 0.0;
    double driverMilliseconds = 0.0;
    double cpuMilliseconds = 0.0;  // submitMilliseconds less driverMilliseconds
};

// Draws one frame of an engine: its mesh renderers through the main camera, then the frame's
// billboards, UI and overlay lists, which it clears. Implementations: GlRenderer, NullRenderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(core::Engine& engine, const glm::ivec2& drawableSize) = 0;
    // The last frame's pixels (rows top to bottom); false when there are none.
    virtual bool ReadPixels(Bitmap& out) = 0;
    const RenderStats& LastStats() const { return _stats; }
    // A quality change while running: new multisampling and shadow map size from the next frame.
    virtual void SetTargets(int /*msaaSamples*/, int /*shadowMapSize*/) {}

protected:
    RenderStats _stats;
};

// Headless: draws nothing and makes no GL call, but consumes the frame's lists like a real one.
class NullRenderer : public Renderer {
public:
    void Render(core::Engine& engine, const glm::ivec2& drawableSize) override;
    bool ReadPixels(Bitmap&) override { return false; }
};

struct RendererSettings {
    int msaaSamples = 4;       // clamped to what the context offers; 0 or 1 turns it off
    int shadowMapSize = 2048;  // 0: no shadows
    // Keep each frame in a copy that ReadPixels reads (screenshots, tests). Without it the frame
    // goes straight to the window and ReadPixels has nothing.
    bool keepFrame = true;
    // Where linked programs are kept between runs (ProgramCache); empty: compiled every time.
    std::filesystem::path programCache;
};

// OpenGL ES 3.0 renderer. Needs a current context (see GlWindow) for its whole life.
std::unique_ptr<Renderer> CreateGlRenderer(const RendererSettings& settings, std::string* error);

}  // namespace engine::render
