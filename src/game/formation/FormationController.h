#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/GridCalcs.h"
#include "game/progress/PlayerStats.h"

namespace game::progress {
class GameData;
}

namespace game::formation {

class DragDropSystem;
class PlayerStand;

// The formation board of the menu: lays its stands out on the allowed cells, finds stands, and reads
// the board back as a formation. On the Team screen the player drags footballers between the stands;
// the League screen's board only shows the next opponent.
class FormationController : public engine::core::Component {
public:
    using MergeCallback = std::function<void(PlayerStand& stand, std::int32_t level)>;
    using ChangeCallback = std::function<void()>;

    // Scene content: at least as many stands as there are allowed cells (40), in a fixed order.
    std::vector<engine::core::Ref<PlayerStand>> stands;
    engine::core::Ref<DragDropSystem> dragDropSystem;

    // Lays out the stands (the opponent's half for the League board) and, unless `isLeague`, sets up
    // dragging. `gameData` is read during the call only.
    void Init(const GridCalcs& calcs, progress::GameData& gameData, MergeCallback onMergePlayer,
              ChangeCallback onChange, bool isLeague);

    // The first stand, in array order, on that cell (x = Column, y = Row); null when none is.
    PlayerStand* GetStand(const glm::vec2& coordinates) const;
    // The first stand, in array order, without a footballer; null on a full board.
    PlayerStand* GetFirstEmpty() const;
    // Forgets every stand's footballer; the figures stay where they are.
    void CleanStands();
    // The footballers on the board in stand order (the order of the allowed cells).
    progress::Formation GetFormation() const;

    // Stands in use: one per allowed cell.
    int UsedStandCount() const { return static_cast<int>(_cells.size()); }

private:
    void setStands();
    void spawnNewLevel(int standIndex, std::int32_t level);

    std::optional<GridCalcs> _calcs;
    std::vector<glm::vec2> _cells;  // the allowed cells taken from the game data at Init
    MergeCallback _onMergePlayer;
    ChangeCallback _onChange;
};

}  // namespace game::formation
