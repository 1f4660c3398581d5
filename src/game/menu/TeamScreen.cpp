/*
 * Runs the squad tab: it puts the stored formation on the board as pooled figures, sells level-1
 * footballers and reacts to what the board reports. The first SetScreen call wires board, panel
 * and pools and places the stored figures; later calls just refresh. A purchase, move or merge
 * first changes the stands, then the board's formation is copied into the shared player record,
 * and that record is saved. The board asks for merged figures and announces changes through the
 * two callbacks given to Init.
 */
#include "game/menu/TeamScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/menu/MenuFeedback.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/Saturating.h"
#include "game/progress/SaveService.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"

namespace game::menu {

using formation::FormationDummyPlayer;
using formation::PlayerStand;
namespace prefs = engine::storage::prefs;

namespace {
// The pools are numbered from 0, so levels 1 to 5 use DummyPlayer_0 to DummyPlayer_4.
constexpr int kFigureLevels = 5;
std::string poolTag(int index) { return "DummyPlayer_" + std::to_string(index); }
// Written once, not at every change: each write is a store transaction.
void setFlag(const char* key) {
    if (prefs::GetInt(key, 0) != 1) prefs::SetInt(key, 1);
}
}  // namespace

// set() comes first because the refresh needs the player record it fetches. The move hint comes up
// on each call until the stored flag says the player has changed the formation once.
void TeamScreen::SetScreen(bool isActive) {
    set();
    Object().SetActive(isActive);
    if (TeamScreenPanel* p = panel.Get()) p->Show(isActive);
    refreshUI();
    if (prefs::GetInt(progress::StoreKeys::MovedPlayer, 0) == 1) {
        _completedTutorial = true;
    } else if (TeamScreenPanel* p = panel.Get()) {
        p->ShowTutorialPanel(true);
    }
    // Back from a match: what it paid flies into the coin counter.
    int before = 0, after = 0;
    TeamScreenPanel* p = panel.Get();
    MenuFeedback* fx = feedback.Get();
    // The reward is asked for last in the condition: when the screen is being hidden, or the
    // counter or feedback is missing, the && stops earlier and TakePaidReward is not called.
    if (isActive && p && p->coinsText && fx &&
        foundation::GameConfig::Instance().TakePaidReward(before, after))
        fx->Reward(*p->coinsText, before, after);
}

// Guarded to run once, since a second run would place a second set of figures on the stands.
void TeamScreen::set() {
    if (_isSet) return;
    _isSet = true;
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    if (!_objectPooler) _objectPooler = foundation::ObjectPooler::SceneInstance();
    if (!_resourcesPooler) _resourcesPooler = &foundation::ResourcesPooler::Instance();

    if (formation::FormationController* board = formation.Get()) {
        board->Init(
            _calcs, gameData, [this](PlayerStand& stand, std::int32_t level) { spawnNewLevel(stand, level); },
            [this] { onFormationChange(); }, false);
    }
    if (TeamScreenPanel* p = panel.Get()) p->SetCallbacks(TeamPanelCallbacks{[this] { onBuyPlayer(); }});
    // The pools must be registered before the loop below spawns figures from them by tag.
    setPooler();

    formation::FormationController* board = formation.Get();
    if (!board || !_userStats->TeamStats) return;
    for (const auto& slot : *_userStats->TeamStats->PlayerFormation) {
        // Slots without a player are skipped, so an empty place in the record costs no figure.
        if (!slot || !slot->Player) continue;
        FormationDummyPlayer* figure = spawnFigure(slot->Player->Level);
        if (!figure) continue;
        // The stand is looked up with column as x and row as y, the reverse of the row, column
        // order used when bot teams are listed.
        PlayerStand* stand =
            board->GetStand(glm::vec2(static_cast<float>(slot->Column), static_cast<float>(slot->Row)));
        if (stand) {
            stand->SetPlayer(figure);
        } else {
            // Only this board writes the stored formation, so this is a damaged record: keep the
            // figure out of sight rather than standing at the origin.
            figure->Destroy();
        }
    }
}

// Registers one pool per figure level, each with its own prefab from the resources. Without a
// pooler in the scene it does nothing, and spawnFigure then returns null.
void TeamScreen::setPooler() {
    foundation::ObjectPooler* pooler = _objectPooler.Get();
    if (!pooler) return;
    // Empty: a figure is made when the board first shows one, so the menu's first frame waits only
    // for the figures it shows.
    for (int index = 0; index < kFigureLevels; ++index) {
        pooler->AddNewPool(foundation::Pool{poolTag(index), _resourcesPooler->GetDummyPlayer(index), 0});
    }
}

// Takes a figure from the pool of its level and gives it fresh stats and a running number, so two
// figures from this screen don't share an index. Level 3, for example, draws from DummyPlayer_2.
// The result is null when there is no pooler or the pool yields nothing, so callers must check it;
// placing the figure on a stand is also left to them.
FormationDummyPlayer* TeamScreen::spawnFigure(std::int32_t level) {
    foundation::ObjectPooler* pooler = _objectPooler.Get();
    if (!pooler) return nullptr;
    auto* figure = pooler->SpawnFromPool<FormationDummyPlayer>(poolTag(level - 1), glm::vec3(0.0f),
                                                               glm::quat(1, 0, 0, 0), nullptr, true);
    if (!figure) return nullptr;
    progress::PlayerStats stats;
    stats.Level = level;
    figure->SetPlayer(_playerIndex, stats);
    _playerIndex += 1;
    return figure;
}

// The price follows the number of footballers ever bought, not the number on the board, so merging
// does not make the next one cheaper.
std::int32_t TeamScreen::getNextPlayerPrice() const {
    return gameData.getPlayerPrice(_userStats ? _userStats->PlayersPurchased : 0);
}

bool TeamScreen::CanBuyPlayer() { return WhyNotBuy() == BuyBlock::None; }

// Gives one reason even if both apply: with a full board and too few coins the answer is
// BoardFull. Before set() has fetched the record it answers Coins, so a purchase counts as
// unavailable.
TeamScreen::BuyBlock TeamScreen::WhyNotBuy() {
    if (!_userStats) return BuyBlock::Coins;
    formation::FormationController* board = formation.Get();
    // A full board is the reason a player can act on (merge), so it is told first.
    if (!board || !board->GetFirstEmpty()) return BuyBlock::BoardFull;
    if (_userStats->Coins < getNextPlayerPrice()) return BuyBlock::Coins;
    return BuyBlock::None;
}

// The button's look and its reason come from the same WhyNotBuy result, so they cannot disagree.
// An empty reason hides the text.
void TeamScreen::refreshUI() {
    TeamScreenPanel* p = panel.Get();
    if (!p || !_userStats) return;
    p->RefreshUI(getNextPlayerPrice(), _userStats->Coins, _userStats->Wins, _userStats->Losses);
    const BuyBlock block = WhyNotBuy();
    p->SetBuyAvailable(block == BuyBlock::None);
    p->SetBuyBlockedReason(block == BuyBlock::Coins       ? "NOT ENOUGH COINS"
                           : block == BuyBlock::BoardFull ? "BOARD FULL"
                                                          : "");
}

// Checks everything again instead of relying on the button's grey look, and changes the record
// once nothing can refuse any more.
void TeamScreen::onBuyPlayer() {
    if (!_userStats) return;
    const std::int32_t price = getNextPlayerPrice();
    if (_userStats->Coins < price) return;
    formation::FormationController* board = formation.Get();
    PlayerStand* stand = board ? board->GetFirstEmpty() : nullptr;
    // A full board refuses before charging: no coins for a footballer that could not be placed.
    if (!stand) {
        engine::core::log::Info("no stands");
        return;
    }
    FormationDummyPlayer* figure = spawnFigure(1);
    // The figure is made before the coins are taken, so a failed spawn costs the player nothing.
    if (!figure) return;
    _userStats->Coins = progress::SaturatingSub(_userStats->Coins, price);
    _userStats->PlayersPurchased = progress::SaturatingAdd(_userStats->PlayersPurchased, 1);
    // Must come before GetFormation below, so that the stored formation is read from a board that
    // already holds the new figure.
    stand->SetPlayer(figure);
    _purchasesThisVisit += 1;
    foundation::GameSounds::Play(foundation::Sound::Buy);
    _userStats->TeamStats->PlayerFormation = std::make_shared<progress::Formation>(board->GetFormation());
    setFlag(progress::StoreKeys::HintBuyDone);
    setFlag(progress::StoreKeys::TeamChangedSinceMatch);
    // Saved after coins, purchase count and formation have all changed, so the store never gets
    // the payment without the footballer.
    saveRecord();
    refreshUI();
    if (MenuFeedback* fx = feedback.Get()) fx->Purchase(*figure);
}

// Called by the board when it needs a figure of a given level on a stand. It does not save.
void TeamScreen::spawnNewLevel(PlayerStand& stand, std::int32_t level) {
    FormationDummyPlayer* figure = spawnFigure(level);
    if (!figure) return;
    stand.SetPlayer(figure);
    MenuFeedback* fx = feedback.Get();
    // The merge effect needs both source figures, so it is left out when the stand lacks either;
    // the sound plays regardless.
    if (fx && stand.MergedDragged() && stand.MergedTarget())
        fx->Merge(*stand.MergedDragged(), *stand.MergedTarget(), *figure, level);
    foundation::GameSounds::Merge(level);
}

void TeamScreen::onFormationChange() {
    // The first change ends the tutorial. The member spares later changes the store write and the
    // call that hides the hint.
    if (!_completedTutorial) {
        _completedTutorial = true;
        prefs::SetInt(progress::StoreKeys::MovedPlayer, 1);
        if (TeamScreenPanel* p = panel.Get()) p->ShowTutorialPanel(false);
    }
    if (formation::FormationController* board = formation.Get()) {
        // A new Formation object replaces the old one, so a holder of the previous pointer keeps
        // the earlier line-up and does not see this change.
        _userStats->TeamStats->PlayerFormation = std::make_shared<progress::Formation>(board->GetFormation());
    }
    setFlag(progress::StoreKeys::TeamChangedSinceMatch);
    saveRecord();
    // A merge frees a stand: the buy button may become available again.
    refreshUI();
}

void TeamScreen::saveRecord() {
    if (_userStats) progress::SaveService().SaveData(_userStats->ToJSON());
}

}  // namespace game::menu
