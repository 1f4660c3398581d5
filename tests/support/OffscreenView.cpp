/*
 * Gives tests a hidden GL window with the real renderer, so they can check the pixels a player
 * would see. Open has to succeed before Size, Resize or Draw, which use the window or renderer
 * without a null check. Draw renders one engine frame and returns its picture, which PixelAt and
 * Near then examine.
 */
#include "support/OffscreenView.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Png.h"

namespace testing_support {

glm::vec3 PixelAt(const engine::render::Bitmap& img, glm::vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
    // Four bytes per pixel, rows packed: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    return glm::vec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]) / 255.0f;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(tolerance)));
}

bool OffscreenView::Open(int width, int height, const engine::render::RendererSettings& settings,
                         std::string& error) {
    engine::render::WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.visible = false;
    ws.vsync = false;
    _window = engine::render::GlWindow::Create(ws, &error);
    if (!_window) return false;
    _renderer = engine::render::CreateGlRenderer(settings, &error);
    return _renderer != nullptr;
}

bool OffscreenView::Resize(int width, int height) {
    SDL_SetWindowSize(_window->Handle(), width, height);
    int w = 0, h = 0;
    // SDL_SetWindowSize returns nothing, so the size is read back to learn whether it took effect.
    SDL_GetWindowSize(_window->Handle(), &w, &h);
    return w == width && h == height;
}

void OffscreenView::Close() {
    // The renderer was created after the window and draws through it, so it goes first.
    _renderer.reset();
    _window.reset();
}

engine::render::Bitmap OffscreenView::Draw(engine::core::Engine& engine, const std::string& name) {
    _renderer->Render(engine, Size());
    engine::render::Bitmap img;
    EXPECT_TRUE(_renderer->ReadPixels(img)) << name;
    if (const char* dir = std::getenv("PITCHBLOCK_TEST_DUMP"))
        engine::render::WritePng(img, std::filesystem::path(dir) / (name + ".png"));
    return img;
}

}  // namespace testing_support
