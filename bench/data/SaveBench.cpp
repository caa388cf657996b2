// Throughput of the save store as the game uses it: through SaveManager, on a real file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/services/SaveManager.h"

namespace {

using sh::game::SaveManager;

class StoreDir {
public:
    StoreDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        SaveManager::Open(path_);
    }
    ~StoreDir() {
        SaveManager::Close();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    StoreDir(const StoreDir&) = delete;
    StoreDir& operator=(const StoreDir&) = delete;

private:
    std::string path_;
};

// A record like the skin shop's saved list: about 2 KB of JSON.
std::string Record2K() {
    std::string json = "{\"saved\":\"00000000\",\"items\":[";
    for (int i = 0; json.size() < 2000; ++i) {
        if (i) json += ',';
        json += "{\"index\":" + std::to_string(i) +
                ",\"unlocked\":true,\"progress\":" + std::to_string(i * 7) + "}";
    }
    return json + "]}";
}

void BM_SaveInt(benchmark::State& state) {
    StoreDir dir;
    int32_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::SaveInt("coins", ++n));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveInt);

void BM_LoadInt(benchmark::State& state) {
    StoreDir dir;
    SaveManager::SaveInt("level", 12);
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::LoadInt("level", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadInt);

void BM_SaveString2KB(benchmark::State& state) {
    StoreDir dir;
    std::string record = Record2K();
    // The store skips writing bytes identical to what is there, so each save changes a field.
    const size_t counterAt = record.find("00000000");
    uint32_t n = 0;
    for (auto _ : state) {
        std::snprintf(&record[counterAt], 9, "%08u", ++n % 100000000u);
        record[counterAt + 8] = '"';
        benchmark::DoNotOptimize(SaveManager::SaveString("ShopSavedData", record));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_SaveString2KB);

}  // namespace
