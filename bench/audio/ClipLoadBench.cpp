// What loading the game's sounds costs: headers only (what every run does at start-up) against
// having the mixer decode every clip as well (what a device run pays only for what it plays).
// The decoding runs on SDL's dummy driver at the game's device format.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio/ClipDecoder.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace {

const std::string kManifest = std::string(SINKHOLE_SOURCE_DIR) + "/content/audio/manifest.json";

void BM_LoadHeaders(benchmark::State& state) {
    for (auto _ : state) {
        sh::ClipLibrary library;
        benchmark::DoNotOptimize(library.LoadManifest(kManifest));
    }
}
BENCHMARK(BM_LoadHeaders)->Unit(benchmark::kMillisecond);

void BM_LoadAndDecodeEveryClip(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = sh::SdlAudioBackend::Open(sh::AudioDeviceSettings{});
    if (!device) {
        state.SkipWithError("no audio device");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        sh::ClipLibrary library;
        library.LoadManifest(kManifest);
        bytes = 0;
        for (const std::string& name : library.Names())
            bytes += sh::Decoded(library.Get(name))->samples.size() * sizeof(int16_t);
    }
    state.counters["decodedMB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_LoadAndDecodeEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace
