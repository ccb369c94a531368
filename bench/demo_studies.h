#pragma once
// The demo study of scripts/demo in two states, made once for a benchmark program by the programs
// themselves: "plain" (made by mkstudy and loaded by econload from the demo file, nothing
// computed) and "computed" (computed as make-demo.sh computes it: stagedmg, eadrun and eqadrun
// for every plan and year). For the benchmarks of the imports into a study without results and
// into a computed one.
#include "../tests/common/program_in_folder.h"
#include "../tests/common/test_folders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchdemo {

inline const std::string kStudy = "BearCreek";

class DemoStudies {
public:
    static DemoStudies& get()
    {
        static DemoStudies studies;
        return studies;
    }
    std::filesystem::path plain() const { return m_root.path() / "plain"; }
    std::filesystem::path computed() const { return m_root.path() / "computed"; }
    std::filesystem::path root() const { return m_root.path(); }
    const std::string& failure() const { return m_failure; }

private:
    DemoStudies()
    {
        namespace fs = std::filesystem;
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
    bool run(const std::filesystem::path& folder, const std::string& program, const std::vector<std::string>& arguments)
    {
        std::string output;
        const int status = testsupport::runProgramInFolder(folder, program, arguments, &output);
        if (status == 0) return true;
        m_failure = program + " answered " + std::to_string(status) + " while the demo study was made:\n" + output;
        return false;
    }

    testsupport::TempFolder m_root{"demo_studies_bench"};
    std::string m_failure;
};

// The seconds of the imports into the study without results, by the benchmark's argument, for
// the ratio of the computed study's row.
inline std::map<long long, double>& withoutResultsSeconds()
{
    static std::map<long long, double> seconds;
    return seconds;
}

// Each iteration copies the demo study (computed or without results) into a fresh folder and
// imports into the copy: importInto(folder, failure) answers the seconds of the import alone,
// or below 0 with the failure told. The counter "over_without_results" of the computed study's
// row is its seconds over those of the study without results at the same argument (run first).
template <class ImportInto>
void timeImports(benchmark::State& state, bool computed, ImportInto importInto)
{
    const DemoStudies& studies = DemoStudies::get();
    if (!studies.failure().empty()) {
        state.SkipWithError(studies.failure().c_str());
        return;
    }
    const std::filesystem::path from = computed ? studies.computed() : studies.plain();
    double seconds = 0.0;
    for (auto _ : state) {
        const testsupport::TempFolder copy("demo_study_copy");
        std::filesystem::copy(from, copy.path(), std::filesystem::copy_options::recursive);
        std::string failure;
        seconds = importInto(copy.path(), failure);
        if (seconds < 0.0) {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    auto& without = withoutResultsSeconds();
    if (!computed) {
        without[state.range(0)] = seconds;
    } else if (const auto it = without.find(state.range(0)); it != without.end() && it->second > 0) {
        state.counters["over_without_results"] = seconds / it->second;
    }
}

}  // namespace benchdemo
