#include "game/menu/LeagueScreen.h"

#include <string>

#include "engine/core/MathUtil.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/ObjectPooler.h"
#include "game/progress/BotStats.h"
#include "game/progress/UserStats.h"

namespace game::menu {

LeagueScreen::LeagueScreen() : _calcs({10.0f, 10.0f, 0.0f}, {3.05f, 5.5f}) {}

void LeagueScreen::SetScreen(bool isActive) {
    setDependencies();
    set();
    Object().SetActive(isActive);
    const progress::PlayerRow row{_userStats->TeamStats->BannerIndex, _userStats->Level};
    if (auto* p = panel.Get()) p->Show(isActive, row, _botStats->GetScore(_userStats->Level));
}

void LeagueScreen::setDependencies() {
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    if (!_botStats) _botStats = &progress::BotStats::Instance();
    if (!_objectPooler) _objectPooler = foundation::ObjectPooler::SceneInstance();
    if (auto* board = formation.Get()) board->Init(_calcs, gameData, nullptr, nullptr, true);
}

void LeagueScreen::set() {
    auto* board = formation.Get();
    if (!board) return;
    if (settedLevel == -1) {
        settedLevel = _userStats->Level;
        const progress::TeamPtr team = _botStats->GetTeam(settedLevel);
        // A level outside the table (only from a damaged record) has no opponent to show.
        if (!team) return;
        const glm::quat turned = engine::core::Euler(0.0f, 180.0f, 0.0f);
        for (const progress::SlotPtr& slot : *team->PlayerFormation) {
            const int level = slot->Player->Level;
            auto* figure = _objectPooler->SpawnFromPool<formation::FormationDummyPlayer>(
                "DummyPlayer_" + std::to_string(level - 1), glm::vec3(0.0f), turned, nullptr, true);
            if (!figure) continue;
            progress::PlayerStats stats;
            stats.Level = level;
            figure->SetPlayer(-1, stats);
            if (auto* stand = board->GetStand(
                    glm::vec2(static_cast<float>(slot->Column), static_cast<float>(slot->Row))))
                stand->SetPlayer(figure);
        }
        return;
    }
    if (settedLevel == _userStats->Level) return;
    board->CleanStands();
    settedLevel = -1;
    set();
}

}  // namespace game::menu
