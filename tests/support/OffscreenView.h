#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FrameDrawing.h"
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
    // Resizes the window as a player's drag would (SDL sends the resize events); false when the
    // window stays as it was.
    bool Resize(int width, int height);
    engine::render::Renderer& Renderer() { return *_renderer; }
    // Draws the engine's current frame and reads it back. With PITCHBLOCK_TEST_DUMP=folder set, the
    // picture is also kept there as <name>.png for a look.
    engine::render::Bitmap Draw(engine::core::Engine& engine, const std::string& name);

private:
    std::unique_ptr<engine::render::GlWindow> _window;
    std::unique_ptr<engine::render::Renderer> _renderer;
};

// A headless fixture (HeadlessTest or one built on it) with an offscreen view of its own: opened
// before each test, closed after the engine whose meshes it drew. A derived SetUp calls this one
// first and returns when it failed.
template <class Fixture>
class OffscreenShotTest : public Fixture {
protected:
    OffscreenShotTest(int width, int height,
                      int shadowMapSize = engine::render::RendererSettings{}.shadowMapSize)
        : _width(width), _height(height) {
        _settings.shadowMapSize = shadowMapSize;
    }

    void SetUp() override {
        Fixture::SetUp();
        std::string error;
        ASSERT_TRUE(_view.Open(_width, _height, _settings, error)) << "no GL window/context: " << error;
    }
    void TearDown() override {
        this->ShutdownEngine();  // before the context its meshes were drawn with
        _view.Close();
        Fixture::TearDown();
    }

    // One fresh frame, drawn: headless frames leave their UI lists for a renderer to clear.
    engine::render::Bitmap Shot(const std::string& name) {
        this->Eng().template Service<engine::render::FrameDrawing>().Clear();
        this->Steps(1);
        return _view.Draw(this->Eng(), name);
    }
    OffscreenView& View() { return _view; }

private:
    int _width;
    int _height;
    engine::render::RendererSettings _settings;
    OffscreenView _view;
};

}  // namespace testing_support
