/*
 * Turns mouse and touch events into per-frame answers. The feeding methods store frame numbers at
 * least one ahead of the current frame and the queries compare them with the frame counter, so no
 * state needs resetting each frame. The left mouse button and the first finger share `_primary`,
 * and `_primaryFromTouch` tells which of them drives it. Lifted fingers stay in the list, hidden
 * by `visible`, until a later TouchDown removes them.
 */
#include "engine/input/PointerInput.h"

#include <algorithm>

namespace engine::input {

PointerInput& PointerInput::Get() { return core::Engine::Get().Service<PointerInput>(); }

void PointerInput::pressDown(Press& p) {
    p.downFrame = nextFrame();
    p.upFrame = 0;
}

void PointerInput::pressUp(Press& p) {
    // A release without a press, or a second release, is ignored. Press and release both fed
    // during frame 10 give down 11 and up 12.
    if (p.downFrame == 0 || p.upFrame != 0) return;
    // Never release in the frame of the press: the press must be seen held once.
    p.upFrame = std::max(nextFrame(), p.downFrame + 1);
}

bool PointerInput::GetMouseButtonDown(int button) const {
    // Button 0 is the shared primary, so a finger counts too; 1 and 2 are the mouse alone, and
    // other numbers give false.
    if (button == 0) return isDown(_primary);
    return button > 0 && button < 3 && isDown(_mouse[button]);
}

bool PointerInput::GetMouseButton(int button) const {
    if (button == 0) return isHeld(_primary);
    return button > 0 && button < 3 && isHeld(_mouse[button]);
}

bool PointerInput::GetMouseButtonUp(int button) const {
    if (button == 0) return isUp(_primary);
    return button > 0 && button < 3 && isUp(_mouse[button]);
}

glm::vec2 PointerInput::MousePosition() const {
    return _primaryFromTouch ? _primaryPosition : _mousePosition;
}

glm::vec2 PointerInput::RealMousePosition() const { return _mousePosition; }

void PointerInput::MouseMove(const glm::vec2& position) {
    _mousePosition = position;
    // A finger that is down keeps the primary position; once it has lifted, the next mouse event
    // gives it back to the mouse.
    if (!(_primaryFromTouch && isHeldOrPending(_primary))) _primaryFromTouch = false;
}

void PointerInput::MouseButton(int button, bool down, const glm::vec2& position) {
    MouseMove(position);
    if (button < 0 || button > 2) return;
    if (down) {
        pressDown(_mouse[button]);
    } else {
        pressUp(_mouse[button]);
    }
    if (button != 0 || _primaryFromTouch) return;
    if (down) {
        pressDown(_primary);
    } else {
        pressUp(_primary);
    }
}

// Lifted fingers are skipped, so a platform id can be pressed again while its old touch still
// shows as Ended.
PointerInput::Finger* PointerInput::findSource(std::int64_t sourceId) {
    for (auto& f : _fingers) {
        if (f.sourceId == sourceId && f.press.upFrame == 0) return &f;
    }
    return nullptr;
}

void PointerInput::purgeFingers() {
    const std::int64_t now = frame();
    _fingers.erase(
        std::remove_if(_fingers.begin(), _fingers.end(),
                       [now](const Finger& f) { return f.press.upFrame != 0 && f.press.upFrame < now; }),
        _fingers.end());
}

void PointerInput::TouchDown(std::int64_t sourceId, const glm::vec2& position) {
    purgeFingers();
    if (findSource(sourceId)) {  // its release was lost; treat the press as a move
        TouchMove(sourceId, position);
        return;
    }
    bool anotherDown = false;
    for (const auto& f : _fingers) anotherDown = anotherDown || f.press.upFrame == 0;
    int id = 0;
    // Takes the lowest free id: with 0 and 2 in the list, the new finger gets 1.
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.fingerId == id; }))
        ++id;

    Finger f;
    f.sourceId = sourceId;
    f.fingerId = id;
    f.shown = Sample{position, glm::vec2(0.0f), nextFrame()};
    f.arrival = ++_arrivals;
    pressDown(f.press);
    _fingers.push_back(f);

    // The first finger on an empty screen drives the primary button, like a mouse.
    if (!anotherDown && !(isHeldOrPending(_primary) && !_primaryFromTouch)) {
        // Not reached while the left mouse button holds the primary; the finger is then only a
        // touch.
        _primaryFromTouch = true;
        _primarySource = sourceId;
        _primaryPosition = position;
        pressDown(_primary);
    }
}

void PointerInput::TouchMove(std::int64_t sourceId, const glm::vec2& position) {
    Finger* f = findSource(sourceId);
    if (!f) return;
    // A move fed with its press shows from the frame after: the press is seen where it landed.
    const std::int64_t target = std::max(nextFrame(), f->press.downFrame + 1);
    if (f->next.frame != target) {
        if (f->next.frame != 0) f->shown = f->next;
        f->next = Sample{f->shown.position, glm::vec2(0.0f), target};
    }
    // Moves fed in the same frame add up: 100 to 104 to 110 gives a delta of 10.
    f->next.delta += position - f->next.position;
    f->next.position = position;
    if (_primaryFromTouch && _primarySource == sourceId) _primaryPosition = position;
}

void PointerInput::TouchUp(std::int64_t sourceId, const glm::vec2& position) {
    Finger* f = findSource(sourceId);
    if (!f) return;
    // The last position must go in before the release, because TouchMove no longer finds a lifted
    // finger.
    TouchMove(sourceId, position);
    pressUp(f->press);
    if (_primaryFromTouch && _primarySource == sourceId) pressUp(_primary);
}

// Later moves from fingers still on the glass are ignored until they press again.
void PointerInput::ReleaseAll() {
    for (auto& m : _mouse) pressUp(m);
    pressUp(_primary);
    for (auto& f : _fingers) pressUp(f.press);
}

Touch PointerInput::toTouch(const Finger& f) const {
    const Sample& now = f.at(frame());
    Touch t;
    t.fingerId = f.fingerId;
    t.position = now.position;
    // An older sample still gives the position, but its movement belongs to a past frame.
    t.deltaPosition = now.frame == frame() ? now.delta : glm::vec2(0.0f);
    if (f.press.downFrame == frame()) {
        t.phase = TouchPhase::Began;
    } else if (f.press.upFrame == frame()) {
        // Tested before Moved, so a finger that moves as it lifts reports Ended and still carries
        // its delta.
        t.phase = TouchPhase::Ended;
    } else if (t.deltaPosition != glm::vec2(0.0f)) {
        t.phase = TouchPhase::Moved;
    } else {
        t.phase = TouchPhase::Stationary;
    }
    return t;
}

int PointerInput::TouchCount() const {
    return static_cast<int>(
        std::count_if(_fingers.begin(), _fingers.end(), [this](const Finger& f) { return visible(f); }));
}

// Counts visible fingers only. An index out of range gives a default Touch, which has id 0 and
// phase Began, so check TouchCount first.
Touch PointerInput::GetTouch(int index) const {
    for (const auto& f : _fingers) {
        if (!visible(f)) continue;
        if (index-- == 0) return toTouch(f);
    }
    return {};
}

bool PointerInput::FindTouch(int fingerId, Touch& out) const {
    for (const auto& f : _fingers) {
        if (f.fingerId == fingerId && visible(f)) {
            out = toTouch(f);
            return true;
        }
    }
    return false;
}

}  // namespace engine::input
