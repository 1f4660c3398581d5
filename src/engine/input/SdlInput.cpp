#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/PointerInput.h"

namespace engine::input {

namespace {
int mapButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, const glm::vec2& windowSize,
                    const glm::vec2& drawableSize) {
    const glm::vec2 pointScale(windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f,
                               windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.MouseMove(glm::vec2(event.motion.x, event.motion.y) * pointScale);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = mapButton(event.button.button);
            if (button < 0) return false;
            input.MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                              glm::vec2(event.button.x, event.button.y) * pointScale);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const glm::vec2 p(event.tfinger.x * drawableSize.x, event.tfinger.y * drawableSize.y);
            const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                input.TouchDown(id, p);
            } else if (event.type == SDL_FINGERMOTION) {
                input.TouchMove(id, p);
            } else {
                input.TouchUp(id, p);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            return false;
        default:
            return false;
    }
}

bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, SDL_Window* window) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    return HandleSdlEvent(input, event, glm::vec2(ww, wh), glm::vec2(dw, dh));
}

}  // namespace engine::input
