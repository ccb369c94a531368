// Keyword import of occupancy types (depth-damage tables of the four components with their
// uncertainty and the five value uncertainties of the "Struct" line) and of structures.

#include "import_study_fixture.h"

#include "DamageCategory.h"

#include "DamageFunction.h"
#include "Structure.h"
#include "StructureModule.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;
using importtest::structureKey;
using importtest::structureRecord;

const std::string kOccupancyKey = line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"});

class EconomicsImport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }
    DamageFunction occupancyType(const std::string& name)
    {
        DamageFunction type;
        EXPECT_EQ(study().mp_damageFunctionList->readByName(name, type), 0) << name;
        return type;
    }
    // Imports an occupancy type of the name from its Stage row (line 2), its S row (line 3) and the
    // rows after them (code and values, tab-separated): stored when nothing is told, else refused
    // with the lines told.
    void expectRowsStoredOrRefused(const std::string& name, const std::vector<std::string>& rows,
                                   const std::string& told)
    {
        std::string text = kOccupancyKey + line({name, "Homes", "Res", "Stage", "0", "1", "2"}) +
                           line({name, "", "", "S", "0", "20", "40"});
        for (const std::string& row : rows) text += line({name, "", "", row});
        const auto run = fixture.runImport(text + "\r\n");
        ASSERT_EQ(run.result, 0);
        DamageFunction stored;
        EXPECT_EQ(study().mp_damageFunctionList->readByName(name, stored) == 0, told.empty()) << run.log;
        EXPECT_EQ(run.failed, told.empty() ? 0 : 1) << run.log;
        if (!told.empty()) {
            EXPECT_TRUE(run.logHas(told)) << run.log;
        }
    }
    Structure structure(const std::string& name)
    {
        Structure s;
        StructureList& list = *study().mp_structureList;
        EXPECT_EQ(list.selectSortOrder(1), 0);
        EXPECT_EQ(list.seekName(name), 0) << name;
        EXPECT_EQ(list.readCurrentStructure(s), 0);
        return s;
    }
    ImportStudy fixture;
};

