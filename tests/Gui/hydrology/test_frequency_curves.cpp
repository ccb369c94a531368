// The curves the windows show are the analyses' own: the editor's table, the plot and the tables
// of a stored function hold the calculation table of that function read back from the study and
// computed by the analyses' rule, for a function given by its statistics, one given by synthetic
// discharges (which stays so after a plot and a store) and a graphical one; a function imported
// by econload shows the calculation table econload stored with it.

#include "hydrology_fixture.h"

#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"

#include "ResultWindowBases.h"

#include "NormalProbability.h"
#include "Plot.h"
#include "Process.h"

#include "FrequencyCurve.h"

#include <boost/math/distributions/normal.hpp>

#include <cmath>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// The calculation table of a function: rows of probability, value and four limit curves.
std::vector<std::array<double, 6>> calcTableOf(const FrequencyFunction& function)
{
    std::vector<std::array<double, 6>> rows;
    int n = 0;
    // The pointers start as null, so a column that getCalcTable leaves unset can be told from one
    // that points at data.
    std::array<const double*, 6> columns{};
    function.getCalcTable(n, columns);
    for (int i = 0; i < n; ++i) {
        std::array<double, 6> row{};
        // A column without data reads as -901.0 in its place instead of being read through a null
        // pointer, so each row has six numbers whichever columns the function carries.
        for (std::size_t c = 0; c < 6; ++c) row[c] = columns[c] ? columns[c][i] : -901.0;
        rows.push_back(row);
    }
    return rows;
}

// The curve of the function read back from the study, computed as the analyses compute it.
std::vector<std::array<double, 6>> computedCurve(FrequencyFunction function)
{
    // The function came in by value, so the computing fills the copy's table and leaves the
    // caller's object as it was. EXPECT is used because a fatal ASSERT returns without a value and
    // does not compile in a function that returns one.
    EXPECT_EQ(computeFrequencyCurve(function), 0);
    return calcTableOf(function);
}

// A table's cells against the curve: each cell reads as the curve's value to the shown decimals.
void expectTableShows(const Table& table, const std::vector<std::array<double, 6>>& curve, int probabilityDecimals,
                      int valueDecimals, const std::string& what)
{
    // The row count is settled first because the loop takes table and curve by the same row
    // number. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(curve.size())) << what;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        for (int c = 0; c < 6; ++c) {
            const int decimals = c == 0 ? probabilityDecimals : valueDecimals;
            const double shown = table.GetCellText(static_cast<int>(i), c).toDouble();
            // The tolerance is half a unit of the last decimal shown: 0.5 for a discharge without
            // decimals, 0.005 with two, 0.00005 for a probability with four. The extra 1e-9 lets a
            // value lying on the half pass whichever way it was rounded.
            EXPECT_NEAR(shown, curve[i][static_cast<std::size_t>(c)], 0.5 * std::pow(10.0, -decimals) + 1e-9)
                << what << " row " << i << " column " << c;
        }
    }
}

// Adds to the window fixture what the curve tests share: comparing an open plot with an expected
// curve, closing the result windows, and importing through the external program. The expected
// curves are read from the study, not from the window being checked, so a window cannot confirm
// itself.
class FrequencyCurveTest : public HydrologyWindowTest {
protected:
    // Closes plots and reports but leaves the editor open, so a test can go on to look at the
    // editor's function.
    void closeShown()
    {
        for (kit::Window* window : kit::openWindows())
            if (qobject_cast<PlotDialog*>(window) || qobject_cast<ReportDialog*>(window)) window->Close();
        settle();
    }
    // The plot's series against the curve: 44 points on the deviates of the probabilities.
    void expectPlotShows(const std::vector<std::array<double, 6>>& curve, bool logY, const std::string& what)
    {
        auto* plot = openWindowOf<FreqFuncPlotDialog>();
        ASSERT_NE(plot, nullptr) << what;
        const graph::PlotData& data = plot->GetData();
        // The sizes are asserted before the loop, which indexes x and the three series without a
        // bounds check.
        ASSERT_EQ(data.x().size(), curve.size()) << what;
        ASSERT_EQ(data.series().size(), 3u) << what;
        EXPECT_EQ(data.LogY(), logY) << what;
        EXPECT_EQ(data.XLabels().size(), 9u) << what;
        const boost::math::normal_distribution<double> normal;
        bool sawMedian = false;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const double p = curve[i][0];
            // The probability is one of exceedance, hence the complement: 0.01 gives about +2.326
            // and 0.99 about -2.326, so rare events get the larger x.
            EXPECT_NEAR(data.x()[i], boost::math::quantile(boost::math::complement(normal, p)), 1e-6) << what << " " << p;
            // The median has to sit at exactly 0.0, which is stricter than the 1e-6 above. Without
            // sawMedian this check would be skipped unnoticed if no row held exactly 0.5.
            if (p == 0.5) {
                EXPECT_EQ(data.x()[i], 0.0) << what;
                sawMedian = true;
            }
            // The curve is narrowed to float before the comparison, which is then exact. The three
            // series are the value and the first and last limit columns, 2 and 5; columns 3 and 4
            // are not plotted.
            EXPECT_EQ(data.series()[0].y[i], static_cast<float>(curve[i][1])) << what;
            EXPECT_EQ(data.series()[1].y[i], static_cast<float>(curve[i][2])) << what;
            EXPECT_EQ(data.series()[2].y[i], static_cast<float>(curve[i][5])) << what;
        }
        EXPECT_TRUE(sawMedian) << what;
    }
    // Closes the study, imports the keyword text with econload and opens the study again.
    void importWithEconload(const std::string& text)
    {
        const fs::path file = studies.path() / "functions.txt";
        testsupport::writeFile(file, text);
        // The study is closed before econload works on the same files, and the registered pointer
        // is cleared so that nothing can reach the deleted object meanwhile.
        delete study;
        setStudy(nullptr);
        const std::string bin = ZEB_PROGRAM_DIR;
        const auto run = zebos::runProgram(bin + "/econload", {(studies.path() / "Creek").string(), "1", file.string(),
                                                               (studies.path() / "import.out").string()});
        // A failed run is recorded but does not end the helper, so a new study object is still
        // made and registered in place of the deleted one.
        EXPECT_TRUE(run.succeeded());
        study = new Study();
        setStudy(study);
        ASSERT_EQ(study->openAt((studies.path() / "Creek").string(), (studies.path() / "Creek.sty").string()), 0);
    }
};

