// The keyword import of many new structures (econload, as a user runs it) into the demo study of
// scripts/demo, twice: into the study without results (made by mkstudy and loaded by econload from
// the demo file) and into the same study computed as make-demo.sh computes it (stagedmg, eadrun
// and eqadrun for every plan and year). Into the computed study the import also marks out of
// date the stage-damage functions and results its structures count in; that should cost little:
// the goal is at most 1.5 times the time of the import into the study without results, which the
// computed row's counter "over_without_results" gives. The two studies are made once; each
// iteration imports into a fresh copy, and only the import is timed.
#include "demo_studies.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using benchdemo::DemoStudies;
using benchdemo::kStudy;

// A keyword file of n new structures along the demo's stream, spread over its three reaches and
// its categories and occupancy types.
fs::path structureFile(int n)
{
    const fs::path path = DemoStudies::get().root() / ("structures_" + std::to_string(n) + ".txt");
    if (fs::exists(path)) return path;
    static const char* const kKinds[][2] = {
        {"Residential", "RES1"}, {"Residential", "RES2"}, {"Commercial", "COM1"}, {"Public", "PUB1"}};
    std::string text = "Struc_Name\tStruc_Desc\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tYear\tStruc_Val\t"
                       "Use_FF\t1F_Stage\tGrnd_Stage\tFound_Ht\tNum_Struct\t\r\n";
    char line[256];
    for (int i = 0; i < n; ++i) {
        const double station = 15000.0 * (i + 0.5) / n;
        // The ground rises with the stream's invert (95 at station 0, 1 per 1,000).
        const double ground = 96.0 + station / 1000.0 + (i % 5) * 0.4;
        const auto& kind = kKinds[i % 4];
        std::snprintf(line, sizeof line, "N%05d\tImported building %d\t%s\tBear Creek\t%s\t%.2f\t%s\t%d\t%d\t1\t%.2f\t%.2f\t1\t1\t\r\n",
                      i + 1, i + 1, kind[0], kind[1], station, i % 2 == 0 ? "Left" : "Right", 1950 + i % 70,
                      90 + i % 400, ground + 1.0, ground);
        text += line;
    }
    testsupport::writeFile(path, text);
    return path;
}

void importStructures(benchmark::State& state, bool computed)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path input = structureFile(n);
    benchdemo::timeImports(state, computed, [&](const fs::path& folder, std::string& failure) {
        std::string output;
        const auto started = std::chrono::steady_clock::now();
        const int status = testsupport::runProgramInFolder(folder, "econload", {kStudy, "1", input.string()}, &output);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (status == 0) return seconds;
        failure = "econload answered " + std::to_string(status) + ":\n" + output;
        return -1.0;
    });
    state.counters["structures"] = n;
}

void BM_ImportStructuresWithoutResults(benchmark::State& state) { importStructures(state, false); }
void BM_ImportStructuresComputed(benchmark::State& state) { importStructures(state, true); }

}  // namespace

// The study without results first: the computed study's row compares with it.
BENCHMARK(BM_ImportStructuresWithoutResults)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStructuresComputed)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
