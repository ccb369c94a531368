// Expected annual damage with uncertainty over a typical reach: a graphical
// frequency curve of 20 points with order-statistics limits, a rating curve
// with normal error, three damage categories with uncertain damages and a
// levee with geotechnical failure.
//
// Realisations: realisations per second over runs of 20,000 realisations
// (minimum = maximum, so every run draws them all).
// DefaultMaximum: one run to the default maximum of 500,000 realisations.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleStatus.h"
#include "NumericsFrame.h"
#include "../tests/eadlib/test_ead_case.h"

namespace {

// A fresh working folder for the numerics files of the benchmark.
struct ScratchFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ead-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::filesystem::current_path(folder);
        eadlib::setSimulationProgressHandler([](int, float) {});
    }
    ~ScratchFolder() {
        eadlib::closeAllChannels();
        eadlib::setSimulationProgressHandler({});
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(folder, ec);
    }
    bool logHas(const std::string& piece) const {
        std::ifstream in(folder / "zeblog.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(piece) != std::string::npos;
    }
};

void runReach(benchmark::State& state, int realisations) {
    ScratchFolder scratch;
    for (auto _ : state) {
        EadCase c = benchReach(realisations);
        c.run();
        if (c.ierr != 0) {
            state.SkipWithError(scratch.logHas("computation with uncertainty (iunc = ")
                                    ? "computation with uncertainty not available"
                                    : "EADCMPA failed");
            break;
        }
        benchmark::DoNotOptimize(c.eadcat.data());
        state.counters["EAD"] = c.total();
        state.counters["realisations"] = c.nsimHist;
    }
    state.SetItemsProcessed(state.iterations() * realisations);
}

void Realisations(benchmark::State& state) { runReach(state, 20000); }
void DefaultMaximum(benchmark::State& state) { runReach(state, 500000); }

}  // namespace

BENCHMARK(Realisations)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultMaximum)->Unit(benchmark::kMillisecond)->Iterations(1);
