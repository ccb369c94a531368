// Old stage-discharge function records converted into curves of the current layout: columns
// from the raw arrays, global errors, new ids paired with old ones, and records whose arrays
// are shorter than their row count left out with a trace line.

#include "AggDamgFuncAssignManager.h"
#include "AggDamgFuncDataMgr.h"
#include "AggregateDamageFunction.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "IdListFamily.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RatingCurveData.h"
#include "RecordingHost.h"
#include "Study.h"
#include "conversion_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace convtest;

// One row for the old stage-discharge table. The row count is set apart from the column vectors,
// so a test can describe a record whose arrays hold fewer values than it claims.
struct OldCurve {
    int id;
    const char* name;
    int rows, type, useGlobal;
    // The low column does double duty: for error type 1 its values come back as the normal column,
    // while for type 3 a missing value in either low or high leaves the record out.
    std::vector<double> stage, flow, low, high;
    double baseStage = 0, globalLow = 0, globalHigh = 0;
    // The record is still written and then marked deleted, so the conversion meets it in the file
    // and has to skip it.
    bool deleted = false;
};

// Writes one record per curve and returns false if the table cannot be created, appended to or
// closed. A failed field assignment is only recorded as a test failure, and writing goes on.
bool writeOldCurves(const fs::path& path, const std::vector<OldCurve>& curves)
{
    // The entry with a null name ends the list; the table library reads fields until it meets it,
    // so new fields go before it.
    const FIELD4INFO fields[] = {
        {"ZB_ID", 'N', 10, 0, 0},     {"ZB_NAME", 'C', 32, 0, 0},   {"ZB_DESC", 'C', 64, 0, 0},
        {"ZEB_REF", 'N', 4, 0, 0},    {"RC_NROWS", 'N', 4, 0, 0},   {"RC_STAGE", 'M', 10, 0, 0},
        {"RC_DISCH", 'M', 10, 0, 0},  {"RC_OTYPE", 'N', 2, 0, 0},   {"RC_USE_GL", 'N', 1, 0, 0},
        {"RC_BSTAGE", 'N', 12, 3, 0}, {"RC_GL_LO", 'N', 12, 3, 0},  {"RC_GL_HI", 'N', 12, 3, 0},
        {"RC_ERRLO", 'M', 10, 0, 0},  {"RC_ERRHI", 'M', 10, 0, 0},  {nullptr, 0, 0, 0, 0},
    };
    DATA4* d = createOldIdTable(path, fields);
    if (d == nullptr) return false;
    for (const OldCurve& c : curves) {
        // The description "old curve" and the count 2 are the same for every record; the
        // stage-discharge test reads both back from the converted curve.
        startOldRecord(d, c.id, c.name, "old curve", 2);
        EXPECT_EQ(f4assignLong(d4field(d, "RC_NROWS"), c.rows), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "RC_OTYPE"), c.type), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "RC_USE_GL"), c.useGlobal), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "RC_BSTAGE"), c.baseStage), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "RC_GL_LO"), c.globalLow), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "RC_GL_HI"), c.globalHigh), 0);
        // The pairs hold pointers, so the vectors are not copied; they stay valid because the
        // curve outlives the loop.
        for (auto [name, values] : {std::pair{"RC_STAGE", &c.stage}, std::pair{"RC_DISCH", &c.flow},
                                    std::pair{"RC_ERRLO", &c.low}, std::pair{"RC_ERRHI", &c.high}}) {
            const std::string bytes = raw(*values);
            // The length is passed explicitly because the bytes of a double may include zeros,
            // which would end a plain text assignment early. Three doubles make 24 bytes, whatever
            // RC_NROWS says.
            EXPECT_EQ(f4memoAssignN(d4field(d, name), bytes.data(), static_cast<unsigned>(bytes.size())), 0);
        }
        if (d4append(d) != 0) return false;
        // The mark goes on the current record, which after the append is the one just written, so
        // this has to follow the append.
        if (c.deleted) d4delete(d);
    }
    // Closing writes out what is still buffered, so its result decides whether the table is
    // complete.
    return d4close(d) == 0;
}

