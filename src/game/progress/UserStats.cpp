#include "game/progress/UserStats.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/progress/GameData.h"
#include "game/progress/JsonExtensions.h"
#include "game/progress/StoredForms.h"

namespace game::progress {

namespace log = engine::core::log;

namespace {
// Only a damaged or edited store holds a footballer no board can show: off the allowed cells, on a
// cell already taken, or past the number of cells. Those move to the first free allowed cell; the
// ones that find none are dropped. Footballers already on a cell of their own keep it.
void fixCells(std::vector<SlotPtr>& slots) {
    GameData data;
    const auto& cells = data.AllowedCoordinates();
    auto cellIndex = [&](const GameFormationSlot& s) -> int {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (static_cast<float>(s.Column) == cells[i].x && static_cast<float>(s.Row) == cells[i].y)
                return static_cast<int>(i);
        }
        return -1;
    };
    std::vector<bool> taken(cells.size(), false);
    std::vector<bool> homeless(slots.size(), false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int c = cellIndex(*slots[i]);
        if (c >= 0 && !taken[static_cast<std::size_t>(c)]) {
            taken[static_cast<std::size_t>(c)] = true;
        } else {
            homeless[i] = true;
        }
    }
    std::vector<SlotPtr> kept;
    kept.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        GameFormationSlot& s = *slots[i];
        if (!homeless[i]) {
            kept.push_back(slots[i]);
            continue;
        }
        const char* why = cellIndex(s) < 0 ? "is not a cell of the board" : "is taken";
        std::size_t free = 0;
        while (free < taken.size() && taken[free]) ++free;
        if (free == taken.size()) {
            log::Warning("UserStats: stored footballer at row {} column {} ({}) finds no free cell; dropped",
                         s.Row, s.Column, why);
            continue;
        }
        taken[free] = true;
        const int row = static_cast<int>(cells[free].y);
        const int column = static_cast<int>(cells[free].x);
        log::Warning("UserStats: stored footballer at row {} column {} ({}); moved to row {} column {}",
                     s.Row, s.Column, why, row, column);
        s.Row = row;
        s.Column = column;
        kept.push_back(slots[i]);
    }
    slots = std::move(kept);
}
}  // namespace

UserStats::UserStats() { ResetToStart(); }

void UserStats::ResetToStart() {
    Level = 1;
    Wins = Losses = Draws = 0;
    StadiumLevel = TicketsLevel = 1;
    Coins = 0;
    PlayersPurchased = 0;
    TeamStats = std::make_shared<progress::TeamStats>();
    TeamStats->PlayerFormation->push_back(MakeSlot(1, 2, 4));
    TeamStats->PlayerFormation->push_back(MakeSlot(1, 2, 5));
}

std::string UserStats::ToJSON() const { return JsonExtensions::ToJson(UserStatsDTO(*this)); }

bool UserStats::FromJSON(const std::string& json, int* fellBack) {
    if (fellBack) *fellBack = 0;
    if (json.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return false;

    // Read every layer first, footballers included; only the outer text being no JSON object at
    // all leaves the record as it is. Any other layer that cannot be read takes its starting value.
    ReadNotes notes;
    UserStatsDTO user;
    try {
        user = JsonExtensions::FromJson<UserStatsDTO>(json, notes);
    } catch (const JsonReadError&) {
        // Unreadable: keep the record as it is; the next save writes it over the damaged text.
        return false;
    }
    std::vector<SlotPtr> slots;
    progress::TeamStats team;
    try {
        const auto teamForm = JsonExtensions::FromJson<TeamStatsDTO>(user.TeamStats, notes);
        team.Level = teamForm.Level;
        team.BannerIndex = teamForm.BannerIndex;
        for (const auto& slotForm :
             JsonExtensions::JsonToList<GameFormationSlotDTO>(teamForm.PlayerFormationJSON, notes)) {
            slots.push_back(slotForm.ToSlot(notes));
        }
    } catch (const JsonReadError& e) {
        log::Warning("UserStats: the stored team cannot be read ({}); starting with the first team",
                     e.what());
        ++notes.fellBack;
        const UserStats start;
        slots = *start.TeamStats->PlayerFormation;
    }

    // Only a damaged store holds these; without a team for the level the match and league break.
    if (user.Level < kMinLeagueLevel || user.Level > kMaxLeagueLevel) {
        const int fixed = std::clamp(user.Level, kMinLeagueLevel, kMaxLeagueLevel);
        log::Warning("UserStats: stored league level {} is outside {}..{}; using {}", user.Level,
                     kMinLeagueLevel, kMaxLeagueLevel, fixed);
        user.Level = fixed;
    }
    // Both prices and benefits start at level 1; below it nothing was ever bought.
    for (auto [name, level] :
         {std::pair{"stadium", &user.StadiumLevel}, std::pair{"tickets", &user.TicketsLevel}}) {
        if (*level >= 1) continue;
        log::Warning("UserStats: stored {} level {} is below 1; using 1", name, *level);
        *level = 1;
    }
    fixCells(slots);
    for (const SlotPtr& s : slots) {
        if (s->Player->Level < kMinPlayerLevel || s->Player->Level > kMaxPlayerLevel) {
            const int fixed = std::clamp(s->Player->Level, kMinPlayerLevel, kMaxPlayerLevel);
            log::Warning(
                "UserStats: stored footballer level {} at row {} column {} is outside {}..{}; using {}",
                s->Player->Level, s->Row, s->Column, kMinPlayerLevel, kMaxPlayerLevel, fixed);
            s->Player->Level = fixed;
        }
    }

    Level = user.Level;
    Wins = user.Wins;
    Losses = user.Losses;
    Draws = user.Draws;
    StadiumLevel = user.StadiumLevel;
    TicketsLevel = user.TicketsLevel;
    Coins = user.Coins;
    PlayersPurchased = user.PlayersPurchased;
    auto fresh = std::make_shared<progress::TeamStats>();
    fresh->Level = team.Level;
    fresh->BannerIndex = team.BannerIndex;
    for (auto& s : slots) fresh->PlayerFormation->push_back(std::move(s));
    TeamStats = std::move(fresh);
    if (fellBack) *fellBack = notes.fellBack;
    return true;
}

}  // namespace game::progress
