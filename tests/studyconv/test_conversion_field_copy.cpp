// Old records carried field by field into the current layout and completed there: occupancy
// types with their depth-damage tables rebuilt by error type, water surface profiles with their
// cross-sections, profiles and probabilities, levees with their geotechnical and
// interior-exterior tables, structure modules and reaches started from blank objects, and old
// arrays shorter than their counts never read beyond their end.

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "IdListFamily.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "LeveeData.h"
#include "RecordingHost.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "UncertainPairedData.h"
#include "UpdateStudyTo_1_7_00.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspData.h"
#include "conversion_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace convtest;
using convtest::named;
using convtest::writeOldTable;

// Writes an old list table of the own fields besides id, name and description.
bool writeOldTable(const fs::path& path, const std::vector<FIELD4INFO>& own, const std::vector<OldRecord>& records)
{
    // oldFields() adds the common columns in front of the caller's own ones, so a test lists only
    // what is special to its table. A call with four arguments still reaches the convtest version.
    return writeOldTable(path, oldFields(own), kOldTags, records);
}

// A record of an old list table with raw arrays as 8-byte doubles back to back.
OldRecord named(int id, const std::string& name, std::map<std::string, std::string> values,
                std::map<std::string, std::vector<double>> arrays)
{
    // The call is qualified to make plain that the convtest version builds the record and this one
    // only adds memos. The arrays are stored without a length, so a reader has to derive the
    // number of values from the memo size: 16 bytes are two doubles.
    OldRecord r = convtest::named(id, name, std::move(values));
    for (const auto& [field, array] : arrays) r.memos[field] = raw(array);
    return r;
}

std::vector<double> column(const double* values, int n)
{
    // A null column becomes an empty vector, so a comparison fails with a readable message instead
    // of reading through a null pointer. The caller must make sure that the column has at least n
    // values.
    return values != nullptr ? std::vector<double>(values, values + n) : std::vector<double>();
}

// Tests write old tables, carry them by kind number and read the new objects back by their new
// ids. Kinds that others refer to must be carried first.
class ConversionFieldCopy : public ConversionTargetTest {
protected:
    void SetUp() override
    {
        ConversionTargetTest::SetUp();
        // An ASSERT that failed in the base SetUp() does not end this function by itself, so the
        // converter is not touched in that case.
        if (HasFatalFailure()) return;
        converter.buildIdLists();
    }
    bool traced(const std::string& line) { return traceText().find(line) != std::string::npos; }
    // The conversion shows no message for what it carries.
    void expectNoNotice()
    {
        // Only calls of the kind Notice count as failures. Other recorded calls, such as progress
        // messages, are allowed.
        for (const RecordingHost::Call& call : host.calls())
            EXPECT_NE(call.kind, RecordingHost::Kind::Notice) << call.text;
    }
};

// ---- Occupancy types --------------------------------------------------------------------------

std::vector<FIELD4INFO> occupancyFields()
{
    // Row count, error type and the four arrays of each of the structure, content, other and
    // total tables.
    static const char* const kNames[4][6] = {
        {"DF_S_ROWCT", "DF_S_ERRTP", "DF_S_DEPTH", "DF_S_DMG", "DF_S_ERRLO", "DF_S_ERRHI"},
        {"DF_C_ROWCT", "DF_C_ERRTP", "DF_C_DEPTH", "DF_C_DMG", "DF_C_ERRLO", "DF_C_ERRHI"},
        {"DF_O_ROWCT", "DF_O_ERRTP", "DF_O_DEPTH", "DF_O_DMG", "DF_O_ERRLO", "DF_O_ERRHI"},
        {"DF_T_ROWCT", "DF_T_ERRTP", "DF_T_DEPTH", "DF_T_DMG", "DF_T_ERRLO", "DF_T_ERRHI"},
    };
    // The layout has 26 own columns: these two, and six for each of the four tables. The column
    // structures keep only pointers to the names, which stay valid after the return because they
    // are string literals.
    std::vector<FIELD4INFO> fields = {{"DF_CAT", 'N', 10, 0, 0}, {"DF_SVCVRAT", 'N', 10, 3, 0}};
    for (const auto& table : kNames) {
        fields.push_back({table[0], 'N', 4, 0, 0});
        fields.push_back({table[1], 'N', 2, 0, 0});
        // Positions 0 and 1 of a row are the numeric row count and error type. Positions 2 to 5
        // are the arrays, which need memo columns.
        for (int a = 2; a < 6; ++a) fields.push_back({table[a], 'M', 10, 0, 0});
    }
    return fields;
}

