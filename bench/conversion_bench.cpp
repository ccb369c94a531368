// Conversion of a version 1.602 study database at the size of the largest old studies: the old
// study of the conversion tests (tests/studyconv/old_study_fixtures.h) grown by N generated
// structures (1,000, 10,000 and 100,000) and to R damage reaches, written by our engine in the old
// table layouts, then brought forward in this process by UpdateStudyTo_1_7_00::updateDb (the
// backup folder, the creation of the new study, the data-file, lookup-file and
// equivalent-annual-damage passes). Writing the old study lies outside the timing. Counters give
// the seconds of each step of the conversion, taken from the status messages the converter shows
// (the structures step is "s_STRUCTURES"), and the seconds spent closing the converted study.
#include "HostServices.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "old_study_fixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- The conversion -----------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// A host that answers nothing and notes when each step of the conversion begins.
class TimingHost : public HostServices {
public:
    void showNotice(std::string_view text) override { notices += std::string(text) + "\n"; }
    void showNoticeOverMain(std::string_view text) override { notices += std::string(text) + "\n"; }
    int showCaution(std::string_view) override { return 1; }
    void conversionStatusMessage(std::string_view text) override
    {
        std::string_view step;
        if (text.rfind("Process File: ", 0) == 0)
            step = text.substr(14);
        else if (text.rfind("\nUpdate the ", 0) == 0 || text.rfind("\nFinished", 0) == 0)
            step = text.substr(1);
        else if (text == "Create a new study" || text == "Begin converting the database")
            step = text;
        else
            return;
        while (!step.empty() && step.back() == ' ') step.remove_suffix(1);
        marks.emplace_back(std::string(step), Clock::now());
    }
    void conversionStatusPercent(float) override {}
    void conversionStatusPercentInt(int) override {}
    void progressLine(std::string_view) override {}
    int importStatusAppend(std::string_view) override { return 0; }
    int exportStatusAppend(std::string_view) override { return 0; }
    bool cancelRequested() override { return false; }

    std::vector<std::pair<std::string, Clock::time_point>> marks;
    std::string notices;
};

// Keeps what the study model prints on the console out of the bench's report while it lives.
class QuietConsole {
public:
    QuietConsole() : m_previous(std::cout.rdbuf(m_swallowed.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(m_previous); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::ostringstream m_swallowed;
    std::streambuf* m_previous;
};

// A fresh place (its own temporary folder) holding the old study of `structures` structures.
class OldPlace {
public:
    OldPlace(int structures, int reaches)
    {
        std::random_device rd;
        root = fs::temp_directory_path() / ("conversion_bench_" + std::to_string(rd()));
        fs::create_directories(root);
        studyFolder = root / "Muddy";
        sty = root / "Muddy.sty";
        const fs::path previous = fs::current_path();
        fs::current_path(root);
        {
            QuietConsole console;
            TimingHost quiet;
            ScopedHost scoped{quiet};
            Study engine;
            oldstudy::writeStudy1602(studyFolder, sty, structures, reaches - 2);
        }
        fs::current_path(previous);
    }
    ~OldPlace()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    OldPlace(const OldPlace&) = delete;
    OldPlace& operator=(const OldPlace&) = delete;

    fs::path root, studyFolder, sty;
};

void convert1602(benchmark::State& state)
{
    const int structures = static_cast<int>(state.range(0));
    const int reaches = static_cast<int>(state.range(1));
    std::vector<std::pair<std::string, double>> stepSeconds;
    double closeSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        OldPlace place(structures, reaches);
        const fs::path previous = fs::current_path();
        fs::current_path(place.root);
        TimingHost timing;
        int rc = 0;
        int closeRc = 0;
        {
            // The converter prints the date of the conversion and the study its closing.
            QuietConsole console;
            ScopedHost scoped{timing};
            Study study;
            setStudy(&study);
            StudyParameters& parameters = *study.mp_studyParameters;
            parameters.setWriteThrough(0);
            parameters.setFileName(StudyParameters::kTableName);
            parameters.setStudyFile(place.studyFolder.string(), place.sty.string());
            parameters.buildPath();
            state.ResumeTiming();

            UpdateStudyTo_1_7_00 converter(study);
            rc = converter.updateDb();
            const Clock::time_point converted = Clock::now();
            closeRc = study.close();
            const Clock::time_point closed = Clock::now();

            state.PauseTiming();
            closeSeconds = std::chrono::duration<double>(closed - converted).count();
            timing.marks.emplace_back("Close", converted);
            stepSeconds.clear();
            for (std::size_t i = 0; i + 1 < timing.marks.size(); ++i)
                stepSeconds.emplace_back(
                    timing.marks[i].first,
                    std::chrono::duration<double>(timing.marks[i + 1].second - timing.marks[i].second).count());
            setStudy(nullptr);
        }
        fs::current_path(previous);
        if (rc != 0) {
            std::ifstream traceFile(place.studyFolder / "Zeb_TraceConversion.txt");
            std::stringstream trace;
            trace << traceFile.rdbuf();
            const std::string text = trace.str();
            state.SkipWithError(("the conversion answered " + std::to_string(rc) + "; " + timing.notices +
                                 text.substr(text.size() > 2000 ? text.size() - 2000 : 0))
                                    .c_str());
            break;
        }
        if (closeRc != 0) {
            state.SkipWithError(("closing the converted study answered " + std::to_string(closeRc)).c_str());
            break;
        }
        state.ResumeTiming();
    }
    for (const auto& [step, seconds] : stepSeconds) {
        std::string name = step;
        for (char& c : name)
            if (c == ' ') c = '_';
        state.counters["s_" + name] = seconds;
    }
    state.counters["s_Close"] = closeSeconds;
    state.counters["structures"] = structures;
    state.counters["reaches"] = reaches;
}

}  // namespace

// Structures by reaches: the study of two reaches at three sizes, then more reaches.
BENCHMARK(convert1602)
    ->ArgNames({"structures", "reaches"})
    ->Args({1000, 2})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Args({10000, 50})
    ->Args({10000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
