// The structure inventory import: a file with every record code imported into categories,
// occupancy types with their depth-damage tables, a reach of the chosen stream and structures,
// the output file's account of it, a second import of the same file, and the refusals (files
// that do not open, more code combinations than the import keeps). Into a study with stored
// stage-damage functions: the functions its structures count in (by station and by inventory
// reach) and those of the occupancy types it changes are out of date after it, whether its writes
// succeed, fail or are cut short by the end of the process; a type it leaves as stored is not
// written again. A run that could not store every record fails and says how many. A direct-dollar
// structure takes the type of its "SD" record's name or is not stored; a mark the study refused is
// tried once in a run; an output file cut short is told.

#include "SidImport.h"

#include "AggDamgFuncAssignManager.h"
#include "AggDamgFuncDataMgr.h"
#include "AggregateDamageFunction.h"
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

#include "dbf_records.h"
#include "import_study_fixture.h"
#include "inventory_by_group.h"
#include "killed_at_write.h"
#include "refused_writes.h"
#include "test_wsp_import_study.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using importtest::Columns;
using importtest::ImportStudy;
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

    void closeStudy()
    {
        int closed = -1;
        ImportStudy::quiet([&] { closed = study->close(); });
        EXPECT_EQ(closed, 0);
        setStudy(nullptr);
        study.reset();
    }
    void openStudy()
    {
        study = std::make_unique<Study>();
        setStudy(study.get());
        int opened = -1;
        ImportStudy::quiet([&] { opened = study->openAt(folder, (root / "Creek.sty").string()); });
        ASSERT_EQ(opened, 0);
    }
    // The records of a table of the study, read from its file (the study closed for the read).
    std::vector<testsupport::DbfRecord> tableRecords(const std::string& table)
    {
        closeStudy();
        std::vector<testsupport::DbfRecord> records = testsupport::tableRecords(fs::path(folder) / (table + ".dbf"));
        openStudy();
        return records;
    }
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
    // The file gives nothing a setter refuses.
    EXPECT_EQ(out.find("was not taken"), std::string::npos) << out;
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
    // The occupancy types read back with their codes.
    EXPECT_EQ(out.find("was not taken"), std::string::npos) << out;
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

// A number field read while the import first reads the file (an occupancy type's direct-dollar
// switch, a damage function's) that holds text after its number is warned of with its line.
TEST_F(SidImportTest, AWarningOfTheFirstReadingNamesItsLine)
{
    const std::string text = Columns("DC").put(9, "RES").str() + "\n" +
                             Columns("OC").put(3, "0x").put(9, "RES1").put(25, "RES").put(33, "S01").str() + "\n" +
                             Columns("DF").put(6, "S01").put(16, "2").put(17, "0y").str() + "\n" +
                             Columns("DP").put(3, "0").put(9, "3").str() + "\n" +
                             Columns("PC").put(3, "0").put(9, "40").str() + "\n";
    ASSERT_EQ(importFile(text), 0);
    const std::string out = output();
    EXPECT_NE(out.find("Warning, line 2: "), std::string::npos) << out;
    EXPECT_NE(out.find("Warning, line 3: "), std::string::npos) << out;
    EXPECT_EQ(out.find("Warning, line 0: "), std::string::npos) << out;
}

// A structure whose occupancy type could not be stored (the disk refused the add of its new type,
// or the rewrite of its renamed one) is not stored: named and counted as not stored, after the
// failure of its type, which names the table and the reason. The structures of a type the run
// leaves as it is are stored.
TEST_F(SidImportTest, AStructureWhoseOccupancyTypeCouldNotBeStoredIsNotStored)
{
    auto structure = [](const std::string& name, const std::string& codePrefix, const std::string& value) {
        return Columns("SL").put(3, "R1").put(9, name).put(43, "100").str() + "\n" +
               Columns("SD").put(9, name).put(17, "RES").put(25, codePrefix + "1").put(28, value)
                   .put(33, codePrefix + "2").put(41, codePrefix + "3").str() + "\n";
    };
    auto combination = [](const std::string& type, const std::string& codePrefix) {
        return Columns("OC").put(9, type).put(25, "RES").put(33, codePrefix + "1").put(41, codePrefix + "2")
                   .put(49, codePrefix + "3").str() + "\n";
    };
    ASSERT_EQ(importFile(combination("RES1STORY", "S0") + combination("SHOP", "K0") + structure("S1", "S0", "60000") +
                         structure("S7", "K0", "70000")),
              0)
        << output();
    const int typesBefore = countOccupancyTypes();

    const std::string text = combination("RES2STORY", "S0") + structure("S1", "S0", "65000") +
                             structure("S5", "P0", "50000") + structure("S8", "K0", "80000");
    int result = 0;
    {
        const fs::path types = fs::path(folder) / (std::string(DamageFunctionList::kTableName) + ".dbf");
        testsupport::OpenFileWritesRefused refused(types);
        ASSERT_TRUE(refused.active());
        result = importFile(text);
    }
    EXPECT_EQ(result, kStatusRecordIncomplete);
    const std::string out = output();

    // S1 as it was stored, under its type as stored; no S5; S8 of the type left as it is.
    Structure s1;
    ASSERT_TRUE(readStructure("S1", s1));
    EXPECT_DOUBLE_EQ(s1.getValue(Structure::kStructureValue), 60000.0);
    EXPECT_EQ(s1.getOccupancyTypeName(), "RES1STORY");
    Structure s5;
    EXPECT_FALSE(readStructure("S5", s5));
    Structure s8;
    ASSERT_TRUE(readStructure("S8", s8)) << out;
    EXPECT_EQ(s8.getOccupancyTypeName(), "SHOP");
    EXPECT_EQ(countOccupancyTypes(), typesBefore);

    const std::string table = std::string(DamageFunctionList::kTableName) + ".dbf could not be written: ";
    for (const char* told : {"Failure to replace the occupancy type RES2STORY: ",
                             "Failure to add the occupancy type P01_P02_P03: ",
                             "Structure S1 was not stored: its occupancy type RES2STORY could not be stored.\n",
                             "Structure S5 was not stored: its occupancy type P01_P02_P03 could not be stored.\n",
                             "Structure S8 Appended to file.\n",
                             "\nThe SID data were imported in part: 4 records were not stored in the data base.\n"})
        EXPECT_NE(out.find(told), std::string::npos) << told << "\n" << out;
    // The table and the reason follow the first failure it causes.
    const auto firstFailure = out.find("Failure to replace the occupancy type RES2STORY: ");
    const auto tableTold = out.find(table);
    ASSERT_NE(tableTold, std::string::npos) << out;
    EXPECT_LT(firstFailure, tableTold) << out;
    EXPECT_EQ(out.find("Structure S1 replaced"), std::string::npos) << out;
    EXPECT_EQ(out.find("Structure S5 Appended"), std::string::npos) << out;
}

