/*
 * Gives each test its own study on disk and takes it away again afterwards. SetUp makes the
 * temporary folder, moves into it, registers a Study through setStudy and has it created; TearDown
 * undoes these steps, closing the study while it is still registered. Between the two, a test
 * fills the study with fillStudy, switches sections on through options or chooseAllSections, and
 * then runs whatever reads the study. The numbers and names put in by fillStudy are the ones the
 * tests expect back, so a change to either side must be matched on the other.
 */
#pragma once
// A study for the export tests, made by the study creation program in a fresh temporary folder
// (which is also the working folder while the test runs), with the records the export writers
// read: two plans, two years, one stream, two reaches, a damage category, an occupancy type with
// three uncertain tables, a structure module with its assignment, two structures and a
// discharge profile set assigned at two plans.

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "ErrorDistribution.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "Year.h"
#include "YearList.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace exporttest {

namespace fs = std::filesystem;

using testsupport::readAll;

// The lines of a text, split at LF with a CR before it removed.
inline std::vector<std::string> linesOf(const std::string& text)
{
    // A text that ends with a line end gives no extra empty line, while an empty line inside it is
    // kept: "a\r\n\r\nb\r\n" gives "a", "" and "b". An empty text gives no lines.
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // The test for empty comes first because back() on an empty string is undefined. One CR at
        // most is removed, so a doubled CR would still show in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The members are protected so that test bodies, which GoogleTest compiles as derived classes, can
// use them directly.
class StudyTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which must
    // therefore cope with a study that was not made yet.
    void SetUp() override
    {
        root = testsupport::makeTempFolder("zebexp");
        ASSERT_FALSE(root.empty());
        // Must be read before the move into root, as TearDown returns to it.
        previousFolder = fs::current_path();
        fs::current_path(root);
        setProgramFolder(ZEB_PROGRAM_DIR);
        studyFolder = root / "Creek";
        study = std::make_unique<Study>();
        // Registered before createAt and as a plain pointer; the unique_ptr keeps the ownership,
        // so the registration has to be cleared before the study is destroyed.
        setStudy(study.get());
        // Holds the creation's standard output back from the test's own output. GoogleTest allows
        // one stdout capture at a time, so it is ended before the result is asserted, since a
        // failing ASSERT would return with the capture still open.
        testing::internal::CaptureStdout();
        const int rc = study->createAt(studyFolder.string(), (root / "Creek.sty").string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0) << "the study could not be created (is mkstudy built?)";
        folder = study->getDirectory();
    }

    void TearDown() override
    {
        // Null when SetUp stopped at the temporary folder. A failed close is reported with EXPECT,
        // so the rest of the cleanup still runs.
        if (study) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(study->close(), 0);
            testing::internal::GetCapturedStdout();
        }
        // Cleared before reset, so the registered pointer does not outlive the study.
        setStudy(nullptr);
        study.reset();
        setProgramFolder("");
        // The error_code overloads report failure without throwing. The working folder is left
        // before root is removed, because some platforms refuse to delete a folder in use as
        // working folder.
        std::error_code ec;
        fs::current_path(previousFolder, ec);
        fs::remove_all(root, ec);
    }

    // Refers to the study's own parameters, not to a copy, so a setting made here holds for each
    // later run in the same test. It needs the study made by SetUp.
    EconGlobalParameters& options() { return *study->getEconCalcParams()->getEconParm(); }

    // One value goes to all thirteen section switches: 1 chooses each section and 0 none.
    void chooseAllSections(int value = 1)
    {
        EconGlobalParameters& o = options();
        o.setExportPlans(value);
        o.setExportYears(value);
        o.setExportStreams(value);
        o.setExportReaches(value);
        o.setExportCategories(value);
        o.setExportOccTypes(value);
        o.setExportModules(value);
        o.setExportStructures(value);
        o.setExportWsp(value);
        o.setExportProbFuncs(value);
        o.setExportRatingFuncs(value);
        o.setExportLevees(value);
        o.setExportStageDamage(value);
    }

    // The records the export writers read.
    void fillStudy()
    {
        // An ASSERT in this helper returns from the helper alone; the calling test goes on with a
        // partly filled study, so the first reported failure is the one that counts. Records are
        // added before others refer to them by name.
        Study& s = *study;
        ASSERT_EQ(s.mp_studyParameters->setStudyName("Creek"), 0);
        Plan plan;
        ASSERT_EQ(plan.setName("Levee Plan"), 0);
        ASSERT_EQ(plan.setDescription("A levee of 2 m along reach R1"), 0);
        ASSERT_EQ(s.mp_planList->append(plan), 0);
        for (int number : {2010, 2030}) {
            Year year(number);
            ASSERT_EQ(s.mp_yearList->append(year), 0);
        }
        Stream stream;
        ASSERT_EQ(stream.setName("Bear Creek"), 0);
        ASSERT_EQ(stream.setDescription("Main stem"), 0);
        ASSERT_EQ(s.mp_streamList->append(stream), 0);
        // Bank 2 is written as "Both" and bank 0 as "Left". The stations are passed as begin,
        // index, end, but exported as begin, end, index: R1 gives 100, 200, Both, 150.
        addReach("R1", "Lower town", 100.0, 150.0, 200.0, 2);
        addReach("R2", "Upper town", 200.0, 250.5, 300.0, 0);

        DamageCategory category;
        ASSERT_EQ(category.setName("Residential"), 0);
        ASSERT_EQ(category.setDescription("Homes"), 0);
        ASSERT_EQ(category.setPriceFactor(1.05), 0);
        ASSERT_EQ(s.mp_damageCategoryList->append(category), 0);

        DamageFunction type;
        ASSERT_EQ(type.setNameAndDirect("RES1", 0), 0);
        ASSERT_EQ(type.setDescription("One story, no basement"), 0);
        ASSERT_EQ(type.setCategoryByName("Residential"), 0);
        UncertainPairedData structureTable;
        // Three rows with error kind 1, the one exported as a single "SN" row of standard
        // deviations. The three tables use kinds 1, 3 and 2, so each form of error row appears
        // once.
        ASSERT_EQ(structureTable.allocate(3, 1), 0);
        ASSERT_EQ(structureTable.setRowWithStdDev(0, -1.0, 0.0, 0.0), 0);
        ASSERT_EQ(structureTable.setRowWithStdDev(1, 0.0, 10.0, 2.0), 0);
        ASSERT_EQ(structureTable.setRowWithStdDev(2, 2.0, 40.0, 5.5), 0);
        ASSERT_EQ(type.setComponentTable(0, structureTable), 0);
        UncertainPairedData contentTable;
        ASSERT_EQ(contentTable.allocate(2, 3), 0);
        // After the row number come the stage, the value, the lower and the upper bound: 0, 5, 4,
        // 6 here. They end in the Stage, "C ", "CTL" and "CTU" rows.
        ASSERT_EQ(contentTable.setRowWithErrors(0, 0.0, 5.0, 4.0, 6.0), 0);
        ASSERT_EQ(contentTable.setRowWithErrors(1, 3.0, 50.0, 45.0, 55.0), 0);
        ASSERT_EQ(type.setComponentTable(1, contentTable), 0);
        UncertainPairedData otherTable;
        // Error kind 2 is exported as an "OL" row, here 0.1 and 0.2.
        ASSERT_EQ(otherTable.allocate(2, 2), 0);
        ASSERT_EQ(otherTable.setRowWithStdDev(0, 0.0, 1.0, 0.1), 0);
        ASSERT_EQ(otherTable.setRowWithStdDev(1, 4.0, 20.0, 0.2), 0);
        ASSERT_EQ(type.setComponentTable(2, otherTable), 0);
        type.setContentRatio(50.0);
        type.setOtherRatio(10.0);
        ErrorDistribution firstFloor;
        // Types 1, 3 and 2 come out as N, T and L in the "Struct" row. The other-value
        // distribution is left unset, so its letter stays blank there.
        firstFloor.setType(1);
        ASSERT_EQ(firstFloor.setStdDev(0.5), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kFirstFloor, firstFloor), 0);
        ErrorDistribution value;
        value.setType(3);
        ASSERT_EQ(value.setTriangularBounds(90.0, 120.0), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kStructureValue, value), 0);
        ErrorDistribution content;
        content.setType(2);
        ASSERT_EQ(content.setStdDev(0.25), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kContentValue, content), 0);
        ASSERT_EQ(s.mp_damageFunctionList->addDamageFunction(type), 0);

        StructureModule module;
        ASSERT_EQ(module.setName("North"), 0);
        ASSERT_EQ(module.setDescription("North bank"), 0);
        ASSERT_EQ(s.mp_structureModuleAssignedManager->getModuleData()->addModule(module), 0);
        ASSERT_EQ(s.mp_structureModuleAssignedManager->assignByNames("North", "Levee Plan", "2010"), 0);

        Structure house;
        ASSERT_EQ(house.setName("S1"), 0);
        ASSERT_EQ(house.setDescription("Corner house"), 0);
        ASSERT_EQ(house.setCategoryByName("Residential"), 0);
        ASSERT_EQ(house.setStreamByName("Bear Creek"), 0);
        ASSERT_EQ(house.setOccupancyTypeByName("RES1"), 0);
        ASSERT_EQ(house.setStation(120.5), 0);
        ASSERT_EQ(house.setBank(1), 0);
        ASSERT_EQ(house.setYearInPlace(1975), 0);
        // The indexes 0 to 3 are the structure, content, other and car values, in the order of
        // their export columns.
        ASSERT_EQ(house.setValue(0, 150.0), 0);
        ASSERT_EQ(house.setValue(1, 75.0), 0);
        ASSERT_EQ(house.setValue(2, 10.0), 0);
        ASSERT_EQ(house.setValue(3, 20.0), 0);
        house.setFirstFloorFlag(1);
        // In export order: first floor stage, ground stage, foundation height, beginning damage
        // and automatic difference. The numbers agree with each other: ground 100 plus foundation
        // 1.5 gives first floor 101.5.
        ASSERT_EQ(house.setElevation(0, 101.5), 0);
        ASSERT_EQ(house.setElevation(1, 100.0), 0);
        ASSERT_EQ(house.setElevation(2, 1.5), 0);
        ASSERT_EQ(house.setElevation(3, -0.5), 0);
        ASSERT_EQ(house.setElevation(4, 0.25), 0);
        ASSERT_EQ(house.setStreet("1 Main Street"), 0);
        ASSERT_EQ(house.setCity("Rivertown"), 0);
        house.setState("OH");
        ASSERT_EQ(house.setZipCode("45000"), 0);
        house.northing = 1000.5;
        house.easting = 2000.25;
        house.zone = 3;
        house.numberOfStructures = 2;
        // The line end is deliberate: the export writes it as "|" and reports it in the log.
        house.setMetaData("first line\nsecond line");
        ASSERT_EQ(house.setModuleByName("North"), 0);
        ASSERT_EQ(house.setUserReachByNames("Bear Creek", "R1"), 0);
        ASSERT_EQ(house.setImageFileName("house.jpg"), 0);
        house.numberOfCars = 2;
        house.setParcelNumber("P-17");
        ASSERT_EQ(s.mp_structureList->addStructure(house), 0);

        Structure shed;
        ASSERT_EQ(shed.setName("S2"), 0);
        ASSERT_EQ(shed.setCategoryByName("Residential"), 0);
        ASSERT_EQ(shed.setStreamByName("Bear Creek"), 0);
        ASSERT_EQ(shed.setOccupancyTypeByName("RES1"), 0);
        ASSERT_EQ(shed.setBank(0), 0);
        // This station is exported as an empty field. The shed leaves most other members at their
        // defaults, to show how unset values are written.
        ASSERT_EQ(shed.setStation(-901.0), 0);
        ASSERT_EQ(shed.setValue(0, 10.0), 0);
        shed.numberOfCars = 0;
        ASSERT_EQ(shed.setModuleByName("Base"), 0);
        ASSERT_EQ(s.mp_structureList->addStructure(shed), 0);

        Wsp set;
        ASSERT_EQ(set.setName("Flood profiles"), 0);
        ASSERT_EQ(set.setDescription("Computed 2009"), 0);
        set.setNotes("run A\nrun B");
        // Room for two sections and eight profiles, matching the counts set next and the eight
        // standard probabilities.
        ASSERT_EQ(set.allocate(1, 2, 8), 0);
        set.setNumSections(2);
        set.setNumProfiles(8);
        set.probabilities().setStandardProbabilities();
        for (int section = 0; section < 2; ++section) {
            // Stations 100 and 200, inverts 90 and 91. The stage rises by 0.5 per profile, so
            // section 1, profile 7 gets 95 + 1 + 3.5 = 99.5 at a discharge of 8000.
            ASSERT_EQ(set.setStation(section, 100.0 + 100.0 * section), 0);
            ASSERT_EQ(set.setInvert(section, 90.0 + section), 0);
            for (int profile = 0; profile < 8; ++profile)
                ASSERT_EQ(set.setStageAndDischarge(section, profile, 95.0 + section + 0.5 * profile, 1000.0 * (profile + 1)), 0);
        }
        WspAssignManager& profiles = *s.mp_theWspAssignedManager;
        // Stores the set and assigns it at "Without"; the next call finds it by name, so the order
        // matters. The export then writes the data once and a bare assignment for the second plan.
        ASSERT_EQ(profiles.storeAndAssignByNames(set, "Without", "2010", "Bear Creek", ""), 0);
        ASSERT_EQ(profiles.assignByNames("Flood profiles", "Levee Plan", "2010", "Bear Creek", ""), 0);
    }

    // Needs the stream "Bear Creek" in the study already, since the reach refers to it by name.
    void addReach(const char* name, const char* description, double begin, double index, double end, int bank)
    {
        DamageReach reach;
        ASSERT_EQ(reach.setName(name), 0);
        ASSERT_EQ(reach.setDescription(description), 0);
        ASSERT_EQ(reach.setStreamByName("Bear Creek"), 0);
        ASSERT_EQ(reach.setStation(0, begin), 0);
        ASSERT_EQ(reach.setStation(1, index), 0);
        ASSERT_EQ(reach.setStation(2, end), 0);
        reach.setBank(bank);
        ASSERT_EQ(study->mp_damageReachList->append(reach), 0);
    }

    fs::path root;
    fs::path previousFolder;
    fs::path studyFolder;
    std::string folder;
    RecordingHost host;
    // Declared after host, which it refers to: members are built in this order and destroyed in
    // reverse, so host outlives it.
    ScopedHost scoped{host};
    std::unique_ptr<Study> study;
};

} // namespace exporttest
