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

EadCase typicalReach(int realisations) {
    EadCase c;
    c.graphical({0.99f, 0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.07f, 0.05f, 0.03f,
                 0.02f, 0.01f, 0.005f, 0.002f, 0.001f},
                {150, 260, 340, 470, 580, 690, 800, 920, 1060, 1250, 1400, 1600, 1780, 1950, 2250, 2500, 2950, 3400,
                 4050, 4600});
    c.igrerr = -1;
    c.lmethd = 0;
    c.nsyst = 40;
    c.rating({10, 500, 1000, 2000, 3000, 5000, 10000, 50000}, {0, 5, 8, 11, 13, 15, 18, 25});
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.5f;
    c.category({9, 10, 12, 15, 20, 30}, {0, 50, 250, 1000, 2500, 5000});
    c.category({9, 10, 12, 15, 20, 30}, {0, 20, 100, 400, 900, 1500});
    c.category({9, 10, 12, 15, 20, 30}, {0, 5, 30, 120, 300, 600});
    c.idmtyp = 1;
    for (int i = 0; i < 18; ++i) c.sdup[i] = 0.2f * c.sddam[i];
    c.iopt[4] = 1;
    c.tlevee = 13.0f;
    c.levee = 1;
    c.nfail = 3;
    c.geofel[0] = 10.0f;
    c.geofel[1] = 11.5f;
    c.geofel[2] = 13.0f;
    c.geofp[0] = 0.0f;
    c.geofp[1] = 0.2f;
    c.geofp[2] = 1.0f;
    c.iunc = 1;
    c.nsimmn = realisations;
    c.nsimmx = realisations;
    return c;
}

void runReach(benchmark::State& state, int realisations) {
    ScratchFolder scratch;
    for (auto _ : state) {
        EadCase c = typicalReach(realisations);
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