TEST_F(EconomicsImport, OccupancyTypeKeepsEveryTableAndAllFiveValueUncertainties)
{
    const std::string text =
        kOccupancyKey + line({"RES1", "One story, no basement", "Res", "Stage", "-2", "0", "2", "4"}) +
        line({"RES1", "", "", "S ", "0", "10", "30", "50"}) + line({"RES1", "", "", "SN", "1", "2", "3", "4"}) +
        line({"RES1", "", "", "C ", "0", "5", "15", "25"}) + line({"RES1", "", "", "CTL", "0", "4", "12", "20"}) +
        line({"RES1", "", "", "CTU", "0", "6", "18", "30"}) + line({"RES1", "", "", "O ", "0", "1", "2", "3"}) +
        line({"RES1", "", "", "OL", "0.1", "0.1", "0.1", "0.1"}) + line({"RES1", "", "", "A ", "0", "20", "60", "100"}) +
        line({"RES1", "", "", "Struct", "N", "", "0.5", "", "T", "", "0.9", "1.1", "L", "0.6", "0.2", "", "N", "0.3",
              "0.1", "", "T", "0.25", "0.8", "1.2"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountOccupancyTypes), 1) << run.log;

    DamageFunction type = occupancyType("RES1");
    EXPECT_EQ(type.getDescription(), "One story, no basement");
    EXPECT_EQ(type.getCategoryName(), "Res");
    EXPECT_EQ(type.getDirectDollar(), 0);

    const UncertainPairedData* structureTable = type.getComponentTable(0);
    ASSERT_EQ(structureTable->getNumRows(), 4);
    EXPECT_EQ(structureTable->getErrorType(), 1);
    double x = 0, y = 0, sd = 0, low = 0, high = 0;
    ASSERT_EQ(structureTable->getRowWithStdDev(3, x, y, sd), 0);
    EXPECT_DOUBLE_EQ(x, 4.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
    EXPECT_DOUBLE_EQ(sd, 4.0);
    const UncertainPairedData* content = type.getComponentTable(1);
    ASSERT_EQ(content->getNumRows(), 4);
    EXPECT_EQ(content->getErrorType(), 3);
    ASSERT_EQ(content->getRowWithBounds(2, x, y, low, high), 0);
    EXPECT_DOUBLE_EQ(y, 15.0);
    EXPECT_DOUBLE_EQ(low, 12.0);
    EXPECT_DOUBLE_EQ(high, 18.0);
    EXPECT_EQ(type.getComponentTable(2)->getErrorType(), 2);
    EXPECT_EQ(type.getComponentTable(3)->getErrorType(), 0);
    EXPECT_EQ(type.getComponentTable(3)->getNumRows(), 4);

    struct Expected {
        int index, kind;
        double p1, p2;
    };
    for (const Expected& e : {Expected{DamageFunction::kFirstFloor, 1, 0.5, 0}, Expected{DamageFunction::kStructureValue, 3, 0.9, 1.1},
                              Expected{DamageFunction::kContentValue, 2, 0.2, 0}, Expected{DamageFunction::kOtherValue, 1, 0.1, 0},
                              Expected{DamageFunction::kCarValue, 3, 0.8, 1.2}}) {
        ErrorDistribution d;
        ASSERT_EQ(type.getErrorDistribution(e.index, d), 0);
        EXPECT_EQ(d.getType(), e.kind) << "distribution " << e.index;
        if (e.kind == 1 || e.kind == 2) {
            EXPECT_DOUBLE_EQ(d.getStdDev(), e.p1) << "distribution " << e.index;
        }
        if (e.kind == 3) {
            EXPECT_DOUBLE_EQ(d.getTriangularLow(), e.p1) << "distribution " << e.index;
            EXPECT_DOUBLE_EQ(d.getTriangularHigh(), e.p2) << "distribution " << e.index;
        }
    }
    EXPECT_DOUBLE_EQ(type.getContentRatio(), 0.6);
    EXPECT_DOUBLE_EQ(type.getOtherRatio(), 0.3);
}

TEST_F(EconomicsImport, DollarCodeMakesADirectDollarTypeAndAnotherNameStoresThePendingType)
{
    const std::string text = kOccupancyKey + line({"SHED", "Sheds", "Res", "Stage", "0", "1", "2"}) +
                             line({"SHED", "", "", "s$", "0", "500", "900"}) +
                             line({"BARN", "Barns", "Res", "Stage", "0", "1"}) + line({"BARN", "", "", "SN", "1", "2"}) +
                             line({"BARN", "", "", "S", "0", "50"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountOccupancyTypes), 2) << run.log;
    EXPECT_EQ(occupancyType("SHED").getDirectDollar(), 1);
    EXPECT_EQ(occupancyType("SHED").getComponentTable(0)->getNumRows(), 3);
    // The S row came last: the table takes no uncertainty.
    EXPECT_EQ(occupancyType("BARN").getComponentTable(0)->getErrorType(), 0);
    EXPECT_EQ(occupancyType("BARN").getComponentTable(0)->getNumRows(), 2);
}

// A row the type cannot take leaves it incomplete: the type is refused whole, as one with a bad
// number is, and the category its lines name is not added.
TEST_F(EconomicsImport, UnrecognisedParameterCodeIsToldWithItsLineAndTheTypeIsRefused)
{
    const std::string text = kOccupancyKey + line({"RES2", "Two story", "Homes", "Stage", "0", "1"}) +
                             line({"RES2", "", "", "X", "7", "8"}) + line({"RES2", "", "", "S", "0", "40"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas(" Error, unrecognized parameter code (X) for Occupancy Code (RES2).\nValid Codes are: \n"
                           "\tSTAGE\n\tS\n"))
        << run.log;
    EXPECT_TRUE(run.logHas("\tAU\n\tSTRUCT\n    Input line 3.\n")) << run.log;
    EXPECT_TRUE(run.logHas("The Occupancy Type RES2 is refused: a line of it holds a parameter code the import does "
                           "not know (see the warning above).\n    Input line 2.\n"))
        << run.log;
    EXPECT_EQ(run.failed, 1) << run.log;
    EXPECT_NE(std::find(fixture.host().texts(RecordingHost::Kind::ImportStatus).begin(),
                        fixture.host().texts(RecordingHost::Kind::ImportStatus).end(),
                        " Error, unrecognized parameter code (X) for Occupancy Code (RES2)."),
              fixture.host().texts(RecordingHost::Kind::ImportStatus).end());
    DamageFunction type;
    EXPECT_NE(study().mp_damageFunctionList->readByName("RES2", type), 0);
    DamageCategory category;
    EXPECT_NE(study().mp_damageCategoryList->readByName("Homes", category), 0);
}

TEST_F(EconomicsImport, StructureTakesEveryFieldOfItsRecord)
{
    const std::string text =
        line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
        line({"R1", "", "Main Creek", "0", "2000", "Both", "1000"}) +
        line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
        line({"R1", "", "Side Creek", "0", "2000", "Both", "1000"}) + structureKey() +
        structureRecord({{"Struc_Name", "S-001"},   {"Struc_Desc", "Corner house"}, {"Cat_Name", "Res"},
                         {"Stream_Name", "Main Creek"}, {"Occ_Name", "RES1"},  {"Station", "1,250.5"},
                         {"Bank", "Both"},           {"Year", "1975"},        {"Struc_Val", "125,000"},
                         {"Cont_Val", "62500"},      {"Other_Val", "1000"},   {"Car_Val", "15000"},
                         {"Use_FF", "1"},            {"1F_Stage", "101.5"},   {"Grnd_Stage", "100"},
                         {"Found_Ht", "1.5"},        {"Begin_Damg", "-0.5"},  {"Auto_Diff", "0.2"},
                         {"Street", "12 Elm St"},    {"City", "Riverton"},    {"State", "KS"},
                         {"Zip", "66000"},           {"North", "5000.25"},    {"East", "7000.75"},
                         {"Zone", "3"},              {"Num_Struct", "2"},     {"Notes", "line one|line two"},
                         {"Mod_Name", "North side"}, {"SID_Rch", "R1"},       {"ImageFName", "house.jpg"},
                         {"NUM_CARS", "2"},          {"PARCEL_NUM", "P-17"}});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountStructures), 1) << run.log;
    // The module the structure names is added, assigned to no plan or year: told.
    EXPECT_EQ(run.warnings, 1) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 6: the structure module \"North side\" that the import added for the "
                           "structure \"S-001\" is assigned to no plan or year"))
        << run.log;

    Structure s = structure("S-001");
    EXPECT_EQ(s.getDescription(), "Corner house");
    EXPECT_EQ(s.getCategoryName(), "Res");
    EXPECT_EQ(s.getStreamName(), "Main Creek");
    EXPECT_EQ(s.getOccupancyTypeName(), "RES1");
    EXPECT_DOUBLE_EQ(s.getStation(), 1250.5);
    EXPECT_EQ(s.getBank(), 2);  // "Both" is both banks
    EXPECT_EQ(s.getYearInPlace(), 1975);
    EXPECT_DOUBLE_EQ(s.getValue(0), 125000.0);
    EXPECT_DOUBLE_EQ(s.getValue(1), 62500.0);
    EXPECT_DOUBLE_EQ(s.getValue(2), 1000.0);
    EXPECT_DOUBLE_EQ(s.getValue(3), 15000.0);
    EXPECT_EQ(s.getFirstFloorFlag(), 1);
    EXPECT_DOUBLE_EQ(s.elevation(Structure::kFirstFloor), 101.5);
    EXPECT_DOUBLE_EQ(s.elevation(Structure::kGround), 100.0);
    EXPECT_DOUBLE_EQ(s.elevation(Structure::kFoundationHeight), 1.5);
    EXPECT_DOUBLE_EQ(s.elevation(Structure::kZeroDamageDepth), -0.5);
    EXPECT_DOUBLE_EQ(s.elevation(Structure::kAutoDifference), 0.2);
    EXPECT_EQ(s.getStreet(), "12 Elm St");
    EXPECT_EQ(s.getCity(), "Riverton");
    EXPECT_EQ(s.getState(), "KS");
    EXPECT_EQ(s.getZipCode(), "66000");
    EXPECT_DOUBLE_EQ(s.northing, 5000.25);
    EXPECT_DOUBLE_EQ(s.easting, 7000.75);
    EXPECT_DOUBLE_EQ(s.zone, 3.0);
    EXPECT_EQ(s.numberOfStructures, 2);
    EXPECT_EQ(s.getMetaData(), "line one\nline two");
    EXPECT_EQ(s.getModuleName(), "North side");
    const int mainCreek = study().mp_streamList->findIdByName("Main Creek");
    EXPECT_EQ(s.getUserReachId(), study().mp_damageReachList->findIdByNameInStream(mainCreek, "R1"));
    EXPECT_EQ(s.getImageFileName(), "house.jpg");
    EXPECT_EQ(s.numberOfCars, 2);
    EXPECT_EQ(s.getParcelNumber(), "P-17");

    // The occupancy type the study lacked is made in the structure's category.
    DamageFunction made = occupancyType("RES1");
    EXPECT_EQ(made.getDescription(), "Occupancy Type added during import of Structures");
    EXPECT_EQ(made.getCategoryName(), "Res");
    StructureModule module;
    ASSERT_EQ(study().mp_structureModuleAssignedManager->getModuleData()->readByName("North side", module), 0);
    EXPECT_EQ(module.getDescription(), "Added during import of Economics");
}

