// The structure inventory import: a file with every record code imported into categories,
// occupancy types with their depth-damage tables, a reach of the chosen stream and structures,
// the output file's account of it, a second import of the same file, and the refusals (files
// that do not open, more code combinations than the import keeps).

#include "SidImport.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "UncertainPairedData.h"

#include "test_wsp_import_study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using importtest::Columns;
using importtest::ImportStudyTest;
using importtest::readAll;
using importtest::writeFile;
namespace fs = std::filesystem;

// One line of each record code (two codes in lower case), for stream Creek.
std::string inventoryFile()
{
    const std::vector<std::string> lines = {
        Columns("DC").put(9, "RES").put(33, "Residential homes").str(),
        Columns("DC").put(9, "COM").put(33, "Shops").str(),
        Columns("OC").put(8, "0").put(9, "RES1STORY").put(25, "RES").put(33, "S01").put(41, "C01").put(49, "O01").str(),
        Columns("DF").put(6, "S01").put(16, "3").str(),
        Columns("DP").put(3, "-1").put(9, "0").put(17, "2").str(),
        Columns("PC").put(3, "0").put(9, "10").put(17, "40").str(),
        Columns("DF").put(6, "C01").put(16, "3").str(),
        Columns("DP").put(3, "-1").put(9, "0").put(17, "2").str(),
        Columns("PC").put(3, "0").put(9, "5").put(17, "30").str(),
        // Five depths and three damages: three points.
        Columns("DF").put(6, "O01").put(16, "5").str(),
        Columns("DP").put(3, "0").put(9, "1").put(17, "2").put(25, "3").put(33, "4").str(),
        Columns("PC").put(3, "1").put(9, "8").put(17, "20").str(),
        // A direct-dollar function.
        Columns("DF").put(6, "D01").put(16, "2").put(24, "1").str(),
        Columns("DP").put(3, "0").put(9, "3").str(),
        Columns("DD").put(3, "1000").put(9, "5000").str(),
        Columns("DR").put(3, "R1").put(73, "150").str(),
        Columns("dt").put(3, "Lower town reach").str(),
        Columns("SE").put(3, "contents not used").str(),
        Columns("SL").put(3, "R1").put(9, "S1").put(17, "1000").put(25, "2000").put(43, "101.5").put(49, "-0.5").put(
                            78, "2").str(),
        Columns("SD").put(9, "S1").put(17, "RES").put(25, "S01").put(28, "80000").put(33, "C01").put(36, "-50").put(
                            41, "O01").put(49, "12 Main St").str(),
        Columns("so").put(65, "120").str(),
        Columns("SL").put(3, "R1").put(9, "S2").put(43, "100").put(65, "3.0").str(),
        Columns("SD").put(9, "S2").put(17, "COM").put(25, "D01").put(28, "50000").put(36, "20000").put(49, "1 Mill Rd").str(),
        Columns("SO").put(65, "180").str(),
        // No "SD": the structure keeps what the one before it had.
        Columns("SL").put(3, "R1").put(9, "S3").put(43, "102").str(),
        Columns("SO").put(65, "130").str(),
        "XX an unknown record",
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct Row {
    double x;
    double y;
};

void expectTable(DamageFunction& type, int component, const std::vector<Row>& rows)
{
    UncertainPairedData table;
    ASSERT_EQ(type.copyComponentTable(component, table), 0);
    ASSERT_EQ(table.getNumRows(), static_cast<int>(rows.size())) << type.getName() << " component " << component;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double x = 0.0, y = 0.0;
        ASSERT_EQ(table.getRow(static_cast<int>(i), x, y), 0);
        EXPECT_DOUBLE_EQ(x, rows[i].x) << type.getName() << " component " << component << " row " << i;
        EXPECT_DOUBLE_EQ(y, rows[i].y) << type.getName() << " component " << component << " row " << i;
    }
}

class SidImportTest : public ImportStudyTest {
protected:
    int importFile(const std::string& text, const std::string& module = "North")
    {
        writeFile(root / "inventory.sid", text);
        SidImport import;
        return import.import((root / "inventory.sid").string(), "Creek", module);
    }
    std::string output() { return readAll(fs::path(folder) / SidImport::kDefaultOutputName); }

    bool readStructure(const std::string& name, Structure& structure)
    {
        StructureList& list = *study->mp_structureList;
        list.clearFilters();
        int recordNo = -1;
        return list.findRecordByName(name, recordNo) == 0 && list.readStructureAt(recordNo, structure) == 0;
    }
    int countStructures()
    {
        study->mp_structureList->clearFilters();
        return study->mp_structureList->countRecords();
    }
    int countOccupancyTypes() { return study->mp_damageFunctionList->getRecordCount(); }
};

TEST_F(SidImportTest, EveryRecordCodeIsStoredAsTheFileSays)
{
    // A category the file names again keeps its price factor; a reach R1 of another stream is
    // not the file's reach.
    DamageCategory residential;
    ASSERT_EQ(residential.setName("RES"), 0);
    ASSERT_EQ(residential.setPriceFactor(1.25), 0);
    ASSERT_EQ(study->mp_damageCategoryList->append(residential), 0);
    addStream("Other");
    addReach("Other", "R1", 10.0, -901.0, 20.0, 0);

    ASSERT_EQ(importFile(inventoryFile()), 0);

    DamageCategory category;
    ASSERT_EQ(study->mp_damageCategoryList->readByName("RES", category), 0);
    EXPECT_EQ(category.getDescription(), "Residential homes");
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), 1.25);
    ASSERT_EQ(study->mp_damageCategoryList->readByName("COM", category), 0);
    EXPECT_EQ(category.getDescription(), "Shops");

    StructureModule module;
    ASSERT_EQ(study->mp_structureModuleAssignedManager->getModuleData()->readByName("North", module), 0);
    EXPECT_EQ(module.getDescription(), SidImport::kModuleDescription);

    // The occupancy types of the two combinations, their codes in their descriptions.
    EXPECT_EQ(countOccupancyTypes(), 2);
    DamageFunction type;
    ASSERT_EQ(study->mp_damageFunctionList->readByName("RES1STORY", type), 0);
    EXPECT_EQ(type.getDirectDollar(), 0);
    EXPECT_EQ(type.getCategoryName(), "RES");
    EXPECT_EQ(type.getDescription().substr(0, 33), "ImportSID S01       C01       O01");
    expectTable(type, 0, {{-1.0, 0.0}, {0.0, 10.0}, {2.0, 40.0}});
    expectTable(type, 1, {{-1.0, 0.0}, {0.0, 5.0}, {2.0, 30.0}});
    expectTable(type, 2, {{0.0, 1.0}, {1.0, 8.0}, {2.0, 20.0}});
    ASSERT_EQ(study->mp_damageFunctionList->readByName("S2", type), 0);
    EXPECT_EQ(type.getDirectDollar(), 1);
    EXPECT_EQ(type.getCategoryName(), "COM");
    expectTable(type, 0, {{0.0, 1000.0}, {3.0, 5000.0}});

    // The reach of the chosen stream, its stations widened by the structures; the other
    // stream's reach of that name untouched.
    DamageReach reach;
    ASSERT_TRUE(readReach("Creek", "R1", reach));
    EXPECT_EQ(reach.getDescription(), "Lower town reach");
    EXPECT_EQ(reach.getBank(), 2);
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kBeginning), 120.0);
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kIndex), 150.0);
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kEnding), 180.0);
    ASSERT_TRUE(readReach("Other", "R1", reach));
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kBeginning), 10.0);
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kIndex), -901.0);
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kEnding), 20.0);
    EXPECT_EQ(reach.getBank(), 0);
    ASSERT_TRUE(readReach("Creek", "R1", reach));
    const int creekReachId = reach.getId();

    ASSERT_EQ(countStructures(), 3);
    Structure s1;
    ASSERT_TRUE(readStructure("S1", s1));
    EXPECT_EQ(s1.getStreamName(), "Creek");
    EXPECT_EQ(s1.getModuleName(), "North");
    EXPECT_EQ(s1.getUserReachId(), creekReachId);
    EXPECT_EQ(s1.getCategoryName(), "RES");
    EXPECT_EQ(s1.getOccupancyTypeName(), "RES1STORY");
    EXPECT_DOUBLE_EQ(s1.getValue(Structure::kStructureValue), 80000.0);
    EXPECT_DOUBLE_EQ(s1.getValue(Structure::kContentValue), 40000.0); // -50: half the structure value
    EXPECT_EQ(s1.getStreet(), "12 Main St");
    EXPECT_DOUBLE_EQ(s1.getStation(), 120.0);
    EXPECT_DOUBLE_EQ(s1.northing, 1000.0);
    EXPECT_DOUBLE_EQ(s1.easting, 2000.0);
    EXPECT_EQ(s1.getFirstFloorFlag(), 1);
    EXPECT_DOUBLE_EQ(s1.elevation(Structure::kFirstFloor), 101.5);
    EXPECT_DOUBLE_EQ(s1.elevation(Structure::kGround), -901.0);
    EXPECT_DOUBLE_EQ(s1.elevation(Structure::kZeroDamageDepth), -0.5);
    EXPECT_EQ(s1.numberOfStructures, 2);
    EXPECT_EQ(s1.getBank(), 0);

    Structure s2;
    ASSERT_TRUE(readStructure("S2", s2));
    EXPECT_EQ(s2.getOccupancyTypeName(), "S2");
    EXPECT_EQ(s2.getCategoryName(), "COM");
    EXPECT_DOUBLE_EQ(s2.getValue(Structure::kContentValue), 20000.0);
    EXPECT_EQ(s2.getFirstFloorFlag(), 0);
    EXPECT_DOUBLE_EQ(s2.elevation(Structure::kFirstFloor), -901.0);
    EXPECT_DOUBLE_EQ(s2.elevation(Structure::kGround), 100.0);
    EXPECT_DOUBLE_EQ(s2.elevation(Structure::kFoundationHeight), 3.0);
    EXPECT_DOUBLE_EQ(s2.northing, -901.0);
    EXPECT_EQ(s2.numberOfStructures, 1);

    // Without "SD" the third keeps the category, occupancy type, values and street of the second.
    Structure s3;
    ASSERT_TRUE(readStructure("S3", s3));
    EXPECT_EQ(s3.getCategoryName(), "COM");
    EXPECT_EQ(s3.getOccupancyTypeName(), "S2");
    EXPECT_DOUBLE_EQ(s3.getValue(Structure::kStructureValue), 50000.0);
    EXPECT_EQ(s3.getStreet(), "1 Mill Rd");
    EXPECT_DOUBLE_EQ(s3.elevation(Structure::kFirstFloor), 102.0);
    EXPECT_DOUBLE_EQ(s3.getStation(), 130.0);

    // The output file tells what was stored.
    const std::string out = output();
    for (const char* line :
         {"Economics Imported from SID data file.\n", "Number of Occupancy Code combinations is 2\n",
          "line 16->DRR1", "Flush Damage Category RES\n", "Flush Damage Function S01\n", "Flush Damage Function D01\n",
          "Flush Damage Reach R1\n", "Flush Structure S1\n", "Structure S1 Appended to file.\n",
          "Structure S3 Appended to file.\n",
          "Warning, structure S3 has no SD record: it keeps the damage category, occupancy type, values and street "
          "of the structure stored before it.\n",
          "\nSID data have been imported and stored in the data base!\n", "\tStream:     Creek\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("Warning, structure S1"), std::string::npos);
}

TEST_F(SidImportTest, ASecondImportUpdatesWhatTheFirstStored)
{
    ASSERT_EQ(importFile(inventoryFile()), 0);
    Structure first;
    ASSERT_TRUE(readStructure("S2", first));
    ASSERT_EQ(importFile(inventoryFile()), 0);

    EXPECT_EQ(countOccupancyTypes(), 2);
    EXPECT_EQ(countStructures(), 3);
    Structure second;
    ASSERT_TRUE(readStructure("S2", second));
    EXPECT_EQ(second.getId(), first.getId());
    EXPECT_DOUBLE_EQ(second.getValue(Structure::kStructureValue), 50000.0);
    const std::string out = output();
    EXPECT_NE(out.find("Structure S1 replaced in DataBase.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Appended to file."), std::string::npos);
}

TEST_F(SidImportTest, CodesWithoutACombinationNameTheirOccupancyType)
{
    const std::string text =
        Columns("SL").put(3, "R1").put(9, "X1").put(43, "100").str() + "\n" +
        Columns("SD").put(9, "X1").put(17, "RES").put(25, "S1").put(28, "60000").put(33, "C1").put(41, "O1").str() +
        "\n";
    ASSERT_EQ(importFile(text), 0);
    DamageFunction type;
    ASSERT_EQ(study->mp_damageFunctionList->readByName("S1 _C1 _O1", type), 0);
    EXPECT_EQ(type.getCategoryName(), "RES");
    Structure x1;
    ASSERT_TRUE(readStructure("X1", x1));
    EXPECT_EQ(x1.getOccupancyTypeName(), "S1 _C1 _O1");
    EXPECT_DOUBLE_EQ(x1.getValue(Structure::kStructureValue), 60000.0);
    EXPECT_DOUBLE_EQ(x1.getValue(Structure::kContentValue), 0.0); // a blank content field
}

TEST_F(SidImportTest, DamageFunctionsOfMoreThanFortyPointsAreKeptWhole)
{
    std::string text = Columns("OC").put(9, "LONG").put(25, "RES").put(33, "L01").put(41, "L01").put(49, "L01").str() + "\n";
    text += Columns("DF").put(6, "L01").put(15, "45").str() + "\n";
    for (const char* code : {"DP", "PC"})
        for (int record = 0; record < 5; ++record) {
            Columns line(code);
            const int fields[10][2] = {{3, 8},   {9, 16},  {17, 24}, {25, 32}, {33, 40},
                                       {41, 48}, {49, 56}, {57, 64}, {65, 72}, {73, 80}};
            for (int f = 0; f < 10 && record * 10 + f < 45; ++f)
                line.put(fields[f][0], std::to_string(record * 10 + f));
            text += line.str() + "\n";
        }
    ASSERT_EQ(importFile(text), 0);
    DamageFunction type;
    ASSERT_EQ(study->mp_damageFunctionList->readByName("LONG", type), 0);
    for (int component = 0; component < 3; ++component) {
        UncertainPairedData table;
        ASSERT_EQ(type.copyComponentTable(component, table), 0);
        ASSERT_EQ(table.getNumRows(), 45);
        double x = 0.0, y = 0.0;
        ASSERT_EQ(table.getRow(44, x, y), 0);
        EXPECT_DOUBLE_EQ(x, 44.0);
        EXPECT_DOUBLE_EQ(y, 44.0);
    }
}

TEST_F(SidImportTest, ADamageFunctionsDeclaredPointCountSizesNothingBeyondItsPoints)
{
    // A count of 99999999 points with two depths and two damages: a table of two points, and
    // no table of the declared size is ever made.
    std::string text = Columns("OC").put(9, "HUGE").put(25, "RES").put(33, "H01").put(41, "H01").put(49, "H01").str() + "\n";
    text += Columns("DF").put(6, "H01").put(9, "99999999").str() + "\n";
    text += Columns("DP").put(3, "0").put(9, "2").str() + "\n";
    text += Columns("PC").put(3, "5").put(9, "50").str() + "\n";
    ASSERT_EQ(importFile(text), 0);
    DamageFunction type;
    ASSERT_EQ(study->mp_damageFunctionList->readByName("HUGE", type), 0);
    for (int component = 0; component < 3; ++component) expectTable(type, component, {{0, 5}, {2, 50}});
}

TEST_F(SidImportTest, MoreCombinationsThanTheImportKeepsStopItBeforeStoring)
{
    std::string text;
    for (int i = 0; i < 501; ++i) {
        const std::string code = "C" + std::to_string(i);
        text += Columns("OC").put(9, "T" + std::to_string(i)).put(25, "RES").put(33, code).put(41, code).put(49, code).str() +
                "\n";
    }
    text += Columns("SL").put(3, "R1").put(9, "S1").put(43, "100").str() + "\n";
    EXPECT_EQ(importFile(text), kStatusInvalidRecord);
    EXPECT_EQ(countOccupancyTypes(), 0);
    EXPECT_EQ(countStructures(), 0);
    const std::string out = output();
    EXPECT_NE(out.find("Error, more than 500 occupancy code combinations"), std::string::npos) << out;
    EXPECT_EQ(out.find("SID data have been imported"), std::string::npos);
}

TEST_F(SidImportTest, FilesThatDoNotOpenAreReported)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    writeFile(root / "inventory.sid", inventoryFile());
    const std::vector<Case> cases = {
        {"input", (root / "missing.sid").string(), SidImport::kDefaultOutputName},
        {"output", (root / "inventory.sid").string(), (root / "no folder" / "out.txt").string()},
    };
    for (const Case& c : cases) {
        host.clear();
        SidImport import;
        import.setOutputFile(c.output);
        EXPECT_EQ(import.import(c.input, "Creek", "North"), kStatusFileNotOpened) << c.name;
        EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 1) << c.name;
        EXPECT_EQ(countStructures(), 0) << c.name;
        EXPECT_EQ(study->mp_damageCategoryList->findIdByName("RES"), -1) << c.name;
    }
}

