#include "game/menu/StadiumScreen.h"

#include <algorithm>

#include "game/foundation/GameSounds.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"

namespace game::menu {

void StadiumScreen::SetScreen(bool isActive) {
    set();
    refreshUI();
    setStadium();
    if (auto* p = panel.Get()) p->Show(isActive);
    Object().SetActive(isActive);
}

void StadiumScreen::set() {
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    if (auto* p = panel.Get()) p->Set([this] { onBuyStadiumButton(); }, [this] { onBuyTicketsButton(); });
}

void StadiumScreen::refreshUI() {
    if (auto* p = panel.Get()) {
        p->RefreshUI(_userStats->Coins, getStadiumPrice(), getTicketsPrice(), _userStats->StadiumLevel,
                     _userStats->TicketsLevel);
    }
}

void StadiumScreen::setStadium() {
    if (_userStats->StadiumLevel == _currentStadium + 1) return;
    if (stadiums.empty()) return;  // a layout without models shows none
    if (_currentStadium != -1) showModel(_currentStadium, false);
    const int count = static_cast<int>(stadiums.size());
    // A damaged record could hold a level below 1; show the first model rather than index -1.
    const int i = std::max(std::min(_userStats->StadiumLevel, count) - 1, 0);
    showModel(i, true);
    _currentStadium = i;
}

void StadiumScreen::showModel(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(stadiums.size())) return;
    auto& slot = stadiums[static_cast<std::size_t>(index)];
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
    const std::int32_t price = getStadiumPrice();
    if (_userStats->Coins < price) return;
    _userStats->Coins -= price;
    _userStats->StadiumLevel += 1;
    foundation::GameSounds::Play(foundation::Sound::StadiumUpgrade);
    saveRecord();
    refreshUI();
    setStadium();
}

void StadiumScreen::onBuyTicketsButton() {
    const std::int32_t price = getTicketsPrice();
    if (_userStats->Coins < price) return;
    _userStats->Coins -= price;
    _userStats->TicketsLevel += 1;
    foundation::GameSounds::Play(foundation::Sound::TicketsUpgrade);
    saveRecord();
    refreshUI();
}

// The coins are paid now, so the upgrade is stored now: a crash or a kill by the phone before the
// next pause would otherwise lose it.
void StadiumScreen::saveRecord() { progress::SaveService().SaveData(_userStats->ToJSON()); }

}  // namespace game::menu