// The study dates what it stores; a record that gives its date keeps it, on an append and on a
// rewrite, and one without a date is dated by the store.
TEST_F(EconomicsImport, StructureKeepsTheDateItsRecordGives)
{
    const auto first = fixture.runImport(
        structureKey() + structureRecord({{"Struc_Name", "Dated"}, {"Date", "Mon Jan 05 10:00:00 2015"}}) +
        structureRecord({{"Struc_Name", "Undated"}}));
    ASSERT_EQ(first.result, 0);
    EXPECT_EQ(first.count(AsciiImport::kCountStructures), 2) << first.log;
    EXPECT_EQ(structure("Dated").getDate(), "Mon Jan 05 10:00:00 2015");
    const std::string stamped = structure("Undated").getDate();
    EXPECT_FALSE(stamped.empty());
    EXPECT_NE(stamped, "Mon Jan 05 10:00:00 2015");

    const auto second = fixture.runImport(
        structureKey() + structureRecord({{"Struc_Name", "Dated"}, {"Date", "Tue Feb 03 09:00:00 2015"}}), "again.txt");
    ASSERT_EQ(second.result, 0);
    EXPECT_EQ(second.count(AsciiImport::kCountStructures), 1) << second.log;
    EXPECT_EQ(structure("Dated").getDate(), "Tue Feb 03 09:00:00 2015");
    EXPECT_EQ(study().mp_structureList->getRecordCount(), 2);
}

