// The lists of every record (kind 20), the drop-down lists of functions on a stream (kind 3) and
// the builders' refusals: texts and number formats of each list, and queries that no name can
// change.

#include "ListReports.h"
#include "ReportBuilders.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "Wsp.h"
#include "WspProbabilities.h"
#include "test_report_study.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows with trailing blanks cut from every cell (names looked up by id come blank-padded).
Rows trimmedRows(QueryObject& report)
{
    // Leading blanks stay, so the number formats of right-aligned values can still be checked.
    Rows rows = readReport(report);
    for (auto& row : rows)
        for (auto& cell : row) cell = trimmedTrailingBlanks(cell);
    return rows;
}

// The rows of a drop-down, read as the function editors read it.
std::vector<std::string> dropdownNames(QueryObject& report)
{
    // Collects the first column of each row. A null first item means that there is no row, which
    // ends the reading.
    std::vector<std::string> names;
    int guard = 0;
    do {
        const char* name = report.nextItem();
        if (name == nullptr) break;
        names.push_back(trimmedTrailingBlanks(name));
        // Reads the rest of the row up to its null before moving on. The loop must stop at the
        // first null, since a relation list starts over at its first column on the next call.
        while (report.nextItem() != nullptr) {
        }
    } while (report.nextRow() != 0 && ++guard < 100);
    return names;
}

// Builds a set of 3 sections and 8 profiles. The data type decides its text in the list: 0 is
// shown as "Stage-Probability" and 1 as "Discharge-Probability". Failures are reported by EXPECT
// because the function returns a value.
Wsp profileSet(const std::string& name, int dataType)
{
    Wsp set;
    EXPECT_EQ(set.setName(name), 0);
    EXPECT_EQ(set.setDescription("model run 2019"), 0);
    // The arrays must be allocated before any section or profile is set.
    EXPECT_EQ(set.allocate(dataType, 3, 8), 0);
    set.setNumSections(3);
    set.setNumProfiles(8);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(set.setStation(s, 1000.0 * s), 0);
        EXPECT_EQ(set.setInvert(s, 100.0 + 2.0 * s), 0);
        // Stages rise by 2 per section and 1 per profile, and start 1 above the invert. Section 2
        // has its invert at 104, so profile 0 lies at 105 and profile 7 at 112 with a discharge of
        // 12000.
        for (int p = 0; p < 8; ++p) EXPECT_EQ(set.setStageAndDischarge(s, p, 101.0 + 2.0 * s + p, 1500.0 * (p + 1)), 0);
    }
    // One probability per profile, falling as the discharges rise: 0.9 goes with 1500 and 0.001
    // with 12000.
    const double probabilities[] = {0.9, 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.001};
    WspProbabilities list;
    list.setProbabilities(8, probabilities);
    set.setProbabilities(list);
    return set;
}

// Fixture for the list and drop-down tests: two streams with one reach each and one year. Tests
// add functions, categories or further reaches themselves, so that each list starts empty and
// holds just what the test stored.
class ListReportTest : public reporttest::ReportStudy {
protected:
    void buildPlaces()
    {
        year = addYear(2020);
        main = addStream("Main");
        creek = addStream("Creek");
        // The three numbers are the beginning, index and ending station, followed by the bank
        // code. The list prints them in another order: beginning, ending, bank, index. Bank codes
        // 0, 1 and 2 read "Left", "Right" and "Both".
        upper = addReach("Upper", main, 1250.5, 1300.0, 1400.25, 2, "upper town");
        mouth = addReach("Mouth", creek, 0.0, 50.0, 100.0, 0, "");
    }
    int year = -1, main = -1, creek = -1, upper = -1, mouth = -1;
};

