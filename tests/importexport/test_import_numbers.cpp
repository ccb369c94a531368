// Numbers of a keyword file that the study cannot hold: no number at all ("abc"), not finite
// ("nan", "inf", "1e309") or too wide for the field they go to. Each is refused with a warning
// naming its line and keyword, its record is refused as the import refuses other bad records, and
// nothing of it is stored.

#include "import_study_fixture.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "YearList.h"
#include "Structure.h"
#include "StructureList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;
using importtest::structureKey;
using importtest::structureRecord;

const std::string kStructureKey =
    line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Bank", "Struc_Val", "Use_FF", "1F_Stage"});
const std::string kStageDamageKey =
    line({"SD_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "Category", "", "Desc", ""});

std::string structure(const std::string& name, const std::string& value, const std::string& firstFloor)
{
    return line({name, "Res", "Main Creek", "RES1", "10", "Left", value, "1", firstFloor});
}

std::string stageDamage(const std::string& name, const std::string& reach, const std::string& damage)
{
    return kStageDamageKey + line({name, "", "Without", "", "2010", "", "Main Creek", "", reach, "", "Res", "", ""}) +
           line({"", "", "TStage", "90", "95", "100"}) + line({"", "", "T", "0", damage, "700"}) +
           line({"", "", "TN", "0", "10", "70"});
}

class NumberImport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }

    // A file whose first record after its key gives the number to the keyword (the structure
    // "Bad" or the stage-damage function "Bad"), followed by a sound record of the same kind.
    static std::string fileWith(const std::string& keyword, const std::string& number)
    {
        if (keyword == "T") return stageDamage("Bad", "R1", number) + stageDamage("Good", "R2", "150");
        const bool value = keyword == "Struc_Val";
        return kStructureKey + structure("Bad", value ? number : "1000", value ? "101" : number) +
               structure("Good", "1000", "101");
    }
    // The line of the number in its file.
    static int lineOf(const std::string& keyword) { return keyword == "T" ? 4 : 2; }
    bool badStored(const std::string& keyword)
    {
        if (keyword == "T") {
            AggregateDamageFunction function;
            return study().mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2010",
                                                                              "Main Creek", "R1", "Res") == 0;
        }
        StructureList& list = *study().mp_structureList;
        EXPECT_EQ(list.selectSortOrder(1), 0);
        return list.seekName("Bad") == 0;
    }
    ImportStudy fixture;
};

TEST_F(NumberImport, NumbersTheStudyCannotHoldRefuseTheirRecord)
{
    struct Case {
        const char* keyword;
        std::string number;
        const char* why;
    };
    std::vector<Case> cases;
    for (const char* keyword : {"Struc_Val", "1F_Stage", "T"})
        for (const char* text : {"nan", "inf", "-inf", "1e309"}) cases.push_back({keyword, text, "is not a finite number"});
    // Too wide: a structure value of 17 characters for its field of 16, a first-floor stage of 13
    // for its field of 10, a function ordinate beyond the single precision the computations take.
    cases.push_back({"Struc_Val", "1e12", "is too wide for its field (16 characters, 3 decimals)"});
    cases.push_back({"1F_Stage", "123456789.123", "is too wide for its field (10 characters, 3 decimals)"});
    cases.push_back({"T", "1e39", "is beyond the range of the function's tables"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.number);
        const auto run = fixture.runImport(fileWith(c.keyword, c.number));
        ASSERT_EQ(run.result, 0);
        EXPECT_TRUE(run.logHas("Warning, line " + std::to_string(lineOf(c.keyword)) + ": the number \"" + c.number +
                               "\" of " + c.keyword + " " + c.why + "; the record is refused."))
            << run.log;
        EXPECT_EQ(run.failed, 1) << run.log;
        EXPECT_GE(run.stored, 1) << "the sound record is stored\n" << run.log;
        EXPECT_FALSE(badStored(c.keyword)) << "nothing of the refused record is stored";
    }
}