class ConversionFunctions : public ConversionTargetTest {
protected:
    ConversionFunctions() : ConversionTargetTest("Rio", "old", "") {}
    // Converts one old table and leaves the old and new id pairs in the list, which the tests then
    // query with newIdOf. It returns void because the ASSERT macros need that.
    void carry(IdList& list, int kind, const char* oldName)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then continues with
        // an incomplete list.
        ASSERT_EQ(carryTable(list, kind, oldFolder / oldName), 1);
    }
};

// Six old records go in and two curves come out, ids 7 and 3. The other four cover a deleted
// record, too few flows, too few error values and a repeated name.
TEST_F(ConversionFunctions, StageDischargeCurvesCarryTheirColumnsAndErrors)
{
    // Record 3 has type 3 and no error columns, yet is accepted because it uses the global error.
    // Record 12 has the same type without the global flag, so its single high value for two rows
    // counts as short.
    ASSERT_TRUE(writeOldCurves(oldFolder / "Ratdata.dbf",
                               {
                                   {7, "Normal", 3, 1, 0, {10, 11, 12}, {100, 200, 300}, {0.5, 0.6, 0.7}, {}},
                                   {3, "Triangular global", 2, 3, 1, {20, 21}, {50, 60}, {}, {}, 20.5, 0.25, 0.75},
                                   {5, "Gone", 2, 0, 0, {1, 2}, {3, 4}, {}, {}, 0, 0, 0, true},
                                   {9, "Short flows", 3, 0, 0, {1, 2, 3}, {10, 20}, {}, {}},
                                   {12, "Short errors", 2, 3, 0, {1, 2}, {10, 20}, {0.1, 0.2}, {0.3}},
                                   {14, "NORMAL", 2, 0, 0, {1, 2}, {10, 20}, {}, {}},
                               }));
    IdListRateCurve list;
    carry(list, 10, "Ratdata.dbf");
    RatingCurveData& data = *study.mp_theRatingCurveAssignedManager->getCurveData();
    // The list's own count and the table's record count must agree, so a refused record may not be
    // counted as written.
    EXPECT_EQ(list.getWrittenCount(), 2);
    EXPECT_EQ(data.getRecordCount(), 2);

    const int normalId = list.newIdOf(7);
    // Stops the test here if there is no new id, since the reads below would otherwise look up -1.
    ASSERT_GT(normalId, 0);
    RatingCurve normal;
    ASSERT_EQ(data.readRatingCurveById(normalId, normal), 0);
    EXPECT_EQ(normal.getTrimmedName(), "Normal");
    EXPECT_EQ(normal.getDescription(), "old curve");
    EXPECT_EQ(normal.getNumRefs(), 2);
    ASSERT_EQ(normal.getRowCount(), 3);
    EXPECT_EQ(normal.getErrorType(), 1);
    EXPECT_DOUBLE_EQ(normal.getStageColumn()[2], 12);
    EXPECT_DOUBLE_EQ(normal.getFlowColumn()[1], 200);
    // The value comes from RC_ERRLO: with error type 1 the old low column 0.5, 0.6, 0.7 becomes
    // the normal column.
    EXPECT_DOUBLE_EQ(normal.getNormalColumn()[0], 0.5);

    RatingCurve global;
    ASSERT_EQ(data.readRatingCurveById(list.newIdOf(3), global), 0);
    EXPECT_EQ(global.getUseGlobalError(), 1);
    double stage = 0, low = 0, high = 0;
    // The three outputs start at 0 and the old values all differ from 0 and from each other, so an
    // unset or swapped value would show.
    ASSERT_EQ(global.getGlobalBounds(stage, low, high), 0);
    EXPECT_DOUBLE_EQ(stage, 20.5);
    EXPECT_DOUBLE_EQ(low, 0.25);
    EXPECT_DOUBLE_EQ(high, 0.75);

    // Deleted and short records have no new id.
    EXPECT_EQ(list.newIdOf(5), -1);
    // Record 9 claims 3 rows but has 2 flows. It is dropped whole, not cut down to the two
    // complete rows.
    EXPECT_EQ(list.newIdOf(9), -1);
    EXPECT_EQ(list.newIdOf(12), -1);
    const std::string text = studytest::readAll(root / "Zeb_TraceConversion.txt");
    // The match ends at "left out: ", so the wording of the reason may change without breaking the
    // test, but the name and old id may not.
    EXPECT_NE(text.find("Stage-discharge function \"Short flows\" (old id 9) left out: "), std::string::npos) << text;
    EXPECT_NE(text.find("Stage-discharge function \"Short errors\" (old id 12) left out: "), std::string::npos);
    // A deleted record is skipped silently, so its quoted name must not appear in the trace at
    // all.
    EXPECT_EQ(text.find("\"Gone\""), std::string::npos);
    // A second curve of one name (letter case aside) is refused by the table: its old id has no
    // new id, so no assignment is carried to a curve that is not there.
    EXPECT_EQ(list.newIdOf(14), -1);
    // A refusal by the table has its own wording, different from a short record's. The match stops
    // before the code, so its number is not fixed here.
    EXPECT_NE(text.find("Stage-discharge function \"NORMAL\" (old id 14) could not be written (code "),
              std::string::npos);
}