TEST_F(EconomicsImport, StructureRulesBanksFirstFloorAndRefusedRecords)
{
    const std::string text =
        structureKey() +
        structureRecord({{"Struc_Name", "A"}, {"Cat_Name", "Res"}, {"Stream_Name", "Main Creek"}, {"Occ_Name", "RES1"},
                         {"Station", "10"}, {"Bank", "right"}, {"Struc_Val", "1000"}, {"Use_FF", "0"},
                         {"1F_Stage", "101"}, {"North", "1,234.5"}}) +
        structureRecord({{"Struc_Desc", "no name"}, {"Station", "20"}}) +
        structureRecord({{"Struc_Name", "B"}, {"Cat_Name", "Res"}, {"Stream_Name", "Main Creek"}, {"Occ_Name", "RES1"},
                         {"Station", "30"}, {"Bank", "1"}, {"Struc_Val", "2000"}, {"Car_Val", "500"}});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountStructures), 2) << run.log;
    Structure a = structure("A");
    EXPECT_EQ(a.getBank(), 1);
    EXPECT_EQ(a.getFirstFloorFlag(), 1);  // a first floor without a ground stage
    EXPECT_DOUBLE_EQ(a.northing, 1.0);    // a northing reads up to its separator
    EXPECT_TRUE(run.logHas("Warning, line 2: the number field \"1,234.5\"")) << run.log;
    Structure b = structure("B");
    EXPECT_EQ(b.getBank(), 1);
    EXPECT_DOUBLE_EQ(b.getValue(3), 500.0);
    EXPECT_EQ(b.getFirstFloorFlag(), 0);
    EXPECT_TRUE(run.logHas("Structure has no name and was not written to the database. Record Number 3\n")) << run.log;
    EXPECT_EQ(study().mp_structureList->getRecordCount(), 2);
}

