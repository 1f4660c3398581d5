#include "game/menu/LeagueScreenPanel.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/ScenesManager.h"

namespace game::menu {

void LeagueScreenPanel::Show(bool isActive, progress::PlayerRow playerRow,
                             const std::vector<progress::PlayerRow>& players) {
    Object().SetActive(isActive);
    if (auto* ranks = ranksPanel.Get()) ranks->SetRanks(playerRow, players);
}

void LeagueScreenPanel::Play_Button() {
    foundation::SendGameStarted();
    foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Play);
}

}  // namespace game::menu
