/*
 * Keeps one cell's link to its footballer and settles drops onto it. SetStand stores the cell and
 * the board's callbacks, which later drops rely on. SetDraggedPlayer compares the dragged figure
 * with the occupant, then updates this stand and the one the figure came from.
 */
#include "game/formation/PlayerStand.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/formation/FormationDummyPlayer.h"

namespace game::formation {

void PlayerStand::SetStand(const glm::vec3& position, int index, const glm::vec2& coordinates,
                           MergeCallback onMergePlayer, ChangeCallback onChange) {
    if (engine::ui::Label* label = testText.Get()) {
        label->text = std::to_string(static_cast<int>(coordinates.y)) + ":" +
                      std::to_string(static_cast<int>(coordinates.x));
    }
    GetTransform().SetLocalPosition({position.x, 0.5f, position.z});
    _onMergePlayer = std::move(onMergePlayer);
    _index = index;
    _coordinates = coordinates;
    _onChange = std::move(onChange);
}

void PlayerStand::SetPlayer(FormationDummyPlayer* player) {
    _player = player;
    if (!player) return;
    player->Object().SetParent(&Object(), true);
    // Zeroed after the parenting, because the local position is measured from the new parent.
    player->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    player->SetStand(this);
}

void PlayerStand::SetDraggedPlayer(FormationDummyPlayer& player) {
    FormationDummyPlayer* current = _player.Get();
    // Dropped back on its own stand.
    if (current && current->Index() == player.Index()) {
        current->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        return;
    }
    // Read before any relinking, since SetStand(this) below overwrites it.
    PlayerStand* oldStand = player.Stand();
    // Two level 3 figures merge into a level 4. Two level 5 figures fail the limit and swap
    // instead, so no merge asks for more than level 5.
    if (current && current->Level() <= 4 && current->Level() == player.Level()) {
        const std::int32_t level = current->Level();
        if (oldStand) oldStand->SetPlayer(nullptr);
        _mergedDragged = &player;
        _mergedTarget = current;
        player.Destroy();
        current->Destroy();
        _player = nullptr;
        // The owner puts the new footballer on this stand within the call.
        if (_onMergePlayer) _onMergePlayer(_index, level + 1);
    } else {
        _player = &player;
        player.Object().SetParent(&Object(), true);
        player.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // With an occupant this is a swap; with `current` null it empties the old stand, which
        // makes the drop a plain move.
        if (oldStand) oldStand->SetPlayer(current);
        player.SetStand(this);
    }
    if (_onChange) _onChange();
}

std::shared_ptr<progress::PlayerStats> PlayerStand::GetPlayerStats() const {
    auto stats = std::make_shared<progress::PlayerStats>();
    if (FormationDummyPlayer* p = _player.Get()) stats->Level = p->Level();
    return stats;
}

}  // namespace game::formation
