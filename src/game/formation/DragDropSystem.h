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
class DragDropSystem : public engine::core::Component {
public:
    engine::core::Ref<FormationDummyPlayer> selected;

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

    DragDropSystemParams _data;
};

}  // namespace game::formation