// A direct-dollar structure whose "SD" record names it otherwise than its "SL" record (S2 and
// S2X) takes the direct-dollar type the first reading of the file made under the "SD" name, and a
// group without "SD" after it that type too. Where the combination of that name and the record's
// codes is not there, or is one that is not direct-dollar, the structure is not stored (never with
// the type of the structure before it), nor the group after it that keeps its data: each told with
// the names, and counted. A structure that is not direct-dollar whose codes stand for a direct-dollar
// type alone is not stored either. A structure not stored changes no occupancy type: the type
// records are those of the file imported without it.
TEST_F(SidImportTest, ADirectDollarStructureTakesTheTypeOfItsDataRecordsNameOrIsNotStored)
{
    const std::string head =
        Columns("DC").put(9, "RES").str() + "\n" + Columns("DC").put(9, "COM").str() + "\n" +
        Columns("OC").put(8, "0").put(9, "RES1STORY").put(25, "RES").put(33, "S01").put(41, "C01").put(49, "O01").str() +
        "\n" + Columns("DF").put(6, "D01").put(16, "2").put(24, "1").str() + "\n" +
        Columns("DP").put(3, "0").put(9, "3").str() + "\n" + Columns("DD").put(3, "1000").put(9, "5000").str() + "\n";
    const std::string s1 =
        Columns("SL").put(3, "R1").put(9, "S1").put(43, "101").str() + "\n" +
        Columns("SD").put(9, "S1").put(17, "RES").put(25, "S01").put(28, "90000").put(33, "C01").put(36, "-50")
            .put(41, "O01").str() + "\n";
    const std::string s2AndS3 =
        Columns("SL").put(3, "R1").put(9, "S2").put(43, "102").str() + "\n" +
        Columns("SD").put(9, "S2X").put(17, "RES").put(25, "D01").put(28, "80000").put(33, "C01").put(36, "  -50")
            .put(41, "O01").str() + "\n" +
        Columns("SL").put(3, "R1").put(9, "S3").put(43, "103").str() + "\n";
    const std::string keptData =
        "Structure S3 was not stored: it has no SD record, and keeps the data of structure S2 before it, which was not "
        "stored.\n";
    // The type DA of the codes D02, C01 and O01, a structure S0 of those codes before the function
    // D02 is direct-dollar (a percentage one), and after it S4, direct-dollar, whose SD record names
    // DA (which becomes direct-dollar).
    const std::string da =
        Columns("OC").put(8, "0").put(9, "DA").put(25, "RES").put(33, "D02").put(41, "C01").put(49, "O01").str() + "\n";
    const std::string s0 = Columns("SL").put(3, "R1").put(9, "S0").put(43, "100").str() + "\n" +
                           Columns("SD").put(9, "S0").put(17, "RES").put(25, "D02").put(28, "70000").put(33, "C01")
                               .put(41, "O01").str() + "\n";
    const std::string s4 = Columns("DF").put(6, "D02").put(16, "2").put(24, "1").str() + "\n" +
                           Columns("DP").put(3, "0").put(9, "3").str() + "\n" +
                           Columns("DD").put(3, "500").put(9, "900").str() + "\n" +
                           Columns("SL").put(3, "R1").put(9, "S4").put(43, "104").str() + "\n" +
                           Columns("SD").put(9, "DA").put(17, "COM").put(25, "D02").put(28, "60000")
                               .put(33, "C01").put(41, "O01").str() + "\n";
    const struct {
        const char* name;
        std::string before;  // records between the functions and the structures
        std::string s2Type;  // none: S2 and S3 are not stored
        std::string told;
        // The records of `before` but those of the structures not stored, and their count.
        std::string beforeStored;
        int notStored;
    } cases[] = {
        {"the file as it stands", "", "S2X", "Structure S2 Appended to file.\n", "", 0},
        {"an earlier structure's SD record gives the name other codes",
         Columns("SL").put(3, "R1").put(9, "S0").put(43, "100").str() + "\n" +
             Columns("SD").put(9, "S2X").put(17, "RES").put(25, "D01").put(28, "70000").put(33, "C01").str() + "\n",
         "",
         "Structure S2 was not stored: it is direct-dollar, and the occupancy type S2X its SD record names stands for "
         "other codes than its D01, C01 and O01.\n",
         Columns("SL").put(3, "R1").put(9, "S0").put(43, "100").str() + "\n" +
             Columns("SD").put(9, "S2X").put(17, "RES").put(25, "D01").put(28, "70000").put(33, "C01").str() + "\n",
         2},
        {"a combination of the codes that is not direct-dollar",
         Columns("OC").put(8, "0").put(9, "DOLLARLESS").put(25, "RES").put(33, "D01").put(41, "C01").put(49, "O01")
                 .str() + "\n",
         "",
         "Structure S2 was not stored: it is direct-dollar, and its codes D01, C01 and O01 stand for the occupancy type "
         "DOLLARLESS, which is not direct-dollar, in place of the type S2X its SD record names.\n",
         Columns("OC").put(8, "0").put(9, "DOLLARLESS").put(25, "RES").put(33, "D01").put(41, "C01").put(49, "O01")
                 .str() + "\n",
         2},
        {"an OC record gives the name a percentage type of other codes and another category",
         Columns("OC").put(8, "0").put(9, "S2X").put(25, "COM").put(33, "P01").put(41, "P02").put(49, "P03").str() + "\n",
         "",
         "Structure S2 was not stored: it is direct-dollar, and the occupancy type S2X its SD record names stands for "
         "other codes than its D01, C01 and O01.\n",
         Columns("OC").put(8, "0").put(9, "S2X").put(25, "COM").put(33, "P01").put(41, "P02").put(49, "P03").str() + "\n",
         2},
        {"a percentage structure whose codes a later direct-dollar structure's type stands for alone", da + s0 + s4,
         "S2X",
         "Structure S0 was not stored: it is not direct-dollar, and its codes D02, C01 and O01 stand for no occupancy "
         "type but the direct-dollar type DA.\n",
         da + s4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<testsupport::DbfRecord> typesRight;
        if (c.notStored != 0) {
            TearDown();
            SetUp();
            ASSERT_EQ(importFile(head + c.beforeStored + s1 + (c.s2Type.empty() ? "" : s2AndS3)), 0) << output();
            typesRight = tableRecords(DamageFunctionList::kTableName);
        }
        TearDown();
        SetUp();
        const int rc = importFile(head + c.before + s1 + s2AndS3);
        const std::string out = output();
        EXPECT_NE(out.find(c.told), std::string::npos) << out;
        EXPECT_EQ(rc, c.notStored == 0 ? 0 : kStatusRecordIncomplete) << out;
        Structure s1Stored, s2, s3;
        ASSERT_TRUE(readStructure("S1", s1Stored)) << out;
        EXPECT_EQ(s1Stored.getOccupancyTypeName(), "RES1STORY");
        if (!c.s2Type.empty()) {
            ASSERT_TRUE(readStructure("S2", s2)) << out;
            ASSERT_TRUE(readStructure("S3", s3)) << out;
            for (Structure* structure : {&s2, &s3}) {
                EXPECT_EQ(structure->getOccupancyTypeName(), c.s2Type) << structure->getName();
                EXPECT_DOUBLE_EQ(structure->getValue(Structure::kStructureValue), 80000.0) << structure->getName();
            }
            DamageFunction type;
            ASSERT_EQ(study->mp_damageFunctionList->readByName(c.s2Type, type), 0);
            EXPECT_EQ(type.getDirectDollar(), 1);
        } else {
            EXPECT_FALSE(readStructure("S2", s2)) << s2.getOccupancyTypeName();
            EXPECT_FALSE(readStructure("S3", s3)) << s3.getOccupancyTypeName();
            EXPECT_NE(out.find(keptData), std::string::npos) << out;
            EXPECT_EQ(out.find("Structure S2 Appended"), std::string::npos) << out;
        }
        if (c.notStored == 0) {
            EXPECT_EQ(out.find("was not stored"), std::string::npos) << out;
            continue;
        }
        EXPECT_NE(out.find("\nThe SID data were imported in part: " + std::to_string(c.notStored) +
                           (c.notStored == 1 ? " record was" : " records were") + " not stored in the data base.\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(testsupport::recordsDiffering(tableRecords(DamageFunctionList::kTableName), typesRight, {"DATE"}),
                  std::vector<std::string>{});
    }
}

// A structure whose "SL" record names a reach the import's stream lacks (Croft, of another
// stream) is stored with no inventory reach, and the warning names the reach and the stream.
TEST_F(SidImportTest, AStructureNamingAReachOfAnotherStreamIsStoredWithNoInventoryReachAndToldSo)
{
    addStream("Fen Lode");
    addReach("Fen Lode", "Croft", 10.0, 15.0, 20.0);
    const std::string text =
        Columns("SL").put(3, "Croft").put(9, "X01").put(43, "100").str() + "\n" +
        Columns("SD").put(9, "X01").put(17, "RES").put(25, "S1").put(28, "60000").put(33, "C1").put(41, "O1").str() +
        "\n";
    ASSERT_EQ(importFile(text), 0) << output();
    Structure x01;
    ASSERT_TRUE(readStructure("X01", x01));
    EXPECT_LT(x01.getUserReachId(), 1);
    const std::string out = output();
    EXPECT_NE(out.find("Structure X01 Appended to file.\nWarning, line 1: reach Croft is not a reach of stream Creek: "
                       "structure X01 is stored with no inventory reach\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("was not taken"), std::string::npos) << out;
}

// The reach table refuses every write: the line of each reach the import could not store names the
// reach and its stream, and each is counted.
TEST_F(SidImportTest, AReachWhoseWriteWasRefusedIsToldWithItsStream)
{
    addReach("Creek", "R4", 100.0, 150.0, 200.0);
    const std::string text = Columns("DR").put(3, "R9").put(73, "950").str() + "\n" +
                             Columns("DR").put(3, "R4").put(73, "150").str() + "\n" +
                             Columns("DT").put(3, "The reach by the mill").str() + "\n";
    int rc = -1;
    {
        const testsupport::OpenFileWritesRefused refused(fs::path(folder) /
                                                         (std::string(DamageReachList::kTableName) + ".dbf"));
        ASSERT_TRUE(refused.active());
        rc = importFile(text);
    }
    EXPECT_EQ(rc, kStatusRecordIncomplete);
    const std::string out = output();
    for (const char* told : {"Failure to append the reach record R9 of stream Creek to the database\n",
                             "Failure to replace the reach record R4 of stream Creek in the database\n",
                             "\nThe SID data were imported in part: 2 records were not stored in the data base.\n"})
        EXPECT_NE(out.find(told), std::string::npos) << told << "\n" << out;
    DamageReach reach;
    EXPECT_FALSE(readReach("Creek", "R9", reach));
    ASSERT_TRUE(readReach("Creek", "R4", reach));
    EXPECT_EQ(reach.getDescription(), "");
}

// A file-size limit that cuts the output file: the import stores the file and says the output is
// not whole, with the system's reason.
TEST_F(SidImportTest, AnOutputFileCutShortIsToldWithItsReason)
{
    // Every line is copied into the output (the default trace level): lines of no record code make
    // it long without a write to the study.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "XX a line of no record, number " + std::to_string(i) + "\n";
    text += Columns("SL").put(3, "R1").put(9, "LAST").put(43, "100").str() + "\n" +
            Columns("SD").put(9, "LAST").put(17, "RES").put(25, "S1").put(28, "60000").str() + "\n";
    constexpr rlim_t kLimit = 24 * 1024;
    writeFile(root / "inventory.sid", text);
    int rc = -1;
    bool written = true;
    std::string failure;
    {
        const testsupport::FileSizeLimit limited(kLimit);
        ASSERT_TRUE(limited.active());
        SidImport import;
        rc = import.import((root / "inventory.sid").string(), "Creek", "North");
        written = import.outputWritten();
        failure = import.outputFailureText();
    }
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(written);
    const fs::path outputPath = fs::path(folder) / SidImport::kDefaultOutputName;
    EXPECT_EQ(failure, "File too large (" + outputPath.string() + ")");
    Structure last;
    EXPECT_TRUE(readStructure("LAST", last));
    const std::string out = output();
    EXPECT_LE(out.size(), kLimit);
    EXPECT_EQ(out.find("SID data have been imported"), std::string::npos);
    // It holds the first lines of the run's account.
    EXPECT_NE(out.find("line 1->XX a line of no record, number 0\n"), std::string::npos);
    EXPECT_EQ(out.find("line 2000->"), std::string::npos);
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

// ---- Marking the stage-damage functions out of date ----------------------------------------

// A study with computed stage-damage functions: reaches R1, R2 and R3 of Creek, each with a
// current function for the plan Without, the year 1999 and the category RES; the module North
// assigned to that plan and year; the structure S2 stored in R2.
class SidImportMarksTest : public SidImportTest {
protected:
    void SetUp() override
    {
        SidImportTest::SetUp();
        if (HasFatalFailure()) return;
        for (const auto& [reach, beginning] : kReaches) addReach("Creek", reach, beginning, beginning + 50.0, beginning + 99.0);
        DamageCategory category;
        ASSERT_EQ(category.setName("RES"), 0);
        ASSERT_EQ(study->mp_damageCategoryList->append(category), 0);
        StructureModule module;
        ASSERT_EQ(module.setName("North"), 0);
        StructureModuleAssignManager& modules = *study->mp_structureModuleAssignedManager;
        ASSERT_EQ(modules.getModuleData()->addModule(module), 0);
        ASSERT_EQ(modules.assignByNames("North", "Without", "1999"), 0);
        storeCurrentFunctions();
        Structure s2;
        ASSERT_EQ(s2.setName("S2"), 0);
        ASSERT_EQ(s2.setStreamByName("Creek"), 0);
        ASSERT_EQ(s2.setModuleByName("North"), 0);
        ASSERT_EQ(s2.setCategoryByName("RES"), 0);
        ASSERT_EQ(s2.setStation(250.0), 0);
        ASSERT_EQ(s2.setBank(0), 0);
        ASSERT_EQ(study->mp_structureList->appendRecord(s2), 0);
        ASSERT_EQ(outOfDate(), std::set<std::string>{});
    }

    // A current function of each reach, as a computation stores it.
    void storeCurrentFunctions()
    {
        for (const auto& [reach, beginning] : kReaches) {
            const std::vector<double> stages = {100.0, 105.0, 110.0};
            const std::vector<double> damages = {0.0, 50.0, 200.0};
            const std::vector<double> zeros(stages.size(), 0.0);
            UncertainPairedData total;
            total.setTable(3, 1, stages.data(), damages.data(), zeros.data(), zeros.data(), zeros.data(), zeros.data());
            AggregateDamageFunction function;
            ASSERT_EQ(function.setName("Damage " + reach), 0);
            ASSERT_EQ(function.setComponentTable(AggregateDamageFunction::kTotal, total), 0);
            function.stampDate();
            function.setValidity(1);
            ASSERT_EQ(study->mp_theAggDamageAssignedManager->storeFunctionByNames(function, 1, 1, "Without", "1999",
                                                                                 "Creek", reach, "RES"),
                      0);
        }
    }

    // The reaches whose function is out of date.
    std::set<std::string> outOfDate()
    {
        std::set<std::string> reaches;
        for (const auto& [reach, beginning] : kReaches) {
            AggregateDamageFunction function;
            EXPECT_EQ(study->mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "1999", "Creek",
                                                                                reach, "RES"),
                      0)
                << reach;
            if (function.getValidity() == 0) reaches.insert(reach);
        }
        return reaches;
    }

    // A structure of category RES and occupancy type RES1STORY at the station (none without its
    // "SO" record), in the inventory reach.
    static std::string structureLines(const std::string& name, const std::string& station,
                                      const std::string& reach = "R1")
    {
        return Columns("SL").put(3, reach).put(9, name).put(43, "101").str() + "\n" +
               Columns("SD").put(9, name).put(17, "RES").put(25, "S01").put(28, "90000").put(33, "C01").put(41, "O01").str() +
               "\n" + (station.empty() ? std::string() : Columns("SO").put(65, station).str() + "\n");
    }
    static std::string occupancyLine()
    {
        return Columns("OC").put(9, "RES1STORY").put(25, "RES").put(33, "S01").put(41, "C01").put(49, "O01").str() + "\n";
    }

    double stationOf(const std::string& name)
    {
        Structure structure;
        return readStructure(name, structure) ? structure.getStation() : -1.0;
    }

    // In a process of its own: opens the study, lets no file grow beyond the limit (the signal
    // of a write that would cross it ending the process, or ignored) and imports inventory.sid
    // into the module North; answers the import's answer.
    int importUnderLimit(const std::string& sty, rlim_t limit, bool killed)
    {
        Study own;
        setStudy(&own);
        if (own.openAt(folder, sty) != 0) return 3;
        const testsupport::FileSizeLimit limited(
            limit, killed ? testsupport::PastTheLimit::Signal : testsupport::PastTheLimit::WriteFails);
        if (!limited.active()) return 4;
        SidImport import;
        const int rc = import.import((root / "inventory.sid").string(), "Creek", "North");
        // The close may be refused its writes too.
        static_cast<void>(own.close());
        return rc;
    }

    static inline const std::vector<std::pair<std::string, double>> kReaches = {
        {"R1", 100.0}, {"R2", 200.0}, {"R3", 300.0}};
};

TEST_F(SidImportMarksTest, StructuresMarkTheFunctionsTheyCountInAndCountedInBefore)
{
    // A new structure in R1, and S2 moved from R2 to R1: no structure of R3 changed.
    ASSERT_EQ(importFile(occupancyLine() + structureLines("S1", "150") + structureLines("S2", "160")), 0);
    EXPECT_DOUBLE_EQ(stationOf("S1"), 150.0);
    EXPECT_DOUBLE_EQ(stationOf("S2"), 160.0);
    EXPECT_EQ(outOfDate(), (std::set<std::string>{"R1", "R2"})) << output();
}

TEST_F(SidImportMarksTest, AStructureWithoutAStationMarksTheFunctionsOfItsInventoryReach)
{
    // No "SO" record: no reach holds its station, and the computation counts it in R2.
    ASSERT_EQ(importFile(occupancyLine() + structureLines("S1", "", "R2")), 0);
    EXPECT_DOUBLE_EQ(stationOf("S1"), -901.0);
    EXPECT_EQ(outOfDate(), std::set<std::string>{"R2"}) << output();
}

TEST_F(SidImportMarksTest, AStructureWhoseFunctionsCannotBeMarkedIsNotWritten)
{
    const std::string text = occupancyLine() + structureLines("S1", "150") + structureLines("S2", "160");
    {
        testsupport::OpenFileWritesRefused refused(fs::path(folder) / (std::string(AggDamgFuncDataMgr::kTableName) + ".dbf"));
        ASSERT_TRUE(refused.active());
        // The run fails, and says how many records it did not store.
        EXPECT_EQ(importFile(text), kStatusRecordIncomplete);
    }
    // The inventory is as it was, so the functions are right to look current.
    Structure s1;
    EXPECT_FALSE(readStructure("S1", s1));
    EXPECT_DOUBLE_EQ(stationOf("S2"), 250.0);
    const std::string out = output();
    for (const char* name : {"S1", "S2"})
        EXPECT_NE(out.find("Structure " + std::string(name) +
                           " was not stored: the stage-damage functions and results it counts in could not be marked "
                           "out of date ("),
                  std::string::npos)
            << name << "\n" << out;
    EXPECT_EQ(out.find("Failure trying to"), std::string::npos) << out;
    EXPECT_NE(out.find("\nThe SID data were imported in part: 2 records were not stored in the data base.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("SID data have been imported"), std::string::npos) << out;
}

// The table of the stage-damage functions refuses every write: the mark of R1 is tried once in a
// run, however many structures of R1 follow (the writes the import makes do not grow with them),
// each of them is told not stored with the reason, and a structure of R4, whose key holds no
// function to mark, is stored.
TEST_F(SidImportMarksTest, AMarkRefusedOnceIsNotTriedAgainByTheStructuresAfterIt)
{
    addReach("Creek", "R4", 400.0, 450.0, 499.0);
    // The type and the structure of R4 are there before, so that each run below writes the same
    // records but those of R1's structures.
    const std::string other = structureLines("B1", "450", "R4");
    ASSERT_EQ(importFile(occupancyLine() + other), 0) << output();
    const auto inR1 = [&](int count) {
        std::string text = occupancyLine();
        for (int i = 1; i <= count; ++i) text += structureLines("A" + std::to_string(i), std::to_string(110 + i));
        return text + other;
    };
    const fs::path functions = fs::path(folder) / (std::string(AggDamgFuncDataMgr::kTableName) + ".dbf");
    std::vector<int> writes;
    for (const int structures : {2, 8}) {
        SCOPED_TRACE(std::to_string(structures) + " structures of R1");
        const std::string text = inR1(structures);
        int rc = -1;
        {
            testsupport::OpenFileWritesRefused refused(functions);
            ASSERT_TRUE(refused.active());
            writes.push_back(testsupport::writesMadeBy([&] { rc = importFile(text); }));
        }
        EXPECT_EQ(rc, kStatusRecordIncomplete);
        const std::string out = output();
        for (int i = 1; i <= structures; ++i) {
            const std::string name = "A" + std::to_string(i);
            EXPECT_NE(out.find("Structure " + name + " was not stored: the stage-damage functions and results it counts "
                               "in could not be marked out of date ("),
                      std::string::npos)
                << name << "\n" << out;
            Structure structure;
            EXPECT_FALSE(readStructure(name, structure)) << name;
        }
        EXPECT_NE(out.find("Structure B1 replaced in DataBase.\n"), std::string::npos) << out;
        EXPECT_NE(out.find("\nThe SID data were imported in part: " + std::to_string(structures) +
                           " records were not stored in the data base.\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(outOfDate(), std::set<std::string>{}) << out;
    }
    EXPECT_EQ(writes[1], writes[0]);
}

// The category table refuses every write: the new category SHED of the file's "DC" record is tried
// once in the run, told once with its name and the reason, and counted once; the six structures that
// name it and are stored are stored without it, each with its own lines, and the run counts the
// records it did not store (the category, and the direct-dollar structures whose "SD" record names
// the type HOUSE of other codes), not a try of each record that names the category. Two such
// direct-dollar structures or eight: the import makes as many writes, and the category table is as
// it was.
TEST_F(SidImportMarksTest, ACategoryWhoseStoreWasRefusedIsTriedOnceAndToldOnce)
{
    const std::string types =
        occupancyLine() +
        Columns("OC").put(9, "HOUSE").put(25, "RES").put(33, "P01").put(41, "C01").put(49, "O01").str() + "\n" +
        Columns("DF").put(6, "D01").put(16, "2").put(24, "1").str() + "\n" + Columns("DP").put(3, "0").put(9, "3").str() +
        "\n" + Columns("DD").put(3, "1000").put(9, "5000").str() + "\n";
    const auto inventory = [&](int directDollar) {
        std::string text = Columns("DC").put(9, "SHED").put(33, "Garden sheds").str() + "\n" + types;
        for (int i = 1; i <= 6 + directDollar; ++i) {
            const std::string name = "A" + std::to_string(i);
            const bool dollars = i > 6;
            text += Columns("SL").put(3, "R1").put(9, name).put(43, "101").str() + "\n" +
                    Columns("SD").put(9, dollars ? "HOUSE" : name.c_str()).put(17, "SHED").put(25, dollars ? "D01" : "S01")
                        .put(28, "90000").put(33, "C01").put(41, "O01").str() + "\n" +
                    Columns("SO").put(65, std::to_string(110 + i)).str() + "\n";
        }
        return text;
    };
    // The types are there before, so that each run below writes the same records but the refused ones.
    ASSERT_EQ(importFile(types), 0) << output();
    const fs::path categories = fs::path(folder) / (std::string(DamageCategoryList::kTableName) + ".dbf");
    const std::vector<testsupport::DbfRecord> before = tableRecords(DamageCategoryList::kTableName);
    const fs::path kept = root / "kept";
    closeStudy();
    fs::copy(folder, kept, fs::copy_options::recursive);
    openStudy();
    std::vector<int> writes;
    for (const int directDollar : {2, 8}) {
        SCOPED_TRACE(std::to_string(directDollar) + " direct-dollar structures");
        closeStudy();
        fs::remove_all(folder);
        fs::copy(kept, folder, fs::copy_options::recursive);
        openStudy();
        int rc = -1;
        const std::string text = inventory(directDollar);
        {
            testsupport::OpenFileWritesRefused refused(categories);
            ASSERT_TRUE(refused.active());
            writes.push_back(testsupport::writesMadeBy([&] { rc = importFile(text); }));
        }
        EXPECT_EQ(rc, kStatusRecordIncomplete);
        const std::string out = output();
        EXPECT_NE(out.find("\nThe SID data were imported in part: " + std::to_string(1 + directDollar) +
                           " records were not stored in the data base.\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(testsupport::recordsDiffering(tableRecords(DamageCategoryList::kTableName), before, {}),
                  std::vector<std::string>{});

        const std::string told = "Warning, line 1: the damage category SHED could not be stored: ";
        const std::size_t at = out.find(told);
        EXPECT_NE(at, std::string::npos) << out;
        if (at != std::string::npos) {
            EXPECT_EQ(out.find("could not be stored", at + told.size()), std::string::npos) << out;
        }
        for (int i = 1; i <= 6 + directDollar; ++i) {
            const std::string name = "A" + std::to_string(i);
            Structure structure;
            if (i > 6) {
                EXPECT_NE(out.find("Structure " + name + " was not stored: it is direct-dollar, and the occupancy type "
                                   "HOUSE its SD record names stands for other codes than its D01, C01 and O01.\n"),
                          std::string::npos)
                    << name << "\n" << out;
                EXPECT_FALSE(readStructure(name, structure)) << name;
                continue;
            }
            EXPECT_NE(out.find("Structure " + name + " Appended to file.\n"), std::string::npos) << name << "\n" << out;
            ASSERT_TRUE(readStructure(name, structure)) << name;
            EXPECT_EQ(structure.getCategoryName(), "") << name;
            EXPECT_EQ(structure.getOccupancyTypeName(), "RES1STORY") << name;
        }
    }
    EXPECT_EQ(writes[1], writes[0]);
}

TEST_F(SidImportMarksTest, AnOccupancyTypeMarksTheFunctionsOfItsStructuresBeforeItsWriteAndOnlyWhenItChanges)
{
    // S1, of the type RES1STORY and its structure function S01, stands in R1.
    const std::string function = Columns("DF").put(6, "S01").put(16, "2").str() + "\n" +
                                 Columns("DP").put(3, "0").put(9, "2").str() + "\n" +
                                 Columns("PC").put(3, "0").put(9, "40").str() + "\n";
    ASSERT_EQ(importFile(occupancyLine() + function + structureLines("S1", "150")), 0);
    // The occupancy type table refuses every write: a type the import leaves as it is stored is
    // not written (nor marks anything); the renamed one marks R1 before its write is refused.
    const struct {
        const char* name;
        std::string text;
        int result;
        std::set<std::string> outOfDate;
    } cases[] = {
        {"an empty file", "", 0, {}},
        {"the combination and the function again", occupancyLine() + function, 0, {}},
        {"the type renamed",
         Columns("OC").put(9, "RES2STORY").put(25, "RES").put(33, "S01").put(41, "C01").put(49, "O01").str() + "\n",
         kStatusRecordIncomplete,
         {"R1"}},
    };
    testsupport::OpenFileWritesRefused refused(fs::path(folder) / (std::string(DamageFunctionList::kTableName) + ".dbf"));
    ASSERT_TRUE(refused.active());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeCurrentFunctions();
        EXPECT_EQ(importFile(c.text), c.result);
        const std::string out = output();
        EXPECT_EQ(outOfDate(), c.outOfDate) << out;
        EXPECT_EQ(out.find("Failure") != std::string::npos, c.result != 0) << out;
    }
    EXPECT_NE(output().find("Failure to replace the occupancy type RES2STORY: "), std::string::npos) << output();
}

TEST_F(SidImportMarksTest, AnImportCutShortAtAStructuresWriteLeavesItsFunctionsOutOfDate)
{
    // No file may grow beyond the size of the structure table, so the new structure's append is
    // refused: with the signal of that refusal ignored the import goes on and says so; with it
    // as it comes, the process ends there, as a killed import would. Either way the function of
    // R1 was marked before the write.
    const struct {
        const char* name;
        bool killed;
    } cases[] = {{"the append refused", false}, {"the import killed at the append", true}};
    // The occupancy type is there before, and the structure table is the largest file of the
    // study (eighty structures of another stream), so the first write that would cross the limit
    // is the new structure's append.
    ASSERT_EQ(importFile(occupancyLine()), 0);
    addStream("Other");
    for (int i = 0; i < 80; ++i) {
        Structure other;
        ASSERT_EQ(other.setName("O" + std::to_string(i)), 0);
        ASSERT_EQ(other.setStreamByName("Other"), 0);
        ASSERT_EQ(study->mp_structureList->appendRecord(other), 0);
    }
    writeFile(root / "inventory.sid", structureLines("S1", "150"));
    const std::string sty = (root / "Creek.sty").string();
    // The import runs in a process of its own on the study as the folder holds it, each case on
    // the study as it was made. The study prints its open and close, the process what it does.
    const fs::path made = root / "made";
    int closed = -1;
    ImportStudy::quiet([&] { closed = study->close(); });
    ASSERT_EQ(closed, 0);
    fs::copy(folder, made, fs::copy_options::recursive);
    const auto limit = static_cast<rlim_t>(fs::file_size(made / "STRUCT.dbf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        int opened = -1;
        ImportStudy::quiet([&] {
            static_cast<void>(study->close());
            fs::remove_all(folder);
            fs::copy(made, folder, fs::copy_options::recursive);
            status = testsupport::runInChild([&] { return importUnderLimit(sty, limit, c.killed); });
            study = std::make_unique<Study>();
            setStudy(study.get());
            opened = study->openAt(folder, sty);
        });
        ASSERT_NE(status, -1) << "no process ran the import";
        ASSERT_EQ(opened, 0);

        const std::string out = output();
        if (c.killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status << "\n" << out;
            // The output ends where the process did.
            const auto last = out.rfind("Flush");
            ASSERT_NE(last, std::string::npos) << out;
            EXPECT_EQ(out.substr(last), "Flush Structure S1\n") << out;
        } else {
            // The refused append fails the run.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kStatusRecordIncomplete) << status << "\n" << out;
            EXPECT_NE(out.find("Failure trying to append Structure S1 to file.\n"), std::string::npos) << out;
            EXPECT_NE(out.find("\nThe SID data were imported in part: 1 record was not stored in the data base.\n"),
                      std::string::npos)
                << out;
        }
        Structure s1;
        EXPECT_FALSE(readStructure("S1", s1));
        EXPECT_EQ(outOfDate(), std::set<std::string>{"R1"}) << out;
    }
}

// ---- Widening the reaches the structures name -----------------------------------------------

// The study of SidImportMarksTest with two more reaches of Creek: R4 with no stations, R5 none
// (a "DR" record of the file adds it). The reach and structure records an import stores are read
// from the table files, the study closed.
class SidImportWideningTest : public SidImportMarksTest {
protected:
    void SetUp() override
    {
        SidImportMarksTest::SetUp();
        if (HasFatalFailure()) return;
        addReach("Creek", "R4", -901.0, -901.0, -901.0);
    }

    // The study folder replaced by a copy of the one given, and opened.
    void studyAsIn(const fs::path& from)
    {
        if (study) closeStudy();
        fs::remove_all(folder);
        fs::copy(from, folder, fs::copy_options::recursive);
        openStudy();
    }
    // The study as it stands copied into root/name (closed for the copy).
    fs::path keptAs(const std::string& name)
    {
        closeStudy();
        const fs::path kept = root / name;
        fs::copy(folder, kept, fs::copy_options::recursive);
        openStudy();
        return kept;
    }

    struct Stored {
        std::vector<testsupport::DbfRecord> reaches;
        std::vector<testsupport::DbfRecord> structures;
    };
    Stored stored()
    {
        closeStudy();
        Stored tables{testsupport::tableRecords(fs::path(folder) / (std::string(DamageReachList::kTableName) + ".dbf")),
                      testsupport::tableRecords(fs::path(folder) / "STRUCT.dbf")};
        openStudy();
        return tables;
    }

    // The file imported a reach or a structure at a time (testsupport::inventoryByGroup), as the
    // import stored it structure by structure; the answer of the first run that did not end 0.
    int importByGroup(const std::string& text)
    {
        int first = 0;
        for (const std::string& group : testsupport::inventoryByGroup(text))
            if (const int rc = importFile(group); rc != 0 && first == 0) first = rc;
        return first;
    }

    double station(const std::string& reach, int which)
    {
        DamageReach stored;
        return readReach("Creek", reach, stored) ? stored.getStation(which) : -1.0;
    }
    std::vector<double> stations(const std::string& reach)
    {
        return {station(reach, DamageReach::kBeginning), station(reach, DamageReach::kIndex),
                station(reach, DamageReach::kEnding)};
    }

    static std::string reachLine(const std::string& name, const std::string& index)
    {
        return Columns("DR").put(3, name).put(73, index).str() + "\n";
    }

    // What the comparison with the import a group at a time leaves out: the date of a store, the
    // reach a structure was counted in when it was stored, and the sort key, which one run gives
    // each new structure after its first as that one's (each import by group is a run of its own).
    static inline const std::set<std::string> kStoreDetails = {"DATE", "ID_IA_CALC", "SORT_KEY"};
};

// In station order, with the reaches named in turn: R1 widened at both ends, R2 below its beginning,
// R4 given its index station by a "DR" record after the first structure that names it (without a
// station) and widened beyond it, R5 named before the file adds it (that structure widens nothing)
// and then in lower case. Each reach is stored at the span the import structure by structure gives
// it, and so is every structure, but for the reach it was counted in when it was stored; the
// stage-damage functions of the reaches whose structures moved are out of date, and only those:
// S4 counts in R1 from its store on, never in R3.
TEST_F(SidImportWideningTest, EachReachTakesTheSpanTheImportStructureByStructureGivesIt)
{
    const std::string text = occupancyLine() + structureLines("S1", "150") + structureLines("S3", "260") +
                             structureLines("T1", "", "R4") + reachLine("R4", "500") + structureLines("S4", "310") +
                             structureLines("T2", "520", "R4") + structureLines("U1", "580", "R5") +
                             reachLine("R5", "610") + structureLines("U2", "650", "R5") +
                             structureLines("U3", "590", "r5") + structureLines("S5", "90") +
                             structureLines("S6", "180", "R2");
    const fs::path before = keptAs("before");
    ASSERT_EQ(importFile(text), 0) << output();
    const struct {
        const char* reach;
        std::vector<double> stations;  // beginning, index, ending
    } spans[] = {
        {"R1", {90.0, 150.0, 310.0}},   {"R2", {180.0, 250.0, 299.0}},   {"R3", {300.0, 350.0, 399.0}},
        {"R4", {499.9999, 500.0, 520.0}}, {"R5", {590.0, 610.0, 650.0}},
    };
    for (const auto& span : spans) EXPECT_EQ(stations(span.reach), span.stations) << span.reach;
    EXPECT_EQ(outOfDate(), (std::set<std::string>{"R1", "R2"})) << output();
    const Stored whole = stored();

    studyAsIn(before);
    ASSERT_EQ(importByGroup(text), 0) << output();
    const Stored byGroup = stored();
    EXPECT_EQ(testsupport::recordsDiffering(whole.reaches, byGroup.reaches, kStoreDetails), std::vector<std::string>{});
    EXPECT_EQ(testsupport::recordsDiffering(whole.structures, byGroup.structures, kStoreDetails),
              std::vector<std::string>{});
    EXPECT_EQ(whole.structures.size(), 11u);
}

// The reach table refuses every write: each reach the structures widen is told once, by its name
// and its stream, however many of its structures lie beyond it, the structures are stored into the reaches as they stand, and
// the run fails counting one record a reach.
TEST_F(SidImportWideningTest, AReachWhoseWidenedRecordIsRefusedIsToldOnceAndItsStructuresAreStored)
{
    const std::string text = occupancyLine() + structureLines("S1", "210") + structureLines("S3", "260") +
                             structureLines("S6", "180", "R2") + structureLines("S4", "310") +
                             structureLines("S7", "170", "R2");
    // The occupancy type is there before, so that each import by group stores no more than the file's
    // reach and structure.
    ASSERT_EQ(importFile(occupancyLine()), 0);
    const fs::path before = keptAs("before");
    const Stored reachesBefore = stored();
    const auto importRefused = [&](const std::function<int()>& import) {
        const testsupport::OpenFileWritesRefused refused(fs::path(folder) +=
                                                         "/" + std::string(DamageReachList::kTableName) + ".dbf");
        EXPECT_TRUE(refused.active());
        return import();
    };

    EXPECT_EQ(importRefused([&] { return importFile(text); }), kStatusRecordIncomplete);
    const std::string out = output();
    // Each line names the reach and its stream.
    for (const char* reach : {"R1", "R2"}) {
        const std::string told = "Failure to replace the reach record " + std::string(reach) + " of stream Creek in the database\n";
        int tellings = 0;
        for (std::size_t at = out.find(told); at != std::string::npos; at = out.find(told, at + 1)) ++tellings;
        EXPECT_EQ(tellings, 1) << reach << "\n" << out;
    }
    EXPECT_NE(out.find("\nThe SID data were imported in part: 2 records were not stored in the data base.\n"),
              std::string::npos)
        << out;
    for (const char* name : {"S1", "S3", "S4", "S6", "S7"})
        EXPECT_NE(out.find("Structure " + std::string(name) + " Appended to file.\n"), std::string::npos)
            << name << "\n" << out;
    const Stored whole = stored();
    EXPECT_EQ(testsupport::recordsDiffering(whole.reaches, reachesBefore.reaches, {}), std::vector<std::string>{});

    studyAsIn(before);
    EXPECT_EQ(importRefused([&] { return importByGroup(text); }), kStatusRecordIncomplete);
    const Stored byGroup = stored();
    EXPECT_EQ(testsupport::recordsDiffering(whole.structures, byGroup.structures, {"DATE", "SORT_KEY"}),
              std::vector<std::string>{});
    EXPECT_EQ(whole.structures.size(), 6u);
}

// Killed at any write, the import leaves R1 at its span before the import or at the span the
// whole file gives it, the latter from before its first structure's store on, with the function of
// R1 out of date.
TEST_F(SidImportWideningTest, KilledAtAnyWriteTheImportLeavesAReachAtItsOldSpanOrItsWholeOne)
{
    writeFile(root / "inventory.sid",
              occupancyLine() + structureLines("S1", "150") + structureLines("S3", "260") + structureLines("S4", "310"));
    const fs::path made = keptAs("made");
    closeStudy();
    const int writes = testsupport::forEachKillPoint(
        [&] {
            fs::remove_all(folder);
            fs::copy(made, folder, fs::copy_options::recursive);
        },
        [&] {
            if (!importtest::openStudyInChild(root, "Creek")) return false;
            SidImport import;
            static_cast<void>(import.import((root / "inventory.sid").string(), "Creek", "North"));
            return true;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            openStudy();
            if (HasFatalFailure()) return;
            const std::vector<double> span = stations("R1");
            const bool whole = span == std::vector<double>{100.0, 150.0, 310.0};
            EXPECT_TRUE(whole || span == (std::vector<double>{100.0, 150.0, 199.0}))
                << span[0] << " " << span[1] << " " << span[2];
            Structure structure;
            for (const char* name : {"S1", "S3", "S4"}) {
                if (readStructure(name, structure)) {
                    EXPECT_TRUE(whole) << name << " is stored";
                }
            }
            if (whole) {
                EXPECT_EQ(outOfDate().count("R1"), 1u);
            }
            closeStudy();
        });
    EXPECT_GT(writes, 0);
    openStudy();
}

} // namespace