TEST_F(SidImportTest, EmptyFileStoresNothingAndAnEmptyModuleNameMeansTheBaseModule)
{
    StructureModuleData& modules = *study->mp_structureModuleAssignedManager->getModuleData();
    const int moduleCount = modules.getRecordCount();
    ASSERT_EQ(importFile("", ""), 0);
    EXPECT_EQ(countStructures(), 0);
    EXPECT_EQ(countOccupancyTypes(), 0);
    EXPECT_EQ(modules.getRecordCount(), moduleCount);
    EXPECT_NE(output().find("\nSID data have been imported and stored in the data base!\n"), std::string::npos);
}

TEST_F(SidImportTest, PathsOfTheImport)
{
    SidImport import;
    EXPECT_EQ(import.getInputFile(), (fs::path(folder) / SidImport::kDefaultInputName).string());
    EXPECT_EQ(import.getOutputFile(), (fs::path(folder) / SidImport::kDefaultOutputName).string());
    import.setInputFile("old\\inventory.sid");
    EXPECT_EQ(import.getInputFile(), (fs::path(folder) / "old\\inventory.sid").string());
    import.setOutputFile("/var/tmp/sid.out");
    EXPECT_EQ(import.getOutputFile(), "/var/tmp/sid.out");
}

} // namespace
