// The size of the demo study's memo files under repeated keyword imports (econload, as a user
// runs it) that change the same records: the occupancy types' depth-damage tables and the water
// surface profiles. Two keyword files whose records differ are imported in turn into a copy of
// the demo study without results, so that every import changes every record they hold. The
// counters give the bytes of the study's memo files (".dbt") after one import and after 50; a
// store writes a changed memo into blocks no record points at and the blocks it freed take later
// memos, so the second should stay within twice the first.
#include "demo_studies.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using benchdemo::DemoStudies;
using benchdemo::kStudy;

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

std::string joinTabs(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) line += field + '\t';
    return line;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The demo file's occupancy types and its first water surface profile set, with the damages
// scaled and the stages raised by the variant's step (1 or 2).
fs::path variantFile(int variant)
{
    const fs::path path = DemoStudies::get().root() / ("memo_variant_" + std::to_string(variant) + ".txt");
    if (fs::exists(path)) return path;
    std::istringstream demo(testsupport::readAll(fs::path(ZEB_SOURCE_DIR) / "scripts" / "demo" / "demo-study.txt"));
    enum class Section { Other, Types, Profiles, Done } section = Section::Other;
    std::string text, line;
    while (std::getline(demo, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Occ_Name", 0) == 0) section = Section::Types;
        else if (line.rfind("Struc_Name", 0) == 0) section = Section::Other;
        else if (line.rfind("WSP_Name", 0) == 0) section = section == Section::Other ? Section::Profiles : Section::Done;
        if (section != Section::Types && section != Section::Profiles) continue;
        std::vector<std::string> fields = splitTabs(line);
        if (section == Section::Types && fields.size() > 4 && (fields[3] == "S " || fields[3] == "C ")) {
            for (size_t i = 4; i < fields.size(); ++i)
                if (!fields[i].empty()) fields[i] = number(std::stod(fields[i]) * (1.0 - 0.02 * variant));
            line = joinTabs(fields);
        } else if (section == Section::Profiles && fields.size() > 10 && !fields[0].empty() &&
                   std::isdigit(static_cast<unsigned char>(fields[0][0]))) {
            for (size_t i = 2; i < 10; ++i) fields[i] = number(std::stod(fields[i]) + 0.01 * variant);
            line = joinTabs(fields);
        }
        text += line + "\r\n";
    }
    testsupport::writeFile(path, text);
    return path;
}

std::uintmax_t memoBytes(const fs::path& study)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(study))
        if (entry.path().extension() == ".dbt") bytes += entry.file_size();
    return bytes;
}

void BM_MemoFilesUnderRepeatedImports(benchmark::State& state)
{
    const DemoStudies& studies = DemoStudies::get();
    if (!studies.failure().empty()) {
        state.SkipWithError(studies.failure().c_str());
        return;
    }
    const fs::path files[] = {variantFile(1), variantFile(2)};
    std::uintmax_t afterOne = 0, afterAll = 0, before = 0;
    for (auto _ : state) {
        const testsupport::TempFolder copy("memo_growth");
        fs::copy(studies.plain(), copy.path(), fs::copy_options::recursive);
        before = memoBytes(copy.path() / kStudy);
        double seconds = 0.0;
        for (int import = 1; import <= 50; ++import) {
            std::string output;
            const auto started = std::chrono::steady_clock::now();
            const int status = testsupport::runProgramInFolder(copy.path(), "econload",
                                                               {kStudy, "1", files[(import - 1) % 2].string()}, &output);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (status != 0) {
                state.SkipWithError(("econload answered " + std::to_string(status) + ":\n" + output).c_str());
                return;
            }
            if (import == 1) afterOne = memoBytes(copy.path() / kStudy);
        }
        afterAll = memoBytes(copy.path() / kStudy);
        state.SetIterationTime(seconds);
    }
    state.counters["memo_bytes_before"] = double(before);
    state.counters["memo_bytes_after_1"] = double(afterOne);
    state.counters["memo_bytes_after_50"] = double(afterAll);
    state.counters["after_50_over_after_1"] = afterOne ? double(afterAll) / double(afterOne) : 0.0;
}

}  // namespace

BENCHMARK(BM_MemoFilesUnderRepeatedImports)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
