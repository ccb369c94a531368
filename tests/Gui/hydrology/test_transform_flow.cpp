// The inflow-outflow editor: its columns by error type, unset values as empty cells, the table
// written into the function of its analytical editor, and its plot and report (the error-limit
// curves highest first in the plot, an empty table opening nothing).

#include "hydrology_fixture.h"

#include "FrequencyAnalyticalDialog.h"
#include "TransformFlowDialog.h"

#include "Messages.h"
#include "ResultWindowBases.h"

#include "Plot.h"

#include "StatusCodes.h"

#include <QTabWidget>

using namespace testsupport;

namespace {

// Opens the inflow-outflow editor by the path a user takes and checks its columns, what it saves,
// and its plot and report. A frequency function is stored in the study, loaded by the frequency
// editor, handed to the analytical editor, and its table shown by the inflow-outflow editor.
// Changes go back one step at a time: saving the table alters the analytical editor's function,
// saving that hands it to the frequency editor, and "Add" stores it. The opening helper sets the
// two owner editors that the tests use later, so it has to run first.
class TransformFlowTest : public HydrologyWindowTest {
protected:
    // The inflow-outflow editor of a function given by its statistics, with a log-normal table of
    // three rows whose second row has no error value.
    TransformFlowDialog* openTransform()
    {
        FrequencyFunction function = statisticsFunction("Regulated");
        // Three rows of error type 2, the log-normal type that the editor then shows as chosen. In
        // the rows below -901 marks an unset value; a log-normal row uses one error value, so the
        // last argument is unset throughout.
        function.allocateTransform(3, 2);
        EXPECT_EQ(function.setTransformRow(0, 100, 100, 0.05, -901), 0);
        EXPECT_EQ(function.setTransformRow(1, 1000, 800, -901, -901), 0);
        EXPECT_EQ(function.setTransformRow(2, 5000, 3000, 0.07, -901), 0);
        // The function has to be in the study before the selection is chosen, since choosing is
        // what loads it.
        store(function, "Without", "2025", "R1");
        editor = openEditor();
        chooseAll(editor, 0, 0, 0);
        // A log-normal row without its error value fails the function's validation, which the
        // editor tells as it loads the function.
        EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf8(statusCodeText(kStatusRecordIncomplete).data())});
        // Cleared so that a test counts only the notices raised after the window was opened.
        notices.clear();
        editor->IssueCommand("Analytical");
        analytical = editor->GetAnalyticalEditor();
        EXPECT_TRUE(analytical->FindItem<QCheckBox>("TransformCheck")->isChecked());
        analytical->IssueCommand("TransformButton");
        auto* transform = qobject_cast<TransformFlowDialog*>(openWindowOf<TransformFlowDialog>());
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        // The callers therefore check the pointer themselves.
        EXPECT_NE(transform, nullptr);
        return transform;
    }
    static void chooseType(TransformFlowDialog* transform, const char* tag)
    {
        transform->FindItem("Type")->findChild<QAbstractButton*>(tag)->click();
    }

    // Both are null until openTransform() has run. Tests use them to follow a saved table up to
    // the study.
    FreqFuncDialog* editor = nullptr;
    FrequencyAnalyticalDialog* analytical = nullptr;
};