// An empty uncertainty vector means that the column is not checked, not that it must be empty. To
// require a column without data, a test lists the filler value once per row.
struct ExpectedTable {
    const char* what;
    int component;
    int rows, errorType;
    std::vector<double> x, y, normal, logNormal, low, high;
};

void expectTable(const DamageFunction& type, const ExpectedTable& e)
{
    SCOPED_TRACE(e.what);
    const UncertainPairedData& table = *type.getComponentTable(e.component);
    // This has to be an ASSERT: the comparisons below read e.rows values from each column and
    // would run past the end of a shorter table.
    ASSERT_EQ(table.getNumRows(), e.rows);
    // A table without rows has nothing more to compare, and its error type is deliberately not
    // checked.
    if (e.rows == 0) return;
    EXPECT_EQ(table.getErrorType(), e.errorType);
    EXPECT_EQ(column(table.getXValues(), e.rows), e.x);
    EXPECT_EQ(column(table.getYValues(), e.rows), e.y);
    // In the normal case the standard deviations are compared here, while the empty log-normal
    // vector skips the next check.
    if (!e.normal.empty()) {
        EXPECT_EQ(column(table.getNormalStdDevs(), e.rows), e.normal);
    }
    if (!e.logNormal.empty()) {
        EXPECT_EQ(column(table.getLogNormalStdDevs(), e.rows), e.logNormal);
    }
    if (!e.low.empty()) {
        EXPECT_EQ(column(table.getTriangularLows(), e.rows), e.low);
    }
    if (!e.high.empty()) {
        EXPECT_EQ(column(table.getTriangularHighs(), e.rows), e.high);
    }
}

