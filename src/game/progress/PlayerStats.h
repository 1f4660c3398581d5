#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game::progress {

// One footballer. Power and Speed are carried through save and load; no rule reads them.
struct PlayerStats {
    float Power = 0.0f;
    float Speed = 0.0f;
    std::int32_t Level = 1;
};

// A footballer on a cell. Row runs along the pitch, Column across it.
struct GameFormationSlot {
    std::shared_ptr<PlayerStats> Player = std::make_shared<PlayerStats>();
    std::int32_t Row = 0;
    std::int32_t Column = 0;
};

using SlotPtr = std::shared_ptr<GameFormationSlot>;
using Formation = std::vector<SlotPtr>;

// A team: the player's, or a computer team of the league.
struct TeamStats {
    std::int32_t Level = 0;
    std::int32_t BannerIndex = 0;
    std::shared_ptr<Formation> PlayerFormation = std::make_shared<Formation>();
};

using TeamPtr = std::shared_ptr<TeamStats>;

// Convenience for building teams in code.
SlotPtr MakeSlot(std::int32_t level, std::int32_t row, std::int32_t column, float power = 0.0f,
                 float speed = 0.0f);

}  // namespace game::progress
