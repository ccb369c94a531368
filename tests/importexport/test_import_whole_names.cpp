// A new plan or analysis year is stored with the base module at every year or plan, or not at all,
// and a line that needs a name the study lacks is stored with it or refused: each store with each
// of its writes refused in turn (or killed at it) leaves the study as it was, or whole, and is
// told as it is held; the same store again then stores it whole.

#include "heads_study.h"

#include "AsciiExport.h"
#include "LeveeAssignManager.h"
#include "ListTables.h"
#include "StructureModuleAssignManager.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace headstest {
namespace {

using importtest::ImportRun;
using importtest::OpenedStudy;

// Every plan of the study has a module at every year: no plan or year is stored without one.
bool everyPlanAndYearHasAModule(Study& study)
{
    StructureModuleAssignManager& modules = *study.mp_structureModuleAssignedManager;
    bool all = true;
    for (int planId : listedIds(study.mp_planList.get()))
        for (int yearId : listedIds(study.mp_yearList.get())) {
            const bool held = modules.countModulesOf(planId, yearId) > 0;
            EXPECT_TRUE(held) << "plan " << planId << ", year " << yearId << " has no module";
            all = all && held;
        }
    return all;
}

// How many damage reaches of the name the study holds, on any stream.
int reachesNamed(Study& study, const std::string& name)
{
    int count = 0;
    const std::unique_ptr<DamageReachCache> all = study.mp_damageReachList->loadAllReaches();
    for (const DamageReach& reach : all->reaches())
        if (reach.getId() > 0 && trimmedBlanks(reach.getName()) == name) ++count;
    return count;
}

int idOf(DbfFileZbDataManager& list, const std::string& name) { return list.findIdByName(name); }

// A name the line needs that the study lacks: the words the log names it by when it is added, and
// whether the study holds it.
struct NewName {
    std::string told;
    std::function<bool(Study&)> held;
};

NewName planNamed(const std::string& name)
{
    return {"The plan " + name + " was not in the study",
            [name](Study& s) { return idOf(*s.mp_planList, name) > 0; }};
}
NewName yearNamed(const std::string& name)
{
    return {"The analysis year " + name + " was not in the study",
            [name](Study& s) { return idOf(*s.mp_yearList, name) > 0; }};
}
NewName streamNamed(const std::string& name)
{
    return {"The stream " + name + " was not in the study",
            [name](Study& s) { return idOf(*s.mp_streamList, name) > 0; }};
}

// One line of a keyword text: the text, what the log says when the line is stored, whether the
// study holds the line whole (with every name it gives), and the names it may add.
struct LineCase {
    const char* what;
    std::string text;
    std::string toldStored;
    std::function<bool(Study&)> heldWhole;
    std::vector<NewName> names;
};

std::vector<LineCase> lineCases()
{
    const std::string levee = "L9";
    return {
        {"a new plan",
         line({"Plan_Name", "Plan_Desc"}) + line({"Dam", "A dam upstream"}),
         "Plan Dam was successfully stored.",
         [](Study& s) { return idOf(*s.mp_planList, "Dam") > 0; },
         {}},
        {"a new year on a one-year study",
         line({"Year_Name"}) + line({"2080"}),
         "Year 2080 was successfully stored.",
         [](Study& s) { return idOf(*s.mp_yearList, "2080") > 0; },
         {}},
        {"a reach on a new stream",
         line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
             line({"R9", "New reach", "New Creek", "0", "100", "Both", "50"}),
         "The stream/reach New Creek, R9 was sucessfully stored.",
         [](Study& s) {
             const int stream = idOf(*s.mp_streamList, "New Creek");
             return stream > 0 && s.mp_damageReachList->findIdByNameInStream(stream, "R9") > 0;
         },
         {streamNamed("New Creek")}},
        {"a structure with a new category, stream, occupancy type and module",
         line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Mod_Name", "Station", "Struc_Val", "1F_Stage"}) +
             line({"S99", "Com", "West Creek", "COM", "South", "100", "50", "60"}),
         "Structure S99 was successfully stored.",
         [](Study& s) {
             int recordNo = -1;
             Structure structure;
             if (s.mp_structureList->findRecordByName("S99", recordNo) != 0 ||
                 s.mp_structureList->readStructureAt(recordNo, structure) != 0)
                 return false;
             return structure.getCategoryId() == idOf(*s.mp_damageCategoryList, "Com") &&
                    structure.getCategoryId() > 0 &&
                    structure.getStreamId() == idOf(*s.mp_streamList, "West Creek") && structure.getStreamId() > 0 &&
                    structure.getOccupancyTypeId() == s.mp_damageFunctionList->findIdByName("COM") &&
                    structure.getOccupancyTypeId() > 0 &&
                    structure.getModuleId() ==
                        s.mp_structureModuleAssignedManager->getModuleData()->findIdByName("South") &&
                    structure.getModuleId() > 0;
         },
         {{"The damage category Com was not in the study",
           [](Study& s) { return idOf(*s.mp_damageCategoryList, "Com") > 0; }},
          streamNamed("West Creek"),
          {"The occupancy type COM was not in the study",
           [](Study& s) { return s.mp_damageFunctionList->findIdByName("COM") > 0; }},
          {"The structure module South was not in the study",
           [](Study& s) { return s.mp_structureModuleAssignedManager->getModuleData()->findIdByName("South") > 0; }}}},
        {"a levee at a new plan, year, stream and reach",
         line({"Levee_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "ElTop", "", "Desc", ""}) +
             line({levee, "", "Dam", "", "2080", "", "West Creek", "", "R9", "", "105", "", "New levee"}) +
             line({"", "", "SE", "95", "100", "110"}) + line({"", "", "SI", "90", "92", "94"}) + "\r\n",
         "Levee Data L9 was successfully stored.",
         [levee](Study& s) {
             Levee read;
             return s.mp_theLeveeAssignedManager->readAssignedByNames(read, "Dam", "2080", "West Creek", "R9", "") ==
                        0 &&
                    trimmedBlanks(read.getName()) == levee;
         },
         {planNamed("Dam"), yearNamed("2080"), streamNamed("West Creek"),
          {"The damage reach West Creek, R9 was not in the study",
           [](Study& s) { return reachesNamed(s, "R9") > 0; }}}},
    };
}

class WholeNamesTest : public HeadsStudyTest {
protected:
    // What each run starts from: a new copy of the study opened, its tables as they stand.
    static std::function<void()> openingCopy(std::unique_ptr<ImportStudy>& fixture, StudyTables& before)
    {
        return [&fixture, &before] {
            fixture.reset();
            fixture = std::make_unique<ImportStudy>(s_base->path(), kStudy);
            ASSERT_EQ(fixture->openResult(), 0);
            before = readStudyTables(fixture->study(), {"DATE"});
        };
    }
};

TEST_F(WholeNamesTest, ALineWithEachWriteRefusedIsStoredWholeOrRefusedAndToldSo)
{
    for (const LineCase& c : lineCases()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ImportStudy> fixture;
        StudyTables before;
        ImportRun run;
        const int writes = testsupport::forEachRefusedWrite(
            openingCopy(fixture, before),
            [&] {
                run = fixture->runImport(c.text);
                return run.result;
            },
            [&](int n, int) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused");
                Study& study = fixture->study();
                const bool told = run.logHas(c.toldStored);
                EXPECT_EQ(told, c.heldWhole(study)) << run.log;
                EXPECT_TRUE(everyPlanAndYearHasAModule(study));
                if (told) {
                    EXPECT_EQ(run.failed, 0) << run.log;
                } else {
                    // Refused, counted among the refused, and the run fails.
                    EXPECT_GE(run.failed, 1) << run.log;
                    EXPECT_NE(run.outcome, 0) << run.log;
                    // A name added for the line stays, named in the log; nothing else changed.
                    bool added = false;
                    for (const NewName& name : c.names) {
                        EXPECT_EQ(name.held(study), run.logHas(name.told)) << name.told << "\n" << run.log;
                        added = added || name.held(study);
                    }
                    if (!added) {
                        EXPECT_EQ(readStudyTables(study, {"DATE"}), before)
                            << describe(readStudyTables(study, {"DATE"})) << "\n" << run.log;
                    }
                }
                // The same import again stores the line whole, once.
                const ImportRun again = fixture->runImport(c.text);
                EXPECT_TRUE(again.logHas(c.toldStored)) << again.log;
                EXPECT_TRUE(c.heldWhole(study)) << again.log;
                EXPECT_EQ(again.failed, 0) << again.log;
                EXPECT_EQ(again.outcome, 0) << again.log;
                EXPECT_TRUE(everyPlanAndYearHasAModule(study));
                EXPECT_LE(reachesNamed(study, "R9"), 1);
            });
        fixture.reset();
        EXPECT_GT(writes, 0);
    }
}

// The list operations a window or the import calls: a new plan, and a new year on a one-year study.
struct AppendCase {
    const char* what;
    std::function<int(Study&)> append;
    std::function<bool(Study&)> held;
};

std::vector<AppendCase> appendCases()
{
    return {
        {"plan",
         [](Study& s) {
             Plan plan;
             EXPECT_EQ(plan.setName("Dam"), 0);
             return s.mp_planList->append(plan);
         },
         [](Study& s) { return idOf(*s.mp_planList, "Dam") > 0; }},
        {"year",
         [](Study& s) {
             Year year(2080);
             return s.mp_yearList->append(year);
         },
         [](Study& s) { return idOf(*s.mp_yearList, "2080") > 0; }},
    };
}

TEST_F(WholeNamesTest, APlanOrYearWithEachWriteRefusedIsStoredWithItsModulesOrNotAtAll)
{
    for (const AppendCase& c : appendCases()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ImportStudy> fixture;
        StudyTables before;
        const int writes = testsupport::forEachRefusedWrite(
            openingCopy(fixture, before),
            [&] { return c.append(fixture->study()); },
            [&](int n, int code) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused");
                Study& study = fixture->study();
                EXPECT_EQ(code == 0, c.held(study));
                EXPECT_TRUE(everyPlanAndYearHasAModule(study));
                if (code != 0) {
                    EXPECT_EQ(readStudyTables(study, {"DATE"}), before);
                    // The same append again stores it whole.
                    EXPECT_EQ(c.append(study), 0);
                }
                EXPECT_TRUE(c.held(study));
                EXPECT_TRUE(everyPlanAndYearHasAModule(study));
            });
        fixture.reset();
        // The base module at two plans (a year) or one year (a plan), then the record.
        EXPECT_GE(writes, 3);
    }
}

// The module assignments the export writes, as plan and year names.
std::vector<std::string> exportedAssignments(Study& study, const fs::path& folder)
{
    EconGlobalParameters& options = *study.getEconCalcParams()->getEconParm();
    importtest::chooseEveryExportSection(options, 0);
    options.setExportModules(1);
    AsciiExport exporter;
    EXPECT_EQ(exporter.setOutputFile((folder / "export.txt").string()), 0);
    EXPECT_EQ(exporter.setLogFile((folder / "export.log").string()), 0);
    ImportStudy::quiet([&] { EXPECT_EQ(exporter.run(), 0); });
    std::vector<std::string> lines;
    bool inAssignments = false;
    std::istringstream in(importtest::readFile(folder / "export.txt"));
    for (std::string text; std::getline(in, text);) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.rfind("SM_PLAN", 0) == 0) {
            inAssignments = true;
            continue;
        }
        if (inAssignments && !text.empty()) lines.push_back(text);
    }
    return lines;
}

