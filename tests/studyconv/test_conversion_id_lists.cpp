// The id lists of the conversion of version 1.602 databases, run over old tables written here
// in the old layout into an empty study of the current layout: every kind's list, the
// translation of old ids (stream of a reach, year numbers, categories both ways), records of one
// name merged, unset price factors, and the years of the old year file.

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "NextIdMgr.h"
#include "WspProbabilities.h"
#include "IdListFamily.h"
#include "Plan.h"
#include "PlanList.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "Structure.h"
#include "StructureList.h"
#include "StreamList.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "Year.h"
#include "YearList.h"
#include "conversion_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace convtest;

// These tests write small dBASE tables into the old folder, carry them into a fresh study kind by
// kind, then read the new tables, the converter's id translation and the trace text back. The
// setup demands an open, empty plan list, so the record counts asserted later are absolute. Order
// matters within a test: the lists are built first, and a kind that is referred to, such as
// streams or categories, is carried before the reaches or structures that refer to it. The full
// data-file pass is also run once, as a check that it keeps such an order by itself.
class ConversionIdLists : public ConversionTargetTest {
protected:
    // Set in the constructor, so the flag already holds when SetUp and the later carry calls run.
    ConversionIdLists() { traceTransferCall = true; }
    void SetUp() override
    {
        ConversionTargetTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the code would go on to dereference a plan list that may never have been created.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(study.mp_planList->isOpen());
        // An empty start is what lets the tests compare record counts with fixed numbers such as 2
        // or 3 instead of with differences.
        ASSERT_EQ(study.mp_planList->getRecordCount(), 0);
    }
};