// One component table of an old aggregated function. As with the curves, the row count is
// independent of the array lengths.
struct OldComponent {
    int rows, type;
    std::vector<double> depth, damage, low, high;
};

// Writes the old aggregated table, with each function given as an id and its components in the
// order S, C, O, T. The position in the vector alone decides which fields a component fills.
bool writeOldAggregated(const fs::path& path, const std::vector<std::pair<int, std::vector<OldComponent>>>& records)
{
    std::vector<FIELD4INFO> fields = {{"ZB_ID", 'N', 10, 0, 0}, {"ZB_NAME", 'C', 32, 0, 0}, {"ZB_DESC", 'C', 64, 0, 0},
                                      {"ZEB_REF", 'N', 4, 0, 0}, {"DATE", 'C', 80, 0, 0}, {"VALIDITY", 'N', 1, 0, 0}};
    // Builds 24 names, six for each letter, so part p of component c is at c * 6 + p. The field
    // list keeps pointers into these strings, so the vector must not change once they are taken.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c : {'S', 'C', 'O', 'T'})
            for (const char* part : {"ROWCT", "ERRTP", "DEPTH", "DMG", "ERRLO", "ERRHI"})
                n.push_back(std::string("DF_") + c + "_" + part);
        return n;
    }();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first two parts of each group of six are the row count and error type, stored as
        // numbers; the other four are memos. For example, i = 7 gives 7 % 6 = 1, the numeric
        // DF_C_ERRTP, and i = 8 gives the memo DF_C_DEPTH.
        const bool count = i % 6 < 2;
        fields.push_back({names[i].c_str(), static_cast<short>(count ? 'N' : 'M'), static_cast<unsigned short>(count ? 4 : 10), 0, 0});
    }
    // The terminating entry has to be added last, after the component fields, or the table would
    // be created without them.
    fields.push_back({nullptr, 0, 0, 0, 0});
    // STR pads the id to ten characters, so the text keys of positive ids sort in numeric order.
    const TAG4INFO tags[] = {{"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(DbfFileManager::getEngineContext(), path.c_str(), fields.data(), tags);
    if (d == nullptr) return false;
    for (const auto& [id, components] : records) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        // Clears the record buffer, so fields not assigned below, such as ZB_DESC and ZEB_REF,
        // stay blank instead of keeping values from the record before.
        EXPECT_EQ(d4blank(d), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ZB_ID"), id), 0);
        EXPECT_EQ(f4assign(d4field(d, "ZB_NAME"), ("Reach " + std::to_string(id)).c_str()), 0);
        EXPECT_EQ(f4assign(d4field(d, "DATE"), "Mon Jun 03 10:00:00 1996"), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "VALIDITY"), 1), 0);
        for (std::size_t c = 0; c < components.size(); ++c) {
            const OldComponent& comp = components[c];
            EXPECT_EQ(f4assignLong(d4field(d, names[c * 6].c_str()), comp.rows), 0);
            EXPECT_EQ(f4assignLong(d4field(d, names[c * 6 + 1].c_str()), comp.type), 0);
            // The order must match DEPTH, DMG, ERRLO, ERRHI in the names, because the loop below
            // pairs them by index.
            const std::vector<double>* arrays[] = {&comp.depth, &comp.damage, &comp.low, &comp.high};
            for (int a = 0; a < 4; ++a) {
                const std::string bytes = raw(*arrays[a]);
                // The 2 skips the row count and error type. For the fourth component, c = 3 and a
                // = 1 give 18 + 2 + 1 = 21, which is DF_T_DMG.
                EXPECT_EQ(f4memoAssignN(d4field(d, names[c * 6 + 2 + a].c_str()), bytes.data(), static_cast<unsigned>(bytes.size())), 0);
            }
        }
        if (d4append(d) != 0) return false;
    }
    return d4close(d) == 0;
}

