// The structure inventory import (Economics > Import Structure Inventory) of many new structures
// into the demo study of scripts/demo, run in this process as the window program runs it: into the
// study without results and into the same study computed (demo_studies.h). Into the computed
// study the import also marks out of date the stage-damage functions and results its structures
// count in, each once in the import; that should cost little next to the import into the study
// without results, which the computed row's counter "over_without_results" compares. Each
// iteration imports into a fresh copy; only the import is timed, not the study's open and close.
//
// The same structures in two more files, as inventories in station order come: every structure
// naming the reach Lower (two in three stand beyond its end, which each widens), and the structures
// naming Lower and Middle in turn (Middle widened below its beginning by its first structure, and
// by each of them beyond its end). The import widens each reach once, for all the structures that
// name it: the goal is at most twice the time of the file with every structure inside its reach,
// into the study in the same state, which the counter "over_inside" gives.
#include "../tests/common/fixed_columns.h"
#include "demo_studies.h"

#include "RecordingHost.h"
#include "SidImport.h"
#include "Study.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <utility>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using benchdemo::DemoStudies;
using benchdemo::kStudy;
using testsupport::Columns;
using testsupport::oneDecimal;

// The reach each structure names: the one its station lies in, Lower for every one, or Lower and
// Middle in turn.
enum class Named { Inside, Lower, LowerAndMiddle };

const char* fileWord(Named named)
{
    switch (named) {
    case Named::Inside: return "inside";
    case Named::Lower: return "lower";
    case Named::LowerAndMiddle: return "in_turn";
    }
    return "";
}

// An inventory file of n new structures of the demo's category "Public" along its stream, in
// station order, of two occupancy types the file declares, each naming the reach `named` gives.
fs::path inventoryFile(int n, Named named)
{
    const fs::path path =
        DemoStudies::get().root() / ("inventory_" + std::string(fileWord(named)) + "_" + std::to_string(n) + ".sid");
    if (fs::exists(path)) return path;
    std::string text = Columns("OC").put(9, "PUBSID1").put(25, "Public").put(33, "P01").put(41, "C01").put(49, "O01").line("\r\n") +
                       Columns("OC").put(9, "PUBSID2").put(25, "Public").put(33, "P02").put(41, "C02").put(49, "O02").line("\r\n");
    static const char* const kReaches[] = {"Lower", "Middle", "Upper"};
    for (int i = 0; i < n; ++i) {
        const double station = 15000.0 * (i + 0.5) / n;
        // The ground rises with the stream's invert (95 at station 0, 1 per 1,000).
        const double ground = 96.0 + station / 1000.0 + (i % 5) * 0.4;
        const std::string name = "S" + std::to_string(100000 + i + 1).substr(1);
        const std::string kind = i % 2 == 0 ? "1" : "2";
        const char* reach = named == Named::Inside ? kReaches[static_cast<int>(station / 5000.0)]
                            : named == Named::Lower || i % 2 == 0 ? kReaches[0]
                                                                  : kReaches[1];
        text += Columns("SL").put(3, reach).put(9, name).put(43, oneDecimal(ground + 1.0)).line("\r\n");
        text += Columns("SD").put(9, name).put(17, "Public").put(25, "P0" + kind).put(28, std::to_string(90 + i % 400))
                    .put(33, "C0" + kind).put(36, "-50").put(41, "O0" + kind).put(49, "Imported building " + std::to_string(i + 1))
                    .line("\r\n");
        text += Columns("SO").put(65, oneDecimal(station)).line("\r\n");
    }
    testsupport::writeFile(path, text);
    return path;
}

// The seconds of the file with every structure inside its reach, by the study's state (computed or
// not) and the number of structures, for the counter "over_inside" of the other files' rows.
std::map<std::pair<bool, long long>, double>& insideSeconds()
{
    static std::map<std::pair<bool, long long>, double> seconds;
    return seconds;
}

void importInventory(benchmark::State& state, bool computed, Named named = Named::Inside)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path input = inventoryFile(n, named);
    double lastSeconds = -1.0;
    benchdemo::timeImports(state, computed, [&](const fs::path& folder, std::string& failure) {
        const fs::path previous = fs::current_path();
        fs::current_path(folder);
        // The study prints its open and close.
        std::ostringstream swallowed;
        std::streambuf* console = std::cout.rdbuf(swallowed.rdbuf());
        RecordingHost host;
        ScopedHost scoped{host};
        double seconds = -1.0;
        {
            Study study;
            setStudy(&study);
            int rc = study.openAt((folder / kStudy).string(), (folder / (kStudy + ".sty")).string());
            if (rc == 0) {
                SidImport import;
                const auto started = std::chrono::steady_clock::now();
                rc = import.import(input.string(), "Bear Creek", "");
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            }
            if (rc != 0) {
                failure = "the import answered " + std::to_string(rc);
                for (const std::string& notice : host.texts(RecordingHost::Kind::Notice)) failure += "\n" + notice;
            }
            if (const int closed = study.close(); closed != 0 && rc == 0)
                failure = "the study's close answered " + std::to_string(closed);
            setStudy(nullptr);
        }
        std::cout.rdbuf(console);
        fs::current_path(previous);
        lastSeconds = failure.empty() ? seconds : -1.0;
        return lastSeconds;
    });
    state.counters["structures"] = n;
    if (lastSeconds <= 0.0) return;
    const std::pair<bool, long long> key{computed, state.range(0)};
    if (named == Named::Inside) insideSeconds()[key] = lastSeconds;
    else if (const auto inside = insideSeconds().find(key); inside != insideSeconds().end())
        state.counters["over_inside"] = lastSeconds / inside->second;
}

void BM_ImportInventoryWithoutResults(benchmark::State& state) { importInventory(state, false); }
void BM_ImportInventoryComputed(benchmark::State& state) { importInventory(state, true); }
void BM_ImportWideningLowerWithoutResults(benchmark::State& state) { importInventory(state, false, Named::Lower); }
void BM_ImportWideningLowerComputed(benchmark::State& state) { importInventory(state, true, Named::Lower); }
void BM_ImportWideningInTurnWithoutResults(benchmark::State& state)
{
    importInventory(state, false, Named::LowerAndMiddle);
}
void BM_ImportWideningInTurnComputed(benchmark::State& state) { importInventory(state, true, Named::LowerAndMiddle); }

}  // namespace

// The study without results first: the computed study's row compares with it; the file with every
// structure inside its reach before the others, whose rows compare with it.
BENCHMARK(BM_ImportInventoryWithoutResults)->Arg(2000)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportInventoryComputed)->Arg(2000)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportWideningLowerWithoutResults)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportWideningLowerComputed)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportWideningInTurnWithoutResults)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportWideningInTurnComputed)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
