#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/PlayerStats.h"

namespace engine::ui {
class Label;
}

namespace game::formation {

class FormationDummyPlayer;

// One stand (cell) of the formation board. Holds at most one footballer, as a child at its centre,
// and decides what a drop onto it means: snap back, move, swap or merge.
class PlayerStand : public engine::core::Component {
public:
    using MergeCallback = std::function<void(int standIndex, std::int32_t level)>;
    using ChangeCallback = std::function<void()>;

    engine::core::Ref<engine::ui::Label> testText;  // optional; shows "row:column"

    // Set-up by the board: `position` gives x and z in the board's space; stands stand at height 0.5.
    void SetStand(const glm::vec3& position, int index, const glm::vec2& coordinates,
                  MergeCallback onMergePlayer, ChangeCallback onChange);
    // Puts `player` (or nothing) on this stand. Touches no other stand: callers keep both links right.
    void SetPlayer(FormationDummyPlayer* player);
    // A drop of the dragged `player` onto this stand.
    void SetDraggedPlayer(FormationDummyPlayer& player);
    // A new record of the footballer's level; its other fields keep their defaults.
    std::shared_ptr<progress::PlayerStats> GetPlayerStats() const;

    bool IsEmpty() const { return !_player.Alive(); }
    int Index() const { return _index; }
    const glm::vec2& Coordinates() const { return _coordinates; }
    FormationDummyPlayer* Player() const { return _player.Get(); }
    // The two footballers of the last merge onto this stand, back in their pool but still where
    // they stood, for the merge's effect: the dragged one and the one it was dropped on.
    FormationDummyPlayer* MergedDragged() const { return _mergedDragged.Get(); }
    FormationDummyPlayer* MergedTarget() const { return _mergedTarget.Get(); }

private:
    engine::core::Ref<FormationDummyPlayer> _player;
    engine::core::Ref<FormationDummyPlayer> _mergedDragged;
    engine::core::Ref<FormationDummyPlayer> _mergedTarget;
    int _index = 0;
    MergeCallback _onMergePlayer;
    glm::vec2 _coordinates{0.0f};
    ChangeCallback _onChange;
};

}  // namespace game::formation
