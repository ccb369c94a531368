// The study status report: for every plan and analysis year whether the frequency,
// stage-discharge and stage-damage functions are complete and valid.

#include "StudyStatusReport.h"
#include "test_report_study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Checks the status report's cells against small studies in which it is known what is complete and
// what is missing. The tests add lists through the base fixture, store functions with
// completeReach where they need them, then run the report and compare the rows it wrote. A row
// holds the plan's name, its description and one cell per year, where P, S and $ stand for
// frequency, stage-discharge and stage-damage, and a star replaces the mark of a kind that is
// missing or invalid.
class StudyStatusTest : public reporttest::ReportStudy {
protected:
    Rows runAndRead()
    {
        StudyStatusReport report;
        // A failed run is recorded but the rows are still read: gtest's ASSERT macros return
        // without a value, so they cannot be used in a function that returns one.
        EXPECT_EQ(report.run(), 0);
        return readReport(report);
    }
    // Everything the computation needs on one reach for the plan and year.
    void completeReach(int plan, int year, int stream, int reach, int category, const std::string& tag)
    {
        FrequencyFunction f = reporttest::analyticalFunction("F " + tag);
        // The category argument is -1 here and for the rating curve; only the stage-damage
        // function is assigned by category. A failing ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_EQ(frequencies().storeAndAssignByIds(f, plan, year, stream, reach, -1), 0);
        RatingCurve c = reporttest::ratingCurve("C " + tag);
        ASSERT_EQ(ratings().storeAndAssignByIds(c, plan, year, stream, reach, -1), 0);
        AggregateDamageFunction d = reporttest::stageDamage("D " + tag);
        ASSERT_EQ(stageDamages().storeAndAssignByIds(d, plan, year, stream, reach, category), 0);
    }
};

TEST_F(StudyStatusTest, EachYearColumnShowsTheKindsThatAreComplete)
{
    const int levee = addPlan("Levee Plan", "ring levee");
    const int y2020 = addYear(2020);
    const int y2030 = addYear(2030);
    addYear(2040);
    const int main = addStream("Main");
    const int upper = addReach("Upper", main);
    const int residential = addCategory("Residential");
    completeReach(withoutPlan, y2020, main, upper, residential, "w2020");
    // 2030: a stage-frequency function stands in for the stage-discharge function.
    FrequencyFunction stagesOnly = reporttest::analyticalFunction("Stages 2030");
    // The type is kept though an analytical function of stages answers that it must be graphical;
    // the report looks at the type only.
    (void)stagesOnly.setDataType(0);
    ASSERT_EQ(frequencies().storeAndAssignByIds(stagesOnly, withoutPlan, y2030, main, upper, -1), 0);
    completeReach(levee, y2030, main, upper, residential, "l2030");
    // The function stays assigned but is marked invalid, so Levee Plan shows a star for 2030 just
    // as "Without" does, which has no stage-damage function that year.
    ASSERT_EQ(stageDamages().setValidityAt(0, levee, y2030, main, upper, residential), 0);

    const Rows rows = runAndRead();
    const Rows expected = {
        {"Without", withoutDescription, " P S $", " P S *", " * * *"},
        {"Levee Plan", "ring levee", " * * *", " P S *", " * * *"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(StudyStatusTest, OneCategoryWithoutAFunctionTurnsTheDollarIntoAStar)
{
    const int year = addYear(2020);
    const int main = addStream("Main");
    const int upper = addReach("Upper", main);
    const int residential = addCategory("Residential");
    // No function is stored for this second category, and that alone makes the stage-damage mark a
    // star.
    addCategory("Commercial");
    completeReach(withoutPlan, year, main, upper, residential, "w");
    EXPECT_EQ(runAndRead(), (Rows{{"Without", withoutDescription, " P S *"}}));
}

TEST_F(StudyStatusTest, WithoutReachesEveryKindIsMissingAndTheFilterIsKept)
{
    addYear(2020);
    const int main = addStream("Main");
    EXPECT_EQ(runAndRead(), (Rows{{"Without", withoutDescription, " * * *"}}));
    addReach("Upper", main);
    const int creek = addStream("Creek");
    addReach("Mouth", creek);
    ASSERT_EQ(study->mp_damageReachList->setStreamFilter(creek), 0);
    // The rows do not matter here; the run must leave the caller's stream filter as it was.
    runAndRead();
    EXPECT_EQ(study->mp_damageReachList->getStreamFilter(), creek);
}

}  // namespace

namespace {

TEST_F(StudyStatusTest, DeletedYearsAndPlansNotYetPackedAwayAreNotShown)
{
    addYear(2020);
    const int gone = addYear(2030);
    const int gonePlan = addPlan("Gone");
    for (auto [list, id] : {std::pair<DbfFileZbDataManager*, int>{study->mp_yearList.get(), gone},
                            std::pair<DbfFileZbDataManager*, int>{study->mp_planList.get(), gonePlan}}) {
        ASSERT_EQ(list->seekId(id), 0);
        // Marks the record that seekId found as deleted; it stays in the table until a pack.
        d4delete(list->getTable());
        ASSERT_EQ(d4flush(list->getTable()), 0);
        ASSERT_EQ(list->setOrder(DbfFileZbDataManager::kOrderName), 0);
    }
    StudyStatusReport report;
    // The counts taken before the run still include the deleted records: two text columns plus two
    // years, and two plans. The rows written below hold one year and one plan.
    EXPECT_EQ(report.getColumnCount(), 4);
    EXPECT_EQ(report.getRowCount(), 2);
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(readReport(report), (Rows{{"Without", withoutDescription, " * * *"}}));
}

}  // namespace
