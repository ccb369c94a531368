// The import tables: occupancy types found by name, occupancy code combinations and their marker
// text, and the keyword match rule of key records.

#include "AsciiImport.h"
#include "ImportTables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(OccupancyTypeTable, FindsNamesWithoutRegardToCaseAndRefusesASecondRowOfAName)
{
    OccupancyTypeTable table;
    EXPECT_EQ(table.add("RES1", "Residential", 7), 1);
    EXPECT_EQ(table.add("COM2", "Commercial", 9), 1);
    int id = 0;
    // find answers the one-based row, 0 for a miss, and hands the id out through its argument.
    // COM2 is row 2 with id 9; the miss on IND1 overwrites that 9 with -1.
    EXPECT_EQ(table.find("res1", id), 1);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(table.find("Com2", id), 2);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(table.find("IND1", id), 0);
    EXPECT_EQ(id, -1);
    // The category takes no part: the same name with another category is the same type.
    EXPECT_EQ(table.add("res1", "Public", 11), 2);
    EXPECT_EQ(table.getCount(), 2);
    // The id is still 7, so the refused add did not put its 11 over the stored row.
    ASSERT_EQ(table.find("RES1", id), 1);
    EXPECT_EQ(id, 7);
}

TEST(OccupancyTypeTable, GrowsByFiftyRowsKeepingItsRows)
{
    OccupancyTypeTable table;
    // Fifty rows fill the first block exactly, so the capacity stays 50 until T50, the 51st row,
    // takes it to 100.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(table.add("T" + std::to_string(i), "C", i + 1), 1);
    EXPECT_EQ(table.getCapacity(), 50);
    EXPECT_EQ(table.add("T50", "C", 51), 1);
    EXPECT_EQ(table.getCapacity(), 100);
    int id = 0;
    EXPECT_EQ(table.find("T0", id), 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(table.find("T49", id), 50);
    EXPECT_EQ(id, 50);
    EXPECT_EQ(table.release(), 1);
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getCapacity(), 0);
}

TEST(OccupancyTypeTable, PrintsCountHeaderAndRows)
{
    OccupancyTypeTable table;
    table.add("RES1", "Residential", 7);
    std::ostringstream out;
    table.print(out);
    // The printed index counts from 0, while find counts rows from 1.
    EXPECT_EQ(out.str(), "\nTotal Number of Occupancy Types 1\n"
                         "Index OccupID Occupancy Type    Category          \n"
                         "    0       7 RES1              Residential       \n");
}

TEST(ImportNameRecord, MarkerPutsTheCodesAtTheirPositionsAndReadsThemBack)
{
    ImportNameRecord record;
    // setText answers the number of characters stored. Slot 3 is refused with 0, as the codes take
    // slots 0 to 2.
    ASSERT_EQ(record.setText(0, "S1"), 2);
    ASSERT_EQ(record.setText(2, "O7"), 2);
    EXPECT_EQ(record.setText(3, "X"), 0);
    std::string marker;
    // A size of 65 gives 64 characters. Slot i starts at 10 + 10 * i, and an empty slot is filled
    // with ten blanks so that the code after it keeps its position.
    record.buildMarker(marker, 65);
    ASSERT_EQ(marker.size(), 64u);
    EXPECT_EQ(marker.substr(0, 9), "ImportSID");
    EXPECT_EQ(marker.substr(10, 2), "S1");
    EXPECT_EQ(marker.substr(20, 10), std::string(10, ' '));
    EXPECT_EQ(marker.substr(30, 2), "O7");

    ImportNameRecord back;
    EXPECT_EQ(back.parseMarker(marker), 1);
    EXPECT_EQ(back.getText(0), "S1");
    EXPECT_EQ(back.getText(1), "");
    EXPECT_EQ(back.getText(2), "O7");
    // Text that is no marker also clears the codes of the earlier parse; S1 does not linger in the
    // record.
    EXPECT_EQ(back.parseMarker("An ordinary description"), 0);
    EXPECT_EQ(back.getText(0), "");

    // No codes: the buffer stays as it was.
    ImportNameRecord empty;
    std::string kept = "kept";
    empty.buildMarker(kept, 65);
    EXPECT_EQ(kept, "kept");
}