// Function 4 has two filled and two empty components and is carried; function 8 has one short
// component and is left out.
TEST_F(ConversionFunctions, AggregatedFunctionsCarryFourTablesAndAnEmptyCarTable)
{
    // Zero rows with empty arrays is a consistent component, so it does not make its record short.
    const OldComponent none{0, 0, {}, {}, {}, {}};
    // The structure table of function 4 has type 2 and only low values, which is enough for that
    // type. Function 8 claims 3 rows with two damages, so only its damage column is short.
    ASSERT_TRUE(writeOldAggregated(
        oldFolder / "Aggdfdat.dbf",
        {{4, {{2, 2, {0, 5}, {0, 1000}, {0.1, 0.2}, {}}, none, none, {2, 0, {0, 5}, {0, 1500}, {}, {}}}},
         {8, {{3, 1, {0, 5, 9}, {0, 10}, {}, {}}, none, none, none}}}));
    IdListAgDamg list;
    carry(list, 12, "Aggdfdat.dbf");
    EXPECT_EQ(list.getWrittenCount(), 1);
    AggDamgFuncDataMgr& data = *study.mp_theAggDamageAssignedManager->getFunctionData();
    AggregateDamageFunction function;
    ASSERT_EQ(data.readFunctionById(list.newIdOf(4), function), 0);
    EXPECT_EQ(function.getTrimmedName(), "Reach 4");
    const UncertainPairedData& structure = *function.getComponentTable(DamageFunctionBase::kStructure);
    ASSERT_EQ(structure.getNumRows(), 2);
    EXPECT_EQ(structure.getErrorType(), 2);
    EXPECT_DOUBLE_EQ(structure.getYValues()[1], 1000);
    // For error type 2 the old low column supplies the log-normal deviations, here the second of
    // 0.1 and 0.2.
    EXPECT_DOUBLE_EQ(structure.getLogNormalStdDevs()[1], 0.2);
    // The fourth old component, T, must arrive as the total table; 1500 differs from the structure
    // damage of 1000, so a mix-up would show.
    EXPECT_DOUBLE_EQ(function.getComponentTable(DamageFunctionBase::kTotal)->getYValues()[1], 1500);
    // The table can be fetched even though it has no rows, so callers get a row count of 0 and not
    // a missing table.
    EXPECT_EQ(function.getComponentTable(DamageFunctionBase::kCar)->getNumRows(), 0);
    EXPECT_EQ(function.getValidity(), 1);

    // One short component drops the whole function, although its other three are consistent.
    EXPECT_EQ(list.newIdOf(8), -1);
    const std::string text = studytest::readAll(root / "Zeb_TraceConversion.txt");
    EXPECT_NE(text.find("Aggregated stage-damage function \"Reach 8\" (old id 8) left out: "), std::string::npos)
        << text;
}

