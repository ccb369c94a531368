// Speed of a graphical frequency curve with confidence limits, by each
// method: the study model computes one per graphical frequency function it
// stores, and the set-up of every expected-annual-damage run does the same.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GraphicalFrequency.h"
#include "NumericsFrame.h"

namespace {

// The numerics write their files in the working folder: work in a fresh one.
struct ScratchFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "graphical-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::filesystem::current_path(folder);
    }
    ~ScratchFolder() {
        eadlib::closeAllChannels();
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(folder, ec);
    }
};

void limcl(benchmark::State& state) {
    ScratchFolder scratch;
    const int method = static_cast<int>(state.range(0));
    // A 20-point log-normal flow curve from 0.99 to 0.002 (deviates -2.33 to 2.88).
    std::vector<float> p, q;
    for (int i = 0; i < 20; ++i) {
        const double z = -2.33 + 5.21 * i / 19.0;
        p.push_back(float(0.5 * std::erfc(z / std::sqrt(2.0))));
        q.push_back(float(std::pow(10.0, 3.5 + 0.25 * z)));
    }
    const int kfreq = 301, kcalc = 44, nfreq = 20, nsyst = 50, iopt = 0, uncertType = -1, iord = 9, ordDebug = 0;
    std::vector<int> nevloc(kcalc);
    std::vector<float> errsd(nfreq), pcalc(kcalc), qdam(kfreq), qldam(kfreq), qferr(kfreq), sdam(kfreq),
        sferr(kfreq), pdam(kfreq), sc1(kfreq), sc2(kfreq), sc3(kfreq), sc4(kfreq);
    const float pMatchHi = 0.9f, pMatchLo = 0.01f;
    for (auto _ : state) {
        int ierr = 0, idebug = 0, ipoa = 0, ncalc = 0, nflow = 0, nstage = 0;
        LIMCL(ierr, idebug, ipoa, iopt, uncertType, method, nsyst, nfreq, ncalc, nflow, nstage, kcalc, kfreq, iord,
              ordDebug, nevloc.data(), q.data(), p.data(), errsd.data(), pcalc.data(), qdam.data(), qldam.data(),
              qferr.data(), sdam.data(), sferr.data(), pdam.data(), sc1.data(), sc2.data(), sc3.data(), sc4.data(),
              pMatchHi, pMatchLo);
        if (ierr != 0) state.SkipWithError("LIMCL failed");
        benchmark::DoNotOptimize(sc4.data());
    }
}

}  // namespace

BENCHMARK(limcl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
