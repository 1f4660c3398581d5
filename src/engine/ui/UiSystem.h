#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

// The UI's frame: hands pointer presses to the UI handlers, lays out every enabled canvas for
// the drawable size and writes their graphics into FrameDrawing::ui.
//
// Step order (the Ui phase, after tweens and particles): pointer events against the layout the
// player saw, then a fresh layout, then drawing. Pointer-over-UI tests during the frame use the
// last layout too (made on the spot if there has been none yet). When the frame is not drawn,
// canvases that take no pointers are left stale (Canvas) instead of laid out.
class UiSystem : public core::Service {
public:
    explicit UiSystem(core::Engine& engine) : Service(core::FramePhase::Ui), _engine(engine) {}

    static UiSystem& Get();  // of the current engine

    // Safe-area margins in pixels (left, top, right, bottom); screen canvases keep their
    // top-level elements inside unless those ignore the safe area.
    glm::vec4 safeAreaInsets{0.0f};
    // The display's pixels per dp (Density.h); the app sets it from the display or the window.
    float pixelsPerDp = 1.0f;

    void Step(float dt) override;

    // The three parts of Step, for tests and tools.
    void DispatchPointers();
    void Layout();
    void Draw(render::DrawList2D& out) const;
    // Lays out one canvas at once, as the next Layout would (a stale canvas being asked).
    void LayOutNow(Canvas& canvas);

    glm::vec2 ScreenSize() const;

    // Whether the pointer is over a raycast target of a canvas that takes pointers: `pointerId` is a finger
    // id, or input::kMousePointerId for the mouse (which follows the primary finger on a phone). A finger
    // that is not on the screen is over nothing.
    bool IsPointerOverUI(int pointerId = input::kMousePointerId);
    bool IsScreenPointOverUI(const glm::vec2& px);
    // The topmost raycast target under `px`, or null.
    Graphic* Raycast(const glm::vec2& px);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    std::size_t DrawEntryCount() const { return _entries.size(); }

private:
    struct Press {
        core::Ref<core::Component> handler;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool active = false;
    };
    static constexpr int kMaxFingers = 10;

    void ensureLayout();
    core::Component* handlerComponentAt(const glm::vec2& px);
    void press(Press& p, int pointerId, const glm::vec2& px);
    void drag(Press& p, int pointerId, const glm::vec2& px);
    void release(Press& p, int pointerId, const glm::vec2& px);

    core::Engine& _engine;
    std::vector<Canvas*> _canvases;  // enable order
    std::vector<Canvas*> _sorted;
    std::vector<Canvas::DrawEntry> _entries;  // every canvas laid out, draw order
    std::vector<Canvas::DrawEntry> _scratch;  // a canvas laid out on its own: nothing draws it
    std::int64_t _layoutFrame = -1;
    Press _mouse;
    Press _fingers[kMaxFingers];
};

}  // namespace engine::ui