TEST_F(ConversionFieldCopy, OccupancyTypesRebuildTheirTablesByErrorType)
{
    // Only old category 7 exists. The type "Short" refers to category 99, which therefore cannot
    // be translated.
    ASSERT_TRUE(writeOldTable(oldFolder / "Damcat.dbf", {}, {named(7, "Residential")}));
    // This is the number the tests expect in a column for which the old record supplied no data.
    const double u = -901;
    ASSERT_TRUE(writeOldTable(
        oldFolder / "DmgFun.dbf", occupancyFields(),
        {
            // Row counts of 0: empty tables whatever the arrays hold.
            named(1, "Empty", {{"DF_CAT", "7"}, {"DF_S_ROWCT", "0"}, {"DF_S_ERRTP", "3"}},
                  {{"DF_S_DEPTH", {1, 2}}, {"DF_S_DMG", {5, 6}}}),
            // Damage memo of 2 values for 4 rows: not read past its end, the table left empty.
            // Its other table has the uniform error type, which is not available.
            named(2, "Short",
                  {{"DF_CAT", "99"}, {"DF_S_ROWCT", "4"}, {"DF_S_ERRTP", "0"}, {"DF_C_ROWCT", "2"}, {"DF_C_ERRTP", "3"},
                   {"DF_O_ROWCT", "1"}, {"DF_O_ERRTP", "4"}},
                  {{"DF_S_DEPTH", {0, 1, 2, 3}}, {"DF_S_DMG", {0, 10}}, {"DF_C_DEPTH", {0, 4}}, {"DF_C_DMG", {0, 40}},
                   {"DF_C_ERRLO", {0, 30}}, {"DF_C_ERRHI", {0}}, {"DF_O_DEPTH", {2}}, {"DF_O_DMG", {25}},
                   {"DF_O_ERRLO", {5}}}),
            // Normal, log-normal, triangular and no uncertainty.
            named(3, "Residential 1",
                  {{"DF_CAT", "7"}, {"DF_SVCVRAT", "50.5"}, {"DF_S_ROWCT", "3"}, {"DF_S_ERRTP", "1"},
                   {"DF_C_ROWCT", "2"}, {"DF_C_ERRTP", "2"}, {"DF_O_ROWCT", "2"}, {"DF_O_ERRTP", "3"},
                   {"DF_T_ROWCT", "2"}, {"DF_T_ERRTP", "0"}},
                  {{"DF_S_DEPTH", {0, 1, 2}}, {"DF_S_DMG", {0, 10, 20}}, {"DF_S_ERRLO", {1, 2, 3}},
                   {"DF_C_DEPTH", {-1, 5}}, {"DF_C_DMG", {0, 50}}, {"DF_C_ERRLO", {0.1, 0.2}},
                   {"DF_O_DEPTH", {0, 2}}, {"DF_O_DMG", {5, 15}}, {"DF_O_ERRLO", {1, 10}}, {"DF_O_ERRHI", {9, 20}},
                   {"DF_T_DEPTH", {0, 8}}, {"DF_T_DMG", {3, 33}}, {"DF_T_ERRLO", {7, 7}}}),
        }));
    // Categories are carried before occupancy types, because DF_CAT holds an old category id that
    // is replaced by the new one while the type is carried.
    carry(4);
    carry(5);
    DamageFunctionList& types = *study.mp_damageFunctionList;
    // All three types arrive. A short array or an unavailable error type costs a table or its
    // uncertainty, never the whole record.
    EXPECT_EQ(types.getRecordCount(), 3);

    DamageFunction residential;
    ASSERT_EQ(types.readDamageFunctionById(converter.newOccTypeId(3), residential), 0);
    EXPECT_EQ(residential.getTrimmedName(), "Residential 1");
    EXPECT_EQ(residential.getCategoryId(), converter.newCategoryId(7));
    EXPECT_GT(residential.getCategoryId(), 0);
    EXPECT_DOUBLE_EQ(residential.getContentRatio(), 50.5);
    // The error type decides where DF_x_ERRLO goes. Type 1 puts it into the normal deviations, so
    // the structure table gets {1, 2, 3}; type 2 puts {0.1, 0.2} into the log-normal deviations;
    // type 3 uses it as the triangular lows {1, 10}, with ERRHI as the highs {9, 20}. The columns
    // not used by a type stay at the filler value.
    const std::vector<ExpectedTable> stored = {
        {"structure, normal", DamageFunctionBase::kStructure, 3, 1, {0, 1, 2}, {0, 10, 20}, {1, 2, 3}, {}, {u, u, u}, {}},
        {"content, log-normal", DamageFunctionBase::kContent, 2, 2, {-1, 5}, {0, 50}, {}, {0.1, 0.2}, {u, u}, {}},
        {"other, triangular", DamageFunctionBase::kOther, 2, 3, {0, 2}, {5, 15}, {}, {u, u}, {1, 10}, {9, 20}},
        {"car, not in the old layout", DamageFunctionBase::kCar, 0, 0, {}, {}, {}, {}, {}, {}},
    };
    for (const ExpectedTable& e : stored) expectTable(residential, e);
    // The old total table: no uncertainty, its errors not taken.
    const DamageFunction* completed = dynamic_cast<IdListOcctype&>(*converter.getIdList(5)).getFunction();
    // The total table can be seen only in the object that the id list completed, since it is not
    // stored with the type. That object holds "Residential 1" because this was the last record
    // carried.
    ASSERT_NE(completed, nullptr);
    // The old errors {7, 7} are present in the record, but error type 0 means that they are not
    // used, so lows and highs both show the filler.
    expectTable(*completed, {"total, none", DamageFunctionBase::kTotal, 2, 0, {0, 8}, {3, 33}, {}, {}, {u, u}, {u, u}});
    // The stored occupancy type has no total table: the trace says it stays in the backup.
    EXPECT_TRUE(traced("Occupancy type \"Residential 1\" (old id 3): its total table is not carried (occupancy "
                       "types keep structure, content, other and car tables); the old study in the backup folder "
                       "keeps it."))
        << traceText();

    DamageFunction empty;
    ASSERT_EQ(types.readDamageFunctionById(converter.newOccTypeId(1), empty), 0);
    // The row count decides and not the arrays. The structure arrays hold two values each and the
    // error type is 3, yet a count of 0 gives an empty table.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(empty.getComponentTable(c)->getNumRows(), 0) << c;

    DamageFunction shortType;
    ASSERT_EQ(types.readDamageFunctionById(converter.newOccTypeId(2), shortType), 0);
    // Four rows are announced and four depths are stored, but only two damages. The table is
    // dropped as a whole and not cut to two rows, because depth and damage must stay paired.
    EXPECT_EQ(shortType.getComponentTable(DamageFunctionBase::kStructure)->getNumRows(), 0);
    // A category that cannot be translated becomes -1. The old id 99 must not be kept, as it could
    // match some unrelated new category.
    EXPECT_EQ(shortType.getCategoryId(), -1);
    // The content table's high errors hold one value for two rows: that table is left empty too.
    EXPECT_EQ(shortType.getComponentTable(DamageFunctionBase::kContent)->getNumRows(), 0);
    EXPECT_TRUE(traced("Occupancy type \"Short\" (old id 2): DF_S_DMG holds fewer than 4 values; its structure "
                       "table is left empty."))
        << traceText();
    EXPECT_TRUE(traced("Occupancy type \"Short\" (old id 2): DF_C_ERRHI holds fewer than 2 values; its content "
                       "table is left empty."));
    // Error type 4 is replaced by 0 and the depth and damage {2} and {25} are kept. The old low
    // error 5 is ignored, so the low column shows the filler.
    expectTable(shortType, {"other, uniform", DamageFunctionBase::kOther, 1, 0, {2}, {25}, {}, {}, {u}, {}});
    EXPECT_TRUE(traced("Occupancy type \"Short\" (old id 2): the error type 4 of its other table is not "
                       "available; the table is carried without uncertainty."));
    EXPECT_TRUE(traced("The damage category id 99 of the occupancy type \"Short\" has no new id."));
    // All the losses above are reported in the trace alone, without a message to the user.
    expectNoNotice();
}

