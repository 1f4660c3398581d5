// What a save of the progress record costs: the whole save (read-back check and a write synced to
// the disk), and its parts, with the median of single saves as a counter.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder next to the build, on the disk the game's data would be on (not a memory file system).
struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        path = std::filesystem::current_path() / ("bench-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A record well into the game: a full-ish board of mixed levels.
game::progress::UserStats playedRecord() {
    game::progress::UserStats r;
    r.Level = 9;
    r.Wins = 31;
    r.Losses = 12;
    r.Draws = 5;
    r.StadiumLevel = 6;
    r.TicketsLevel = 7;
    r.Coins = 1234567;
    r.PlayersPurchased = 44;
    r.TeamStats->PlayerFormation->clear();
    for (int i = 0; i < 16; ++i)
        r.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(1 + i % 5, i % 5, 1 + i / 5 * 2));
    return r;
}

void reportMedian(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
}

// The game's save: text checked to read back, then written with synchronous=FULL.
void BM_SaveRecord(benchmark::State& state) {
    engine::core::log::Init({}, false);
    BenchDir dir;
    engine::storage::KeyValueStore store(dir.path / "progress.db");
    engine::storage::prefs::Bind(&store);
    game::progress::SaveService service;
    auto record = playedRecord();
    std::vector<double> ms;
    for (auto _ : state) {
        ++record.Coins;  // a changed record each time, as the game saves only changes
        const std::string text = record.ToJSON();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(service.SaveData(text));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    reportMedian(state, ms);
    engine::storage::prefs::Bind(nullptr);
}
BENCHMARK(BM_SaveRecord)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same write without waiting for the disk: what SQLite and the checks cost on their own.
void BM_SaveRecordUnsynced(benchmark::State& state) {
    engine::core::log::Init({}, false);
    BenchDir dir;
    engine::storage::KeyValueStore store(dir.path / "progress.db");
    auto record = playedRecord();
    std::vector<double> ms;
    for (auto _ : state) {
        ++record.Coins;
        const std::string text = record.ToJSON();
        const auto t0 = Clock::now();
        game::progress::UserStats probe;
        benchmark::DoNotOptimize(probe.FromJSON(text) && probe.ToJSON() == text);
        benchmark::DoNotOptimize(store.SetString("UserStats", text, /*durable=*/false));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    reportMedian(state, ms);
}
BENCHMARK(BM_SaveRecordUnsynced)->Iterations(300)->Unit(benchmark::kMillisecond);

// The disk's own floor: one fsync of a small appended write.
void BM_DiskSync(benchmark::State& state) {
    BenchDir dir;
    const auto file = dir.path / "sync";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    std::vector<double> ms;
    for (auto _ : state) {
        if (::write(fd, block.data(), block.size()) < 0) state.SkipWithError("write failed");
        const auto t0 = Clock::now();
        ::fdatasync(fd);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    ::close(fd);
    reportMedian(state, ms);
}
BENCHMARK(BM_DiskSync)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
