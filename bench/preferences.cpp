// Cost of the preference store's calls on a real file: every write is a durable commit, so the
// write figures are bounded by the disk's flush time rather than by the code.
#include "engine/storage/Preferences.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// A store file in a fresh temporary folder, removed with the folder when the benchmark ends.
class BenchStore {
public:
    BenchStore() {
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() /
                ("pa-bench-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        m_prefs.emplace(pa::Preferences::OpenFile(m_dir / "preferences.db"));
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    ~BenchStore() {
        m_prefs.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    pa::Preferences& Prefs() { return *m_prefs; }

private:
    std::filesystem::path m_dir;
    std::optional<pa::Preferences> m_prefs;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state)
        store.Prefs().SetInt("Coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    store.Prefs().SetInt("Level", 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().GetInt("Level", 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().GetInt("Level", 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntMissing);

void BM_AddInt(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Prefs().AddInt("Coins", 1, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddInt);

} // namespace
