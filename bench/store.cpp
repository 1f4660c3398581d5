// What a save of the progress record costs: on the game's thread with the store's writer, until
// it is synced, the old save that waited for the disk, and the parts, medians as counters.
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

// The game's save with the store's writer, as the game runs it: the text is checked to read back
// and handed over (the game thread's cost, median_ms: the figure held to 1 ms), and the writer
// stores it with a synced commit (durable_median_ms: from the call until the record is in the
// file and synced, as the writer reports it). Saves are spaced as the game's are (one change at a
// time), so each save's wait is its own.
void BM_SaveRecord(benchmark::State& state) {
    engine::core::log::Init({}, false);
    BenchDir dir;
    engine::storage::KeyValueStore store(dir.path / "progress.db");
    if (!store.StartWriter()) state.SkipWithError("no writer");
    engine::storage::prefs::Bind(&store);
    game::progress::SaveService service;
    auto record = playedRecord();
    std::vector<double> ms, durable;
    for (auto _ : state) {
        ++record.Coins;  // a changed record each time, as the game saves only changes
        const std::string text = record.ToJSON();
        Clock::time_point stored{};
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(service.SaveData(text, [&stored] { stored = Clock::now(); }));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.PauseTiming();
        if (!store.WaitForWrites()) state.SkipWithError("save failed");
        durable.push_back(std::chrono::duration<double, std::milli>(stored - t0).count());
        state.ResumeTiming();
    }
    reportMedian(state, ms);
    std::sort(durable.begin(), durable.end());
    state.counters["durable_median_ms"] = durable.empty() ? 0.0 : durable[durable.size() / 2];
    engine::storage::prefs::Bind(nullptr);
}
BENCHMARK(BM_SaveRecord)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same save with no writer: the synced commit on the calling thread, as before the writer.
void BM_SaveRecordWaitingForTheDisk(benchmark::State& state) {
    engine::core::log::Init({}, false);
    BenchDir dir;
    engine::storage::KeyValueStore store(dir.path / "progress.db");
    engine::storage::prefs::Bind(&store);
    game::progress::SaveService service;
    auto record = playedRecord();
    std::vector<double> ms;
    for (auto _ : state) {
        ++record.Coins;
        const std::string text = record.ToJSON();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(service.SaveData(text));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    reportMedian(state, ms);
    engine::storage::prefs::Bind(nullptr);
}
BENCHMARK(BM_SaveRecordWaitingForTheDisk)->Iterations(300)->Unit(benchmark::kMillisecond);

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