// Structure fields: one that holds no number, or a whole number its field cannot hold (the year
// in place has 4 characters, the first-floor flag 1, the number of structures 6, the number of
// cars 8 with a decimal), refuses the structure.
TEST_F(NumberImport, StructureFieldsWithoutANumberOrTooLargeForTheirFieldRefuseTheStructure)
{
    const struct {
        const char* keyword;
        const char* text;
        std::string why;
    } cases[] = {
        {"Struc_Val", "abc", "holds no number"},
        {"1F_Stage", "-", "holds no number"},
        {"North", "n/a", "holds no number"},
        {"Year", "abc", "holds no number"},
        {"Year", "999999", "is too wide for its field (4 characters, 0 decimals)"},
        {"Year", "2147483648", "does not fit a whole-number field"},
        {"Use_FF", "2147483648", "does not fit a whole-number field"},
        {"Use_FF", "12", "is too wide for its field (1 characters, 0 decimals)"},
        {"Num_Struct", "2147483648", "does not fit a whole-number field"},
        {"Num_Struct", "1234567", "is too wide for its field (6 characters, 0 decimals)"},
        {"NUM_CARS", "2147483648", "does not fit a whole-number field"},
        {"NUM_CARS", "two", "holds no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.text);
        std::map<std::string, std::string> bad = {{"Struc_Name", "Bad"}, {"Cat_Name", "Res"},  {"Stream_Name", "Main"},
                                                  {"Occ_Name", "RES1"},  {"Station", "10"},    {"Struc_Val", "100"},
                                                  {"1F_Stage", "101"}};
        bad[c.keyword] = c.text;
        const auto run = fixture.runImport(structureKey() + structureRecord(bad) +
                                           structureRecord({{"Struc_Name", "Good"}, {"Cat_Name", "Res"},
                                                            {"Stream_Name", "Main"}, {"Station", "20"}}));
        ASSERT_EQ(run.result, 0);
        const std::string told = std::string(c.why) == "holds no number"
                                     ? "the field \"" + std::string(c.text) + "\" of " + c.keyword + " holds no number"
                                     : "the number \"" + std::string(c.text) + "\" of " + c.keyword + " " + c.why;
        EXPECT_TRUE(run.logHas("Warning, line 2: " + told + "; the record is refused.")) << run.log;
        EXPECT_EQ(run.failed, 1) << run.log;
        StructureList& list = *study().mp_structureList;
        ASSERT_EQ(list.selectSortOrder(1), 0);
        EXPECT_NE(list.seekName("Bad"), 0) << "nothing of the refused structure is stored";
        EXPECT_EQ(list.seekName("Good"), 0) << run.log;
    }
}

// The other kinds: a field without a number refuses the record, or the function or type it
// belongs to; a year record whose name holds no number is dropped with its warning.
TEST_F(NumberImport, FieldsWithoutANumberRefuseTheirRecord)
{
    const std::string occupancyKey = line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"});
    const std::string frequencyKey = line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype"});
    const std::string ratingKey = line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"});
    auto count = [&](DbfFileZbDataManager* list) { return list->getRecordCount(); };
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* keyword;
        const char* field;
        std::function<bool()> stored;
    } cases[] = {
        {"price factor", line({"Cat_Name", "Cost_Factor"}) + line({"Com", "abc"}), 2, "Cost_Factor", "abc",
         [&] { return study().mp_damageCategoryList->findIdByName("Com") > 0; }},
        {"reach station", line({"Rch_Name", "Stream_Nme", "Beg_Sta"}) + line({"R9", "Main", "x1"}), 2, "Beg_Sta", "x1",
         [&] { return study().mp_damageReachList->findIdByNameInStream(study().mp_streamList->findIdByName("Main"),
                                                                        "R9") > 0; }},
        {"year name", line({"Year_Name"}) + line({"twenty"}), 2, "Year_Name", "twenty",
         [&] { return count(study().mp_yearList.get()) > 0; }},
        {"occupancy value", occupancyKey + line({"RES9", "", "Res", "Stage", "0", "1"}) +
                                line({"RES9", "", "", "S", "0", "ten"}),
         3, "S", "ten", [&] { return study().mp_damageFunctionList->findIdByName("RES9") > 0; }},
        {"record length", frequencyKey + line({"F9", "Without", "2010", "Main", "R1", "?", "L"}) +
                              line({"", "LP3", "3", "0.2", "0"}),
         2, "Yrs", "?", [&] { return count(study().mp_theFreqFuncAssignedManager->getDataManager()) > 0; }},
        {"rating row", ratingKey + line({"Q9", "Without", "2010", "Main", "R1", "N"}) + line({"", "Q", "0", "100"}) +
                           line({"", "S", "90", "95"}) + line({"", "SN", "0", "x0"}),
         5, "SN", "x0", [&] { return count(study().mp_theRatingCurveAssignedManager->getDataManager()) > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = fixture.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        EXPECT_TRUE(run.logHas("Warning, line " + std::to_string(c.line) + ": the field \"" + c.field + "\" of " +
                               c.keyword + " holds no number; the record is refused."))
            << run.log;
        EXPECT_EQ(run.failed, 1) << run.log;
        EXPECT_FALSE(c.stored()) << run.log;
    }
}

// A field that begins with a number keeps it, with its warning; thousands separators of a value
// are passed over.
TEST_F(NumberImport, FieldsThatBeginWithANumberKeepIt)
{
    const auto run = fixture.runImport(
        structureKey() + structureRecord({{"Struc_Name", "Kept"}, {"Cat_Name", "Res"}, {"Stream_Name", "Main"},
                                          {"Station", "10"}, {"Struc_Val", "1,500"}, {"Year", "1995x"},
                                          {"Num_Struct", "3 units"}}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.warnings, 2) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 2: the number field \"1995x\" holds characters that are not part of a whole "
                           "number; it was read as 1995."))
        << run.log;
    StructureList& list = *study().mp_structureList;
    ASSERT_EQ(list.selectSortOrder(1), 0);
    ASSERT_EQ(list.seekName("Kept"), 0);
    Structure s;
    ASSERT_EQ(list.readCurrentStructure(s), 0);
    EXPECT_DOUBLE_EQ(s.getValueQuiet(Structure::kStructureValue), 1500.0);
    EXPECT_EQ(s.getYearInPlace(), 1995);
    EXPECT_EQ(s.numberOfStructures, 3);
}

TEST_F(NumberImport, TheUnsetMarkerIsStoredAndReadBackAsUnset)
{
    // An empty value is the unset marker -901: it stays storable, narrow fields included.
    const auto run = fixture.runImport(kStructureKey + structure("Plain", "", "101"));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    StructureList& list = *study().mp_structureList;
    ASSERT_EQ(list.selectSortOrder(1), 0);
    ASSERT_EQ(list.seekName("Plain"), 0);
    Structure s;
    ASSERT_EQ(list.readCurrentStructure(s), 0);
    EXPECT_DOUBLE_EQ(s.getValueQuiet(Structure::kStructureValue), -901.0);
    for (int k = 0; k < Structure::kValueCount; ++k) EXPECT_TRUE(std::isfinite(s.getValueQuiet(k))) << k;
}

}  // namespace