// ---- Water surface profiles ---------------------------------------------------------------------

class ConversionProfiles : public ConversionFieldCopy {
protected:
    void writeProbabilities(const std::vector<double>& values)
    {
        // The probability table has no id or name columns.
        const FIELD4INFO fields[] = {{"PROB", 'N', 12, 6, 0}, {"ZEB_REF", 'N', 4, 0, 0}, {nullptr, 0, 0, 0, 0}};
        // The table is created with CodeBase directly because writeOldTable() would add the id and
        // name columns. The array of fields ends with a null name, which d4create() needs to find
        // its end, and no tags are passed.
        DATA4* d = d4create(DbfFileManager::getEngineContext(), (oldFolder / "Wspexc.dbf").c_str(), fields, nullptr);
        ASSERT_NE(d, nullptr);
        for (double p : values) {
            ASSERT_EQ(d4appendStart(d, 0), 0);
            // Blanking the record buffer keeps old contents out of ZEB_REF, which is not assigned
            // here. The assignment must come after it and before d4append(), which writes the
            // record.
            ASSERT_EQ(d4blank(d), 0);
            ASSERT_EQ(f4assignDouble(d4field(d, "PROB"), p), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        // The file is closed so that it is fully written and free when the converter opens it.
        ASSERT_EQ(d4close(d), 0);
    }
    Wsp readSet(int oldId)
    {
        Wsp set;
        // A failed read is reported but does not stop the test, because ASSERT cannot be used in a
        // function that returns a value. The caller then gets a blank set and its own checks fail
        // too.
        EXPECT_EQ(study.mp_theWspAssignedManager->getWspData()->readWspById(converter.newWspId(oldId), set), 0);
        return set;
    }
};

std::vector<double> sequence(double first, int n)
{
    // Consecutive whole numbers make each position in a grid recognizable: sequence(20, 16) runs
    // from 20 to 35, so a misplaced value shows where it came from.
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(first + i);
    return values;
}

TEST_F(ConversionProfiles, ATableWithoutProfileCountGivesEightProfilesPerCrossSection)
{
    const std::vector<double> probabilities = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    writeProbabilities(probabilities);
    // There is no NU_PROFILE column, so eight profiles are assumed. Two cross-sections then need 2
    // * 8 = 16 stages and as many discharges, which is what "Discharge set" holds.
    ASSERT_TRUE(writeOldTable(
        oldFolder / "Wspdata.dbf",
        {{"ZEB_REF", 'N', 4, 0, 0}, {"WSP_TYPE", 'N', 1, 0, 0}, {"WSP_NROWS", 'N', 6, 0, 0}, {"WSP_NOTE", 'M', 10, 0, 0},
         {"WSP_STATN", 'M', 10, 0, 0}, {"WSP_INVERT", 'M', 10, 0, 0}, {"WSP_STAGES", 'M', 10, 0, 0},
         {"WSP_DISCH", 'M', 10, 0, 0}},
        {
            named(4, "Discharge set", {{"ZEB_REF", "2"}, {"WSP_TYPE", "1"}, {"WSP_NROWS", "2"}, {"WSP_NOTE", "surveyed"}},
                  {{"WSP_STATN", {100, 250}}, {"WSP_INVERT", {10, 12}}, {"WSP_STAGES", sequence(20, 16)},
                   {"WSP_DISCH", sequence(1000, 16)}}),
            // Stages of 8 profiles at 3 cross-sections need 24 values; 23 are stored.
            named(6, "Short stages", {{"WSP_TYPE", "0"}, {"WSP_NROWS", "3"}},
                  {{"WSP_STATN", {1, 2, 3}}, {"WSP_INVERT", {0, 0, 0}}, {"WSP_STAGES", sequence(1, 23)}}),
            named(8, "Stage set", {{"WSP_TYPE", "0"}, {"WSP_NROWS", "1"}},
                  {{"WSP_STATN", {7}}, {"WSP_INVERT", {3}}, {"WSP_STAGES", sequence(40, 8)}}),
            // A type the model does not know: carried without a notice.
            named(9, "Odd type", {{"WSP_TYPE", "5"}, {"WSP_NROWS", "1"}},
                  {{"WSP_STATN", {9}}, {"WSP_INVERT", {1}}, {"WSP_STAGES", sequence(60, 8)}}),
        }));
    // The probabilities are carried before the profiles, since each profile set read back below is
    // completed with them.
    carry(14);
    carry(8);
    expectNoNotice();

    Wsp discharge = readSet(4);
    EXPECT_EQ(discharge.getTrimmedName(), "Discharge set");
    EXPECT_EQ(discharge.getNumRefs(), 2);
    EXPECT_EQ(discharge.getNotes(), "surveyed");
    EXPECT_EQ(discharge.getDataType(), 1);
    // The two size checks are ASSERTs because the indexes used below are valid only if they hold.
    ASSERT_EQ(discharge.getNumSections(), 2);
    ASSERT_EQ(discharge.getNumProfiles(), 8);
    EXPECT_DOUBLE_EQ(discharge.stationAt(1), 250);
    EXPECT_DOUBLE_EQ(discharge.invertAt(0), 10);
    // The eight values of each cross-section together, cross-section after cross-section.
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 8; ++p) {
            double stage = 0, flow = 0;
            ASSERT_EQ(discharge.getStageAndDischarge(s, p, stage, flow), 0);
            // For cross-section 1 and profile 0 the stage is 20 + 8 = 28 and the flow 1008. If the
            // grid were read profile by profile instead, cross-section 0 would show 22 for profile
            // 1 and not 21.
            EXPECT_DOUBLE_EQ(stage, 20 + 8 * s + p) << s << " " << p;
            EXPECT_DOUBLE_EQ(flow, 1000 + 8 * s + p) << s << " " << p;
        }
    ASSERT_EQ(discharge.probabilities().getCount(), 8);
    for (int p = 0; p < 8; ++p) EXPECT_DOUBLE_EQ(discharge.probabilities().getProbability(p), probabilities[p]) << p;

    Wsp stageSet = readSet(8);
    EXPECT_EQ(stageSet.getDataType(), 0);
    ASSERT_EQ(stageSet.getNumSections(), 1);
    double stage = 0;
    // Profile 7 is the last of the eight, so its stage is 40 + 7 = 47. Reading the end of the
    // array shows that no value was lost.
    ASSERT_EQ(stageSet.getStage(0, 7, stage), 0);
    EXPECT_DOUBLE_EQ(stage, 47);

    Wsp shortSet = readSet(6);
    // The set itself is kept and can be read by its new id, but one value too few removes all
    // three cross-sections, not only the last.
    EXPECT_EQ(shortSet.getNumSections(), 0);
    EXPECT_TRUE(traced("Water surface profile \"Short stages\" (old id 6): WSP_STAGES holds fewer than 24 values; "
                       "its cross-sections are left out."))
        << traceText();

    Wsp odd = readSet(9);
    // Type 5 does not prevent the data from being carried: the cross-section and its eight stages
    // arrive complete.
    ASSERT_EQ(odd.getNumSections(), 1);
    EXPECT_DOUBLE_EQ(odd.stationAt(0), 9);
    EXPECT_EQ(odd.stageGrid(), sequence(60, 8));
}

TEST_F(ConversionProfiles, TheOldProfileCountShapesTheStagesAndStageSetsTakeNoDischarges)
{
    writeProbabilities({0.1, 0.01, 0.002});
    // NU_PROFILE overrides the assumed eight: two cross-sections with three profiles need six
    // stages. With eight the memo would count as too short and the set would lose its
    // cross-sections.
    ASSERT_TRUE(writeOldTable(oldFolder / "Wspdata.dbf",
                              {{"WSP_TYPE", 'N', 1, 0, 0}, {"WSP_NROWS", 'N', 6, 0, 0}, {"NU_PROFILE", 'N', 4, 0, 0},
                               {"WSP_STATN", 'M', 10, 0, 0}, {"WSP_INVERT", 'M', 10, 0, 0},
                               {"WSP_STAGES", 'M', 10, 0, 0}, {"WSP_DISCH", 'M', 10, 0, 0}},
                              {named(3, "Three", {{"WSP_TYPE", "0"}, {"WSP_NROWS", "2"}, {"NU_PROFILE", "3"}},
                                     {{"WSP_STATN", {0, 50}}, {"WSP_INVERT", {1, 2}},
                                      {"WSP_STAGES", {5, 6, 7, 8, 9, 10}}, {"WSP_DISCH", {1, 2, 3, 4, 5, 6}}})}));
    carry(14);
    carry(8);
    Wsp set = readSet(3);
    ASSERT_EQ(set.getNumSections(), 2);
    ASSERT_EQ(set.getNumProfiles(), 3);
    // The first three stages belong to the first cross-section and the last three to the second.
    EXPECT_EQ(set.stageGrid(), (std::vector<double>{5, 6, 7, 8, 9, 10}));
    // The old record does hold six discharges, 1 to 6, but a set of type 0 does not take them. The
    // grid still has its full size of 2 * 3, filled with -901.
    EXPECT_EQ(set.dischargeGrid(), (std::vector<double>(6, -901.0)));
    EXPECT_DOUBLE_EQ(set.probabilities().getProbability(2), 0.002);
}

// ---- Levees -----------------------------------------------------------------------------------

TEST_F(ConversionFieldCopy, LeveesRebuildTheirGeotechnicalAndInteriorExteriorTables)
{
    // The three levees separate the cases: one complete with a wave table besides, one whose
    // geotechnical row count is 0, and one with a short interior array. L_NFROWS counts the rows
    // of the geotechnical arrays, L_NROWS those of the exterior and interior ones.
    ASSERT_TRUE(writeOldTable(
        oldFolder / "Levdata.dbf",
        {{"ZEB_REF", 'N', 4, 0, 0}, {"L_TOP", 'N', 10, 3, 0}, {"L_NFROWS", 'N', 4, 0, 0}, {"L_FPROB", 'M', 10, 0, 0},
         {"L_FSTG", 'M', 10, 0, 0}, {"L_NROWS", 'N', 4, 0, 0}, {"L_EXT", 'M', 10, 0, 0}, {"L_INT", 'M', 10, 0, 0},
         {"L_WAVE1NR", 'N', 4, 0, 0}, {"L_STILL", 'M', 10, 0, 0}},
        {
            named(2, "Left bank",
                  {{"ZEB_REF", "1"}, {"L_TOP", "112.5"}, {"L_NFROWS", "3"}, {"L_NROWS", "2"}, {"L_WAVE1NR", "2"}},
                  {{"L_FPROB", {0, 0.15, 1}}, {"L_FSTG", {105, 109, 112.5}}, {"L_EXT", {100, 112.5}},
                   {"L_INT", {95, 110}}, {"L_STILL", {100, 110}}}),
            named(5, "No geotech", {{"L_TOP", "20"}, {"L_NFROWS", "0"}, {"L_NROWS", "2"}},
                  {{"L_FPROB", {0.5}}, {"L_FSTG", {1}}, {"L_EXT", {10, 20}}, {"L_INT", {8, 19}}}),
            named(9, "Short", {{"L_TOP", "30"}, {"L_NFROWS", "2"}, {"L_NROWS", "3"}},
                  {{"L_FPROB", {0.1, 0.9}}, {"L_FSTG", {25, 30}}, {"L_EXT", {10, 20, 30}}, {"L_INT", {9}}}),
        }));
    carry(11);
    LeveeData& levees = *study.mp_theLeveeAssignedManager->getLeveeData();

    Levee left;
    ASSERT_EQ(levees.readLeveeById(converter.newLeveeId(2), left), 0);
    EXPECT_EQ(left.getTrimmedName(), "Left bank");
    EXPECT_DOUBLE_EQ(left.getTopOfLevee(), 112.5);
    // The row count is asserted first, because column() reads exactly that many values from the
    // arrays.
    ASSERT_EQ(left.getGeotechRowCount(), 3);
    EXPECT_EQ(column(left.getGeotechProbabilityColumn(), 3), (std::vector<double>{0, 0.15, 1}));
    EXPECT_EQ(column(left.getGeotechElevationColumn(), 3), (std::vector<double>{105, 109, 112.5}));
    ASSERT_EQ(left.getInteriorExteriorRowCount(), 2);
    EXPECT_EQ(column(left.getExteriorColumn(), 2), (std::vector<double>{100, 112.5}));
    EXPECT_EQ(column(left.getInteriorColumn(), 2), (std::vector<double>{95, 110}));
    // The wave tables are not carried.
    EXPECT_EQ(left.getWaveHeightRowCount(), 0);
    EXPECT_TRUE(traced("Levee \"Left bank\" (old id 2): its wave height, wave shape and wave interior-exterior "
                       "tables are not carried."))
        << traceText();

    Levee noGeotech;
    ASSERT_EQ(levees.readLeveeById(converter.newLeveeId(5), noGeotech), 0);
    // One probability and one stage are stored, but the row count of 0 decides, and the table
    // stays empty. The interior-exterior table is handled independently and arrives with its two
    // rows.
    EXPECT_EQ(noGeotech.getGeotechRowCount(), 0);
    EXPECT_EQ(noGeotech.getInteriorExteriorRowCount(), 2);

    Levee shortLevee;
    ASSERT_EQ(levees.readLeveeById(converter.newLeveeId(9), shortLevee), 0);
    // Only the table with the short array is lost. L_INT has one value for three rows, while the
    // geotechnical table of the same levee is complete and is kept.
    EXPECT_EQ(shortLevee.getGeotechRowCount(), 2);
    EXPECT_EQ(shortLevee.getInteriorExteriorRowCount(), 0);
    EXPECT_TRUE(traced("Levee \"Short\" (old id 9): L_INT holds fewer than 3 values; its interior-exterior table "
                       "is left empty."));
    expectNoNotice();
}

// ---- Structure modules and reaches --------------------------------------------------------------

TEST_F(ConversionFieldCopy, ModulesAndReachesStartFromBlankObjects)
{
    // "Suburbs" is written without a ZEB_REF value, to show what a module gets for a reference
    // count that was not given.
    ASSERT_TRUE(writeOldTable(oldFolder / "Module.dbf", {{"ZEB_REF", 'N', 4, 0, 0}},
                              {named(3, "Downtown", {{"ZEB_REF", "4"}}), named(5, "Suburbs")}));
    ASSERT_TRUE(writeOldTable(oldFolder / "Stream.dbf", {}, {named(20, "Muddy Creek")}));
    // No bank column: the reach covers both banks.
    ASSERT_TRUE(writeOldTable(oldFolder / "Damreach.dbf", {{"DR_STRM", 'N', 10, 0, 0}, {"DR_ESTATN", 'N', 12, 2, 0}},
                              {named(5, "Lower", {{"DR_STRM", "20"}, {"DR_ESTATN", "900"}})}));
    carry(6);
    // The stream goes before the reach, because DR_STRM holds old stream id 20 and needs its new
    // id by the time the reach is carried.
    carry(2);
    carry(3);

    StructureModuleData& modules = *study.mp_structureModuleAssignedManager->getModuleData();
    StructureModule downtown;
    ASSERT_EQ(modules.readModuleById(converter.newModuleId(3), downtown), 0);
    EXPECT_EQ(downtown.getTrimmedName(), "Downtown");
    EXPECT_EQ(downtown.getNumRefs(), 4);
    // The old module table has no plan or year column, so both ids keep the -1 of a blank object.
    EXPECT_EQ(downtown.getPlanId(), -1);
    EXPECT_EQ(downtown.getYearId(), -1);
    StructureModule suburbs;
    ASSERT_EQ(modules.readModuleById(converter.newModuleId(5), suburbs), 0);
    // The blank column is read as 0. The 4 of "Downtown" must not remain from the record before,
    // which is why each record has to start from a blank object.
    EXPECT_EQ(suburbs.getNumRefs(), 0);

    DamageReach lower;
    ASSERT_EQ(study.mp_damageReachList->readById(converter.newReachId(5), lower), 0);
    // The reach must refer to the stream by its new id, not by the old 20.
    EXPECT_EQ(lower.getStreamId(), converter.newStreamId(20));
    EXPECT_EQ(lower.getBank(), DamageReach::kBothBanks);
    // DR_ESTATN is the only station column in this old table, so the ending station is taken from
    // it. The beginning station and the northing have no source and stay at -901.
    EXPECT_DOUBLE_EQ(lower.getStation(DamageReach::kEnding), 900);
    EXPECT_DOUBLE_EQ(lower.getStation(DamageReach::kBeginning), -901);
    EXPECT_DOUBLE_EQ(lower.getNorthing(), -901);
}

}  // namespace
