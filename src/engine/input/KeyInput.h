#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine::input {

// Keys the games read; everything else on the keyboard is ignored.
enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Count
};

// Game-controller buttons by position (South is A on most pads).
enum class PadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Keyboard and game-controller state per frame, fed from SDL events (SdlInput.h) or from tests.
//
// As with pointers, an event fed between two Ticks belongs to the next Tick: "went down this frame"
// is true for exactly one frame, and a press released before its first frame still shows as held
// for that frame.
class KeyInput : public core::Service {
public:
    explicit KeyInput(core::Engine& engine) : Service(core::FramePhase::Input), _engine(engine) {}

    static KeyInput& Get();  // of the current engine

    bool GetKey(Key key) const { return isHeld(at(key)); }
    bool GetKeyDown(Key key) const { return isDown(at(key)); }
    bool GetKeyUp(Key key) const { return isUp(at(key)); }

    bool GetPadButton(PadButton b) const { return isHeld(at(b)); }
    bool GetPadButtonDown(PadButton b) const { return isDown(at(b)); }
    bool GetPadButtonUp(PadButton b) const { return isUp(at(b)); }
    // The left stick of the pads, x right and y up, each -1..1; inside `padDeadZone` it reads zero,
    // beyond it the length is rescaled so the stick still reaches 1.
    glm::vec2 PadStick() const;

    float padDeadZone = 0.2f;

    // ---- feed
    void KeyEvent(Key key, bool down);
    void PadButtonEvent(PadButton button, bool down);
    // Raw left-stick axes of one pad, x right and y up, -1..1.
    void PadStickEvent(const glm::vec2& raw) { _rawStick = raw; }
    // Lifts every key and button and centres the stick (focus lost, app in the background).
    void ReleaseAll();

private:
    struct Press {
        std::int64_t downFrame = 0;  // 0: never pressed
        std::int64_t upFrame = 0;    // 0: not released since the last press
    };
    std::int64_t frame() const { return _engine.Time().frameCount; }
    bool isDown(const Press& p) const { return p.downFrame != 0 && p.downFrame == frame(); }
    bool isUp(const Press& p) const { return p.upFrame != 0 && p.upFrame == frame(); }
    bool isHeld(const Press& p) const {
        return p.downFrame != 0 && p.downFrame <= frame() && (p.upFrame == 0 || p.upFrame > frame());
    }
    const Press& at(Key k) const { return _keys[static_cast<std::size_t>(k)]; }
    const Press& at(PadButton b) const { return _pad[static_cast<std::size_t>(b)]; }
    void press(Press& p, bool down);

    core::Engine& _engine;
    std::array<Press, static_cast<std::size_t>(Key::Count)> _keys{};
    std::array<Press, static_cast<std::size_t>(PadButton::Count)> _pad{};
    glm::vec2 _rawStick{0.0f};
};

}  // namespace engine::input