// A standard deviation below 0 that is not -901 (one not given) refuses the occupancy type: in a
// depth-damage row, or in the uncertainty of the first floor or of a value; the warning names the
// line of that row, not the type's first line.
TEST_F(EconomicsImport, NegativeStandardDeviationsRefuseTheOccupancyType)
{
    const struct {
        const char* name;
        std::vector<std::string> row;  // after the name and two empty fields
        bool refused;
    } cases[] = {
        {"RowSd", {"SN", "0", "-2", "4"}, true},                                   // a depth-damage row
        {"RowSdl", {"SL", "0", "0.1", "-0.1"}, true},                              // a log-normal one
        {"FloorSd", {"Struct", "N", "", "-0.5", ""}, true},                        // the first floor
        {"ContentSd", {"Struct", "", "", "", "", "", "", "", "", "L", "0.5", "-0.1", ""}, true}, // the content value
        {"FloorUnset", {"Struct", "N", "", "", ""}, false},                        // a deviation not given
        {"Bounds", {"Struct", "T", "", "-1", "1"}, false},                         // triangular bounds are stages
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row = std::string(c.name) + "\t\t";
        for (const std::string& field : c.row) row += "\t" + field;
        const auto run = fixture.runImport(kOccupancyKey + line({c.name, "Homes", "Res", "Stage", "0", "1", "2"}) +
                                           line({c.name, "", "", "S", "0", "20", "40"}) + row + "\r\n");
        ASSERT_EQ(run.result, 0);
        DamageFunction stored;
        EXPECT_EQ(study().mp_damageFunctionList->readByName(c.name, stored) == 0, !c.refused) << run.log;
        EXPECT_EQ(run.failed, c.refused ? 1 : 0) << run.log;
        if (c.refused) {
            EXPECT_TRUE(run.logHas("Warning, line 4: the occupancy type \"" + std::string(c.name) +
                                   "\" holds a standard deviation below 0, which no spread can be; it is refused.\n"
                                   "Failure to store Occupancy Type " + c.name +
                                   "\nInvalid probability distribution or distribution type\n    Input line 2.\n"))
                << run.log;
        }
    }
}

