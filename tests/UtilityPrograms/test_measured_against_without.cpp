// The Levee plan measures its project performance at a reach where it has no levee against the
// target stage of the Without plan's result of the same year and reach. On the demo with the
// structure B041 (reach Middle) in a module of the Without plan's 2025 alone, a store that changes
// that Without result and nothing of the Levee plan (the import of B041's value through econload,
// the module's delete as its editor makes it) leaves the Levee plan's own results current; tabout
// then shows the Levee plan's row of 2025 at Middle out of date with its stored figures, shows no
// figure current that the study entered right reads otherwise, and its lines, followed as printed
// (the Without plan's eadrun first), end at the reports of the study entered right. A Without
// eadrun that gives the target stage it gave before leaves the Levee rows current again, and a
// reach where the Levee plan has a levee (Lower) is shown as its own result says. The programs run
// in this process.

#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StatusCodes.h"
#include "Study.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace console_test;
using Reports = std::map<std::string, std::string>;

const char* const kByYear = "Zeb_Results_ProjectPerformance_2025.txt";
const char* const kAll = "Zeb_Results_ProjectPerformance_All.txt";

// The text with B041's line changed: its field `field` (0 its name) set to the value, or the line
// taken out where there is no value.
std::string withB041(const std::string& text, int field, const std::optional<std::string>& value)
{
    const std::size_t begin = text.find("\nB041\t") + 1;
    const std::size_t end = text.find('\n', begin);
    if (begin == 0 || end == std::string::npos) return {};
    if (!value) return text.substr(0, begin) + text.substr(end + 1);
    std::vector<std::string> fields = fieldsOf(text.substr(begin, end - begin));
    if (field >= static_cast<int>(fields.size())) return {};
    fields[static_cast<std::size_t>(field)] = *value;
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
    return text.substr(0, begin) + line + text.substr(end);
}

// B041's line of the text under the structures' key record: a file that imports that structure
// alone.
std::string b041Records(const std::string& text)
{
    const std::size_t key = text.find("\nStruc_Name\t") + 1;
    const std::size_t line = text.find("\nB041\t") + 1;
    if (key == 0 || line == 0) return {};
    return text.substr(key, text.find('\n', key) - key + 1) + text.substr(line, text.find('\n', line) - line + 1);
}

// The row of the plan at the reach in the year's section of a project performance report (the plan
// named on its first row, the year in the section's heading), "+" in front where it has one; empty
// when there is none.
std::string performanceRow(const std::string& report, const std::string& year, const std::string& plan,
                           const std::string& reach)
{
    std::string atYear, atPlan;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        const std::string line = report.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string> fields = fieldsOf(line.rfind('+', 0) == 0 ? line.substr(1) : line);
        if (fields.size() == 2 && fields[0] == "Year: ") atYear = fields[1];
        if (fields.size() < 16) continue;
        if (!fields[0].empty()) atPlan = fields[0];
        if (atYear == year && atPlan == plan && fields[2] == reach) return line;
    }
    return {};
}

class MeasuredAgainstWithout : public ComputedStudies {
protected:
    // The reports of the study made from the text and computed, tabout ending 0.
    Reports computedReports(const std::string& text)
    {
        computedStudy(text);
        if (HasFatalFailure()) return {};
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
        return resultReports(m_study);
    }

    // tabout's line of the reports holding results out of date, from what it printed last.
    std::string outOfDateLine() const { return lastLineBeginning(printed, "Reports holding results that are out of date"); }

    // The commands the line names: the Without plan's eadrun of 2025 first, with the options its
    // results were computed with, and no eadrun of the Levee plan (which refuses while the Without
    // result is not current).
    void expectWithoutRunFirst(const std::string& line)
    {
        const std::vector<std::vector<std::string>> commands = commandsNamed(line, m_study);
        ASSERT_FALSE(commands.empty()) << line;
        EXPECT_EQ(commands.front(), (std::vector<std::string>{"eadrun", m_study, "Without", "2025", "1"})) << line;
        for (const std::vector<std::string>& command : commands)
            EXPECT_FALSE(command[0] == "eadrun" && command[2] == "Levee") << line;
    }
};

// A road from the computed demo with NewMod: the change, and the text of the study entered right.
struct WithoutChange {
    const char* name;
    std::function<void(MeasuredAgainstWithout&)> change;
    std::function<std::string()> enteredRight;
};

}  // namespace