TEST(ImportNameTable, WalkLookupsAndTheLimitOfFiveHundred)
{
    ImportNameTable table;
    ImportNameRecord record;
    table.setCurrentIndex(0);
    EXPECT_EQ(table.getCurrent(record), 0);  // an empty table reads nothing

    const std::string codes[3] = {"S1", "C1", "O1"};
    for (int i = 0; i < 501; ++i) {
        ImportNameRecord r;
        // The setters report success differently: setId with 0, setOccupancyName with 1, setText
        // with the stored length, here 2 to 4.
        ASSERT_EQ(r.setId(i + 1), 0);
        ASSERT_EQ(r.setOccupancyName("OCC" + std::to_string(i)), 1);
        ASSERT_GT(r.setText(0, "S" + std::to_string(i)), 0);
        table.append(r);
    }
    EXPECT_EQ(table.getCount(), 500);
    table.setCurrentIndex(499);
    ASSERT_EQ(table.getCurrent(record), 1);
    // The 501st append lands on the last row of the full table: index 499 held id 500 and now
    // holds 501, while the count stays 500.
    EXPECT_EQ(record.getId(), 501);

    // Row 1 holds S1 but neither C1 nor O1, and one equal code is not enough. This miss leaves the
    // current index at the count, 500, whereas a missed name search leaves it at 0.
    EXPECT_EQ(table.findByCodes(record, codes), 0);
    EXPECT_EQ(table.getCurrentIndex(), 500);
    EXPECT_EQ(table.findByOccupancyName("nothing"), 0);
    EXPECT_EQ(table.getCurrentIndex(), 0);
    EXPECT_EQ(table.findByOccupancyName("OCC3"), 1);
    EXPECT_EQ(table.getCurrentIndex(), 3);

    // A direct-dollar combination is found only under its own name.
    ImportNameTable direct;
    ImportNameRecord dollar;
    ASSERT_EQ(dollar.setOccupancyName("Direct000001"), 1);
    dollar.setDirectDollar(1);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dollar.setText(i, codes[i]), 2);
    direct.append(dollar);
    // findByCodes takes no name and still finds the direct-dollar row; the name decides only in
    // findByCodesAndName.
    EXPECT_EQ(direct.findByCodes(record, codes), 1);
    EXPECT_EQ(direct.findByCodesAndName(record, "Other", codes), 0);
    EXPECT_EQ(direct.findByCodesAndName(record, "Direct000001", codes), 1);
}

struct MatchCase {
    const char* a;
    const char* b;
    bool match;
};

class KeywordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KeywordMatch, FollowsTheTenCharacterRule)
{
    const MatchCase& c = GetParam();
    // Both argument orders are checked, since either keyword may be the longer one.
    EXPECT_EQ(AsciiImport::keywordsMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
    EXPECT_EQ(AsciiImport::keywordsMatch(c.b, c.a), c.match) << c.b << " / " << c.a;
}

// Case never counts. A longer keyword matches a shorter one only if the shorter has exactly ten
// characters and begins it: Struc_Name (10) takes Struc_NameX, but Plan_Name (9) does not take
// Plan_Names. Two keywords both beyond ten are compared whole, so the WSP pair differs although
// its first ten characters agree.
INSTANTIATE_TEST_SUITE_P(Cases, KeywordMatch,
                         ::testing::Values(MatchCase{"Plan_Name", "plan_name", true},
                                           MatchCase{"Plan_Name", "Plan_Names", false},
                                           MatchCase{"Struc_Name", "Struc_NameX", true},
                                           MatchCase{"Stream_Nme", "Stream_Nmex", true},
                                           MatchCase{"Year", "Yrs", false},
                                           MatchCase{"WSP_Probability", "wsp_probability", true},
                                           MatchCase{"WSP_Probability", "WSP_Probabilities", false},
                                           MatchCase{"Cat_Name", "Cat_Description", false},
                                           MatchCase{"Desc", "Description", false}));

}  // namespace