// A depth-damage table whose uncertainty type needs a deviation, or both triangular limits, in
// every row refuses the occupancy type when a row gives none (a cell left empty, or no such row):
// the warning names the line of the row at fault (the type's first line when there is none) and
// its code. Without uncertainty a cell left empty is a value not given.
TEST_F(EconomicsImport, DepthDamageRowsWithoutTheErrorTheirTypeNeedsRefuseTheOccupancyType)
{
    const struct {
        const char* name;
        // Code and values, tab-separated, after the Stage row (line 2) and the S row (line 3).
        std::vector<std::string> rows;
        std::string warning;  // none when the type is stored
    } cases[] = {
        {"SnCell", {"SN\t1\t\t3\t4"},
         "line 4: the occupancy type \"SnCell\" gives no SN value for ordinate 2"},
        {"SlCell", {"SL\t0.1\t\t0.1"},
         "line 4: the occupancy type \"SlCell\" gives no SL value for ordinate 2"},
        {"StuOnly", {"STU\t5\t25\t45"},
         "line 2: the occupancy type \"StuOnly\" gives no STL value for ordinate 1"},
        {"StuCell", {"STL\t0\t15\t35", "STU\t5\t\t45\t50"},
         "line 5: the occupancy type \"StuCell\" gives no STU value for ordinate 2"},
        {"CarAn", {"A\t0\t30\t60", "AN\t\t3\t6"},
         "line 5: the occupancy type \"CarAn\" gives no AN value for ordinate 1"},
        {"SnComplete", {"SN\t1\t2\t3"}, ""},
        // The last code of a component gives its type: here none.
        {"SnFirst", {"SN\t1\t\t3\t4", "S\t0\t20\t40"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRowsStoredOrRefused(c.name, c.rows,
                                  c.warning.empty() ? ""
                                                    : "Warning, " + c.warning +
                                                          " (its error type needs one in every row); it is refused.\n"
                                                          "Failure to store Occupancy Type " + c.name +
                                                          "\nA data record is not complete.\n    Input line 2.\n");
    }
}

// A triangular lower value above its upper value refuses the occupancy type: in the depth-damage
// rows of a component (its TL and TU rows) or in the STRUCT row's uncertainty of a value; the
// warning names the line of the lower values and both codes.
TEST_F(EconomicsImport, TriangularLimitsTheWrongWayRoundRefuseTheOccupancyType)
{
    const struct {
        const char* name;
        // Code and values, tab-separated, after the Stage row (line 2) and the S row (line 3).
        std::vector<std::string> rows;
        std::string warning;  // none when the type is stored
    } cases[] = {
        {"StlAbove", {"STL\t0\t25\t35", "STU\t5\t20\t45"},
         "line 4: the occupancy type \"StlAbove\" gives the lower value 25 above the upper value 20 for ordinate 2 "
         "(STL, and STU on line 5)"},
        {"CtlAbove", {"C\t0\t10\t20", "CTU\t0\t12\t15", "CTL\t0\t8\t18"},
         "line 6: the occupancy type \"CtlAbove\" gives the lower value 18 above the upper value 15 for ordinate 3 "
         "(CTL, and CTU on line 5)"},
        {"StructAbove", {"Struct\t\t\t\t\t\t\t\t\tT\t50\t110\t90"},
         "line 4: the occupancy type \"StructAbove\" gives the lower value 110 above the upper value 90 for the "
         "content value (STRUCT)"},
        {"StlBelow", {"STL\t0\t15\t35", "STU\t5\t25\t45"}, ""},
        {"StructBelow", {"Struct\t\t\t\t\t\t\t\t\tT\t50\t90\t110"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRowsStoredOrRefused(c.name, c.rows,
                                  c.warning.empty() ? ""
                                                    : "Warning, " + c.warning +
                                                          "; it is refused.\nFailure to store Occupancy Type " +
                                                          c.name +
                                                          "\nError, triangular distribution, maximum is less than "
                                                          "minimum\n    Input line 2.\n");
    }
}

// The values of an occupancy-type row end at the line's 100th field: with "Start_Data" in the
// fifth, a row takes 96 values, and the values after them are told in a warning.
TEST_F(EconomicsImport, OccupancyRowValuesBeyondTheLinesHundredthFieldAreTold)
{
    for (const int given : {96, 98}) {
        SCOPED_TRACE(given);
        std::string stages = "Wide\tHomes\tRes\tStage", damages = "Wide\t\t\tS";
        for (int k = 0; k < given; ++k) {
            stages += "\t" + std::to_string(k);
            damages += "\t" + std::to_string(k < 50 ? k : 50);
        }
        const auto run = fixture.runImport(kOccupancyKey + stages + "\r\n" + damages + "\r\n");
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.count(AsciiImport::kCountOccupancyTypes), 1) << run.log;
        EXPECT_EQ(occupancyType("Wide").getComponentTable(0)->getNumRows(), 96);
        const bool told = given > 96;
        EXPECT_EQ(run.warnings, told ? 2 : 0) << run.log;
        for (const int lineNumber : {2, 3})
            EXPECT_EQ(run.logHas("Warning, line " + std::to_string(lineNumber) +
                                 ": the row holds 98 values; only the first 96 were read (a row's values end at the "
                                 "line's 100th field).\n"),
                      told)
                << run.log;
    }
}

// A structure that names a category, stream, occupancy type or module the study lacks adds it
// when it is stored, and the log names what was added.
TEST_F(EconomicsImport, WhatAStructureAddsToTheStudyIsNamedInTheLog)
{
    const std::map<std::string, std::string> names = {{"Cat_Name", "Com"}, {"Stream_Name", "New Creek"},
                                                      {"Occ_Name", "COM1"}, {"Mod_Name", "Shops"},
                                                      {"Station", "10"},   {"Struc_Val", "100"}};
    auto record = [&](const std::string& structure) {
        std::map<std::string, std::string> values = names;
        values["Struc_Name"] = structure;
        return structureRecord(values);
    };
    const auto run = fixture.runImport(structureKey() + record("S1") + record("S2"));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountStructures), 2) << run.log;
    for (const std::string added : {"damage category Com", "stream New Creek", "occupancy type COM1",
                                     "structure module Shops"}) {
        const std::string told = "The " + added + " was not in the study; it was added for the structure S1 (input "
                                                  "line 2).\n";
        EXPECT_TRUE(run.logHas(told)) << run.log;
        EXPECT_EQ(run.log.find(told), run.log.rfind(told)) << "told once";
    }
    EXPECT_FALSE(run.logHas("for the structure S2")) << run.log;
    // Each structure stored holds what was added for it; the occupancy type is made in its category.
    for (const std::string name : {"S1", "S2"}) {
        Structure s = structure(name);
        EXPECT_EQ(s.getCategoryName(), "Com") << name;
        EXPECT_EQ(s.getStreamName(), "New Creek") << name;
        EXPECT_EQ(s.getOccupancyTypeName(), "COM1") << name;
        EXPECT_EQ(s.getModuleName(), "Shops") << name;
    }
    EXPECT_EQ(occupancyType("COM1").getCategoryName(), "Com");
}

}  // namespace
