// Cost of reloading the test settings, and journal throughput.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/config/RemoteVariableTable.h"
#include "service/Journal.h"
#include "service/LocalService.h"

namespace {

using namespace sh;

// Every one of the 90 keys served, so each read finds a value.
service::LocalServiceConfig ServingEverything() {
    // Starts as an explicit object, because a default json value is null and would be written as
    // such if the table were empty.
    nlohmann::json served = nlohmann::json::object();
    for (const game::RemoteVariableInfo& info : game::RemoteVariableTable()) {
        switch (info.type) {
            case game::RemoteVariableType::Bool:
                // Flags, integers and doubles are served with a value that differs from the
                // default, so a served read can be told from a fallback. Texts keep their default.
                served[std::string(info.key)] = !info.boolDefault;
                break;
            case game::RemoteVariableType::Int:
                served[std::string(info.key)] = info.intDefault + 1;
                break;
            case game::RemoteVariableType::Double:
                served[std::string(info.key)] = info.doubleDefault + 0.5;
                break;
            case game::RemoteVariableType::Text:
                served[std::string(info.key)] = std::string(info.textDefault);
                break;
        }
    }
    // Goes through serialised text so that the configuration is built by the service's own parser.
    return service::ParseLocalServiceConfig(nlohmann::json{{"remote_variables", served}}.dump());
}

void BM_LoadABTests(benchmark::State& state) {
    const bool served = state.range(0) != 0;
    service::LocalService local(served ? ServingEverything() : service::LocalServiceConfig{});
    // Installed before the component exists and removed on scope exit, ahead of the service it
    // refers to.
    game::ScopedServiceInstance installed(local);
    World world;
    WorldScope scope{world};
    game::ABTest* settings = world.Create("ABTest")->AddComponent<game::ABTest>();
    for (auto _ : state) {
        settings->LoadABTests();
        // Reading a loaded field keeps the compiler from discarding the work.
        benchmark::DoNotOptimize(settings->first_is);
    }
}
BENCHMARK(BM_LoadABTests)->Arg(0)->Arg(1)->ArgName("served");

void BM_JournalWrite(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "sinkhole_bench_journal.jsonl").string();
    service::Journal journal;
    double t = 0.0;
    journal.SetClocks(
        service::ServiceClocks{[&] { return t; }, [&] { return t; }, [] { return int64_t{1798794000000}; }});
    journal.SetSecret("bench-token");
    journal.Open(path);
    for (auto _ : state) {
        t += 1.0 / 60;
        journal.Write(service::JournalRecord("call", "design", "design_event")
                          .Text("name", "Gameplay:Level_12:Attempt_3:PowerUp_Magnet")
                          .Float("value", 1.5f));
    }
    // Runs after the timed loop, so this last flush is not part of the measured cost.
    journal.Flush();
    state.SetItemsProcessed(state.iterations());
    journal.Close();
    // Comes after Close because some platforms refuse to delete an open file.
    std::filesystem::remove(path);
}
BENCHMARK(BM_JournalWrite);

}  // namespace
