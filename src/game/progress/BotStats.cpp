/*
 * Holds a fixed table of computer teams and answers two questions from it: the team of a level,
 * and the score rows around a level. The constructor fills the table once, and both lookups scan
 * it by each team's own Level, not by position.
 */
#include "game/progress/BotStats.h"

#include <algorithm>
#include <initializer_list>

namespace game::progress {

namespace {
struct Footballer {
    std::int32_t level, row, column;
};

// Fills the formation TeamStats starts with, so that pointer must already be set after
// construction.
TeamPtr team(std::int32_t level, std::int32_t banner, std::initializer_list<Footballer> players) {
    auto t = std::make_shared<TeamStats>();
    t->Level = level;
    t->BannerIndex = banner;
    for (const Footballer& f : players) t->PlayerFormation->push_back(MakeSlot(f.level, f.row, f.column));
    return t;
}
}  // namespace

// Levels run from 1 to 15, while banners run from 1 to 10 and start over: level 11 has banner 1
// and level 15 banner 5.
BotStats::BotStats() {
    // level, banner, then each footballer as {level, row, column}
    _teams = {
        team(1, 1, {{1, 6, 4}}),
        team(2, 2, {{1, 7, 4}, {1, 7, 5}}),
        team(3, 3, {{1, 6, 5}, {1, 7, 4}, {1, 7, 6}}),
        team(4, 4, {{1, 7, 3}, {2, 7, 4}, {1, 7, 5}}),
        team(5, 5, {{2, 6, 4}, {1, 7, 5}, {1, 7, 3}, {1, 8, 4}}),
        team(6, 6, {{2, 6, 3}, {1, 6, 4}, {2, 6, 5}, {1, 7, 4}}),
        team(7, 7, {{2, 7, 3}, {2, 7, 4}, {2, 7, 5}, {2, 7, 6}}),
        team(8, 8, {{2, 8, 5}, {2, 7, 4}, {2, 6, 5}, {3, 5, 4}}),
        team(9, 9, {{3, 8, 5}, {3, 8, 7}, {2, 7, 6}, {2, 6, 6}}),
        team(10, 10, {{3, 5, 4}, {3, 6, 3}, {3, 6, 4}, {3, 6, 5}}),
        team(11, 1, {{4, 6, 4}, {3, 7, 3}, {3, 7, 4}, {3, 7, 5}, {3, 8, 4}}),
        team(12, 2, {{3, 8, 4}, {3, 7, 3}, {4, 7, 5}, {4, 6, 3}, {3, 6, 5}}),
        team(13, 3, {{3, 9, 3}, {3, 9, 7}, {4, 8, 4}, {4, 8, 6}, {4, 7, 5}}),
        team(14, 4, {{5, 8, 3}, {3, 8, 5}, {3, 7, 3}, {3, 7, 5}, {4, 6, 3}, {4, 6, 5}}),
        team(15, 5, {{5, 5, 4}, {5, 5, 5}, {5, 6, 3}, {5, 6, 6}, {4, 7, 3}, {4, 7, 6}, {4, 8, 4}, {4, 8, 5}}),
    };
}

// A level outside the table, such as 0 or 16, gives null, so callers must check. The result shares
// the stored team and is not a copy.
TeamPtr BotStats::GetTeam(std::int32_t level) const {
    for (const TeamPtr& t : _teams) {
        if (t->Level == level) return t;
    }
    return nullptr;
}

// Level 8 gives rows for 7, 8 and 9. At the edges there are fewer: level 1 gives 1 and 2, level 16
// gives just 15, and level 17 none.
std::vector<PlayerRow> BotStats::GetScore(std::int32_t level) const {
    std::vector<TeamPtr> near;
    for (const TeamPtr& t : _teams) {
        // Widened to 64 bits so that subtracting an extreme level cannot overflow.
        const std::int64_t d = static_cast<std::int64_t>(t->Level) - level;
        if (d >= -1 && d <= 1) near.push_back(t);
    }
    // Keeps the rows in rising level order even if the table is rearranged.
    std::stable_sort(near.begin(), near.end(),
                     [](const TeamPtr& a, const TeamPtr& b) { return a->Level < b->Level; });
    std::vector<PlayerRow> rows;
    for (const TeamPtr& t : near) rows.push_back(PlayerRow{t->BannerIndex, t->Level});
    return rows;
}

}  // namespace game::progress
