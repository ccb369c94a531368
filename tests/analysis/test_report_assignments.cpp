// The assignment reports: which structure modules, profile sets, frequency functions,
// stage-discharge functions, levees and stage-damage functions the study assigns where, with
// the marks of invalid functions and "*****" where nothing is assigned.

#include "AssignmentReports.h"
#include "ReportBuilders.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "Wsp.h"
#include "test_report_study.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fixture for the assignment report tests: a test adds places by id, stores functions under a
// plan, year and reach, then runs a report and compares its cells as text. The ids kept here are
// filled by buildPlaces or by the test itself, so a test must add its places before it stores or
// assigns anything.
class AssignmentReportTest : public reporttest::ReportStudy {
protected:
    // Two plans, one year; Main with the reaches Upper and Lower, Creek with Mouth.
    void buildPlaces()
    {
        leveePlan = addPlan("Levee Plan", "levee on the main stem");
        year = addYear(2020);
        // The order of adding differs from name order on purpose: Creek would sort before Main,
        // and Lower before Upper. The expected rows can so tell streams kept in id order from
        // reaches sorted by name.
        main = addStream("Main");
        creek = addStream("Creek");
        upper = addReach("Upper", main);
        lower = addReach("Lower", main);
        mouth = addReach("Mouth", creek);
    }

    // Runs a fresh report and returns its rows. A non-zero expected code checks the refusal and
    // gives back no rows. The check is an EXPECT because the ASSERT macros need a function
    // returning void, so callers assert the row count before they index.
    template <class Report>
    Rows runAndRead(int expectedCode = 0)
    {
        Report report;
        EXPECT_EQ(report.run(), expectedCode);
        if (expectedCode != 0) return {};
        return readReport(report);
    }

    // The ids start at -1, which the assignment calls also take where a place does not apply, such
    // as the category of a frequency function.
    int leveePlan = -1, year = -1, main = -1, creek = -1, upper = -1, lower = -1, mouth = -1;
};

TEST_F(AssignmentReportTest, FrequencyFunctionsByPlanYearAndReach)
{
    buildPlaces();
    FrequencyFunction good = reporttest::analyticalFunction("Upper curve", "upper gauge");
    ASSERT_EQ(frequencies().storeAndAssignByIds(good, withoutPlan, year, main, upper, -1), 0);
    FrequencyFunction stale = reporttest::analyticalFunction("Lower curve", "lower gauge");
    ASSERT_EQ(frequencies().storeAndAssignByIds(stale, withoutPlan, year, main, lower, -1), 0);
    // A stored function that no longer passes its validation (its record length lost).
    ASSERT_EQ(frequencies().locateAssignmentByIds(withoutPlan, year, main, lower, -1), 0);
    // The field is written to the table's current record, so this relies on the locate call just
    // before it having moved the function table to Lower's curve. Without that step another record
    // could lose its length.
    DATA4* table = frequencies().getFunctionData()->getTable();
    ASSERT_EQ(f4assignLong(d4field(table, "REC_LENGTH"), 0), 0);
    // The assignment changes just the record buffer; the flush writes it to the table before the
    // report reads it.
    ASSERT_EQ(d4flush(table), 0);

    const Rows rows = runAndRead<FrequencyFunctionAssignmentsReport>();
    // Plans in sort order (the without-project plan first), reaches by stream, then name.
    const Rows expected = {
        {"Without", "2020", "Main", "Lower", "*Lower curve", "lower gauge"},
        {"", "", "Main", "Upper", "Upper curve", "upper gauge"},
        {"", "", "Creek", "Mouth", "*****", "*****"},
        {"Levee Plan", "2020", "Main", "Lower", "*****", "*****"},
        {"", "", "Main", "Upper", "*****", "*****"},
        {"", "", "Creek", "Mouth", "*****", "*****"},
    };
    // Two plans, one year and three reaches give 2 x 1 x 3 = 6 rows. Lower's curve gets the
    // leading "*" because its record length is now 0. Both curves belong to the Without plan, so
    // the three Levee Plan rows show "*****".
    EXPECT_EQ(rows, expected);
}