TEST_F(ConversionIdLists, TheTableHoldsEveryKindInOrder)
{
    auto& table = converter.buildIdLists();
    // Fatal, because the checks below index the table up to 16. The position in the table is the
    // kind number used by carry: 0 plan, 2 stream, 3 reach, 4 category.
    ASSERT_EQ(table.size(), 17u);
    for (const auto& list : table) ASSERT_NE(list, nullptr);
    // The cast yields null when the entry is not of the named class, so these lines fail if two
    // kinds change places in the table.
    EXPECT_NE(dynamic_cast<IdListYear*>(table[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<IdListReach*>(table[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<IdListCat*>(table[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<IdListEad*>(table[13].get()), nullptr);
    EXPECT_NE(dynamic_cast<IdListEconParm*>(table[16].get()), nullptr);
    EXPECT_STREQ(IdList::parameterType(3)->newTable, "ImpArea.dbf");
    // The kinds run from 0 to 16, so 17 is the first number outside the table and must give null.
    EXPECT_EQ(IdList::parameterType(17), nullptr);

    // Each list takes the study's manager of its new table.
    table[0]->setParameterType(0);
    EXPECT_EQ(table[0]->getTarget(), study.mp_planList.get());
    table[15]->setParameterType(15);
    // The study table is reached as a new table but has no target list, unlike the plan kind
    // above. Code using a list must therefore allow for a null target.
    EXPECT_EQ(table[15]->getNewTable(), study.mp_studyParameters.get());
    EXPECT_EQ(table[15]->getTarget(), nullptr);
    // A list that is given a kind outside the table ends up with no new table at all.
    table[2]->setParameterType(17);
    EXPECT_EQ(table[2]->getNewTable(), nullptr);
    // Nothing is translated before a kind is carried.
    EXPECT_EQ(converter.newPlanId(1), -1);
    EXPECT_EQ(converter.oldCategoryId(1), -1);
}

// Carries five kinds in one run and follows their old ids into the new tables. The old ids are out
// of order and have gaps, so an id copied over instead of translated is likely to show.
TEST_F(ConversionIdLists, PlansStreamsReachesYearsAndCategoriesTranslate)
{
    // Four rows give two new plans: 4 and 8 are plain, 6 is marked deleted, and 11 repeats the
    // name of 4.
    ASSERT_TRUE(writeOldTable(oldFolder / "Plan.dbf", oldFields({}), kOldTags,
                              {named(4, "Without"), named(8, "Levee 6 ft"), named(6, "Gone", {}, true),
                               named(11, "Without")}));
    ASSERT_TRUE(writeOldTable(oldFolder / "Stream.dbf", oldFields({}), kOldTags,
                              {named(20, "Muddy Creek"), named(3, "Bear Run")}));
    // The reach "Upper" names stream 77, which the stream table above lacks, and it gives no bank.
    ASSERT_TRUE(writeOldTable(oldFolder / "Damreach.dbf",
                              oldFields({{"DR_STRM", 'N', 10, 0, 0}, {"DR_BSTATN", 'N', 12, 2, 0},
                                         {"DR_ESTATN", 'N', 12, 2, 0}, {"DR_BANK", 'N', 2, 0, 0}}),
                              kOldTags,
                              {named(5, "Lower", {{"DR_STRM", "20"}, {"DR_BSTATN", "100.25"}, {"DR_ESTATN", "900"}, {"DR_BANK", "1"}}),
                               named(9, "Upper", {{"DR_STRM", "77"}, {"DR_BSTATN", "1000"}, {"DR_ESTATN", "2000"}})}));
    // An old category table without price factors.
    ASSERT_TRUE(writeOldTable(oldFolder / "Damcat.dbf", oldFields({}), kOldTags,
                              {named(2, "Residential"), named(7, "Commercial")}));
    {
        // The inner block closes the stream, which flushes the text to disk before the converter
        // opens the file.
        std::ofstream years(oldFolder / "year.txt");
        years << " 2000 2025 1650 2050\n";
    }
    converter.buildIdLists();
    // Streams (2) come before reaches (3), because a reach asks for its stream's new id while it
    // is being carried. The other way round, "Lower" would find no id for stream 20.
    for (int kind : {0, 1, 2, 3, 4}) carry(kind);

    // Plans: the second "Without" merged into the first; the deleted plan has no id.
    EXPECT_EQ(study.mp_planList->getRecordCount(), 2);
    const int without = converter.newPlanId(4);
    EXPECT_GT(without, 0);
    // Both old ids lead to the one kept record, so whatever referred to plan 4 or to plan 11 still
    // finds its plan after the merge.
    EXPECT_EQ(converter.newPlanId(11), without);
    EXPECT_EQ(converter.newPlanId(6), -1);
    Plan plan;
    ASSERT_EQ(study.mp_planList->readObjectById(converter.newPlanId(8), plan), 0);
    EXPECT_EQ(plan.getTrimmedName(), "Levee 6 ft");
    EXPECT_EQ(plan.getDescription(), "Levee 6 ft old");

    // Years: numbers in range only; the old id is the year.
    EXPECT_EQ(study.mp_yearList->getRecordCount(), 3);
    EXPECT_GT(converter.newYearId(2025), 0);
    EXPECT_EQ(converter.newYearId(1650), -1);
    Year year;
    // A year has no separate old id: 2050 is looked up as the id, and the record found carries the
    // same number as its name.
    ASSERT_EQ(study.mp_yearList->readObjectById(converter.newYearId(2050), year), 0);
    EXPECT_EQ(year.getTrimmedName(), "2050");

    // Reaches take their stream's new id; an unknown stream gives -1.
    const int muddy = converter.newStreamId(20);
    ASSERT_GT(muddy, 0);
    EXPECT_NE(converter.newStreamId(3), muddy);
    DamageReach lower;
    ASSERT_EQ(study.mp_damageReachList->readById(converter.newReachId(5), lower), 0);
    EXPECT_EQ(lower.getStreamId(), muddy);
    EXPECT_DOUBLE_EQ(lower.getStation(DamageReach::kBeginning), 100.25);
    EXPECT_DOUBLE_EQ(lower.getStation(DamageReach::kEnding), 900);
    EXPECT_EQ(lower.getBank(), 1);
    DamageReach upper;
    ASSERT_EQ(study.mp_damageReachList->readById(converter.newReachId(9), upper), 0);
    // The reach itself is still converted. Only its reference is lost, and the trace line checked
    // at the end of the test tells of it.
    EXPECT_EQ(upper.getStreamId(), -1);

    // Categories keep an unset price factor; the reverse translation finds the old id.
    const int commercial = converter.newCategoryId(7);
    ASSERT_GT(commercial, 0);
    // A round trip: old id 7 gives the new id, and the new id gives 7 again.
    EXPECT_EQ(converter.oldCategoryId(commercial), 7);
    // The value for "no id" goes through as -1 and must not match some entry of the list.
    EXPECT_EQ(converter.oldCategoryId(-1), -1);
    DamageCategory category;
    ASSERT_EQ(study.mp_damageCategoryList->readByName("Commercial", category), 0);
    // The old table has no field for the factor, so the new record must show the unset value. A 0
    // here would mean that a missing field had been taken for a number.
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), -901);

    const std::string text = traceText();
    EXPECT_NE(text.find("\"Without\" merged into the record of id " + std::to_string(without)), std::string::npos)
        << text;
    EXPECT_NE(text.find("The stream id 77 of the reach \"Upper\" has no new id."), std::string::npos);
    EXPECT_NE(text.find("Call transferRecordsZbData " + (oldFolder / "Damcat.dbf").string()), std::string::npos);
}

// Needs no fixture, since the parser is static and works on plain text without a study or files.
TEST(ConversionYears, TheYearFileGivesAtMostSixYearsInRange)
{
    struct Case {
        const char* text;
        std::vector<int> years;
    };
    // Two outcomes must be kept apart. A number out of range is passed over and reading goes on,
    // so "1999 1650 2300 2010" gives 1999 and 2010. A repeated year or a word ends the reading, so
    // the 2010 after "2000 2000" or after "2000 x" is lost. Of eight good years the first six are
    // kept.
    const std::vector<Case> cases = {
        {"2000 2025 2050", {2000, 2025, 2050}},
        {"2000", {2000}},
        {"1999 1650 2300 2010", {1999, 2010}},
        {"2000 2001 2002 2003 2004 2005 2006 2007", {2000, 2001, 2002, 2003, 2004, 2005}},
        {"2000 2000 2010", {2000}},
        {"", {}},
        {"2000 x 2010", {2000}},
        {"20002010", {}},  // five characters at most per value: 20002, then 010
    };
    for (const Case& c : cases) EXPECT_EQ(IdListYear::readYears(c.text), c.years) << c.text;
}

TEST_F(ConversionIdLists, MissingOldTablesCarryNothing)
{
    converter.buildIdLists();
    // The old folder holds no tables and no year file here. Kinds 7 and 13 add the structures and
    // the EAD results to the plain lists.
    for (int kind : {0, 1, 2, 7, 13}) carry(kind);
    EXPECT_EQ(study.mp_planList->getRecordCount(), 0);
    EXPECT_EQ(study.mp_yearList->getRecordCount(), 0);
    // The plan list has been run by now, but without a record it holds no pair, so the answer is
    // the same as before any carry.
    EXPECT_EQ(converter.newPlanId(1), -1);
    const std::string text = traceText();
    EXPECT_NE(text.find("could not be opened: no analysis years are converted."), std::string::npos) << text;
}

// Runs the whole pass through updateZbDataFiles instead of carrying chosen kinds, so the order,
// the progress values and the trace are the converter's own.
TEST_F(ConversionIdLists, TheDataFilePassCarriesEveryKindInItsOrder)
{
    ASSERT_TRUE(writeOldTable(oldFolder / "Plan.dbf", oldFields({}), kOldTags,
                              {named(4, "Without"), named(6, "Gone", {}, true), named(8, "Channel")}));
    // The upper-case spelling is deliberate: on a file system that tells case apart, the stream is
    // converted only if the file is looked up without regard to case.
    ASSERT_TRUE(writeOldTable(oldFolder / "STREAM.DBF", oldFields({}), kOldTags, {named(20, "Muddy Creek")}));
    ASSERT_TRUE(writeOldTable(oldFolder / "Damreach.dbf", oldFields({{"DR_STRM", 'N', 10, 0, 0}}), kOldTags,
                              {named(5, "Lower", {{"DR_STRM", "20"}})}));
    {
        std::ofstream years(oldFolder / "Year.txt");
        years << "2000 2025\n";
    }
    // The folder and the trace have to be set before the pass, which takes no arguments and finds
    // its files through them.
    converter.setOldFolder(oldFolder.string());
    converter.setTrace(&trace);
    // The capture keeps the pass's console output out of the test log. It must be ended by the
    // matching call below, whose text is not used.
    testing::internal::CaptureStdout();
    converter.updateZbDataFiles();
    testing::internal::GetCapturedStdout();
    trace.flush();

    EXPECT_EQ(study.mp_planList->getRecordCount(), 2);
    EXPECT_EQ(study.mp_yearList->getRecordCount(), 2);
    DamageReach lower;
    ASSERT_EQ(study.mp_damageReachList->readById(converter.newReachId(5), lower), 0);
    EXPECT_GT(converter.newStreamId(20), 0);  // the file name matched without regard to case
    EXPECT_EQ(lower.getStreamId(), converter.newStreamId(20));
    EXPECT_GT(converter.newYearId(2025), 0);

    // The old plan table keeps its deleted record: nothing of the old study is rewritten.
    DATA4* old = d4open(DbfFileManager::getEngineContext(), (oldFolder / "Plan.dbf").c_str());
    ASSERT_NE(old, nullptr);
    // The engine's record count includes records marked deleted, so two live plans and the deleted
    // one make 3. Packing the old table would leave 2.
    EXPECT_EQ(d4recCountDo(old), 3);
    ASSERT_EQ(d4close(old), 0);

    std::vector<int> percents;
    for (const RecordingHost::Call& call : host.calls())
        if (call.kind == RecordingHost::Kind::ConversionPercent) percents.push_back(static_cast<int>(call.value));
    // There is one value for each of the 17 kinds, in the order the pass takes them. The values
    // repeat but never fall.
    EXPECT_EQ(percents, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 4, 6, 13, 19, 20, 86, 98, 98}));

    const std::string text = traceText();
    // The names are padded to eleven characters because the search adds the line end directly
    // after them. The order is not that of the kind numbers: YEAR is kind 1 but comes first, while
    // PLAN is kind 0 and comes third.
    const char* const order[] = {"YEAR       ", "WSPPROB    ", "PLAN       ", "STREAM     ", "REACH      ",
                                 "CATEGORY   ", "OCCTYPE    ", "STRUCTGROUP", "STRUCTURES ", "WSP        ",
                                 "PROBFUNC   ", "RATINGCURVE", "LEVEE      ", "AGDAMAGE   ", "EAD        ",
                                 "STUDY      ", "ECONPARM   "};
    // Each search starts from the previous hit, so the loop passes only if the names stand in the
    // trace in this order.
    std::size_t at = 0;
    for (const char* name : order) {
        at = text.find(std::string("Process Parameter Type: ") + name + "\n", at);
        ASSERT_NE(at, std::string::npos) << name;
    }
    EXPECT_EQ(text.find("packed"), std::string::npos);
    // The plan table opened: its block and field map; the category table is missing: none.
    EXPECT_NE(text.find("BuildDataIdListAndStore for file: Plan.dbf\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Field #    Field Name  OldField  Type MemStyNew\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("BuildDataIdListAndStore for file: Category.dbf"), std::string::npos);
    const std::size_t category = text.find("Process Parameter Type: CATEGORY");
    const std::size_t next = text.find("Process Parameter Type: OCCTYPE");
    // Cuts out the part of the trace between the category heading and the next one. The category
    // file does not exist here, yet its block must still hold the steps from the preparation to
    // the completed transfer.
    const std::string block = text.substr(category, next - category);
    EXPECT_NE(block.find("Old file is read as it is; deleted records are passed over."), std::string::npos);
    EXPECT_NE(block.find("Prepare to transfer records."), std::string::npos);
    EXPECT_NE(block.find("Call transferRecordsZbData " + (oldFolder / "Damcat.dbf").string()), std::string::npos);
    EXPECT_NE(block.find("Transfer completed."), std::string::npos);
    EXPECT_NE(text.find("\nAll Data Files Processed\n"), std::string::npos);
}

TEST_F(ConversionIdLists, OneRecordTablesAndProfileProbabilitiesAreCarried)
{
    // These tables have a single record and no id field. STY_NEXTID is set to 999, a value that
    // would stand out if it leaked into the new id counters.
    ASSERT_TRUE(writeOldTable(oldFolder / "Study.dbf",
                              {{"STY_NAME", 'C', 32, 0, 0}, {"STY_DESC", 'C', 64, 0, 0}, {"STY_PLIFE", 'N', 3, 0, 0},
                               {"STY_DRATE", 'N', 10, 4, 0}, {"STY_NEXTID", 'N', 10, 0, 0}, {nullptr, 0, 0, 0, 0}},
                              {},
                              {OldRecord{{{"STY_NAME", "Rio Grande"}, {"STY_DESC", "Old study"}, {"STY_PLIFE", "40"},
                                          {"STY_DRATE", "6.125"}, {"STY_NEXTID", "999"}}}}));
    ASSERT_TRUE(writeOldTable(oldFolder / "EconParm.dbf", {{"NU_SIM", 'N', 6, 0, 0}, {nullptr, 0, 0, 0, 0}}, {},
                              {OldRecord{{{"NU_SIM", "250"}}}}));
    // The middle probability is marked deleted, so 0.01 must move up to index 1 in the new table.
    ASSERT_TRUE(writeOldTable(oldFolder / "Wspexc.dbf", {{"PROB", 'N', 12, 6, 0}, {"ZEB_REF", 'N', 4, 0, 0}, {nullptr, 0, 0, 0, 0}},
                              {},
                              {OldRecord{{{"PROB", "0.5"}}}, OldRecord{{{"PROB", "0.1"}}, true},
                               OldRecord{{{"PROB", "0.01"}}}}));
    converter.buildIdLists();
    for (int kind : {14, 15, 16}) carry(kind);

    StudyParameters& parameters = *study.mp_studyParameters;
    EXPECT_EQ(parameters.getStudyName(), "Rio Grande");
    EXPECT_EQ(parameters.getStudyDescription(), "Old study");
    EXPECT_EQ(parameters.getProjectLife(), 40);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 6.125);
    // The old id counter has no field in the new layout.
    for (int counter = 0; counter < NextIdMgr::kCounterCount; ++counter)
        EXPECT_LT(study.mp_nextIdMgr->getCounter(static_cast<NextIdCounter>(counter)), 999) << counter;
    // The study record has no id to translate, so its list stays without pairs even after it was
    // carried.
    EXPECT_EQ(converter.getIdList(15)->getIdArray().getUsedCount(), 0);

    EconGlobalParameters& econ = *study.getEconCalcParams()->getEconParm();
    EconGlobalParameters defaults;
    // A second object with the defaults serves as the yardstick: the old table holds only NU_SIM,
    // so the fields it lacks must keep their default values.
    defaults.setDefaults();
    EXPECT_EQ(econ.getEconSdNumSim(), 250);
    EXPECT_EQ(econ.getMinSdOrds(), defaults.getMinSdOrds());
    EXPECT_EQ(econ.getMaxSdOrds(), defaults.getMaxSdOrds());

    WspProbabilities& probabilities = *study.mp_wspProbabilities;
    // Reads the table again, so the checks see what was stored and not what the conversion may
    // have left in memory.
    ASSERT_EQ(probabilities.readTable(), 0);
    ASSERT_EQ(probabilities.getCount(), 2);
    EXPECT_DOUBLE_EQ(probabilities.getProbability(0), 0.5);
    EXPECT_DOUBLE_EQ(probabilities.getProbability(1), 0.01);
}

TEST_F(ConversionIdLists, StructuresTakeNewReferencesAndTheFirstOfOneNameOnly)
{
    ASSERT_TRUE(writeOldTable(oldFolder / "Stream.dbf", oldFields({}), kOldTags, {named(20, "Muddy Creek")}));
    ASSERT_TRUE(writeOldTable(oldFolder / "Damcat.dbf", oldFields({}), kOldTags, {named(7, "Residential")}));
    const auto structureFields = oldFields({{"ST_YEAR", 'N', 4, 0, 0}, {"ST_DAMCAT", 'N', 10, 0, 0},
                                            {"ST_STRM", 'N', 10, 0, 0}, {"ST_BANK", 'N', 2, 0, 0},
                                            {"ST_STATN", 'N', 12, 2, 0}, {"ST_STRVAL", 'N', 12, 2, 0},
                                            {"ST_STATE", 'C', 5, 0, 0}, {"ST_NOTES", 'M', 10, 0, 0}});
    // Fixes the year, stream, station and value, and leaves open what the cases vary: id, name,
    // category, bank and state.
    auto structure = [](int id, const char* name, const char* category, const char* bank, const char* state) {
        return named(id, name, {{"ST_YEAR", "1985"}, {"ST_DAMCAT", category}, {"ST_STRM", "20"}, {"ST_BANK", bank},
                                {"ST_STATN", "500.5"}, {"ST_STRVAL", "100000"}, {"ST_STATE", state},
                                {"ST_NOTES", "river side"}});
    };
    // Row 2 repeats row 1's name in capitals, row 3 has an unknown category 99 and a bank of 5,
    // and rows 4 and 5 have no name.
    ASSERT_TRUE(writeOldTable(oldFolder / "Struct.dbf", structureFields, kOldTags,
                              {structure(1, "House 1", "7", "1", "TEXAS"), structure(2, "HOUSE 1", "7", "1", "TX"),
                               structure(3, "House 2", "99", "5", "OK"), structure(4, "", "7", "0", "TX"),
                               structure(5, "", "7", "0", "TX")}));
    converter.buildIdLists();
    // Streams and categories go first, because a structure's references are translated while it is
    // carried.
    for (int kind : {2, 4, 7}) carry(kind);

    StructureList& structures = *study.mp_structureList;
    // The table refuses a second structure without a name; it is told in the trace.
    EXPECT_EQ(structures.getRecordCount(), 3) << traceText();
    // The three are "House 1", "House 2" and the first structure without a name. The list's own
    // count must agree with the table's.
    EXPECT_EQ(converter.getIdList(7)->getWrittenCount(), 3);
    int recordNo = -1;
    ASSERT_EQ(structures.findRecordByName("House 1", recordNo), 0);
    Structure house;
    ASSERT_EQ(structures.readStructureAt(recordNo, house), 0);
    EXPECT_EQ(house.getYearInPlace(), 1985);
    EXPECT_EQ(house.getStreamId(), converter.newStreamId(20));
    EXPECT_EQ(house.getCategoryId(), converter.newCategoryId(7));
    EXPECT_GT(house.getCategoryId(), 0);
    EXPECT_EQ(house.getBank(), 1);
    EXPECT_DOUBLE_EQ(house.getStation(), 500.5);
    EXPECT_DOUBLE_EQ(house.getValue(Structure::kStructureValue), 100000);
    // The old table has no car value, so the new record must show the unset value and not 0.
    EXPECT_DOUBLE_EQ(house.getValueQuiet(Structure::kCarValue), -901);
    // The state is cut to its first two characters, not translated: "TEXAS" becomes "TE" and not
    // "TX".
    EXPECT_EQ(house.getState(), "TE");
    EXPECT_EQ(house.getMetaData(), "river side");
    EXPECT_EQ(house.getId(), converter.getIdList(7)->newIdOf(1));

    ASSERT_EQ(structures.findRecordByName("House 2", recordNo), 0);
    Structure other;
    ASSERT_EQ(structures.readStructureAt(recordNo, other), 0);
    // The bank of 5 must not reach the new record. As with the unknown category, only the value is
    // dropped and the structure is kept.
    EXPECT_NE(other.getBank(), 5);
    EXPECT_EQ(other.getCategoryId(), -1);

    const std::string text = traceText();
    // The two refusals differ. A repeated name is found before writing, and capitals do not make
    // it a new name, whereas the second nameless structure is tried and fails at the write.
    EXPECT_NE(text.find("Structure \"HOUSE 1\" (old id 2) left out: a structure of that name was converted before."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Structure \"\" (old id 5) could not be written"), std::string::npos);
}

}  // namespace
