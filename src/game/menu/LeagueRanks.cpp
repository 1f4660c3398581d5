#include "game/menu/LeagueRanks.h"

#include "engine/core/SceneObject.h"
#include "game/progress/UserStats.h"

namespace game::menu {

namespace {
// The rows come from the bot table; a level outside it (a damaged record) gives fewer rows than
// the table needs, so a missing row is hidden rather than read past the end.
void showRow(const engine::core::Ref<LeagueRanksRow>& row, const std::vector<progress::PlayerRow>& players,
             std::size_t index) {
    LeagueRanksRow* r = row.Get();
    if (!r) return;
    if (index >= players.size()) {
        r->Object().SetActive(false);
        return;
    }
    r->SetRow(players[index]);
}
}  // namespace

void LeagueRanks::SetRanks(progress::PlayerRow playerRow, const std::vector<progress::PlayerRow>& players) {
    const bool first = playerRow.level == progress::kMinLeagueLevel;
    if (auto* row = firstRow.Get()) row->Object().SetActive(!first);
    if (!first) showRow(firstRow, players, 0);
    showRow(secondRow, players, first ? 0 : 1);
    if (playerRow.level == progress::kMaxLeagueLevel) {
        if (auto* row = thirdRow.Get()) row->Object().SetActive(false);
    } else {
        showRow(thirdRow, players, first ? 1 : 2);
    }
    if (auto* row = playerRank.Get()) row->SetRow(playerRow);
}

}  // namespace game::menu