TEST_F(TransformFlowTest, TheColumnsFollowTheErrorType)
{
    TransformFlowDialog* transform = openTransform();
    ASSERT_NE(transform, nullptr);
    Table* table = transform->GetTable();
    const int w = table->GetColumnWidth(0);
    EXPECT_EQ(table->GetColumnTitle(0), "Inflow\n(cfs)");
    // Log-normal is checked here, as loaded, and so is left out of the layouts below.
    EXPECT_EQ(transform->ChosenType(), 2);
    EXPECT_EQ(table->GetColumnTitle(2), messageText("LogStdDevUnits", {"cfs"}));
    EXPECT_EQ(table->GetColumnWidth(2), 2 * w);
    EXPECT_EQ(table->GetColumnWidth(3), 0);
    EXPECT_EQ(table->GetCellText(0, 0), "100.0") << "inflows with one decimal";
    EXPECT_EQ(table->GetCellText(1, 1), "800.0");
    EXPECT_EQ(table->GetCellText(1, 2), "") << "an unset error value is an empty cell";
    EXPECT_EQ(table->GetCellText(2, 2), "0.070");
    EXPECT_FALSE(transform->IsModified());

    struct Layout {
        const char* type;
        int width2;  // in halves of column 0's width; 0 hidden
        int width3;
        const char* heading2;
        const char* heading3;
    };
    // Triangular and Uniform both show two columns but in opposite order: Triangular has the
    // minimum in column 2, Uniform the maximum. A null heading stands for a hidden column, whose
    // title is not checked.
    const Layout layouts[] = {
        {"None", 0, 0, nullptr, nullptr},
        {"Normal", 3, 0, "StdDevUnits", nullptr},
        {"Triangular", 3, 3, "TransformFlowMinimumColumnHeading", "TransformFlowMaximumColumnHeading"},
        {"Uniform", 3, 3, "MaxLimitUnits", "MinLimitUnits"},
    };
    for (const Layout& layout : layouts) {
        // From hidden columns, so each shown column takes its width anew.
        chooseType(transform, "None");
        chooseType(transform, layout.type);
        // Integer division after the product: with w = 75 a factor of 3 gives 225 / 2 = 112.
        EXPECT_EQ(table->GetColumnWidth(2), layout.width2 * w / 2) << layout.type;
        EXPECT_EQ(table->GetColumnWidth(3), layout.width3 * w / 2) << layout.type;
        if (layout.heading2) {
            EXPECT_EQ(table->GetColumnTitle(2), messageText(layout.heading2, {"cfs"})) << layout.type;
        }
        if (layout.heading3) {
            EXPECT_EQ(table->GetColumnTitle(3), messageText(layout.heading3, {"cfs"})) << layout.type;
        }
        // Row 2 was loaded with 0.070 in this cell, so an empty text shows that the value was
        // dropped.
        EXPECT_EQ(table->GetCellText(2, 2), "") << layout.type << ": a new type empties the error columns";
        EXPECT_TRUE(transform->IsModified()) << layout.type;
    }
}

TEST_F(TransformFlowTest, TheTableIsWrittenIntoTheFunctionOfItsEditor)
{
    TransformFlowDialog* transform = openTransform();
    ASSERT_NE(transform, nullptr);
    // Choosing None also drops the error values 0.05 and 0.07, which is why all error columns are
    // expected unset after saving.
    chooseType(transform, "None");
    transform->IssueCommand("SaveCmd");
    EXPECT_FALSE(transform->IsOpen());
    EXPECT_TRUE(analytical->IsModified()) << "the owner is marked changed";
    const FrequencyFunction* function = analytical->GetFunction();
    ASSERT_EQ(function->getTransformRowCount(), 3);
    EXPECT_EQ(function->getTransformErrorType(), 0);
    // Columns 0 and 1 hold inflow and outflow, and 2 to 5 the error values. With no error type all
    // of these are -901, while the outflow checked next is kept.
    for (int c = 2; c < 6; ++c)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(function->transformColumn(c)[static_cast<std::size_t>(row)], -901.0) << c;
    EXPECT_EQ(function->transformColumn(1)[2], 3000.0);

    // Handed back and stored with the function.
    analytical->FindItem("Type")->findChild<QRadioButton*>("LogIII")->click();
    // Two steps are needed: this hands the function back to the frequency editor, and "Add" stores
    // it in the study.
    analytical->IssueCommand("SaveCmd");
    editor->IssueCommand("Add");
    // The same table raised a notice when it was loaded, for want of an error value in its second
    // row. With error type None that value is no longer needed.
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    const FrequencyFunction stored = assigned("Without", "2025", "R1");
    EXPECT_EQ(stored.getTransformRowCount(), 3);
    EXPECT_EQ(stored.getTransformErrorType(), 0);
}