// An old component table of the uniform error type (not available) or of a type the model does
// not know is carried without uncertainty, with a trace line and without a notice.
TEST_F(ConversionFunctions, AggregatedTablesOfUnavailableErrorTypesAreCarriedWithoutUncertainty)
{
    const OldComponent none{0, 0, {}, {}, {}, {}};
    // Both error arrays have the full two values for types 4 and 7, so the loss of uncertainty can
    // only come from the error type and not from short data.
    ASSERT_TRUE(writeOldAggregated(oldFolder / "Aggdfdat.dbf",
                                   {{4, {{2, 4, {0, 5}, {0, 1000}, {1, 2}, {3, 4}}, none, none,
                                         {2, 7, {0, 5}, {0, 1500}, {1, 2}, {3, 4}}}}}));
    IdListAgDamg list;
    carry(list, 12, "Aggdfdat.dbf");
    AggregateDamageFunction function;
    ASSERT_EQ(study.mp_theAggDamageAssignedManager->getFunctionData()->readFunctionById(list.newIdOf(4), function), 0);
    // Both tables must keep their rows and damages and lose only the error type, which becomes 0.
    for (int component : {DamageFunctionBase::kStructure, DamageFunctionBase::kTotal}) {
        const UncertainPairedData& table = *function.getComponentTable(component);
        ASSERT_EQ(table.getNumRows(), 2) << component;
        EXPECT_EQ(table.getErrorType(), 0) << component;
        EXPECT_DOUBLE_EQ(table.getYValues()[1], component == DamageFunctionBase::kStructure ? 1000 : 1500);
    }
    // Goes through every recorded host call, so a notice raised at any point of the conversion
    // fails the test and shows its text.
    for (const RecordingHost::Call& call : host.calls())
        EXPECT_NE(call.kind, RecordingHost::Kind::Notice) << call.text;
    const std::string text = studytest::readAll(root / "Zeb_TraceConversion.txt");
    EXPECT_NE(text.find("Aggregated stage-damage function \"Reach 4\" (old id 4): the error type 4 of its structure "
                        "table is not available; the table is carried without uncertainty."),
              std::string::npos)
        << text;
    // Each affected table gets its own trace line, naming its component and the old type number.
    EXPECT_NE(text.find("(old id 4): the error type 7 of its total table is not available"), std::string::npos);
}

// The standard columns every converted function record carries: its new id as sort order,
// class 1, not new, the old date and validity (stage-discharge and frequency functions have
// none in the old table: no date and valid), not out of date, and the meta-data text.
TEST_F(ConversionFunctions, ConvertedFunctionRecordsCarryTheStandardColumns)
{
    const OldComponent none{0, 0, {}, {}, {}, {}};
    ASSERT_TRUE(writeOldAggregated(oldFolder / "Aggdfdat.dbf",
                                   {{4, {{2, 0, {0, 5}, {0, 1000}, {}, {}}, none, none, none}},
                                    {6, {{2, 0, {0, 5}, {0, 900}, {}, {}}, none, none, none}}}));
    {
        // The second function was stale in the old study; its date ends at a control character.
        DATA4* old = d4open(DbfFileManager::getEngineContext(), (oldFolder / "Aggdfdat.dbf").c_str());
        ASSERT_NE(old, nullptr);
        // Record numbers start at 1 and follow the order of writing, so 2 is the function with old
        // id 6.
        ASSERT_EQ(d4go(old, 2), 0);
        ASSERT_EQ(f4assignLong(d4field(old, "VALIDITY"), 0), 0);
        // The hex escape ends before the r, which is not a hex digit, so the text holds one
        // control character followed by "rest". The conversion must drop that part and the two
        // spaces before it.
        ASSERT_EQ(f4assign(d4field(old, "DATE"), "Tue Jul 09 08:00:00 1996  \x01rest"), 0);
        // Closing writes the changes out before the conversion opens the same table.
        ASSERT_EQ(d4close(old), 0);
    }
    IdListAgDamg aggregated;
    carry(aggregated, 12, "Aggdfdat.dbf");
    AggDamgFuncDataMgr& functions = *study.mp_theAggDamageAssignedManager->getFunctionData();
    for (int oldId : {4, 6}) {
        const int newId = aggregated.newIdOf(oldId);
        AggregateDamageFunction f;
        ASSERT_EQ(functions.readFunctionById(newId, f), 0) << oldId;
        // The sort order is the new id given by the target table, not the old one.
        EXPECT_EQ(f.getSortOrder(), newId) << oldId;
        EXPECT_EQ(f.getSortClass(), 1) << oldId;
        EXPECT_EQ(f.getNewRecord(), 0) << oldId;
        EXPECT_EQ(f.getOutOfDate(), 0) << oldId;
        EXPECT_EQ(f.getMetaData(), "Meta Data") << oldId;
        EXPECT_EQ(f.getValidity(), oldId == 4 ? 1 : 0) << oldId;
        EXPECT_EQ(f.getDate(), oldId == 4 ? "Mon Jun 03 10:00:00 1996" : "Tue Jul 09 08:00:00 1996") << oldId;
    }

    ASSERT_TRUE(writeOldCurves(oldFolder / "Ratdata.dbf", {{7, "Curve", 2, 0, 0, {10, 11}, {100, 200}, {}, {}}}));
    IdListRateCurve curves;
    carry(curves, 10, "Ratdata.dbf");
    RatingCurve curve;
    ASSERT_EQ(study.mp_theRatingCurveAssignedManager->getCurveData()->readRatingCurveById(curves.newIdOf(7), curve), 0);
    EXPECT_EQ(curve.getSortOrder(), curves.newIdOf(7));
    EXPECT_EQ(curve.getSortClass(), 1);
    EXPECT_EQ(curve.getNewRecord(), 0);
    EXPECT_EQ(curve.getOutOfDate(), 0);
    // The old curve table has no validity field, so this 1 is supplied by the conversion and not
    // copied.
    EXPECT_EQ(curve.getValidity(), 1);
    EXPECT_EQ(curve.getMetaData(), "Meta Data");
}

