/*
 * Builds a slot around a newly allocated footballer, so no two slots made here share one.
 */
#include "game/progress/PlayerStats.h"

namespace game::progress {

SlotPtr MakeSlot(std::int32_t level, std::int32_t row, std::int32_t column, float power, float speed) {
    auto slot = std::make_shared<GameFormationSlot>();
    slot->Player = std::make_shared<PlayerStats>(PlayerStats{power, speed, level});
    slot->Row = row;
    slot->Column = column;
    return slot;
}

}  // namespace game::progress
