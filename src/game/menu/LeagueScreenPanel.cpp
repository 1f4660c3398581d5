/*
 * Writes the values it is given into the League screen's labels and table, and starts the match
 * from the Play button. It computes no strength or pay itself; the caller passes finished numbers.
 */
#include "game/menu/LeagueScreenPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/NumberText.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"

namespace game::menu {

void LeagueScreenPanel::Show(bool isActive, progress::PlayerRow playerRow,
                             const std::vector<progress::PlayerRow>& players) {
    Object().SetActive(isActive);
    if (auto* ranks = ranksPanel.Get()) ranks->SetRanks(playerRow, players);
}

void LeagueScreenPanel::ShowPreview(TeamStrength player, TeamStrength opponent, std::int32_t winPay,
                                    std::int32_t drawPay, std::int32_t lossPay) {
    auto write = [](const engine::core::Ref<engine::ui::Label>& label, const std::string& text) {
        // A label that is not set is skipped, so a layout may leave some out.
        if (auto* l = label.Get()) l->text = text;
    };
    // Only exactly one is singular: 1 gives "1 PLAYER", 0 gives "0 PLAYERS".
    auto players = [](int n) { return std::to_string(n) + (n == 1 ? " PLAYER" : " PLAYERS"); };
    write(playerStrengthText, foundation::ShortNumber(player.levels));
    write(playerCountText, players(player.count));
    write(opponentStrengthText, foundation::ShortNumber(opponent.levels));
    write(opponentCountText, players(opponent.count));
    write(winPayText, foundation::ShortNumber(winPay));
    write(drawPayText, foundation::ShortNumber(drawPay));
    write(lossPayText, foundation::ShortNumber(lossPay));
}

void LeagueScreenPanel::Play_Button() {
    // The team about to play is the last one played: League and Play stop being pointed at.
    engine::storage::prefs::SetInt(progress::StoreKeys::TeamChangedSinceMatch, 0);
    // The event goes out before the scene change is requested, while this screen is still the one
    // running.
    foundation::SendGameStarted();
    foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Play);
}

}  // namespace game::menu
