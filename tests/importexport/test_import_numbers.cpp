// Numbers of a keyword file that the study cannot hold: not finite ("nan", "inf", "1e309") or too
// wide for the field they go to. Each is refused with a warning naming its line and keyword, its
// record is refused as the import refuses other bad records, and nothing of it is stored.

#include "import_study_fixture.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "Structure.h"
#include "StructureList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;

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
           line({"", "", "TStage", "90", "95", "100"}) + line({"", "", "T", "0", damage, "700"});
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
