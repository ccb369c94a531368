// The places besides the reports' '+' where the windows show a stored result current: the Done
// columns of the expected and equivalent annual damage windows and the dates of the two
// data-management summaries. A result that holds no value for a damage category of the study is
// shown there as one a store marked, as the reports and the console programs take it.

#include "report_window_support.h"

#include "EquivReports.h"
#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"

#include "test_folders.h"

#include <functional>

using namespace testsupport;

namespace {

class ShownCurrentTest : public ReportWindowTest {
protected:
    // A copy of the computed demo given the damage category Farm as a study stored before a new
    // category marked the results (or one whose mark of them was refused) holds it: every result as
    // computed, holding no value for Farm. Not opened: its folder.
    fs::path demoWithCategoryTheResultsLack(const std::string& name)
    {
        const fs::path study = copyDemo(DemoStudies::Computed, name);
        withResultTablesKept(study,
                             [&] { importInto(study, "Cat_Name\tCat_Description\tCost_Factor\nFarm\tFarm buildings\t1\n"); });
        return study;
    }

    // Whether each row of a summary's date column shows its results current (no '+' in front); a
    // row shown missing is not what the case is about.
    static std::vector<bool> unmarkedDates(Table& table, int dateColumn)
    {
        std::vector<bool> shown;
        for (const QString& date : column(table, dateColumn)) {
            EXPECT_NE(date.trimmed(), "*****");
            shown.push_back(!date.startsWith('+'));
        }
        return shown;
    }
    static std::vector<bool> done(Table& table, int doneColumn)
    {
        std::vector<bool> shown;
        for (const QString& text : column(table, doneColumn)) shown.push_back(text == "True");
        return shown;
    }
};

// Each place read on the computed demo, where every result is current, and on the same study with
// a damage category its results hold no value for, where none is: eadrun's and eqadrun's checks and
// tabout's lists take them to be computed again.
TEST_F(ShownCurrentTest, AResultThatLacksADamageCategoryIsShownNotDoneAndMarkedWhereACurrentOneIsDone)
{
    struct Place {
        const char* what;
        std::size_t rows;
        // Whether each row shows its results current, in the rows' order.
        std::function<std::vector<bool>()> shownCurrent;
    };
    // The windows of plans and years show the demo's four, those of plans its two.
    const Place places[] = {
        {"Evaluation > Expected Annual Damage by Plan and Year: Done", 4,
         [this] {
             auto* window = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
             return window ? done(*window->GetTable(), EvalPlansByYearDialog::kDone) : std::vector<bool>{};
         }},
        {"Evaluation > Equivalent Annual Damage: Done", 2,
         [this] {
             auto* window = openFromMain<EquivalAnnualDamgDialog>("evalEqualAnnual", "EquivalAnnualDamg");
             return window ? done(*window->GetTable(), EquivalAnnualDamgDialog::kDone) : std::vector<bool>{};
         }},
        {"the expected annual damage data-management summary: its dates", 4,
         [this] {
             auto* summary = openReport<ExpectReport1>("ExpectReport1");
             return summary ? unmarkedDates(*summary->GetTable(), 3) : std::vector<bool>{};
         }},
        {"the equivalent annual damage data-management summary: its dates", 2,
         [this] {
             auto* summary = openReport<EquivReport1>("EquivReport1");
             return summary ? unmarkedDates(*summary->GetTable(), 2) : std::vector<bool>{};
         }},
    };
    struct State {
        const char* what;
        std::function<fs::path()> study;
        bool current;
    };
    const State states[] = {
        {"the computed demo", [this] { return copyDemo(DemoStudies::Computed, "Current"); }, true},
        {"a damage category the results hold no value for", [this] { return demoWithCategoryTheResultsLack("Lacking"); },
         false},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        const fs::path study = state.study();
        reopenCopy(study, study.filename().string() + "Open");
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            EXPECT_EQ(place.shownCurrent(), std::vector<bool>(place.rows, state.current));
        }
    }
}

} // namespace
