/*
 * Refreshes the league screen for the user's current level: the opponent's figures on the board,
 * the table and the match preview. SetScreen fetches the shared objects first, since the later
 * steps use them unchecked, and does the whole refresh when hiding too. The level last put on the
 * board is remembered, so figures are spawned again only after it changes.
 */
#include "game/menu/LeagueScreen.h"

#include <string>

#include "engine/core/MathUtil.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/ObjectPooler.h"
#include "game/progress/BotStats.h"
#include "game/progress/MatchPay.h"
#include "game/progress/UserStats.h"

namespace game::menu {

LeagueScreen::LeagueScreen() : _calcs({10.0f, 10.0f, 0.0f}, {3.05f, 5.5f}) {}

void LeagueScreen::SetScreen(bool isActive) {
    setDependencies();
    set();
    Object().SetActive(isActive);
    const progress::PlayerRow row{_userStats->TeamStats->BannerIndex, _userStats->Level};
    if (auto* p = panel.Get()) {
        p->Show(isActive, row, _botStats->GetScore(_userStats->Level));
        showPreview(*p);
    }
}

void LeagueScreen::showPreview(LeagueScreenPanel& p) {
    auto strength = [](const progress::TeamPtr& team) {
        // A missing team keeps the zero defaults, and empty slots are passed over: levels 3 and 5
        // beside an empty slot give a sum of 8 and a count of 2.
        LeagueScreenPanel::TeamStrength s;
        if (!team || !team->PlayerFormation) return s;
        for (const progress::SlotPtr& slot : *team->PlayerFormation) {
            if (!slot || !slot->Player) continue;
            s.levels += slot->Player->Level;
            s.count += 1;
        }
        return s;
    };
    const std::int32_t st = _userStats->StadiumLevel, tk = _userStats->TicketsLevel;
    p.ShowPreview(strength(_userStats->TeamStats), strength(_botStats->GetTeam(_userStats->Level)),
                  progress::MatchPay(gameData, st, tk, progress::kWinPay),
                  progress::MatchPay(gameData, st, tk, progress::kDrawPay),
                  progress::MatchPay(gameData, st, tk, progress::kLossPay));
}

void LeagueScreen::setDependencies() {
    // The pointers are looked up once and kept, while the board is initialised on each call.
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
            // Pool names count from 0, so a level 1 footballer uses "DummyPlayer_0". A spawn that
            // returns null leaves its stand unfilled.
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
    // Same level as before: the figures already standing are kept.
    if (settedLevel == _userStats->Level) return;
    board->CleanStands();
    // Resetting to -1 sends the nested call into the building branch, which returns, so it
    // recurses only once.
    settedLevel = -1;
    set();
}

}  // namespace game::menu
