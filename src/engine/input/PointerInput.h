#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine::input {

// Pointer id of the mouse in pointer-over-UI tests; fingers have ids 0, 1, 2 ...
constexpr int kMousePointerId = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;               // small, reused: the lowest id not held by another finger
    glm::vec2 position{0.0f};       // pixels from the top-left corner of the drawable
    glm::vec2 deltaPosition{0.0f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

// Mouse and touch state per frame, fed from SDL events (SdlInput.h) or straight from tests.
//
// An event fed between two Ticks belongs to the next Tick: "went down this frame" is true for
// exactly that one frame. A press released before its first frame ran keeps its release for the
// frame after, so every press is seen held for at least one frame.
//
// The primary button is the left mouse button or the first finger on the screen, and the mouse
// position follows that finger while it is down, as on a phone.
class PointerInput : public core::Service {
public:
    explicit PointerInput(core::Engine& engine) : Service(core::FramePhase::Input), _engine(engine) {}

    static PointerInput& Get();  // of the current engine

    // ---- queries for the frame being run
    bool GetMouseButtonDown(int button = 0) const;
    bool GetMouseButton(int button = 0) const;
    bool GetMouseButtonUp(int button = 0) const;
    glm::vec2 MousePosition() const;      // primary pointer: the primary finger while it is down
    glm::vec2 RealMousePosition() const;  // the mouse alone
    bool PrimaryIsTouch() const { return _primaryFromTouch; }

    int TouchCount() const;
    Touch GetTouch(int index) const;  // index in [0, TouchCount()), in order of arrival
    bool FindTouch(int fingerId, Touch& out) const;

    // The real mouse's left button, for the UI's mouse pointer (touches are not mixed in).
    bool RealMouseDown() const { return isDown(_mouse[0]); }
    bool RealMouseHeld() const { return isHeld(_mouse[0]); }
    bool RealMouseUp() const { return isUp(_mouse[0]); }

    // ---- feed: positions in drawable pixels; `sourceId` is the platform's finger id
    void MouseMove(const glm::vec2& position);
    void MouseButton(int button, bool down, const glm::vec2& position);
    void TouchDown(std::int64_t sourceId, const glm::vec2& position);
    void TouchMove(std::int64_t sourceId, const glm::vec2& position);
    void TouchUp(std::int64_t sourceId, const glm::vec2& position);
    // Lifts every button and finger (the app lost focus or went to the background).
    void ReleaseAll();

private:
    struct Press {
        std::int64_t downFrame = 0;  // 0: never pressed
        std::int64_t upFrame = 0;    // 0: not released since the last press
    };
    // Where a finger is as of one frame, and how far it went to get there.
    struct Sample {
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        std::int64_t frame = 0;
    };
    struct Finger {
        std::int64_t sourceId = 0;
        int fingerId = 0;
        Press press;
        // Two samples: the one frames up to now see, and the one moves fed now build for a later
        // frame. A move fed before the UI has read the last one adds to the next sample instead
        // of overwriting it, so no movement is lost.
        Sample shown;
        Sample next;
        std::int64_t arrival = 0;
        const Sample& at(std::int64_t f) const { return next.frame != 0 && next.frame <= f ? next : shown; }
    };

    std::int64_t frame() const { return _engine.Time().frameCount; }
    std::int64_t nextFrame() const { return frame() + 1; }
    bool isDown(const Press& p) const { return p.downFrame != 0 && p.downFrame == frame(); }
    bool isUp(const Press& p) const { return p.upFrame != 0 && p.upFrame == frame(); }
    bool isHeld(const Press& p) const {
        return p.downFrame != 0 && p.downFrame <= frame() && (p.upFrame == 0 || p.upFrame > frame());
    }
    // Down now or from the next frame on, and not yet released.
    bool isHeldOrPending(const Press& p) const { return p.downFrame != 0 && p.upFrame == 0; }
    bool visible(const Finger& f) const {
        return f.press.downFrame <= frame() && (f.press.upFrame == 0 || f.press.upFrame >= frame());
    }
    void pressDown(Press& p);
    void pressUp(Press& p);
    void purgeFingers();
    Finger* findSource(std::int64_t sourceId);
    Touch toTouch(const Finger& f) const;

    core::Engine& _engine;
    Press _mouse[3];
    glm::vec2 _mousePosition{0.0f};
    Press _primary;
    bool _primaryFromTouch = false;
    std::int64_t _primarySource = 0;
    glm::vec2 _primaryPosition{0.0f};
    std::vector<Finger> _fingers;  // arrival order
    std::int64_t _arrivals = 0;
};

}  // namespace engine::input
