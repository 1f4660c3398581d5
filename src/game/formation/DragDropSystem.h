#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/formation/DragDropSystemParams.h"

namespace engine::physics {
class Collider;
}

namespace game::formation {

class FormationDummyPlayer;

// Picks a menu footballer under the finger (or mouse), drags it over the ground and drops it on the
// nearest stand, which decides what the drop means. Works in world space through the main camera.
//
// A pointer ray that misses the ground gives no point: that frame is skipped (no pick, no move; a
// release there sends the figure back to its stand) instead of working from the world origin.
//
// A figure is taken by its body, whose ground point under the finger lies behind its stand; the
// drag keeps that offset, so the figure lands on the stand it is seen over. A press released before
// the finger has moved past `tapSlop` is a tap: the figure goes back and nothing changes.
class DragDropSystem : public engine::core::Component {
public:
    engine::core::Ref<FormationDummyPlayer> selected;
    // Share of the screen's shorter side the finger must travel before a press becomes a drag.
    float tapSlop = 0.03f;

    void Init(const DragDropSystemParams& data) { _data = data; }
    // The board writes the fields directly.
    DragDropSystemParams& Params() { return _data; }
    const DragDropSystemParams& Params() const { return _data; }

    void Update() override;
    // A figure left hanging when the screen goes away mid-drag goes back to its stand.
    void OnDisable() override;

    bool IsClickNotOverUI() const;
    bool IsDragging() const { return selected.Alive(); }

private:
    void takeInput();
    void DetectAndSelectItem();
    void MoveItem();
    void Deselect();
    std::optional<engine::physics::RaycastHit> TouchDetection(int layerMaskValue) const;
    engine::physics::Collider* FindNearestItem(
        const glm::vec3& position, const std::vector<engine::physics::Collider*>& detectedItems) const;
    glm::vec3 GetItemTargetPosition(const engine::physics::RaycastHit& hit) const;
    // The finger's ground point moved by the offset taken at the press.
    glm::vec3 heldPoint(const engine::physics::RaycastHit& hit) const;
    void trackSlop();

    DragDropSystemParams _data;
    glm::vec2 _pressPixel{0.0f};
    glm::vec3 _grabOffset{0.0f};  // the stand's ground point minus the finger's, at the press
    bool _dragStarted = false;
};

}  // namespace game::formation