TEST_F(ListReportTest, DamageReachListPrintsStationsAndBanks)
{
    buildPlaces();
    // Chosen for the edges of the number format: -12.0 needs its sign within the 10 places, and
    // 1e8 needs 13 characters, so it grows past the width.
    addReach("Lower", main, -12.0, 20.0, 1e8, 1, "lower town");
    const auto report = createReport(*study->mp_damageReachList, kListReport);
    ASSERT_NE(report, nullptr);
    const Rows rows = readReport(*report);
    // By stream id, then reach name; stations "%10.3f", never cut.
    const Rows expected = {
        {"Main                            ", "Lower", "   -12.000", "100000000.000", "Right", "    20.000", "lower town"},
        {"Main                            ", "Upper", "  1250.500", "  1400.250", "Both", "  1300.000", "upper town"},
        {"Creek                           ", "Mouth", "     0.000", "   100.000", "Left", "    50.000", ""},
    };
    // Cells are compared untrimmed, so the blanks after the stream names are part of the
    // expectation. Lower was added last but comes before Upper by name.
    EXPECT_EQ(rows, expected);
}

TEST_F(ListReportTest, FunctionListsShowTheirCodesAsTexts)
{
    buildPlaces();
    FrequencyFunction lp3 = reporttest::analyticalFunction("LP3 curve", "gauge");
    ASSERT_EQ(frequencies().storeAndAssignByIds(lp3, withoutPlan, year, main, upper, -1), 0);
    // A top of -901.0 is printed like any other number, in 10 places with 2 decimals.
    Levee unset = reporttest::levee("No top", -901.0);
    ASSERT_EQ(levees().storeAndAssignByIds(unset, withoutPlan, year, creek, mouth, -1), 0);
    Levee ring = reporttest::levee("Ring", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, withoutPlan, year, main, upper, -1), 0);
    const int residential = addCategory("Residential");
    const int commercial = addCategory("Commercial");
    const int pub = addCategory("Public");
    // The three functions share plan, year and reach, so it is the category that keeps their
    // assignments apart.
    AggregateDamageFunction none = reporttest::stageDamage("No uncertainty", 3, 0);
    ASSERT_EQ(stageDamages().storeAndAssignByIds(none, withoutPlan, year, main, upper, residential), 0);
    AggregateDamageFunction normal = reporttest::stageDamage("Normal error", 3, 1);
    ASSERT_EQ(stageDamages().storeAndAssignByIds(normal, withoutPlan, year, main, upper, commercial), 0);
    AggregateDamageFunction logNormal = reporttest::stageDamage("Log-normal error", 3, 2);
    ASSERT_EQ(stageDamages().storeAndAssignByIds(logNormal, withoutPlan, year, main, upper, pub), 0);
    Wsp stages = profileSet("Stage set", 0);
    // A profile set belongs to a whole stream, so both reach and category are -1.
    ASSERT_EQ(profileSets().storeAndAssignByIds(stages, withoutPlan, year, main, -1, -1), 0);
    RatingCurve rating = reporttest::ratingCurve("Mouth rating", "surveyed");
    ASSERT_EQ(ratings().storeAndAssignByIds(rating, withoutPlan, year, creek, mouth, -1), 0);

    auto report = createReport(frequencies(), kListReport);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(trimmedRows(*report), (Rows{{"LP3 curve", "gauge", "Analytical", "Upper", "Main"}}));

    report = createReport(levees(), kListReport);
    ASSERT_NE(report, nullptr);
    // The rows follow the order of storing, not of streams: "No top" on Creek was stored before
    // "Ring" on Main.
    EXPECT_EQ(trimmedRows(*report),
              (Rows{{"No top", "   -901.00", "Mouth", "Creek", "ring levee"},
                    {"Ring", "    104.50", "Upper", "Main", "ring levee"}}));

    report = createReport(stageDamages(), kListReport);
    ASSERT_NE(report, nullptr);
    const Rows damage = trimmedRows(*report);
    ASSERT_EQ(damage.size(), 3u);
    // Again in the order of storing. By name the log-normal function would come first, and by
    // category the commercial one.
    EXPECT_EQ(damage[0], (std::vector<std::string>{"No uncertainty", "Residential", "None", "Upper", "Main", "aggregated"}));
    EXPECT_EQ(damage[1][2], "Normal");
    EXPECT_EQ(damage[1][1], "Commercial");
    EXPECT_EQ(damage[2][2], "");  // log-normal: no text

    report = createReport(profileSets(), kListReport);
    ASSERT_NE(report, nullptr);
    // The fourth cell is the number of profiles, 8, as text.
    EXPECT_EQ(trimmedRows(*report), (Rows{{"Stage set", "model run 2019", "Stage-Probability", "8", "Main"}}));

    report = createReport(ratings(), kListReport);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(trimmedRows(*report), (Rows{{"Mouth rating", "surveyed", "Mouth", "Creek"}}));
}