TEST_F(AssignmentReportTest, StageDischargeAndLeveeReportsShareTheReachLayout)
{
    buildPlaces();
    RatingCurve curve = reporttest::ratingCurve("Main rating", "surveyed 2019");
    ASSERT_EQ(ratings().storeAndAssignByIds(curve, leveePlan, year, main, upper, -1), 0);
    Levee ring = reporttest::levee("Ring levee", 104.5);
    ASSERT_EQ(levees().storeAndAssignByIds(ring, leveePlan, year, creek, mouth, -1), 0);

    const Rows rating = runAndRead<RatingCurveAssignmentsReport>();
    // A row's index is the plan's place times 3 plus the reach's place, with Lower 0, Upper 1 and
    // Mouth 2. Levee Plan with Upper is therefore 1 x 3 + 1 = 4.
    ASSERT_EQ(rating.size(), 6u);
    EXPECT_EQ(rating[4], (std::vector<std::string>{"", "", "Main", "Upper", "Main rating", "surveyed 2019"}));
    EXPECT_EQ(rating[0][4], "*****");

    const Rows leveeRows = runAndRead<LeveeAssignmentsReport>();
    ASSERT_EQ(leveeRows.size(), 6u);
    // Levee Plan with Mouth is 1 x 3 + 2 = 5. The same reach under the Without plan is row 2,
    // which has no levee.
    EXPECT_EQ(leveeRows[5], (std::vector<std::string>{"", "", "Creek", "Mouth", "Ring levee", "ring levee"}));
    EXPECT_EQ(leveeRows[2][4], "*****");
}

