#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"

namespace testing_support {

// The colour at `p` (clamped into the picture), each channel 0..1.
glm::vec3 PixelAt(const engine::render::Bitmap& img, glm::vec2 p);
// Every channel within `tolerance`.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 0.12f);

// An invisible GL window with the real renderer, for tests that look at what a player sees. Close
// it only after the engine whose meshes it drew is shut down.
class OffscreenView {
public:
    // False, with the reason in `error`, when no GL context can be had.
    bool Open(int width, int height, const engine::render::RendererSettings& settings, std::string& error);
    void Close();
    glm::ivec2 Size() const { return _window->DrawableSize(); }
    engine::render::Renderer& Renderer() { return *_renderer; }
    // Draws the engine's current frame and reads it back. With PITCHBLOCK_TEST_DUMP=folder set, the
    // picture is also kept there as <name>.png for a look.
    engine::render::Bitmap Draw(engine::core::Engine& engine, const std::string& name);

private:
    std::unique_ptr<engine::render::GlWindow> _window;
    std::unique_ptr<engine::render::Renderer> _renderer;
};

}  // namespace testing_support