TEST(ListReportTexts, CodesAndValuesBecomeTheirTexts)
{
    // The list reports are filled directly here, without a study: the constructor takes the number
    // of rows, and the setters take a row and a code.
    FrequencyFunctionListReport frequency(3);
    frequency.setFunctionType(0, 0);
    frequency.setFunctionType(1, 1);
    frequency.setFunctionType(2, 2);
    WSPListReport sets(2);
    sets.setDataType(0, 0);
    sets.setDataType(1, 1);
    AggregateDamageFunctionListReport damage(4);
    // Each row gets its own index as its code. These codes run one higher than the argument given
    // to stageDamage in the test above: 1 reads "None" here, while there 0 does.
    for (int code = 0; code < 4; ++code) damage.setUncertaintyCode(code, code);
    const Rows f = readReport(frequency);
    const Rows s = readReport(sets);
    const Rows d = readReport(damage);
    EXPECT_EQ((std::vector<std::string>{f[0][2], f[1][2], f[2][2]}),
              (std::vector<std::string>{"Unknown", "Analytical", "Graphical"}));
    // No number of profiles was set on this report, so "8" is what its rows show by default.
    EXPECT_EQ((std::vector<std::string>{s[0][2], s[1][2], s[0][3]}),
              (std::vector<std::string>{"Stage-Probability", "Discharge-Probability", "8"}));
    EXPECT_EQ((std::vector<std::string>{d[0][2], d[1][2], d[2][2], d[3][2]}),
              (std::vector<std::string>{"NE", "None", "Normal", ""}));
    // The empty total table: "NE"; a null item still moves on to the next column.
    damage.setText(AggregateDamageFunctionListReport::kReach, 3, "Upper");
    // Row 3 has code 3, whose uncertainty text is empty. The reach must still be read in column 3
    // and not slip into the place before it.
    EXPECT_EQ(readReport(damage)[3][3], "Upper");
}

TEST_F(ListReportTest, EmptyTablesAndUnservedKindsGiveNoReport)
{
    // These checks must come before buildPlaces, while the reach list is still empty.
    EXPECT_EQ(createReport(*study->mp_damageReachList, kListReport), nullptr);  // no reaches
    EXPECT_EQ(createReport(frequencies(), kListReport), nullptr);               // no functions: 24
    // The status behind the null above: run itself refuses a list of 0 rows.
    EXPECT_EQ(FrequencyFunctionListReport(0).run(), kStatusFunctionSetIncomplete);
    buildPlaces();
    // The reach list now has rows, so it is the kind that is refused.
    EXPECT_EQ(createReport(*study->mp_damageReachList, kAssignmentReport), nullptr);
    EXPECT_EQ(createReport(modules(), kListReport), nullptr);
    EXPECT_EQ(createReport(modules(), kDropdownReport), nullptr);
    EXPECT_EQ(createReport(frequencies(), 2), nullptr);
    // The same module table does give its assignment report, so the two nulls above come from the
    // kind and not from missing data.
    EXPECT_NE(createReport(modules(), kAssignmentReport), nullptr);
}