TEST_F(AssignmentReportTest, StageDamageRowsPerCategoryWithOutOfDateMark)
{
    // No second plan is added here, so the report has a single block of one row per category.
    leveePlan = -1;
    year = addYear(2020);
    main = addStream("Main");
    upper = addReach("Upper", main);
    const int commercial = addCategory("Commercial");
    const int residential = addCategory("Residential");
    // Public gets no function, to show that a category without one still has its row. It is also
    // added last but sorts between the other two.
    addCategory("Public");
    AggregateDamageFunction com = reporttest::stageDamage("Upper com");
    ASSERT_EQ(stageDamages().storeAndAssignByIds(com, withoutPlan, year, main, upper, commercial), 0);
    AggregateDamageFunction res = reporttest::stageDamage("Upper res");
    ASSERT_EQ(stageDamages().storeAndAssignByIds(res, withoutPlan, year, main, upper, residential), 0);
    // Clearing the validity of the assignment, not changing the function, is what gives "Upper
    // res" its "+" mark. An invalid function is marked "*" instead.
    ASSERT_EQ(stageDamages().setValidityAt(0, withoutPlan, year, main, upper, residential), 0);

    const Rows rows = runAndRead<AggregateDamageFunctionAssignmentsReport>();
    // Categories in name order; stream and reach only in the first row of the reach's block.
    const Rows expected = {
        {"Without", "2020", "Main", "Upper", "Commercial", "Upper com", "aggregated"},
        {"", "", "", "", "Public", "*****", "*****"},
        {"", "", "", "", "Residential", "+Upper res", "aggregated"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(AssignmentReportTest, ProfileSetsByPlanYearAndStream)
{
    leveePlan = addPlan("Levee Plan");
    year = addYear(2020);
    // Streams are added in reverse name order, so the rows below show that they keep the order of
    // adding.
    addStream("Main");
    addStream("Creek");
    addStream("Bayou");

    const Rows rows = runAndRead<WSPAssignmentsReport>();
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Two plans with three streams each make rows 0 to 2 and 3 to 5. Plan and year stand in
        // the first row of each block and are blank in the other two.
        const bool first = r == 0 || r == 3;
        EXPECT_EQ(rows[r][0].empty(), !first) << r;
        EXPECT_EQ(rows[r][1], first ? "2020" : "") << r;
        EXPECT_EQ(rows[r][3], "*****") << r;
        EXPECT_EQ(rows[r][4], "*****") << r;
    }
    EXPECT_EQ(rows[0][0], "Without");
    EXPECT_EQ(rows[3][0], "Levee Plan");
    EXPECT_EQ(rows[0][2], "Main");
    EXPECT_EQ(rows[1][2], "Creek");
    EXPECT_EQ(rows[2][2], "Bayou");
}

TEST_F(AssignmentReportTest, ModulesOfEveryPlanAndYear)
{
    leveePlan = addPlan("Levee Plan", "levee");
    const int y2020 = addYear(2020);
    addYear(2030);
    StructureModule added;
    ASSERT_EQ(added.setName("New houses"), 0);
    ASSERT_EQ(added.setDescription("built after 2025"), 0);
    // The module must be added before it is assigned, because the assignment takes the id from
    // this same object afterwards.
    ASSERT_EQ(modules().getModuleData()->addModule(added), 0);
    ASSERT_EQ(modules().assignByIds(added.getId(), leveePlan, y2020), 0);

    const Rows rows = runAndRead<ModuleAssignmentsReport>();
    // Every row carries all four texts; the year is the plain number.
    ASSERT_EQ(rows.size(), 5u);
    // Plan and year are repeated in every row here, unlike the reach and stream reports, which
    // blank them after the first row of a block.
    for (const auto& row : rows) {
        for (const auto& cell : row) EXPECT_FALSE(cell.empty());
        EXPECT_TRUE(row[1] == "2020" || row[1] == "2030") << row[1];
    }
    EXPECT_EQ(rows[0][0], "Without");
    EXPECT_EQ(rows[0][2], "Base");
    EXPECT_EQ(rows[0][3], "Base Module");
    int newHouses = 0;
    for (const auto& row : rows)
        if (row[2] == "New houses") {
            ++newHouses;
            EXPECT_EQ(row, (std::vector<std::string>{"Levee Plan", "2020", "New houses", "built after 2025"}));
        }
    // The loop checks matching rows and would pass with none, so the count proves that the module
    // is listed once, for its own plan and year.
    EXPECT_EQ(newHouses, 1);
}

TEST_F(AssignmentReportTest, NoRowsRefusedWith23AndNotHandedOut)
{
    // A plan and a year, but no stream, reach or category.
    addYear(2020);
    runAndRead<WSPAssignmentsReport>(kStatusInputIncomplete);
    runAndRead<FrequencyFunctionAssignmentsReport>(kStatusInputIncomplete);
    runAndRead<AggregateDamageFunctionAssignmentsReport>(kStatusInputIncomplete);
    // The builder answers a refused run with a null pointer, so its callers never see the status
    // code.
    EXPECT_EQ(createReport(frequencies(), kAssignmentReport), nullptr);
    EXPECT_EQ(createReport(profileSets(), kAssignmentReport), nullptr);
}

TEST_F(AssignmentReportTest, ReachListKeepsItsFilterAndPosition)
{
    buildPlaces();
    // The filter is set to Creek before a report that has to go through the reaches of both
    // streams, so the builder must put it back.
    ASSERT_EQ(study->mp_damageReachList->setStreamFilter(creek), 0);
    const auto report = createReport(levees(), kAssignmentReport);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(study->mp_damageReachList->getStreamFilter(), creek);
    ASSERT_EQ(study->mp_damageReachList->goFirst(), 0);
    DamageReach first;
    ASSERT_EQ(study->mp_damageReachList->readCurrent(first), 0);
    // Under the Creek filter Mouth is the sole reach. With the filter lost, the first reach could
    // be one of Main's.
    EXPECT_EQ(first.getName(), "Mouth");
}

}  // namespace