TEST_F(FrequencyCurveTest, AFunctionGivenByItsStatisticsShowsItsCurveEverywhere)
{
    store(statisticsFunction("Mean three"), "Without", "2025", "R1");
    const auto curve = computedCurve(assigned("Without", "2025", "R1"));
    ASSERT_EQ(curve.size(), 44u);
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    // The editor shows a discharge curve of this kind with four decimals for the probability and
    // none for the values; the tabulation below shows the same rows with five and two.
    expectTableShows(*editor->GetTable(), curve, 4, 0, "editor");
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(1), "Discharge\n(cfs)");

    // The 0.01 row: 10 to the power 3 + 2.326 * 0.2.
    for (const auto& row : curve)
        if (std::fabs(row[0] - 0.01) < 1e-9) {
            EXPECT_NEAR(row[1], 2919.0, 1.0);
        }

    editor->IssueCommand("Plot");
    expectPlotShows(curve, true, "plot");
    auto* plot = openWindowOf<FreqFuncPlotDialog>();
    EXPECT_TRUE(headerText(plot->FindItem("Header")).startsWith("Creek Study\nAnalytical exceedance probability function Mean three: Discharge"));
    EXPECT_EQ(plot->GetData().Setting("YTitle"), "Discharge (cfs)");

    editor->IssueCommand("viewReport");
    auto* table = openWindowOf<FrequencyTabulateDialog>();
    ASSERT_NE(table, nullptr);
    expectTableShows(*table->GetTable(), curve, 5, 2, "tabulation");
    EXPECT_EQ(table->GetTable()->GetCellText(0, 0), QString::asprintf("%.5lf", curve[0][0]));
    EXPECT_TRUE(headerText(table->GetHeader()).contains("Plan Without, year 2025, stream Creek, damage reach R1"));
    EXPECT_EQ(table->GetTable()->GetColumnTitle(2), "95%");
    closeShown();
    // A function given by its statistics carries source 1, and neither the plot nor the tabulation
    // may alter it.
    EXPECT_EQ(editor->GetFrequencyFunction()->getStatisticsSource(), 1);
}

TEST_F(FrequencyCurveTest, AFunctionGivenBySyntheticDischargesStaysSoAfterAPlotAndAStore)
{
    store(syntheticFunction("Synthetic"), "Without", "2025", "R1");
    const FrequencyFunction stored = assigned("Without", "2025", "R1");
    // Asserted before a window opens, so that the 2 found later shows the source was kept through
    // plot, report and store.
    ASSERT_EQ(stored.getStatisticsSource(), 2);
    const auto curve = computedCurve(stored);
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    expectTableShows(*editor->GetTable(), curve, 4, 0, "editor");
    editor->IssueCommand("viewPlot");
    expectPlotShows(curve, true, "plot");
    editor->IssueCommand("viewReport");
    closeShown();
    EXPECT_EQ(editor->GetFrequencyFunction()->getStatisticsSource(), 2) << "showing does not change the function";

    // Typing a description marks the form as changed, which "Add" needs. The store then writes the
    // function as the editor holds it after the plot and the report.
    type(editor->GetDescriptionItem(), "stored again");
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    const FrequencyFunction again = assigned("Without", "2025", "R1");
    EXPECT_EQ(again.getDescription(), "stored again");
    EXPECT_EQ(again.getStatisticsSource(), 2);
    EXPECT_EQ(again.getSyntheticFlow10Yr(), 2500.0);
}