// One row for the old frequency table. The common numbers have their own members; the other fields
// are set by name, so each test record lists just those it needs.
struct OldFrequency {
    int id, type, dataType, uncertainty, rows;
    std::map<std::string, std::string> texts;  // memo texts and numbers by old field name
    // Matched to the fields by position, with at most six entries. A shorter list leaves the
    // remaining memos blank.
    std::vector<std::vector<double>> arrays;   // FF_EXCEED, FF_DISCH, FF_SDUCERT, FF_LSUCERT, FF_UPUCERT, FF_LOUCERT
};

bool writeOldFrequencies(const fs::path& path, const std::vector<OldFrequency>& records)
{
    const FIELD4INFO fields[] = {
        {"ZB_ID", 'N', 10, 0, 0},      {"ZB_NAME", 'C', 32, 0, 0},    {"ZB_DESC", 'C', 64, 0, 0},
        {"ZEB_REF", 'N', 4, 0, 0},     {"FF_TYPE", 'N', 2, 0, 0},     {"FF_DTYPE", 'N', 2, 0, 0},
        {"FF_LOGMEAN", 'N', 12, 4, 0}, {"FF_STDOFLM", 'N', 12, 4, 0}, {"FF_SKEW", 'N', 12, 4, 0},
        {"FF_SYSN", 'N', 6, 0, 0},     {"FF_SOFSTAT", 'N', 2, 0, 0},  {"FF_COORD01", 'N', 12, 2, 0},
        {"FF_COORD10", 'N', 12, 2, 0}, {"FF_COORD50", 'N', 12, 2, 0}, {"FF_NROWS", 'N', 4, 0, 0},
        {"FF_EXCEED", 'M', 10, 0, 0},  {"FF_DISCH", 'M', 10, 0, 0},   {"FF_UNCERTY", 'N', 6, 0, 0},
        {"FF_SDUCERT", 'M', 10, 0, 0}, {"FF_LSUCERT", 'M', 10, 0, 0}, {"FF_UPUCERT", 'M', 10, 0, 0},
        {"FF_LOUCERT", 'M', 10, 0, 0}, {"FF_TR_PDF", 'N', 2, 0, 0},   {"FF_GRPHTAB", 'M', 10, 0, 0},
        {"FF_TRANSTB", 'M', 10, 0, 0}, {"FF_CALCTAB", 'M', 10, 0, 0}, {nullptr, 0, 0, 0, 0},
    };
    const TAG4INFO tags[] = {{"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(DbfFileManager::getEngineContext(), path.c_str(), fields, tags);
    if (d == nullptr) return false;
    // This order must stay the same as the one given for the arrays member, since the values are
    // assigned by index.
    const char* arrayNames[] = {"FF_EXCEED", "FF_DISCH", "FF_SDUCERT", "FF_LSUCERT", "FF_UPUCERT", "FF_LOUCERT"};
    for (const OldFrequency& r : records) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(d4blank(d), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ZB_ID"), r.id), 0);
        EXPECT_EQ(f4assign(d4field(d, "ZB_NAME"), ("Function " + std::to_string(r.id)).c_str()), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "FF_TYPE"), r.type), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "FF_DTYPE"), r.dataType), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "FF_UNCERTY"), r.uncertainty), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "FF_NROWS"), r.rows), 0);
        // These run after the fixed fields, so an entry naming one of those would replace its
        // value.
        for (const auto& [name, text] : r.texts) EXPECT_EQ(f4assign(d4field(d, name.c_str()), text.c_str()), 0);
        for (std::size_t a = 0; a < r.arrays.size(); ++a) {
            const std::string bytes = raw(r.arrays[a]);
            EXPECT_EQ(f4memoAssignN(d4field(d, arrayNames[a]), bytes.data(), static_cast<unsigned>(bytes.size())), 0);
        }
        if (d4append(d) != 0) return false;
    }
    return d4close(d) == 0;
}

