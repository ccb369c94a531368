// The stage-damage engine at the size of a large study: 50,000 structures in 10 damage reaches of
// one stream, 30 grid stages per reach and 100 Monte Carlo samples per stage (first floor,
// structure and content values and both depth-damage tables uncertain). Reports structures per
// second of one whole run (set-up, structure loop and storing of the functions), in wall-clock
// time, with the stages of each structure on one thread and shared among eight.

#include "../tests/stagedamage/bench_study.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStructures = 50000;

void BM_StageDamageRun(benchmark::State& state)
{
    RecordingHost host;
    ScopedHost scoped(host);
    bench_study::BenchStudy bench(kStructures);
    int rc = 0;
    int structures = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<StageDamageEngine>();
        engine->setWorkerCount(static_cast<int>(state.range(0)));
        rc = engine->run("Without", "2020");
        structures = engine->getStructureCount();
        benchmark::DoNotOptimize(rc);
    }
    if (rc != 0 || structures != kStructures)
        state.SkipWithError(("run answered " + std::to_string(rc) + " for " + std::to_string(structures) +
                             " structures")
                                .c_str());
    state.SetItemsProcessed(state.iterations() * kStructures);
    state.counters["structures"] = structures;
}

// The argument is the number of workers sharing a structure's stages (1: the serial loop).
BENCHMARK(BM_StageDamageRun)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
