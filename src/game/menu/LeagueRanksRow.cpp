/*
 * Fills one table row from a player record, looking the banner sprite up by index and skipping an
 * image or label that is not set.
 */
#include "game/menu/LeagueRanksRow.h"

#include <string>

#include "game/foundation/ResourcesPooler.h"

namespace game::menu {

void LeagueRanksRow::SetRow(progress::PlayerRow playerRow) {
    if (auto* banner = teamBanner.Get())
        banner->sprite = foundation::ResourcesPooler::Instance().GetBannerSprite(playerRow.bannerIndex);
    if (auto* level = teamLevel.Get()) level->text = std::to_string(playerRow.level);
}

}  // namespace game::menu