TEST_F(FrequencyCurveTest, AGraphicalStageFunctionShowsItsCurveOnALinearAxis)
{
    store(graphicalFunction("Stages", FrequencyFunction::kStage), "Without", "2025", "R1");
    const auto curve = computedCurve(assigned("Without", "2025", "R1"));
    // An empty curve would let the row loops pass without comparing a single cell.
    ASSERT_FALSE(curve.empty());
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    EXPECT_TRUE(editor->GraphicalChosen());
    // A graphical function has more decimals in the editor than an analytical one: five for the
    // probability and, for stages, three for the values.
    expectTableShows(*editor->GetTable(), curve, 5, 3, "editor");
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(1), "Stage\n(feet)");
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(2), "-2 SD");

    editor->IssueCommand("Plot");
    expectPlotShows(curve, false, "plot");
    EXPECT_EQ(openWindowOf<FreqFuncPlotDialog>()->GetData().Setting("YTitle"), "Stage (feet)");

    // The table of a graphical function names the kind in its own header.
    editor->IssueCommand("viewReport");
    auto* table = openWindowOf<FrequencyTabulateDialog>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTag(), "FreqFuncGraphicalReport");
    expectTableShows(*table->GetTable(), curve, 5, 3, "tabulation");
    EXPECT_TRUE(headerText(table->GetHeader()).contains("Graphical exceedance probability function Stages (Stage)"));
    // The limits of a graphical function are titled in standard deviations, as "-2 SD" above, so a
    // percent sign has no place in its header.
    EXPECT_FALSE(headerText(table->GetHeader()).contains('%'));
    closeShown();

    // The graphical editor's own table variant: probabilities with four decimals.
    editor->IssueCommand("Graphical");
    auto* graphical = editor->GetGraphicalEditor();
    // The editor is marked as modified without a cell being touched, so the table opened next must
    // still match the stored curve.
    graphical->SetModified(1);
    graphical->IssueCommand("Tabulate");
    auto* variant = openWindowOf<FreqFuncGraphicalTable>();
    ASSERT_NE(variant, nullptr);
    expectTableShows(*variant->GetTable(), curve, 4, 3, "graphical table");
    EXPECT_FALSE(headerText(variant->GetHeader()).contains('%'));
}

TEST_F(FrequencyCurveTest, AFunctionImportedByEconloadShowsTheCalculationTableEconloadStored)
{
    // Each function brings its own heading row, a row with its assignment and then rows whose
    // first field is empty. The three kinds L, S and G go to R1, R2 and R3, so one pass over the
    // reaches covers them.
    importWithEconload(
        "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tDesc\n"
        "Imported LP3\tWithout\t2025\tCreek\tR1\t50\tL\tQ\t-1\tStatistics\n"
        "\tLP3\t3.3\t0.25\t-0.1\n"
        "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tDesc\n"
        "Imported SYN\tWithout\t2025\tCreek\tR2\t40\tS\tQ\t-1\tSynthetic\n"
        "\tSYN\t1000\t2500\t5200\n"
        "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tDesc\n"
        "Imported graph\tWithout\t2025\tCreek\tR3\t30\tG\tQ\t-1\tGraphical\n"
        "\tPROB\t0.999\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\n"
        "\tFLOW\t240\t1600\t2720\t3520\t4640\t5520\t6400\t7680\t8640\n");
    FreqFuncDialog* editor = openEditor();
    // One case of the loop: the position of the reach in its list, counted from 0, and the
    // decimals the editor shows for the kind of function imported there.
    struct Imported {
        int reach;
        int probabilityDecimals;
        int valueDecimals;
    };
    for (const Imported& imported : {Imported{0, 4, 0}, Imported{1, 4, 0}, Imported{2, 5, 2}}) {
        chooseAll(editor, 0, 0, imported.reach);
        const std::string reach = "R" + std::to_string(imported.reach + 1);
        // The table is read as stored and not computed here: position 0 reads "R1", position 2
        // reads "R3". Computing it would hide an import that left no table behind.
        const auto stored = calcTableOf(assigned("Without", "2025", reach));
        ASSERT_FALSE(stored.empty()) << reach << ": econload stores the curve";
        expectTableShows(*editor->GetTable(), stored, imported.probabilityDecimals, imported.valueDecimals, reach);
    }
}

} // namespace