TEST_F(WholeNamesTest, APlanOrYearKilledAtEachWriteIsWholeOrAbsentAndNoListOrExportShowsItsModules)
{
    for (const AppendCase& c : appendCases()) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder scratch("zebwhole");
        const fs::path root = scratch.path();
        const int writes = testsupport::forEachKillPoint(
            [&] {
                std::error_code ec;
                fs::remove_all(root / kStudy, ec);
                fs::remove(root / (std::string(kStudy) + ".sty"), ec);
                fs::copy(s_base->path() / kStudy, root / kStudy, fs::copy_options::recursive);
                fs::copy_file(s_base->path() / (std::string(kStudy) + ".sty"), root / (std::string(kStudy) + ".sty"));
            },
            [&] {
                Study* study = importtest::openStudyInChild(root, kStudy);
                return study && c.append(*study) == 0;
            },
            [&](int n) {
                SCOPED_TRACE("killed at write " + std::to_string(n));
                OpenedStudy opened(root, kStudy);
                ASSERT_TRUE(opened.opened());
                Study& study = opened.study();
                EXPECT_TRUE(everyPlanAndYearHasAModule(study));
                // The export writes one assignment for each plan and year, none for an id no plan or
                // year has (a blank name).
                const std::vector<std::string> lines = exportedAssignments(study, root);
                EXPECT_EQ(lines.size(), listedIds(study.mp_planList.get()).size() *
                                            listedIds(study.mp_yearList.get()).size())
                    << ::testing::PrintToString(lines);
                for (const std::string& text : lines) EXPECT_EQ(text.find_first_not_of(" \t"), 0u) << text;
                // The same append again stores it whole.
                if (!c.held(study)) {
                    EXPECT_EQ(c.append(study), 0);
                    EXPECT_TRUE(c.held(study));
                    EXPECT_TRUE(everyPlanAndYearHasAModule(study));
                }
            });
        EXPECT_GE(writes, 3);
    }
}

}  // namespace
}  // namespace headstest
