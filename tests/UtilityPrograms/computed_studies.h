#pragma once
// A study made from a keyword text as make-demo.sh makes the demo (imported into a new study, the
// expected annual damage with a thousand simulations, then stagedmg, eadrun and eqadrun of every
// plan and year), made once for the suite and copied into each test's folder: the fixture of the
// tests that store on a computed study and follow the programs' lines to the study entered right.

#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconloadDriver.h"
#include "Study.h"

#include "console_test_support.h"
#include "in_process_runs.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace console_test {

// The fields of a line split at its tabs.
inline std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// The fields joined into one line at tabs: fieldsOf's line again.
inline std::string tabJoined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

// The keyword text with the line of the structure of that name changed: its field `field` (0 its
// name) set to the value, or the line taken out where there is no value. Empty when the text has no
// such line or field.
inline std::string withStructureField(const std::string& text, const std::string& name, int field,
                                      const std::optional<std::string>& value)
{
    const std::size_t begin = text.find("\n" + name + "\t") + 1;
    const std::size_t end = text.find('\n', begin);
    if (begin == 0 || end == std::string::npos) return {};
    if (!value) return text.substr(0, begin) + text.substr(end + 1);
    std::vector<std::string> fields = fieldsOf(text.substr(begin, end - begin));
    if (field >= static_cast<int>(fields.size())) return {};
    fields[static_cast<std::size_t>(field)] = *value;
    return text.substr(0, begin) + tabJoined(fields) + text.substr(end);
}

// The line of the structure of that name under the structures' key record: a file that imports that
// structure alone. Empty when the text has none.
inline std::string structureRecords(const std::string& text, const std::string& name)
{
    const std::size_t key = text.find("\nStruc_Name\t") + 1;
    const std::size_t line = text.find("\n" + name + "\t") + 1;
    if (key == 0 || line == 0) return {};
    return text.substr(key, text.find('\n', key) - key + 1) + text.substr(line, text.find('\n', line) - line + 1);
}

// The demo with the structure B041 (of reach Middle) in a module "NewMod" of its own, assigned at the
// Without plan's 2025 alone (the base module holds every other structure): B041 counts in the
// Without plan's stage-damage functions of 2025 at Middle and in nothing else the study computes,
// but the Levee plan, which has no levee at Middle, measures its project performance of 2025 there
// against the Without plan's target stage. Empty when the demo has no such structure.
inline std::string demoWithNewModule()
{
    std::string text = testsupport::readAll(demoFile());
    const std::size_t line = text.find("\nB041\t");
    if (line == std::string::npos) return {};
    // The module is the structure's 29th field (Mod_Name).
    std::size_t at = line + 1;
    for (int field = 0; field < 28 && at != std::string::npos; ++field) at = text.find('\t', at) + 1;
    if (at == std::string::npos || text[at] != '\t') return {};
    text.insert(at, "NewMod");
    return text + "\nSM_PLAN\tSM_YEAR\tSM_MODULE\nWithout\t2025\tNewMod\n";
}

class ComputedStudies : public InTempFolder {
public:
    static void SetUpTestSuite() { s_kept = testsupport::makeTempFolder("zebcomputed"); }
    static void TearDownTestSuite()
    {
        s_computed.clear();
        std::error_code ec;
        std::filesystem::remove_all(s_kept, ec);
    }
    void SetUp() override
    {
        InTempFolder::SetUp();
        ASSERT_FALSE(s_kept.empty());
        m_study = (m_dir / "BearCreek").string();
    }

    static constexpr const char* kPlans[] = {"Without", "Levee"};
    static constexpr const char* kYears[] = {"2025", "2075"};

    // econload of the records, what it printed kept in printed; quiet on standard output.
    int import(const std::string& text)
    {
        testsupport::writeFile(m_dir / "records.txt", text);
        testing::internal::CaptureStdout();
        const int rc =
            runDriver(runEconload, {"econload", m_study, "1", (m_dir / "records.txt").string()}, &printed);
        testing::internal::GetCapturedStdout();
        return rc;
    }
    // A computing program, what it printed kept in printed and added to the log.
    int program(const std::vector<std::string>& command) { return runComputingLogged(command, printed, log); }

