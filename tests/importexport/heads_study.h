#pragma once
// A small study for the tests of what the keyword import reads of a line and what a refused
// record leaves: a plan, a year, a stream and its reach, a category, an occupancy type, a module,
// a structure and a profile set, made and imported once by the programs; each case imports into a
// copy, and its tables are compared whole with those of the study before the import.

#include "import_study_fixture.h"

#include "assigned_managers.h"
#include "function_tables.h"
#include "program_in_folder.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace headstest {

namespace fs = std::filesystem;

using importtest::ImportStudy;
using importtest::line;
using testsupport::WholeRecord;

// Every list and every kind's tables of the study, whole (the fields in `ignored` left out).
using StudyTables = std::vector<std::vector<WholeRecord>>;

inline StudyTables readStudyTables(Study& study, const std::vector<std::string>& ignored = {})
{
    StudyTables tables;
    for (DbfFileManager* list : std::initializer_list<DbfFileManager*>{
             study.mp_planList.get(), study.mp_yearList.get(), study.mp_streamList.get(),
             study.mp_damageReachList.get(), study.mp_damageCategoryList.get(), study.mp_damageFunctionList.get(),
             study.mp_structureList.get()})
        tables.push_back(testsupport::readWholeRecords(*list, ignored));
    for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study)) {
        tables.push_back(testsupport::readWholeRecords(*manager->getDataManager(), ignored));
        tables.push_back(testsupport::readWholeRecords(*manager->getLookupManager(), ignored));
    }
    return tables;
}

inline std::string describe(const StudyTables& tables)
{
    std::string text;
    for (const auto& table : tables) text += testsupport::describe(table) + "--\n";
    return text;
}

// A tab-separated line whose last fields are empty: the separators after a line's last field.
inline std::string lineEndingInSeparators(std::initializer_list<std::string> fields)
{
    std::string text = line(fields);
    return text.insert(text.size() - 2, "\t\t \t");
}

// Eight values rising by the step from the first, each after a tab.
inline std::string risingValues(double first, double step)
{
    std::string text;
    for (int k = 0; k < 8; ++k) {
        std::ostringstream value;
        value << first + step * k;
        text += "\t" + value.str();
    }
    return text;
}

inline const std::string kStructureKey = line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Bank", "Station", "Year",
                                        "Struc_Val", "1F_Stage"});
// The probabilities of the stage and the discharge columns, after two empty fields.
inline const std::string kProbabilityValues =
    "0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\r\n";
inline const std::string kProbabilities = "\t\t" + kProbabilityValues;
inline const std::string kStationKey = line({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage",
                                      "Stage", "Stage", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"});

// The cross-sections of a profile set, tab-separated.
inline std::string stations()
{
    return kStationKey + "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t99.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n" +
           "2500\t97\t98\t98.5\t99\t99.5\t100\t100.5\t101\t101.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n";
}

// The study every case imports into: a plan, a year, a stream and its reach, a category, an
// occupancy type, a module, a structure and a profile set.
inline const std::string kStudyText =
    line({"Plan_Name", "Plan_Desc"}) + line({"Levee", "Levee along the creek"}) + line({"Year_Name"}) + line({"2010"}) +
    line({"Strm_Nme", "Strm_Desc"}) + line({"Main Creek", "The creek"}) +
    line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
    line({"R1", "Lower reach", "Main Creek", "0", "5000", "Both", "2500"}) +
    line({"Cat_Name", "Cat_Description", "Cost_Factor"}) + line({"Res", "Homes", "1"}) +
    line({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"}) + line({"RES", "Res", "Stage", "0", "1", "2"}) +
    line({"RES", "", "S", "0", "10", "20"}) + line({"Mod_Name", "Mod_Desc"}) + line({"North", "North of the creek"}) +
    kStructureKey + line({"S02", "Res", "Main Creek", "RES", "Left", "974", "1965", "180", "57.2"}) +
    line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type"}) +
    line({"Main profiles", "Eight events", "Without", "2010", "Main Creek", "DISCHARGE_FREQ"}) +
    line({"WSP_Probability"}) + kProbabilities + stations();

// The study of kStudyText, made and imported once by the programs; each case imports into a copy.
class HeadsStudyTest : public ::testing::Test {
protected:
    static constexpr const char* kStudy = "Heads";

    static void SetUpTestSuite()
    {
        s_failure.clear();
        s_base = std::make_unique<testsupport::TempFolder>("zebheadings");
        testsupport::writeFile(s_base->path() / "study.txt", kStudyText);
        std::string output;
        const fs::path& folder = s_base->path();
        if (testsupport::runProgramInFolder(folder, "mkstudy", {kStudy}, &output) != 0)
            s_failure = "mkstudy failed:\n" + output;
        else if (testsupport::runProgramInFolder(folder, "econload", {kStudy, "1", "./study.txt"}, &output) != 0 ||
                 output.find("warning(s)") != std::string::npos)
            s_failure = "the study's import was not silent:\n" + output;
    }
    static void TearDownTestSuite() { s_base.reset(); }
    void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }

    // One import of the text into a copy of the study, under the separator text: its run, and the
    // study's tables before and after it, whole and without the dates of the stores.
    struct CopyImport {
        importtest::ImportRun run;
        StudyTables before, after, afterWithoutDates;
    };
    static CopyImport importIntoCopy(const std::string& text, const std::string& separators)
    {
        CopyImport copy;
        ImportStudy fixture(s_base->path(), kStudy);
        EXPECT_EQ(fixture.openResult(), 0);
        copy.before = readStudyTables(fixture.study());
        fixture.options().setSeparators(separators);
        copy.run = fixture.runImport(text);
        copy.after = readStudyTables(fixture.study());
        copy.afterWithoutDates = readStudyTables(fixture.study(), {"DATE"});
        return copy;
    }

    static inline std::unique_ptr<testsupport::TempFolder> s_base;
    static inline std::string s_failure;
};

}  // namespace headstest
