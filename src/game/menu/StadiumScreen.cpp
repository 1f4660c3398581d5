/*
 * Sells stadium and tickets levels for coins and keeps the model in the menu scene in step with
 * the stadium level. SetScreen fetches the shared player record first, since the refresh and the
 * model choice both read it without a null check. A press on the panel comes back through the
 * callbacks given in set(), changes coins and level in that record, saves it, and then redraws
 * labels and model. Prices and benefits come from gameData by current level, so nothing here
 * caches them.
 */
#include "game/menu/StadiumScreen.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "game/foundation/GameSounds.h"
#include "game/menu/MenuFeedback.h"
#include "game/progress/Saturating.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"

namespace game::menu {

using engine::core::SceneObject;

// The model is updated whatever isActive says, which is why it stands in the scene while this
// screen is hidden.
void StadiumScreen::SetScreen(bool isActive) {
    set();
    refreshUI();
    setStadium();
    if (auto* p = panel.Get()) p->Show(isActive);
    Object().SetActive(isActive);
}

// Runs on each SetScreen call: the record is looked up once, while the callbacks are simply
// replaced. They capture this, so the panel must not call them after this screen is gone.
void StadiumScreen::set() {
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    if (auto* p = panel.Get()) p->Set([this] { onBuyStadiumButton(); }, [this] { onBuyTicketsButton(); });
}

void StadiumScreen::refreshUI() {
    if (auto* p = panel.Get()) {
        p->RefreshUI(_userStats->Coins, getStadiumPrice(), getTicketsPrice(), _userStats->StadiumLevel,
                     _userStats->TicketsLevel);
        const std::int32_t s = _userStats->StadiumLevel, t = _userStats->TicketsLevel;
        // The level a purchase makes; an edited store's largest level has none above it.
        auto next = [](std::int32_t level) {
            // At 2147483647 adding 1 would overflow, so the card then compares the level with
            // itself and shows the same factor twice.
            return level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
        };
        p->RefreshFactors(gameData.GetStadiumBenefit(s), gameData.GetStadiumBenefit(next(s)),
                          gameData.GetTicketBenefit(t), gameData.GetTicketBenefit(next(t)));
    }
}

// Swaps the shown model for the one of the current level. With 5 models, level 3 gives index 2;
// level 7 is clamped to 5 and gives index 4, so the last model stays in use.
void StadiumScreen::setStadium() {
    if (progress::SaturatingSub(_userStats->StadiumLevel, 1) == _currentStadium) return;
    if (stadiums.empty()) return;  // a layout without models shows none
    // -1 means no model has been shown yet, so there is none to hide.
    if (_currentStadium != -1) showModel(_currentStadium, false);
    const int count = static_cast<int>(stadiums.size());
    // A damaged record could hold a level below 1; show the first model rather than index -1.
    const int i = std::clamp(_userStats->StadiumLevel, 1, count) - 1;
    showModel(i, true);
    _currentStadium = i;
}

void StadiumScreen::showModel(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(stadiums.size())) return;
    auto& slot = stadiums[static_cast<std::size_t>(index)];
    // The builder's result replaces the entry before it is switched on. Hiding never calls the
    // builder, so turning off an empty entry does nothing.
    if (active && buildModel) slot = buildModel(index);
    if (auto* model = slot.Get()) model->SetActive(active);
}

std::int32_t StadiumScreen::getStadiumPrice() const {
    return gameData.GetStadiumCost(_userStats->StadiumLevel);
}

std::int32_t StadiumScreen::getTicketsPrice() const {
    return gameData.GetTicketsCost(_userStats->TicketsLevel);
}

void StadiumScreen::onBuyStadiumButton() {
    // Read before the level rises, because the price depends on the level: afterwards the same
    // call would give the cost of the next upgrade.
    const std::int32_t price = getStadiumPrice();
    if (_userStats->Coins < price) return;
    _userStats->Coins = progress::SaturatingSub(_userStats->Coins, price);
    _userStats->StadiumLevel = progress::SaturatingAdd(_userStats->StadiumLevel, 1);
    foundation::GameSounds::Play(foundation::Sound::StadiumUpgrade);
    saveRecord();
    refreshUI();
    // setStadium overwrites _currentStadium, so the old index is kept to tell whether this
    // purchase brought a new model.
    const std::int32_t shownBefore = _currentStadium;
    setStadium();
    if (MenuFeedback* fx = feedback.Get()) {
        // Past the last model the model stays: only the card answers.
        SceneObject* model = _currentStadium != shownBefore && _currentStadium >= 0 &&
                                     _currentStadium < static_cast<int>(stadiums.size())
                                 ? stadiums[static_cast<std::size_t>(_currentStadium)].Get()
                                 : nullptr;
        auto* p = panel.Get();
        fx->StadiumUpgrade(model, p ? p->stadiumCard.Get() : nullptr);
    }
}

// Same order as the stadium purchase, but tickets have no model, so the feedback gets just the
// card, or null without a panel.
void StadiumScreen::onBuyTicketsButton() {
    const std::int32_t price = getTicketsPrice();
    if (_userStats->Coins < price) return;
    _userStats->Coins = progress::SaturatingSub(_userStats->Coins, price);
    _userStats->TicketsLevel = progress::SaturatingAdd(_userStats->TicketsLevel, 1);
    foundation::GameSounds::Play(foundation::Sound::TicketsUpgrade);
    saveRecord();
    refreshUI();
    if (MenuFeedback* fx = feedback.Get()) {
        auto* p = panel.Get();
        fx->TicketsUpgrade(p ? p->ticketsCard.Get() : nullptr);
    }
}

// The coins are paid now, so the upgrade is stored now: a crash or a kill by the phone before the
// next pause would otherwise lose it.
void StadiumScreen::saveRecord() { progress::SaveService().SaveData(_userStats->ToJSON()); }

}  // namespace game::menu
