/*
 * Runs the UI's share of a frame: turns touches and the mouse into presses on handler components,
 * lays out the canvases in draw order and draws what they produced. The passes share `_entries`:
 * Layout rebuilds it back to front, Draw reads it forwards and Raycast backwards, so what is
 * painted last is hit first. Step dispatches pointers before it lays out, so a new press is tested
 * against entries that already exist. Each pointer has a Press that keeps the handler found when
 * it went down, and later moves and the release go to that handler wherever the pointer is.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

UiSystem& UiSystem::Get() { return core::Engine::Get().Service<UiSystem>(); }

void UiSystem::Register(Canvas* canvas) {
    // A second registration changes nothing and keeps the first position, which decides the order
    // of canvases that otherwise sort equal.
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

// Both lists hold raw pointers, so the canvas has to leave both. Entries it already made stay
// until the next Layout; Draw and Raycast check their refs before using them.
void UiSystem::Unregister(Canvas* canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), canvas), _canvases.end());
    _sorted.erase(std::remove(_sorted.begin(), _sorted.end(), canvas), _sorted.end());
}

glm::vec2 UiSystem::ScreenSize() const {
    return glm::vec2(_engine.Service<render::FrameDrawing>().drawableSize);
}

void UiSystem::Step(float /*dt*/) {
    DispatchPointers();
    Layout();
    auto& drawing = _engine.Service<render::FrameDrawing>();
    if (drawing.drawn) Draw(drawing.ui);
}

void UiSystem::Layout() {
    const glm::vec2 screen = ScreenSize();
    // Undrawn, a canvas that takes no pointers matters only to whoever asks about its elements.
    const bool drawn = _engine.Service<render::FrameDrawing>().drawn;
    _sorted.clear();
    bool anyWorld = false;
    for (Canvas* c : _canvases) {
        if (!drawn && !c->takesPointers) {
            c->_stale = true;
            continue;
        }
        _sorted.push_back(c);
        anyWorld = anyWorld || c->mode == CanvasMode::WorldPoint;
    }
    // The main camera is looked up only when a world canvas is in this layout.
    const render::Camera* camera = anyWorld ? render::Camera::Main() : nullptr;
    for (Canvas* c : _sorted) c->LayoutRoot(screen, safeAreaInsets, camera);

    // Badges first, far ones under near ones; then screen canvases by sort order. Insertion sort:
    // a handful of canvases, and no scratch memory. It is stable, so leaving stale canvases out
    // keeps the others in the order they have with them.
    auto before = [](const Canvas* a, const Canvas* b) {
        const bool aw = a->mode == CanvasMode::WorldPoint, bw = b->mode == CanvasMode::WorldPoint;
        if (aw != bw) return aw;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // Depth counts only between world canvases of equal sortOrder: one at depth 12 goes before
        // one at depth 5, so the nearer is drawn over it. Equal screen canvases compare false both
        // ways and keep their order.
        return aw && a->ViewDepth() > b->ViewDepth();
    };
    for (std::size_t i = 1; i < _sorted.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(_sorted[j], _sorted[j - 1]); --j)
            std::swap(_sorted[j], _sorted[j - 1]);
    }

    _entries.clear();
    for (Canvas* c : _sorted) c->LayoutTree(_entries);
    // Replaces the initial -1, which is what ensureLayout looks for.
    _layoutFrame = _engine.Time().frameCount;
}

// The entries go to `_scratch` and are dropped, so drawing and hit tests still see the last full
// Layout. Clearing keeps the vector's capacity for the next call.
void UiSystem::LayOutNow(Canvas& canvas) {
    const render::Camera* camera = canvas.mode == CanvasMode::WorldPoint ? render::Camera::Main() : nullptr;
    canvas.LayoutRoot(ScreenSize(), safeAreaInsets, camera);
    canvas.LayoutTree(_scratch);
    _scratch.clear();
}

void UiSystem::ensureLayout() {
    // Forces only the very first layout; after that callers get the latest one, even if it is from
    // an earlier frame.
    if (_layoutFrame < 0) Layout();
}

void UiSystem::Draw(render::DrawList2D& out) const {
    for (const auto& e : _entries) {
        const Graphic* g = e.graphic.Get();
        const RectTransform* r = e.rect.Get();
        if (g && r) g->Draw(*r, out);
    }
}

// ---------------------------------------------------------------- hit tests

Graphic* UiSystem::Raycast(const glm::vec2& px) {
    ensureLayout();
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        const RectTransform* r = it->rect.Get();
        // The entries may be older than this call, so the live state is checked again. A graphic
        // that fails is passed over and the search goes on to those beneath it.
        if (!it->takesPointers || !g || !r || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (r->LaidOutFrame().Contains(px)) return g;
    }
    return nullptr;
}

bool UiSystem::IsScreenPointOverUI(const glm::vec2& px) { return Raycast(px) != nullptr; }

