/*
 * Translates SDL events into calls on KeyInput and PointerInput, converting pointer positions to
 * drawable pixels on the way. Keys and controllers go through one handler, mouse and touch through
 * another, and each returns true when it used the event. Both act on focus loss yet return false,
 * so a caller that stops at the first true still offers it to the other. All controllers share one
 * stored stick position.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

#include <SDL.h>

#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"

namespace engine::input {

namespace {
// SDL numbers the middle button 2 and the right one 3, while PointerInput wants right 1 and middle
// 2. Other buttons give -1, which the caller drops.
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

// Works on keycodes, so letters follow the keyboard layout rather than the key's place. `out` is
// written only when the result is true.
bool mapKey(SDL_Keycode code, Key& out) {
    if (code >= SDLK_a && code <= SDLK_z) {
        // Relies on both ranges being consecutive: SDLK_c is 2 past SDLK_a, which gives Key::C.
        // Keep A to Z in order and unbroken in the enum.
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        // The same offset for digits, so Digit0 to Digit9 must stay in order. Keypad digits have
        // other keycodes and are not mapped.
        out = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
        return true;
    }
    switch (code) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            out = Key::Escape;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        default:
            return false;
    }
}

// SDL names the face buttons after the Xbox layout, where A is the lowest; here they are named by
// position. Shoulder buttons and stick clicks are not mapped.
bool mapPadButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// The stick's last raw axes; SDL reports one axis per event.
glm::vec2 g_stick{0.0f};

// The raw range is -32768 to 32767, so full deflection to the negative side would come out just
// below -1 without the clamp.
float axisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }
}  // namespace

// SDL reports buttons and axes only for opened controllers. Joysticks without a controller mapping
// are skipped.
void OpenSdlGameControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    }
}

bool HandleSdlKeyEvent(KeyInput& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key{};
            if (!mapKey(event.key.keysym.sym, key)) return false;
            // Auto-repeat arrives as further SDL_KEYDOWN events and is passed on; KeyInput ignores
            // a press of a key already down.
            input.KeyEvent(key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b{};
            if (!mapPadButton(event.cbutton.button, b)) return false;
            input.PadButtonEvent(b, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                g_stick.x = axisValue(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                g_stick.y = -axisValue(event.caxis.value);  // SDL's y points down
            } else {
                return false;
            }
            // PadStickEvent replaces both axes, so the stored pair is sent. With x at 0.5, a y
            // event of raw 32767 sends (0.5, -1).
            input.PadStickEvent(g_stick);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event, but an instance id in the removal event
            // below, hence the different lookups.
            if (SDL_IsGameController(event.cdevice.which)) SDL_GameControllerOpen(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
                SDL_GameControllerClose(pad);
            }
            // Cleared together with KeyInput; otherwise the next event for one axis would bring
            // back the old value of the other.
            g_stick = glm::vec2(0.0f);
            input.ReleaseAll();
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                g_stick = glm::vec2(0.0f);
                input.ReleaseAll();
            }
            return false;
        default:
            return false;
    }
}

bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, const glm::vec2& windowSize,
                    const glm::vec2& drawableSize) {
    // Mouse positions come in window units, which are larger than pixels on high-density screens:
    // an 800 wide window with a 1600 wide drawable turns x 100 into 200. A window size of zero
    // gives a scale of 1 instead of a division by zero.
    const glm::vec2 pointScale(windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f,
                               windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger events already cover those,
            // and taking both would move the real mouse as well.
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
            // The reverse case: touches that SDL makes out of the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            // Finger positions are fractions of the window, so they need the drawable size, not
            // `pointScale`: 0.25 of 1600 is 400.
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
    // Without a window all sizes stay zero: mouse positions pass unscaled and finger positions
    // become zero.
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // With no usable drawable size, window units are taken as pixels, which makes the mouse scale
    // 1.
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    return HandleSdlEvent(input, event, glm::vec2(ww, wh), glm::vec2(dw, dh));
}

}  // namespace engine::input
