// The records the benchmarks play with, stored the way a saved game holds them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Quality.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/SaveService.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"

namespace bench_lineups {

// The services the headless app makes, as it makes them: low quality, a 540x960 screen that
// nothing draws on.
inline void SetUpLikeTheHeadlessApp(engine::core::Engine& engine) {
    engine.Service<engine::audio::AudioService>().SetSilent();  // nothing is heard headless
    engine.Service<engine::render::Quality>().settings =
        engine::render::SettingsFor(engine::render::QualityLevel::Low);
    engine.Service<engine::input::PointerInput>();
    engine.Service<engine::input::KeyInput>();
    engine.Service<engine::fx::Tweener>();
    engine.Service<engine::fx::ParticleService>();
    engine.Service<engine::ui::UiSystem>();
    auto& drawing = engine.Service<engine::render::FrameDrawing>();
    drawing.drawableSize = {540, 960};
    drawing.drawn = false;
}

struct LineUp {
    const char* name;    // as the tables print it
    const char* label;   // what it is, for the heading
    std::string record;  // the stored text; empty for the starting record
};

inline std::string recordOf(int footballers, int league, int stadium) {
    game::progress::UserStats record;
    record.Level = league;
    record.StadiumLevel = 5;
    record.TicketsLevel = stadium;
    record.PlayersPurchased = footballers;
    record.TeamStats->PlayerFormation->clear();
    // Ten in a spread the way a grown team stands; a full board on every allowed cell.
    const int ten[10][2] = {{2, 1}, {4, 1}, {5, 1}, {7, 1}, {3, 2}, {6, 2}, {1, 3}, {4, 3}, {8, 3}, {5, 4}};
    if (footballers == 10) {
        for (const auto& c : ten)
            record.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(5, c[1], c[0]));
    } else {
        for (int column = 1; column <= 8 && footballers > 0; ++column) {
            for (int row = 0; row <= 4 && footballers > 0; ++row, --footballers)
                record.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(5, row, column));
        }
    }
    return record.ToJSON();
}

inline LineUp Starting() {
    return {"starting", "the starting record (2 level-1 footballers against league 1's 1)", {}};
}

// The starting team in the largest stadium.
inline LineUp StartingInStadium5() {
    game::progress::UserStats record;
    record.StadiumLevel = 5;
    return {"starting", "the starting team (2 level-1 footballers against league 1's 1), stadium 5",
            record.ToJSON()};
}

inline LineUp TenAgainstTwo() {
    return {"10 vs 2", "10 level-5 footballers against league 2's 2, stadium 5", recordOf(10, 2, 5)};
}

// The heaviest match the game can have.
inline LineUp FullBoard() {
    return {"full", "a full board (40 level-5 footballers) against league 15's 8, stadium 5",
            recordOf(40, 15, 5)};
}

// From the lightest to the heaviest match.
inline std::vector<LineUp> All() { return {Starting(), TenAgainstTwo(), FullBoard()}; }

// Into `store` as a saved game has it: the record under its key, the first start behind it.
inline void Store(engine::storage::KeyValueStore& store, const LineUp& lineUp) {
    store.SetInt(game::progress::StoreKeys::FirstTime, 1);
    if (!lineUp.record.empty()) store.SetString(game::progress::SaveService::userStatsKey, lineUp.record);
}

}  // namespace bench_lineups
