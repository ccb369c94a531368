// The keyword import of many new structures (econload, as a user runs it) into the demo study of
// scripts/demo, twice: into the study without results (made by mkstudy and loaded by econload from
// the demo file) and into the same study computed as make-demo.sh computes it (stagedmg, eadrun
// and eqadrun for every plan and year). Into the computed study the import also marks out of
// date the stage-damage functions and results its structures count in; that should cost little:
// the goal is at most 1.5 times the time of the import into the study without results, which the
// computed row's counter "over_without_results" gives. The two studies are made once; each
// iteration imports into a fresh copy, and only the import is timed.
#include "../tests/common/program_in_folder.h"
#include "../tests/common/test_folders.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kStudy = "BearCreek";

// The demo study in two states, made once for the program by the programs themselves: "plain"
// (loaded, nothing computed) and "computed".
class DemoStudies {
public:
    static DemoStudies& get()
    {
        static DemoStudies studies;
        return studies;
    }
    fs::path plain() const { return m_root.path() / "plain"; }
    fs::path computed() const { return m_root.path() / "computed"; }
    fs::path root() const { return m_root.path(); }
    const std::string& failure() const { return m_failure; }

private:
    DemoStudies()
    {
        const fs::path demo = fs::path(ZEB_SOURCE_DIR) / "scripts" / "demo" / "demo-study.txt";
        fs::create_directories(plain());
        if (!run(plain(), "mkstudy", {kStudy}) || !run(plain(), "econload", {kStudy, "1", demo.string()})) return;
        fs::copy(plain(), computed(), fs::copy_options::recursive);
        const std::vector<std::string> plans = {"Without", "Levee"};
        const std::vector<std::string> years = {"2025", "2075"};
        for (const std::string& year : years)
            for (const std::string& plan : plans)
                if (!run(computed(), "stagedmg", {kStudy, plan, year})) return;
        for (const std::string& plan : plans)
            for (const std::string& year : years)
                if (!run(computed(), "eadrun", {kStudy, plan, year})) return;
        for (const std::string& plan : plans)
            if (!run(computed(), "eqadrun", {kStudy, plan})) return;
    }
    bool run(const fs::path& folder, const std::string& program, const std::vector<std::string>& arguments)
    {
        std::string output;
        const int status = testsupport::runProgramInFolder(folder, program, arguments, &output);
        if (status == 0) return true;
        m_failure = program + " answered " + std::to_string(status) + " while the demo study was made:\n" + output;
        return false;
    }

    testsupport::TempFolder m_root{"keyword_import_bench"};
    std::string m_failure;
};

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

// The seconds of the import into the study without results, by structure count, for the ratio
// of the computed study's row.
std::map<int, double>& withoutResultsSeconds()
{
    static std::map<int, double> seconds;
    return seconds;
}

void importStructures(benchmark::State& state, bool computed)
{
    const DemoStudies& studies = DemoStudies::get();
    if (!studies.failure().empty()) {
        state.SkipWithError(studies.failure().c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const fs::path input = structureFile(n);
    const fs::path from = computed ? studies.computed() : studies.plain();
    double seconds = 0.0;
    for (auto _ : state) {
        const testsupport::TempFolder copy("keyword_import_copy");
        fs::copy(from, copy.path(), fs::copy_options::recursive);
        std::string output;
        const auto started = std::chrono::steady_clock::now();
        const int status =
            testsupport::runProgramInFolder(copy.path(), "econload", {kStudy, "1", input.string()}, &output);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        if (status != 0) {
            state.SkipWithError(("econload answered " + std::to_string(status) + ":\n" + output).c_str());
            return;
        }
    }
    state.counters["structures"] = n;
    if (!computed) {
        withoutResultsSeconds()[n] = seconds;
    } else if (const auto it = withoutResultsSeconds().find(n); it != withoutResultsSeconds().end() && it->second > 0) {
        state.counters["over_without_results"] = seconds / it->second;
    }
}

void BM_ImportStructuresWithoutResults(benchmark::State& state) { importStructures(state, false); }
void BM_ImportStructuresComputed(benchmark::State& state) { importStructures(state, true); }

}  // namespace

// The study without results first: the computed study's row compares with it.
BENCHMARK(BM_ImportStructuresWithoutResults)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStructuresComputed)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
