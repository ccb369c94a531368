// A share of a computed stage-damage function read back from the export: the export writes the
// function with its rows at one key and an ASSIGN at the other, and the study that reads it holds
// one function of the user's own at both. The stagedmg its lines lead to gives each key a function
// of its own and names the ASSIGN that shares one again; taken as printed, the study read back gives
// the reports of the study entered with the share. The programs run in this process on the demo.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "Study.h"
#include "TextUtil.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "printed_shares.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace console_test;

const std::string kStream = "Bear Creek";

class ShareReadBack : public ComputedStudies {
protected:
    // The name of the stage-damage function assigned at the reach and category of the Without
    // plan's 2025.
    std::string functionAt(const std::string& reach, const std::string& category)
    {
        std::string name;
        withOpenStudy(m_study, [&](Study& study) {
            AggregateDamageFunction function;
            ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2025", kStream,
                                                                                 reach, category),
                      0);
            name = trimmedTrailingBlanks(function.getName());
        });
        return name;
    }
    // The Without plan's 2025 Residential function of one reach assigned at another by an "SD_Name"
    // record with ASSIGN, by the name the study's export gives it.
    void share(const std::string& from, const std::string& at)
    {
        const std::string name = exportedStageDamageName(m_study, m_dir / "export.txt",
                                                         {"Without", "2025", kStream, from, "Residential"});
        ASSERT_NE(name, "");
        ASSERT_EQ(import("SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + name +
                         "\t\tWithout\t\t2025\t\t" + kStream + "\t\t" + at + "\t\tResidential\t\tASSIGN\t\t\n"),
                  0)
            << printed;
        ASSERT_EQ(functionAt(at, "Residential"), name);
    }
    // The command (tabout where none is given) followed as printed, and every command its lines
    // name, until it ends 0; after each stagedmg, the assignments its lines ask for taken as
    // printed (`taken` counts them).
    void follow(std::vector<std::string> command = {}, int* taken = nullptr)
    {
        if (command.empty()) command = {"tabout"};
        command.insert(command.begin() + 1, m_study);
        std::string road;
        const int rc = followPrinted(
            [&](const std::vector<std::string>& next) {
                const int status = program(next);
                if (taken && next.front() == "stagedmg") *taken += takePrintedAssignments(printed, m_study, m_dir);
                return status;
            },
            printed, m_study, command, road);
        ASSERT_EQ(rc, 0) << road << log;
    }
};

// A reach's function shared at another, then the value of a structure of a third reach changed, so
// that the export leaves out that reach's computed functions, which are out of date; read into a new
// study (made as mkstudy makes it, with the demo's simulation counts) and computed as the demo is, the
// lines followed lead to stagedmg of the Without plan's 2025, whose line names the ASSIGN of the
// function of the reach it was computed for, as that run leaves it, at the reach that shared it.
// Taken, every report equals the study entered with the share. The export writes the function in
// full at the key it was computed for, also where the key that shares it comes first in the lookup
// table (the upper reach's function shared at the lower reach).
TEST_F(ShareReadBack, TheSplitShareIsMadeAgainByTheAssignStagedmgsLineNames)
{
    struct Case {
        std::string from;
        std::string at;
        std::string changedStructure;
        std::string leftOutReach;
    };
    const Case cases[] = {{"Lower", "Middle", "B071", "Upper"}, {"Upper", "Lower", "B041", "Middle"}};
    const std::string demo = testsupport::readAll(demoFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " shared at " + c.at);
        log.clear();
        const std::string changed = withStructureField(demo, c.changedStructure, 9, "400");
        ASSERT_NE(changed, "");

        // Entered right: the changed structure from the start, the share assigned, the lines followed.
        computedStudy(changed);
        if (HasFatalFailure()) return;
        share(c.from, c.at);
        if (HasFatalFailure()) return;
        follow();
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> entered = resultReports(m_study);
        ASSERT_GE(entered.size(), 5u);

        // The computed demo with the share, the structure changed afterwards, exported.
        computedStudy(demo);
        if (HasFatalFailure()) return;
        share(c.from, c.at);
        if (HasFatalFailure()) return;
        ASSERT_EQ(import(structureRecords(changed, c.changedStructure)), 0) << printed;
        const std::string file = (m_dir / "exported.txt").string();
        std::string exported;
        ASSERT_EQ(exportInto(m_study, file, exported), 0) << exported;
        const std::string text = testsupport::readAll(file);
        const std::string shared = functionAt(c.from, "Residential");
        const auto recordAt = [&](const std::string& reach) {
            return shared + "\t\tWithout\t\t2025\t\t" + kStream + "\t\t" + reach + "\t\tResidential\t\t";
        };
        // In full at the reach it was computed for, shared at the other.
        ASSERT_NE(text.find(recordAt(c.from) + "\t\r\n"), std::string::npos) << text;
        ASSERT_NE(text.find(recordAt(c.at) + "ASSIGN"), std::string::npos) << text;
        // The function of the reach whose structure changed, out of date, is left out.
        ASSERT_EQ(text.find("\t\tWithout\t\t2025\t\t" + kStream + "\t\t" + c.leftOutReach + "\t\tResidential\t\t"),
                  std::string::npos)
            << text;

        // The new study, read from the export.
        std::filesystem::remove_all(m_study);
        std::filesystem::remove(m_study + ".sty");
        ASSERT_EQ(createStudyInProcess(m_study), 0);
        ASSERT_EQ(import(text), 0) << printed;
        useSuiteSimulations(m_study);
        if (HasFatalFailure()) return;
        ASSERT_EQ(functionAt(c.from, "Residential"), shared);
        ASSERT_EQ(functionAt(c.at, "Residential"), shared);

        // The new study computed as the demo is, each command followed as printed, then tabout.
        log.clear();
        int taken = 0;
        for (const char* plan : kPlans)
            for (const char* year : kYears) {
                follow({"eadrun", plan, year}, &taken);
                if (HasFatalFailure()) return;
            }
        for (const char* plan : kPlans) {
            follow({"eqadrun", plan}, &taken);
            if (HasFatalFailure()) return;
        }
        follow({}, &taken);
        if (HasFatalFailure()) return;
        EXPECT_EQ(taken, 1) << log;
        // The line names the function the reach holds after the run, to assign at the other.
        const std::string owner = "plan Without, year 2025, reach " + c.from + ", category Residential";
        const std::string sharer = "plan Without, year 2025, reach " + c.at + ", category Residential";
        const std::string holds = functionAt(c.from, "Residential");
        EXPECT_EQ(functionAt(c.at, "Residential"), holds);
        EXPECT_NE(log.find("; to share it again, assign \"" + holds + "\" (the function of " + owner +
                           " after this run) at " + sharer + " (an SD_Name record that names it with plan Without, "
                           "year 2025, stream " + kStream + ", reach " + c.at + ", category Residential and ASSIGN as "
                           "its Desc, imported with econload " + m_study + " 1 FILE).\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), entered), std::vector<std::string>{}) << log;
    }
}

}  // namespace