TEST_F(ListReportTest, BuildersGiveTheReachListBackItsFilterAndPosition)
{
    buildPlaces();
    // Gives Main a second reach, so that the saved position can be other than the first.
    addReach("Lower", main);
    FrequencyFunction lp3 = reporttest::analyticalFunction("LP3 curve");
    ASSERT_EQ(frequencies().storeAndAssignByIds(lp3, withoutPlan, year, main, upper, -1), 0);
    Levee ring = reporttest::levee("Ring", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, withoutPlan, year, main, upper, -1), 0);
    DamageReachList& reaches = *study->mp_damageReachList;
    ASSERT_EQ(reaches.setStreamFilter(main), 0);
    ASSERT_EQ(reaches.goFirst(), 0);
    // Under the Main filter the order is Lower, Upper, so this step leaves the list on Upper.
    ASSERT_EQ(reaches.goNext(), 0);
    DamageReach before;
    ASSERT_EQ(reaches.readCurrent(before), 0);

    // The arguments are stream, reach, category and data type.
    const ReportArgs onUpper{"Main", "Upper", "", 0};
    // The reports themselves do not matter, so the results are dropped. No stage-damage function
    // or rating curve is stored, so these calls also cover the refused path, which must restore
    // the reach list as well.
    for (int kind : {kListReport, kDropdownReport}) {
        (void)createReport(frequencies(), kind, onUpper);
        (void)createReport(levees(), kind, onUpper);
        (void)createReport(stageDamages(), kind, onUpper);
        (void)createReport(ratings(), kind, onUpper);
    }
    (void)createReport(reaches, kListReport);
    EXPECT_EQ(reaches.getStreamFilter(), main);
    DamageReach after;
    // Read without goFirst, so this shows the position the builders left behind.
    ASSERT_EQ(reaches.readCurrent(after), 0);
    EXPECT_EQ(after.getId(), before.getId());
}