// Each change: the Levee plan's row of 2025 at Middle shown out of date with the figures it had, in
// the report of the year and the "All" file; every figure shown current is the study entered right;
// the lines (also those of tabout for the Levee plan's other year) name the Without plan's eadrun
// first, and followed as printed they end at the reports of the study entered right.
TEST_F(MeasuredAgainstWithout, AChangeOfTheWithoutResultAloneShowsTheOtherPlansPerformanceOutOfDateUntilComputed)
{
    const WithoutChange changes[] = {
        {"B041's value imported through econload",
         [](MeasuredAgainstWithout& test) {
             ASSERT_EQ(test.import(b041Records(withB041(demoWithNewModule(), 9, "400"))), 0) << test.printed;
         },
         [] { return withB041(demoWithNewModule(), 9, "400"); }},
        {"the module NewMod deleted",
         [](MeasuredAgainstWithout& test) {
             withOpenStudy(test.m_study, [](Study& study) {
                 StructureModuleAssignManager& modules = *study.mp_structureModuleAssignedManager;
                 int record = -1;
                 ASSERT_EQ(modules.getModuleData()->findRecordByName("NewMod", record), 0);
                 ASSERT_EQ(modules.deleteModuleAt(record).status, 0);
             });
         },
         // A structure of no module of the study counts nowhere.
         [] { return withB041(testsupport::readAll(demoFile()), 0, std::nullopt); }},
    };
    for (const WithoutChange& change : changes) {
        SCOPED_TRACE(change.name);
        log.clear();
        const std::string right = change.enteredRight();
        ASSERT_FALSE(right.empty());
        const Reports enteredRight = computedReports(right);
        const Reports before = computedReports(demoWithNewModule());
        if (HasFatalFailure()) return;
        change.change(*this);
        if (HasFatalFailure()) return;

        EXPECT_EQ(program({"tabout", m_study}), kStatusRecalculationRequired) << printed;
        const std::string line = outOfDateLine();
        const Reports shown = resultReports(m_study);
        for (const char* file : {kByYear, kAll}) {
            SCOPED_TRACE(file);
            const std::string middle = performanceRow(before.at(file), "2025", "Levee", "Middle");
            ASSERT_FALSE(middle.empty());
            EXPECT_EQ(performanceRow(shown.at(file), "2025", "Levee", "Middle"), "+" + middle);
        }
        EXPECT_NE(line.find("ProjectPerformance"), std::string::npos) << line;
        EXPECT_EQ(figuresShownCurrentDiffering(shown, enteredRight), std::vector<std::string>{});
        expectWithoutRunFirst(line);

        // The reports of the Levee plan's other year cover the project performance of every year.
        EXPECT_EQ(program({"tabout", m_study, "Levee", "2075"}), kStatusRecalculationRequired) << printed;
        expectWithoutRunFirst(outOfDateLine());
        // The files of that plan and year alone are not among those of the study entered right.
        for (const auto& [file, text] : resultReports(m_study))
            if (!shown.count(file)) std::filesystem::remove(std::filesystem::path(m_study) / file);

        std::string followed;
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, followed),
                  0)
            << followed << log;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), enteredRight), std::vector<std::string>{}) << followed;
        // The Without plan's computation gave the Levee plan's a new target stage, then the Levee
        // plan's was computed.
        const std::size_t without = followed.find(commandLine({"eadrun", m_study, "Without", "2025"}));
        const std::size_t levee = followed.find(commandLine({"eadrun", m_study, "Levee", "2025"}));
        EXPECT_NE(without, std::string::npos) << followed;
        EXPECT_NE(levee, std::string::npos) << followed;
        EXPECT_LT(without, levee) << followed;
    }
}

// The Without plan's stage-damage functions of 2025 computed again as they were: its results of the
// year are out of date, so the Levee plan's rows of 2025 at Middle and Upper, where it has no levee,
// are shown out of date with their figures, and its row at Lower, behind its levee, as it was. The
// Without plan's eadrun the line names gives the target stages it gave before: every project
// performance row reads as it did, current.
TEST_F(MeasuredAgainstWithout, AWithoutRunThatKeepsTheTargetStageLeavesTheOtherPlanCurrent)
{
    const Reports before = computedReports(demoWithNewModule());
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"stagedmg", m_study, "Without", "2025"}), 0) << printed;

    EXPECT_EQ(program({"tabout", m_study}), kStatusRecalculationRequired) << printed;
    const std::string line = outOfDateLine();
    const Reports shown = resultReports(m_study);
    for (const char* file : {kByYear, kAll}) {
        SCOPED_TRACE(file);
        for (const char* reach : {"Middle", "Upper"})
            EXPECT_EQ(performanceRow(shown.at(file), "2025", "Levee", reach),
                      "+" + performanceRow(before.at(file), "2025", "Levee", reach))
                << reach;
        const std::string lower = performanceRow(before.at(file), "2025", "Levee", "Lower");
        ASSERT_FALSE(lower.empty());
        EXPECT_EQ(performanceRow(shown.at(file), "2025", "Levee", "Lower"), lower);
    }
    expectWithoutRunFirst(line);

    const std::vector<std::string> run = commandsNamed(line, m_study).front();
    ASSERT_EQ(program(run), 0) << printed;
    EXPECT_NE(program({"tabout", m_study}), 0) << printed;  // the equivalent annual damage is to compute again
    EXPECT_EQ(outOfDateLine().find("ProjectPerformance"), std::string::npos) << printed;
    const Reports after = resultReports(m_study);
    for (const char* file : {kByYear, "Zeb_Results_ProjectPerformance_2075.txt", kAll})
        EXPECT_EQ(after.at(file), before.at(file)) << file;
    EXPECT_TRUE(eadResultCurrent(m_study, "Levee", "2025", "Bear Creek", "Middle"));
}
