#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::render {

struct WindowSettings {
    std::string title;  // the game's
    int width = 540;    // window units; high-DPI screens give a larger drawable
    int height = 960;
    bool visible = true;
    bool resizable = true;
    bool vsync = true;
};

// An SDL window with an OpenGL ES 3.0 context made current on the calling thread. Hidden windows
// serve tests and benchmarks (with SDL_VIDEODRIVER=offscreen no display is needed).
class GlWindow {
public:
    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<GlWindow> Create(const WindowSettings& settings, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    glm::ivec2 DrawableSize() const;
    void Swap();
    bool HasVsync() const { return _vsync; }
    float RefreshRate() const;  // Hz; 60 when the display does not say
    SDL_Window* Handle() const { return _window; }
    std::string GlVersion() const;
    std::string GlRenderer() const;  // the GL_RENDERER string, naming the GPU

private:
    GlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
};

}  // namespace engine::render