// Four of the six records are carried: 3, 6, 9 and 15. Record 12 claims 3 rows with two values in
// each array, and record 18 has graph data type 5.
TEST_F(ConversionFunctions, FrequencyFunctionsTakeStatisticsGraphsTransformsAndCalculationTables)
{
    // Records 6 and 12 have the same arrays and differ only in row count, 2 against 3, so the
    // count alone decides which is left out. Record 9 has no arrays and takes its graph from text,
    // with a comma in one line and a bar in the other as separators.
    ASSERT_TRUE(writeOldFrequencies(
        oldFolder / "Freqdata.dbf",
        {
            {3, 1, 0, 0, 0,
             {{"FF_LOGMEAN", "3.5"}, {"FF_STDOFLM", "0.25"}, {"FF_SKEW", "-0.1"}, {"FF_SYSN", "40"},
              {"FF_COORD50", "1000"}, {"FF_TR_PDF", "1"}, {"FF_TRANSTB", "100 90 5\r\n200 180 8\r\n"}},
             {}},
            {6, 2, 1, -901, 2, {}, {{0.5, 0.01}, {10, 900}, {1, 2}, {0.1, 0.2}, {12, 950}, {8, 850}}},
            {9, 2, 0, 0, 0, {{"FF_GRPHTAB", "0.5, 100\r\n0.1|300\r\n"}, {"FF_CALCTAB", "1 2 3 4 5 6 7\r\n"}}, {}},
            {12, 2, 1, -901, 3, {}, {{0.5, 0.01}, {10, 900}, {1, 2}, {0.1, 0.2}, {12, 950}, {8, 850}}},
            {15, 0, 1, 0, 0, {{"FF_TRANSTB", "10 20\r\n"}}, {}},
            {18, 2, 5, 0, 0, {{"FF_GRPHTAB", "0.5 100\r\n"}}, {}},
        }));
    IdListProbFunc list;
    carry(list, 9, "Freqdata.dbf");
    for (const RecordingHost::Call& call : host.calls())
        EXPECT_NE(call.kind, RecordingHost::Kind::Notice) << call.text;  // none during the conversion
    EXPECT_EQ(list.getWrittenCount(), 4);
    FrequencyFunctionData& data = *study.mp_theFreqFuncAssignedManager->getFunctionData();

    FrequencyFunction analytical;
    ASSERT_EQ(data.readFrequencyFunctionById(list.newIdOf(3), analytical), 0);
    EXPECT_EQ(analytical.getFunctionType(), 1);
    EXPECT_EQ(analytical.getDataType(), 1);  // whatever the old data type said
    double mean = 0, stdDev = 0, skew = 0;
    ASSERT_EQ(analytical.getStatistics(mean, stdDev, skew), 0);
    EXPECT_DOUBLE_EQ(mean, 3.5);
    EXPECT_DOUBLE_EQ(stdDev, 0.25);
    EXPECT_DOUBLE_EQ(skew, -0.1);
    EXPECT_EQ(analytical.getEquivalentRecordLength(), 40);
    // One row per line of FF_TRANSTB: "100 90 5" and "200 180 8" give two rows of inflow, outflow
    // and standard deviation.
    ASSERT_EQ(analytical.getTransformRowCount(), 2);
    EXPECT_EQ(analytical.getTransformErrorType(), 1);
    double inflow = 0, outflow = 0, sd = 0;
    ASSERT_EQ(analytical.getTransformRowWithStdDev(1, inflow, outflow, sd), 0);
    EXPECT_DOUBLE_EQ(inflow, 200);
    EXPECT_DOUBLE_EQ(outflow, 180);
    EXPECT_DOUBLE_EQ(sd, 8);

    EXPECT_EQ(analytical.getSortOrder(), list.newIdOf(3));
    EXPECT_EQ(analytical.getSortClass(), 1);
    EXPECT_EQ(analytical.getNewRecord(), 0);
    EXPECT_EQ(analytical.getValidity(), 1);
    EXPECT_EQ(analytical.getMetaData(), "Meta Data");

    FrequencyFunction rawGraph;
    ASSERT_EQ(data.readFrequencyFunctionById(list.newIdOf(6), rawGraph), 0);
    int rows = 0;
    const double *p = nullptr, *v = nullptr, *normal = nullptr, *logNormal = nullptr, *highs = nullptr, *lows = nullptr;
    // Fills the row count and all six column pointers. The same variables are reused for the text
    // graph below, so the raw graph's values must be checked before that call.
    rawGraph.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
    // Must hold before any column is indexed, because p[1] and the others need a second row.
    ASSERT_EQ(rows, 2);
    EXPECT_DOUBLE_EQ(p[1], 0.01);
    EXPECT_DOUBLE_EQ(v[1], 900);
    // The upper values come from the fifth old array and the lower ones from the sixth; 950 and
    // 850 lie on either side of 900, so a swap would show.
    EXPECT_DOUBLE_EQ(highs[1], 950);
    EXPECT_DOUBLE_EQ(lows[1], 850);

    FrequencyFunction textGraph;
    ASSERT_EQ(data.readFrequencyFunctionById(list.newIdOf(9), textGraph), 0);
    textGraph.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
    // The old row count of this record is 0, so both rows come from the lines of the graph text.
    ASSERT_EQ(rows, 2);
    EXPECT_DOUBLE_EQ(p[0], 0.5);
    EXPECT_DOUBLE_EQ(v[1], 300);
    // Seven calculation columns a b c d e f g are stored as a b d e f g.
    ASSERT_EQ(textGraph.getCalcRowCount(), 1);
    const double stored[] = {1, 2, 4, 5, 6, 7};
    for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(textGraph.calcColumn(c)[0], stored[c]) << c;

    FrequencyFunction untyped;
    ASSERT_EQ(data.readFrequencyFunctionById(list.newIdOf(15), untyped), 0);
    EXPECT_EQ(untyped.getFunctionType(), 0);
    EXPECT_EQ(untyped.getGraphRowCount(), 0);
    // A function of type 0 still keeps its transform, here one line "10 20" with no deviation
    // column.
    EXPECT_EQ(untyped.getTransformRowCount(), 1);

    EXPECT_EQ(list.newIdOf(12), -1);
    const std::string text = studytest::readAll(root / "Zeb_TraceConversion.txt");
    EXPECT_NE(text.find("Frequency function \"Function 12\" (old id 12) left out: "), std::string::npos) << text;
    // A graph of an unknown data type leaves the record out, told in the trace, without a notice.
    EXPECT_EQ(list.newIdOf(18), -1);
    // The newline inside the expected text requires the two trace lines to follow each other
    // directly, with the cause first and the omission after it.
    EXPECT_NE(text.find("Frequency function \"Function 18\" (old id 18): the data type 5 of its graph is neither "
                        "stage (0) nor discharge (1).\nFrequency function \"Function 18\" (old id 18) left out: "),
              std::string::npos)
        << text;
}

}  // namespace