TEST_F(ListReportTest, DropdownsListTheFunctionsOnAStreamByName)
{
    buildPlaces();
    const int lower = addReach("Lower", main);
    // Stored before "A lower", so the drop-down must sort by name to put it second.
    FrequencyFunction b = reporttest::analyticalFunction("b upper", "upper gauge");
    ASSERT_EQ(frequencies().storeAndAssignByIds(b, withoutPlan, year, main, upper, -1), 0);
    FrequencyFunction a = reporttest::analyticalFunction("A lower");
    ASSERT_EQ(frequencies().storeAndAssignByIds(a, withoutPlan, year, main, lower, -1), 0);
    FrequencyFunction c = reporttest::analyticalFunction("Creek curve");
    ASSERT_EQ(frequencies().storeAndAssignByIds(c, withoutPlan, year, creek, mouth, -1), 0);
    Levee ring = reporttest::levee("Ring", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, withoutPlan, year, main, upper, -1), 0);
    const int residential = addCategory("Residential");
    AggregateDamageFunction res = reporttest::stageDamage("Upper res");
    ASSERT_EQ(stageDamages().storeAndAssignByIds(res, withoutPlan, year, main, upper, residential), 0);
    // Data type 1, so the drop-down finds this set when asked for 1 and not when asked for 0.
    Wsp discharge = profileSet("Main flows", 1);
    ASSERT_EQ(profileSets().storeAndAssignByIds(discharge, withoutPlan, year, main, -1, -1), 0);

    auto report = createReport(frequencies(), kDropdownReport, {"Main", "", "", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->getColumnCount(), 2);
    // "Creek curve" is stored too but lies on the other stream, so it must not appear.
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"A lower", "b upper"}));
    ASSERT_NE(report->nextItem(), nullptr);  // rewound after the last row
    report = createReport(frequencies(), kDropdownReport, {"Creek", "", "", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Creek curve"}));

    report = createReport(levees(), kDropdownReport, {"Main", "Upper", "", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Ring"}));
    // Lower exists on Main but has no levee, and an empty drop-down is not handed out.
    EXPECT_EQ(createReport(levees(), kDropdownReport, {"Main", "Lower", "", 0}), nullptr);
    // Upper is a reach of Main, so the pair Creek and Upper names no reach although both names
    // exist.
    EXPECT_EQ(createReport(levees(), kDropdownReport, {"Creek", "Upper", "", 0}), nullptr);

    report = createReport(stageDamages(), kDropdownReport, {"Main", "Upper", "Residential", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Upper res"}));
    // No category of this name was added; the function on this reach belongs to Residential.
    EXPECT_EQ(createReport(stageDamages(), kDropdownReport, {"Main", "Upper", "Commercial", 0}), nullptr);

    report = createReport(profileSets(), kDropdownReport, {"Main", "", "", 1});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Main flows"}));
    EXPECT_EQ(createReport(profileSets(), kDropdownReport, {"Main", "", "", 0}), nullptr);

    EXPECT_EQ(createReport(ratings(), kDropdownReport, {"Main", "", "", 0}), nullptr);
    // An unknown stream name gives no report, rather than a list over all streams.
    EXPECT_EQ(createReport(frequencies(), kDropdownReport, {"No such stream", "", "", 0}), nullptr);
}

TEST_F(ListReportTest, NamesWithQuotesOrQueryWordsCannotWidenADropdown)
{
    year = addYear(2020);
    main = addStream("Main");
    upper = addReach("Upper", main);
    // This curve is the control: if it turned up under the other stream, a name would have changed
    // the query.
    FrequencyFunction mainCurve = reporttest::analyticalFunction("Main curve");
    ASSERT_EQ(frequencies().storeAndAssignByIds(mainCurve, withoutPlan, year, main, upper, -1), 0);
    // A stream whose name reads like a query that would let every record through.
    const std::string tricky = "X\" .OR. ID_STREAM > 0 .OR. \"";
    // Pasted into a quoted query text, the name's own quote would end the text and "ID_STREAM > 0"
    // would become a condition that is true for every stored stream. The name must act as plain
    // text that is looked up.
    const int trickyStream = addStream(tricky);
    // The same idea for the reach, with single quotes and the constant .T., which is true for
    // every record.
    const int trickyReach = addReach("R' .OR. .T. .OR. '", trickyStream);
    FrequencyFunction trickyCurve = reporttest::analyticalFunction("Tricky curve");
    ASSERT_EQ(frequencies().storeAndAssignByIds(trickyCurve, withoutPlan, year, trickyStream, trickyReach, -1), 0);
    Levee ring = reporttest::levee("Tricky levee", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, withoutPlan, year, trickyStream, trickyReach, -1), 0);

    auto report = createReport(frequencies(), kDropdownReport, {tricky, "", "", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Tricky curve"}));
    report = createReport(levees(), kDropdownReport, {tricky, "R' .OR. .T. .OR. '", "", 0});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(dropdownNames(*report), (std::vector<std::string>{"Tricky levee"}));

    // Texts shaped for different places in a query: closing either kind of quote, standing in for
    // a number, or reading as a constant or a field name. None of them is the name of a stored
    // stream, reach or category.
    const std::vector<std::string> attempts = {
        "Main\" .OR. .T. .OR. \"", "Main' .OR. .T. .OR. '", "0 .OR. .T.", ".T.", "ID_STREAM", "Main .OR. .T.",
    };
    // Each text is tried in turn as stream, reach and category, with existing names in the places
    // before it.
    for (const auto& name : attempts) {
        EXPECT_EQ(createReport(frequencies(), kDropdownReport, {name, "", "", 0}), nullptr) << name;
        EXPECT_EQ(createReport(levees(), kDropdownReport, {"Main", name, "", 0}), nullptr) << name;
        EXPECT_EQ(createReport(stageDamages(), kDropdownReport, {"Main", "Upper", name, 0}), nullptr) << name;
    }
}

}  // namespace

namespace {

TEST_F(ListReportTest, ADeletedFunctionLeavesNoEmptyRow)
{
    buildPlaces();
    Levee ring = reporttest::levee("Ring", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, withoutPlan, year, main, upper, -1), 0);
    Levee gone = reporttest::levee("Gone", 99.0);
    ASSERT_EQ(levees().storeAndAssignByIds(gone, withoutPlan, year, creek, mouth, -1), 0);
    // The levee's record deleted and not yet packed away: still counted by the table.
    ASSERT_EQ(levees().locateAssignmentByIds(withoutPlan, year, creek, mouth, -1), 0);
    // The locate call has moved the levee table to Gone's record, and the delete applies to the
    // current record.
    DATA4* table = levees().getLeveeData()->getTable();
    // Deleting sets a mark on the record; it stays in the table until the table is packed.
    d4delete(table);
    ASSERT_EQ(d4flush(table), 0);
    // The count still includes the marked record. A list sized by this count alone would have 2
    // rows, the second one empty.
    ASSERT_EQ(levees().getLeveeData()->getRecordCount(), 2);

    const auto report = createReport(levees(), kListReport);
    ASSERT_NE(report, nullptr);
    const Rows rows = trimmedRows(*report);
    // One row remains, so the list's size follows the records it read and not the table's count.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Ring");
}

}  // namespace