    // The study's expected annual damage computed with a thousand simulations, as the suite's
    // studies are (a setting the keyword file does not carry).
    static void useSuiteSimulations(const std::string& study)
    {
        withOpenStudy(study, [](Study& opened) {
            EconGlobalParameters& parameters = *opened.getEconCalcParams()->getEconParm();
            parameters.setEadMaxSim(1000);
            parameters.setEadMinSim(1000);
            ASSERT_EQ(parameters.writeAndFlush(), 0);
        });
    }

    // econload's export of the study into the file, what it printed kept in `exported`: its status.
    static int exportInto(const std::string& study, const std::string& file, std::string& exported)
    {
        return runEconloadQuietly({"econload", study, "0", file}, exported);
    }

    // stagedmg, eadrun and eqadrun of every plan and year, as make-demo.sh runs them; stagedmg of
    // the plan named (if any) told to take the reaches structures name first (SIDREACHES 1).
    void computeEverything(const std::string& namedReachesFirst = {})
    {
        std::vector<std::vector<std::string>> commands;
        for (const char* year : kYears)
            for (const char* plan : kPlans) {
                commands.push_back({"stagedmg", m_study, plan, year});
                if (namedReachesFirst == plan) commands.back().insert(commands.back().end(), {"1", "1"});
            }
        for (const char* plan : kPlans)
            for (const char* year : kYears) commands.push_back({"eadrun", m_study, plan, year});
        for (const char* plan : kPlans) commands.push_back({"eqadrun", m_study, plan});
        for (const std::vector<std::string>& command : commands)
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    }

    // The study made from the text, the steps taken (named by `steps`, which tells the suite's
    // copies apart) before it is computed as computeEverything computes it.
    void computedStudy(const std::string& text, const std::string& steps = {},
                       const std::function<void()>& take = {}, const std::string& namedReachesFirst = {})
    {
        ASSERT_FALSE(text.empty());
        std::filesystem::remove_all(m_study);
        std::filesystem::remove(m_study + ".sty");
        const std::string key = steps + "\n" + namedReachesFirst + "\n" + text;
        if (const auto kept = s_computed.find(key); kept != s_computed.end()) {
            replaceStudy(kept->second / "BearCreek", m_study);
            return;
        }
        ASSERT_EQ(createStudyInProcess(m_study), 0);
        ASSERT_EQ(import(text), 0) << printed;
        useSuiteSimulations(m_study);
        if (take) take();
        if (HasFatalFailure()) return;
        computeEverything(namedReachesFirst);
        if (HasFatalFailure()) return;
        const std::filesystem::path as = s_kept / ("computed" + std::to_string(s_computed.size()));
        replaceStudy(m_study, as / "BearCreek");
        s_computed[key] = as;
    }

    // `look` run on a copy of the study as it stands computed again from scratch (stagedmg, eadrun and
    // eqadrun of every plan and year), in the study's folder; the study is then left as it stood.
    void withCopyComputedAgain(const std::function<void()>& look)
    {
        const std::filesystem::path aside = m_dir / "aside" / "BearCreek";
        replaceStudy(m_study, aside);
        computeEverything();
        if (!HasFatalFailure()) look();
        replaceStudy(aside, m_study);
    }

    // The reports of a copy of the study as it stands computed again from scratch (then tabout,
    // which must end 0); the study is left as it stood.
    std::map<std::string, std::string> reportsComputedAgain()
    {
        std::map<std::string, std::string> reports;
        withCopyComputedAgain([&] {
            EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
            reports = resultReports(m_study);
        });
        return reports;
    }

    // After a store on the computed study: tabout names computations, no figure it shows current
    // differs from the study computed again from scratch, and its lines followed as printed end at
    // that study's reports.
    void expectShownCurrentRightAndLinesLeadThere()
    {
        EXPECT_NE(program({"tabout", m_study}), 0) << printed;
        const std::map<std::string, std::string> shown = resultReports(m_study);
        const std::map<std::string, std::string> right = reportsComputedAgain();
        if (HasFatalFailure()) return;
        EXPECT_EQ(figuresShownCurrentDiffering(shown, right), std::vector<std::string>{});
        std::string followed;
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, followed),
                  0)
            << followed << printed;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), right), std::vector<std::string>{}) << followed;
    }

    static inline std::filesystem::path s_kept;
    static inline std::map<std::string, std::filesystem::path> s_computed;
    std::string m_study;
    std::string printed;
    // What every computing program printed, each after its command line.
    std::string log;
};

}  // namespace console_test
