/*
 * Turns pointer input into picking up, carrying and dropping one figure at a time. A press
 * raycasts to the ground and to the figures, stores the chosen one in `selected` and records the
 * grab offset. While the button is held, the figure follows the finger's ground point plus that
 * offset, raised toward the camera. The release looks for a stand around the same unraised point
 * and hands the figure to it, or sends the figure back. Every path that lets go of a living figure
 * ends in one of those two calls, so it isn't left hanging.
 */
#include "game/formation/DragDropSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRay.h"
#include "engine/ui/UiSystem.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"

namespace game::formation {

using engine::physics::Collider;
using engine::physics::Physics;
using engine::physics::RaycastHit;

namespace {
constexpr float kRayLength = 200.0f;
// A drop looks for stands this far from the ground point, whatever the pick radius.
constexpr float kStandSearchRadius = 2.0f;

// The layer parameters are treated as layer numbers, whatever their names say: 8 becomes the mask
// 256. The modulo keeps the shift within 0..31, so 33 wraps to 1.
engine::physics::LayerMask maskOfLayerNumber(int layer) {
    return engine::physics::LayerMask{1} << (static_cast<unsigned>(layer) % 32u);
}
}  // namespace

void DragDropSystem::Update() { takeInput(); }

// `_dragStarted` may stay set here; the next pick resets it.
void DragDropSystem::OnDisable() {
    if (FormationDummyPlayer* item = selected.Get()) item->SetBackToPosition();
    selected = nullptr;
}

// While there are touches, the first pointer alone decides; the mouse pointer counts when there
// are none.
bool DragDropSystem::IsClickNotOverUI() const {
    auto& input = engine::input::PointerInput::Get();
    auto& ui = engine::ui::UiSystem::Get();
    const int touches = input.TouchCount();
    return (touches > 0 && !ui.IsPointerOverUI(0)) ||
           (touches == 0 && !ui.IsPointerOverUI(engine::input::kMousePointerId));
}

// One branch runs per frame, so a figure picked on this press starts following on a later frame. A
// press over the UI selects nothing, which keeps the hold and release branches idle for that
// gesture.
void DragDropSystem::takeInput() {
    auto& input = engine::input::PointerInput::Get();
    if (!selected && input.GetMouseButtonDown(0)) {
        if (IsClickNotOverUI()) DetectAndSelectItem();
    } else if (selected && input.GetMouseButton(0)) {
        trackSlop();
        MoveItem();
    } else if (selected && input.GetMouseButtonUp(0)) {
        Deselect();
    }
}

std::optional<RaycastHit> DragDropSystem::TouchDetection(int layerMaskValue) const {
    engine::render::Ray ray;
    if (!engine::ui::MainCameraPointerRay(ray)) return std::nullopt;
    return Physics::Raycast(ray.origin, ray.direction, kRayLength, maskOfLayerNumber(layerMaskValue));
}

void DragDropSystem::DetectAndSelectItem() {
    // The ground point is needed even when the finger is on a figure, since the grab offset is
    // measured from it.
    const auto hit = TouchDetection(_data.GroundLayer);
    if (!hit) return;
    // A finger on a figure's body takes that figure: seen from the menu camera, the ground under a
    // tap on the chest or head lies metres behind the feet, beyond the search radius.
    Collider* nearest = nullptr;
    if (const auto onFigure = TouchDetection(_data.ItemLayerMask)) nearest = onFigure->collider;
    if (!nearest) {
        // No body under the finger: take the nearest figure around the ground point instead, so a
        // near miss still picks.
        const auto found = Physics::OverlapSphere(hit->point, _data.ItemDetectionRadius,
                                                  maskOfLayerNumber(_data.ItemLayerMask));
        if (found.empty()) return;
        nearest = FindNearestItem(hit->point, found);
    }
    FormationDummyPlayer* item =
        nearest ? nearest->Object().GetComponentInParent<FormationDummyPlayer>() : nullptr;
    if (!item) {
        engine::core::log::Info("Detected Draggable layer withour IDraggable");
        return;
    }
    // Must come before the new selection is stored, or it would drop the figure just picked.
    Deselect();
    selected = item;
    _pressPixel = engine::input::PointerInput::Get().MousePosition();
    _dragStarted = false;
    // The stand's ground point, not the figure's (a figure is picked up from its own stand).
    glm::vec3 home = item->GetTransform().Position();
    if (PlayerStand* stand = item->Stand()) home = stand->GetTransform().Position();
    // Horizontal only. With the stand at (2, 0, 1) and the finger's ground point at (2, 0, 4) the
    // offset is (0, 0, -3); a finger later at (5, 0, 4) holds the figure over (5, 0, 1).
    _grabOffset = glm::vec3(home.x - hit->point.x, 0.0f, home.z - hit->point.z);
    item->Dragging(GetItemTargetPosition(*hit));
}

// Once passed, the threshold stays passed, so returning to the start doesn't turn a drag back into
// a tap. On a 1080 by 1920 screen the default slop is 0.03 * 1080 = 32.4 pixels.
void DragDropSystem::trackSlop() {
    if (_dragStarted) return;
    const glm::vec2 screen = engine::ui::UiSystem::Get().ScreenSize();
    const float slop = tapSlop * std::min(screen.x, screen.y);
    if (glm::distance(engine::input::PointerInput::Get().MousePosition(), _pressPixel) > slop)
        _dragStarted = true;
}

glm::vec3 DragDropSystem::heldPoint(const RaycastHit& hit) const { return hit.point + _grabOffset; }

void DragDropSystem::MoveItem() {
    const auto hit = TouchDetection(_data.GroundLayer);
    if (!hit) return;  // off the ground this frame: hold still
    if (FormationDummyPlayer* item = selected.Get()) item->Dragging(GetItemTargetPosition(*hit));
}

void DragDropSystem::Deselect() {
    FormationDummyPlayer* item = selected.Get();
    if (!item) {
        selected = nullptr;
        return;
    }
    // Checked again at release, so a quick swipe whose movement arrives on the last frame still
    // counts as a drag.
    trackSlop();
    PlayerStand* stand = nullptr;
    // A tap skips the raycast and so finds no stand, which leads to the same return as a release
    // off the ground.
    const auto hit = _dragStarted ? TouchDetection(_data.GroundLayer) : std::nullopt;
    if (hit) {
        const glm::vec3 p = heldPoint(*hit);
        const auto found =
            Physics::OverlapSphere(p, kStandSearchRadius, maskOfLayerNumber(_data.StandLayerMask));
        if (Collider* nearest = FindNearestItem(p, found))
            stand = nearest->Object().GetComponentInParent<PlayerStand>();
    }
    // Cleared before the stand or the figure reacts, so IsDragging() is already false during those
    // calls.
    selected = nullptr;
    _dragStarted = false;
    if (stand) {
        stand->SetDraggedPlayer(*item);
    } else {
        item->SetBackToPosition();
    }
}

// Measures to the position of each collider's object, not to its surface. Null entries are
// skipped, the earlier one wins a tie, and an empty list gives null.
Collider* DragDropSystem::FindNearestItem(const glm::vec3& position,
                                          const std::vector<Collider*>& detectedItems) const {
    Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* c : detectedItems) {
        if (!c) continue;
        const float d = glm::distance(position, c->GetTransform().Position());
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// Lifts the held point along the line to the camera, so on screen the figure stays over the spot
// where it would drop. With the point at the origin, the camera at (0, 6, -8) and an offset of 2,
// the result is (0, 1.2, -1.6).
glm::vec3 DragDropSystem::GetItemTargetPosition(const RaycastHit& hit) const {
    const glm::vec3 point = heldPoint(hit);
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (!camera) return point;
    const glm::vec3 toCamera = camera->GetTransform().Position() - point;
    const float length = glm::length(toCamera);
    // A camera practically on the point gives no direction, so the figure stays unraised instead
    // of dividing by zero.
    const glm::vec3 d = length > 0.00001f ? toCamera / length : glm::vec3(0.0f);
    return point + d * _data.SelectedItemYOffsetDistance;
}

}  // namespace game::formation