TEST_F(TransformFlowTest, ThePlotHoldsTheCurvesHighestFirstAndTheReportLowestFirst)
{
    TransformFlowDialog* transform = openTransform();
    ASSERT_NE(transform, nullptr);
    chooseType(transform, "Normal");
    Table* table = transform->GetTable();
    const double sd[3] = {20, 50, 100};
    // Typed after the type was chosen, because choosing a type empties the error columns.
    for (int row = 0; row < 3; ++row) table->SetCellText(row, 2, QString::number(sd[row]));

    transform->IssueCommand("viewPlot");
    auto* plot = openWindowOf<TransformFlowPlot>();
    ASSERT_NE(plot, nullptr);
    // A reference into the plot window, read again for the comparison with the report, so the plot
    // has to stay open until then.
    const graph::PlotData& data = plot->GetData();
    ASSERT_EQ(data.series().size(), 5u);
    EXPECT_EQ(data.x(), (std::vector<double>{100, 1000, 5000}));
    const char* labels[5] = {"SD", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    for (int set = 0; set < 5; ++set) EXPECT_EQ(data.series()[static_cast<std::size_t>(set)].legend, labels[set]);
    for (std::size_t i = 0; i < 3; ++i) {
        // The series labelled "SD" is the outflow itself: 100, 800 and 3000 for the three inflows.
        EXPECT_EQ(data.series()[0].y[i], data.x()[i] == 100 ? 100 : data.x()[i] == 1000 ? 800 : 3000);
        // Compares each limit curve with the next, from "+2 SD" down to "-2 SD". Series 0, the
        // middle curve, is left out of the order. At the first inflow equal limits pass; at the
        // others they have to differ.
        for (std::size_t set = 1; set < 4; ++set) {
            EXPECT_GE(data.series()[set].y[i], data.series()[set + 1].y[i]) << "set " << set << " not below the next";
            if (i > 0) {
                EXPECT_GT(data.series()[set].y[i], data.series()[set + 1].y[i]) << "set " << set << " above the next";
            }
        }
        // The upper curve lies two deviations above the outflow, to within one percent of a
        // deviation: for the last row 200, give or take 1, so about 3200.
        EXPECT_NEAR(data.series()[1].y[i] - data.series()[0].y[i], 2 * sd[i], 0.01 * sd[i]);
    }
    EXPECT_TRUE(headerText(plot->FindItem("Header")).contains("outflow: Normal"));

    transform->IssueCommand("viewReport");
    auto* report = openWindowOf<TransformFlowReport>();
    ASSERT_NE(report, nullptr);
    Table* rows = report->GetTable();
    ASSERT_EQ(rows->GetRowCount(), 3);
    EXPECT_EQ(rows->GetCellText(1, 0), QString::asprintf("%10.0f", 1000.0));
    EXPECT_EQ(rows->GetColumnTitle(2), "-2 SD");
    EXPECT_EQ(rows->GetColumnTitle(5), "+2 SD");
    EXPECT_LT(rows->GetCellText(2, 2).toDouble(), rows->GetCellText(2, 5).toDouble()) << "lowest first";
    // The report shows whole numbers, so the plot's value is rounded before the comparison; both
    // come from the same table and have to agree.
    EXPECT_EQ(rows->GetCellText(2, 5).trimmed(), QString::number(std::lround(data.series()[1].y[2])));
    // Fails only if the unsaved table has already given the analytical editor's function error
    // type 1.
    EXPECT_FALSE(transform->IsModified() && analytical->GetFunction()->getTransformErrorType() == 1)
        << "plot and report read the table into a function of their own";
}

TEST_F(TransformFlowTest, ErrorLimitsThatCannotBeComputedAreToldAndOpenNoWindow)
{
    TransformFlowDialog* transform = openTransform();
    ASSERT_NE(transform, nullptr);
    // The model has no error limits for the uniform type.
    chooseType(transform, "Uniform");
    Table* table = transform->GetTable();
    // Both limits are filled in each row, 10 as the maximum and 1 as the minimum, so the failure
    // comes from the type and not from an empty cell.
    for (int row = 0; row < 3; ++row) {
        table->SetCellText(row, 2, "10");
        table->SetCellText(row, 3, "1");
    }
    notices.clear();
    transform->IssueCommand("viewReport");
    // More than one notice may come, and the last one has to give the reason.
    ASSERT_GE(notices.count(), 1);
    EXPECT_EQ(notices.records().back().title, "ZEB Error");
    EXPECT_EQ(notices.records().back().text, QString::fromUtf8(statusCodeText(kStatusNotAppropriate).data()));
    EXPECT_EQ(openWindowOf<TransformFlowReport>(), nullptr);

    // Without uncertainty every curve is the outflow: no failure.
    chooseType(transform, "None");
    notices.clear();
    transform->IssueCommand("viewReport");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    ASSERT_NE(openWindowOf<TransformFlowReport>(), nullptr);
    // With no uncertainty the limit columns have no label of their own, and the title is a single
    // blank.
    EXPECT_EQ(openWindowOf<TransformFlowReport>()->GetTable()->GetColumnTitle(2), " ");
}

TEST_F(TransformFlowTest, AnEmptyTableOpensNothingAndNoFunctionOpensNoEditor)
{
    TransformFlowDialog* transform = openTransform();
    ASSERT_NE(transform, nullptr);
    transform->ClearTable();
    // Counted after the table was cleared and before the two commands, so an unchanged count means
    // that neither opened a window.
    const int windows = kit::openWindows().size();
    transform->IssueCommand("viewPlot");
    transform->IssueCommand("viewReport");
    EXPECT_EQ(kit::openWindows().size(), windows);

    transform->CanClose(0);
    transform->Close();
    // With no function to edit, opening tells a notice and the window stays closed. The count of
    // one runs from the end of openTransform(), so it also shows that the plot and the report on
    // the empty table told nothing.
    transform->Prepare(nullptr, nullptr);
    transform->Open();
    EXPECT_FALSE(transform->IsOpen());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("Frequency Function Cant Open"));
}

} // namespace