bool UiSystem::IsPointerOverUI(int pointerId) {
    auto* input = _engine.FindService<input::PointerInput>();
    if (!input) return false;
    if (pointerId == input::kMousePointerId) return IsScreenPointOverUI(input->MousePosition());
    input::Touch t;
    return input->FindTouch(pointerId, t) && IsScreenPointOverUI(t.position);
}

// Climbs from the topmost hit graphic to the nearest active handler, so a press on a button's
// label reaches the button. The climb ends at the first object with a canvas, after its own
// components have been tried. If no handler is found the result is null, and graphics below the
// hit one are not tried.
core::Component* UiSystem::handlerComponentAt(const glm::vec2& px) {
    Graphic* g = Raycast(px);
    if (!g) return nullptr;
    for (core::SceneObject* o = &g->Object(); o; o = o->Parent()) {
        bool isCanvas = false;
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return c.get();
            isCanvas = isCanvas || (c->FamilyBits() & kCanvasFamily);
        }
        if (isCanvas) break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- pointer events

void UiSystem::press(Press& p, int pointerId, const glm::vec2& px) {
    core::Component* c = handlerComponentAt(px);
    // May be null when nothing handles the point. The press still becomes active, so sliding onto
    // a button later does not press it.
    p.handler = c;
    p.pressPosition = p.lastPosition = px;
    p.active = true;
    if (auto* h = dynamic_cast<IPointerHandler*>(c))
        h->OnPointerDown(PointerEventData{pointerId, px, px, {0, 0}});
}

void UiSystem::drag(Press& p, int pointerId, const glm::vec2& px) {
    // Movement since the last report, not since the press: from x 100 to 110 to 125 gives 10, then
    // 15.
    const glm::vec2 delta = px - p.lastPosition;
    p.lastPosition = px;
    if (auto* h = dynamic_cast<IPointerHandler*>(p.handler.Get())) {
        h->OnDrag(PointerEventData{pointerId, px, p.pressPosition, delta});
    }
}

void UiSystem::release(Press& p, int pointerId, const glm::vec2& px) {
    core::Component* c = p.handler.Get();
    // The delta is zero if a drag has just brought lastPosition to px.
    const PointerEventData data{pointerId, px, p.pressPosition, px - p.lastPosition};
    p.handler.Reset();
    p.active = false;
    // The release goes to the pressed handler even if it was switched off meanwhile, so it can
    // let go of its state (a joystick centres its handle).
    auto* h = dynamic_cast<IPointerHandler*>(c);
    if (!h) return;
    h->OnPointerUp(data);
    // The release may undo press feedback (a shrunk button): test the click against the
    // element as it is now, so a release on a button's edge still counts.
    Layout();
    // Letting go away from the pressed handler gives OnPointerUp but no click.
    if (c->IsAlive() && handlerComponentAt(px) == c) h->OnPointerClick(data);
}

void UiSystem::DispatchPointers() {
    auto* input = _engine.FindService<input::PointerInput>();
    if (!input) return;
    ensureLayout();

    bool seen[kMaxFingers] = {};
    const int count = input->TouchCount();
    for (int i = 0; i < count; ++i) {
        const input::Touch t = input->GetTouch(i);
        // The id indexes `_fingers`, so ids outside 0 to 9 are ignored.
        if (t.fingerId < 0 || t.fingerId >= kMaxFingers) continue;
        // Marked in every phase, so a finger resting still is not released by the sweep below.
        seen[t.fingerId] = true;
        Press& p = _fingers[t.fingerId];
        if (t.phase == input::TouchPhase::Began) {
            // The earlier press under this id never got its end, so it is closed at its last known
            // place before the new one overwrites it.
            if (p.active) release(p, t.fingerId, p.lastPosition);
            press(p, t.fingerId, t.position);
        } else if (p.active && t.phase == input::TouchPhase::Moved) {
            drag(p, t.fingerId, t.position);
        } else if (p.active && t.phase == input::TouchPhase::Ended) {
            // The last stretch of movement is reported as a drag first, so the handler has seen
            // the final position before the release.
            if (t.position != p.lastPosition) drag(p, t.fingerId, t.position);
            release(p, t.fingerId, t.position);
        }
    }
    // A finger that left the touch list without an Ended phase is released where it was last seen;
    // otherwise its handler would stay pressed.
    for (int id = 0; id < kMaxFingers; ++id) {
        if (!seen[id] && _fingers[id].active) release(_fingers[id], id, _fingers[id].lastPosition);
    }

    const glm::vec2 mouse = input->RealMousePosition();
    if (input->RealMouseDown()) {
        if (_mouse.active) release(_mouse, input::kMousePointerId, _mouse.lastPosition);
        press(_mouse, input::kMousePointerId, mouse);
    } else if (_mouse.active && input->RealMouseHeld()) {
        if (mouse != _mouse.lastPosition) drag(_mouse, input::kMousePointerId, mouse);
    } else if (_mouse.active) {
        // Neither newly down nor held, so the button has come up: same ending as for a finger.
        if (mouse != _mouse.lastPosition) drag(_mouse, input::kMousePointerId, mouse);
        release(_mouse, input::kMousePointerId, mouse);
    }
}

}  // namespace engine::ui
