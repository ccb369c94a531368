// The levee editor's companions and the levee function plots and reports: the geotechnical
// table checked whole before anything is written (and its plot's points), the exterior-interior
// table as typed, the wave heights' columns by error type, what each type stores, and the wave
// height plot (highest first) and report (lowest first).

#include "levee_fixture.h"

#include "WindowTexts.h"
#include "LeveePlots.h"
#include "LeveeReports.h"

#include "Messages.h"
#include "ResultWindowBases.h"

#include "Plot.h"

#include "StatusCodes.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTabWidget>

using namespace testsupport;

namespace {

// The tests drive the levee editor's companion windows through commands and cell texts and compare
// three places where the data lives: the table of the companion, the levee held by the editor, and
// the plots and reports. A test starts with editorOn, which puts a levee into the study and brings
// up the editor on it; the companion then opens on the editor's levee. A companion's SaveCmd
// writes into that levee and not into the study, so results are read through editor->GetLevee().
// Plots and reports work from the table as it stands, saved or not. Notices pile up in the
// fixture, so they are cleared before a count that has to stand for one command.
class LeveeCompanionTest : public LeveeWindowTest {
protected:
    // The levee has to be stored before the editor opens, because choosing the first plan, year
    // and reach (0, 0, 0) is what loads it. The names "Without", "2025" and "R1" and those three
    // indexes must keep meaning the same location.
    LeveeFeaturesDialog* editorOn(const Levee& levee)
    {
        storeLevee(levee, "Without", "2025", "R1");
        LeveeFeaturesDialog* editor = openLevees();
        chooseSelection(editor, 0, 0, 0);
        return editor;
    }
    // Clicks the real button, so the window's own reaction to a new type runs. The tag is the
    // button's object name inside the group and must exist there, since the result of findChild is
    // used directly.
    static void chooseType(WaveOvertoppingDialog* wave, const char* tag)
    {
        wave->FindItem("DistributionGroup")->findChild<QAbstractButton*>(tag)->click();
    }
    // Returns the rows as plain values, a copy that later edits of the levee don't change; the
    // tests compare such copies with exact equality.
    static std::vector<std::pair<double, double>> geotechRows(const Levee& levee)
    {
        std::vector<std::pair<double, double>> rows;
        for (int row = 0; row < levee.getGeotechRowCount(); ++row) {
            double e = 0, p = 0;
            EXPECT_EQ(levee.getGeotechRow(row, e, p), 0);
            rows.emplace_back(e, p);
        }
        return rows;
    }
};

TEST_F(LeveeCompanionTest, TheGeotechnicalTableIsCheckedWholeBeforeAnythingIsWritten)
{
    LeveeFeaturesDialog* editor = editorOn(withGeotechRow(leveeOf("Checked", 100.0), 97.0, 0.2));
    GeoTechnicalDialog* geotech = openGeotechnical(editor);
    ASSERT_NE(geotech, nullptr);
    EXPECT_EQ(geotech->GetTable()->GetCellText(0, 1), "0.20000");
    // Taken before the first attempt and compared after each refused one, so a partial write in
    // any round would show.
    const std::vector<std::pair<double, double>> before = geotechRows(*editor->GetLevee());

    struct Case {
        std::vector<std::pair<QString, QString>> rows;
        QString message;
    };
    // In each case the first row is valid and the second one is wrong: a blank probability, one
    // above 1, and an elevation 0.0002 over the top of 100. A save that wrote row by row would
    // leave 96 and 0.1 in the levee before it met the error.
    const Case refused[] = {
        {{{"96", "0.1"}, {"99", ""}}, messageText("GeoTechProbabilityFailureRangeError")},
        {{{"96", "0.1"}, {"99", "1.2"}}, messageText("GeoTechProbabilityFailureRangeError")},
        {{{"96", "0.1"}, {"100.0002", "0.5"}}, messageText("GeoTechExteriorStageRangeError")},
    };
    for (const Case& c : refused) {
        notices.clear();
        kit::resetBeepCount();
        fillPairs(*geotech->GetTable(), c.rows);
        // The cells are filled by code, so the changed flag is set here rather than counting on
        // SetCellText to do it.
        geotech->SetModified(1);
        geotech->IssueCommand("SaveCmd");
        ASSERT_EQ(notices.count(), 1) << c.message.toStdString();
        EXPECT_EQ(notices.records()[0].text, c.message);
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_TRUE(geotech->IsOpen());
        EXPECT_EQ(geotechRows(*editor->GetLevee()), before) << "the levee is left as it was";
    }

    // An elevation at the top plus 0.00005 is stored, but the plot and the report refuse it.
    notices.clear();
    // The save tolerates 0.00005 over the top of 100, though it refused 0.0002 above. The row with
    // 105 lies far over the top, but it comes after an empty row, so the save neither checks nor
    // stores it.
    fillPairs(*geotech->GetTable(), {{"96", "0"}, {"100.00005", "0.9"}, {"", ""}, {"105", "1"}});
    geotech->IssueCommand("PlotCmd");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("GeoTechExteriorStageRangeError"));
    EXPECT_EQ(openWindowOf<GeoTechnicalPlot>(), nullptr);
    notices.clear();
    geotech->SetModified(1);
    geotech->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_FALSE(geotech->IsOpen());
    EXPECT_EQ(geotechRows(*editor->GetLevee()), (std::vector<std::pair<double, double>>{{96, 0}, {100.00005, 0.9}}))
        << "the rows after the first empty one are left out";

    // A first row that is empty stores an empty function; the check box follows.
    geotech = openGeotechnical(editor);
    // With no pairs, fillPairs still resets the table to 50 blank rows, so the first row is empty
    // and the stored function has no rows.
    fillPairs(*geotech->GetTable(), {});
    geotech->SetModified(1);
    geotech->IssueCommand("SaveCmd");
    EXPECT_EQ(editor->GetLevee()->getGeotechRowCount(), 0);
    EXPECT_FALSE(editor->FindItem<QCheckBox>("GeoTechCheck")->isChecked());
    geotech = openGeotechnical(editor);
    geotech->IssueCommand("PlotCmd");
    EXPECT_EQ(openWindowOf<GeoTechnicalPlot>(), nullptr) << "an empty function opens nothing";
}

TEST_F(LeveeCompanionTest, AOneRowGeotechnicalFunctionPlotsFromZeroToOneAtTheTop)
{
    LeveeFeaturesDialog* editor = editorOn(leveeOf("One row", 101.5));
    GeoTechnicalDialog* geotech = openGeotechnical(editor);
    // The levee itself has no geotechnical rows and nothing is saved here, so the plot can only
    // take its point from the table.
    fillPairs(*geotech->GetTable(), {{"99", "0.3"}});
    geotech->IssueCommand("PlotCmd");
    auto* plot = openWindowOf<GeoTechnicalPlot>();
    ASSERT_NE(plot, nullptr);
    const graph::PlotData& data = plot->GetData();
    // The single row 99 / 0.3 becomes four points: (99, 0), (99, 0.3), (99, 1) and (101.5, 1). The
    // curve climbs upright at the row's elevation and then runs level to the top of the levee.
    EXPECT_EQ(data.x(), std::vector<double>({99, 99, 99, 101.5}));
    ASSERT_EQ(data.series().size(), 1u);
    // The plot's value has gone through single precision, so it equals the float nearest to 0.3
    // and not the double; a plain 0.3 would fail the exact comparison.
    EXPECT_EQ(data.series()[0].y, std::vector<double>({0, static_cast<float>(0.3), 1, 1}));
    EXPECT_EQ(data.Setting("XTitle"), "Exterior Elevation (feet)");
    plot->Close();

    geotech->IssueCommand("TabCmd");
    auto* report = openWindowOf<GeoTechnicalReport>();
    ASSERT_NE(report, nullptr);
    // The report pads its numbers to ten characters, so the expected text is six spaces followed
    // by 0.30.
    EXPECT_EQ(report->GetTable()->GetCellText(0, 1), QString::asprintf("%10.2f", 0.3));
    EXPECT_EQ(report->GetTable()->GetColumnTitle(0), "Exterior Elevation\n(feet)");
}

TEST_F(LeveeCompanionTest, TheExteriorInteriorTableIsWrittenAsTyped)
{
    Levee levee = leveeOf("Stages");
    // -901 marks a value that is not set. It replaces the 99.0 that leveeOf gave to the second
    // row.
    ASSERT_EQ(levee.setInteriorExteriorRow(1, 102.0, -901.0), 0);
    LeveeFeaturesDialog* editor = editorOn(levee);
    editor->IssueCommand("ExtInt");
    auto* window = qobject_cast<ExteriorInteriorDialog*>(editor->GetExteriorInterior());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    Table* table = window->GetTable();
    EXPECT_EQ(table->GetColumnTitle(0), "Exterior Elevation\n(feet)");
    EXPECT_EQ(table->GetCellText(1, 0), "102.000");
    EXPECT_EQ(table->GetCellText(1, 1), "") << "an unset value is an empty cell";
    EXPECT_FALSE(window->IsCommandEnabled("editDeleteRow"));
    // Row deletion follows the selection of the table: it is off with nothing selected, on with
    // one cell selected and off again once the selection is cleared.
    table->GetCellView()->selectionModel()->select(table->GetCellView()->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(window->IsCommandEnabled("editDeleteRow"));
    table->GetCellView()->clearSelection();
    EXPECT_FALSE(window->IsCommandEnabled("editDeleteRow"));

    // The levee has two rows, so row 2 is the first free one. Unlike the geotechnical window, this
    // one doesn't refuse a bad text: the row is kept with its interior value unset.
    table->SetCellText(2, 0, "104");
    table->SetCellText(2, 1, "abc");
    window->SetModified(1);
    window->IssueCommand("SaveCmd");
    const Levee& edited = *editor->GetLevee();
    ASSERT_EQ(edited.getInteriorExteriorRowCount(), 3);
    double exterior = 0, interior = 0;
    ASSERT_EQ(edited.getInteriorExteriorRow(1, exterior, interior), 0);
    EXPECT_EQ(interior, -901.0) << "stored back unset";
    ASSERT_EQ(edited.getInteriorExteriorRow(2, exterior, interior), 0);
    EXPECT_EQ(exterior, 104.0);
    EXPECT_EQ(interior, -901.0) << "a text that is not a number";
    EXPECT_TRUE(editor->IsModified());

    // An empty table opens no plot.
    editor->IssueCommand("SaveCmd");
    editor->IssueCommand("ExtInt");
    // The window pointer from the first opening is used again, so this relies on the editor
    // bringing back the same window object.
    fillPairs(*window->GetTable(), {});
    window->IssueCommand("viewPlot");
    EXPECT_EQ(openWindowOf<ExteriorInteriorPlot>(), nullptr);
}

TEST_F(LeveeCompanionTest, TheWaveHeightColumnsFollowTheErrorType)
{
    LeveeFeaturesDialog* editor = editorOn(leveeOf("Waves", 101.5, Levee::kTriangular));
    WaveOvertoppingDialog* wave = openWave(editor);
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(wave->IsOpen());
    Table* table = wave->GetWaveHeightTable();
    EXPECT_EQ(wave->ChosenType(), Levee::kTriangular);
    // leveeOf sets the bounds 0.2 below and 0.3 above the height, so the second row with height
    // 0.8 shows 0.60 and 1.10.
    EXPECT_EQ(table->GetCellText(1, 2), "0.60");
    EXPECT_EQ(table->GetCellText(1, 3), "1.10");
    EXPECT_EQ(table->GetColumnTitle(0), "Stillwater Elevation\n(feet)");

    // A width of 0 stands for a hidden column, and an empty heading means that the heading is not
    // compared for that type.
    struct Layout {
        const char* type;
        int width2;
        int width3;
        QString heading2;
        QString heading3;
    };
    // The order counts. The levee starts as triangular, so beginning with "Normal" makes every
    // choice a real change, and "Uniform" must follow "Triangular" because it keeps the widths of
    // 110 that it finds.
    const Layout layouts[] = {
        {"Normal", 125, 0, messageText("StdDev"), {}},
        {"LogNormal", 150, 0, messageText("LogStdDev"), {}},
        {"Triangular", 110, 110, messageText("WaveHeightTableMinimumColumnHeading", {"feet"}),
         messageText("WaveHeightTableMaximumColumnHeading", {"feet"})},
        {"Uniform", 110, 110, {}, {}},  // unchanged
        {"None", 0, 0, {}, {}},
    };
    for (const Layout& layout : layouts) {
        chooseType(wave, layout.type);
        EXPECT_EQ(table->GetColumnWidth(2), layout.width2) << layout.type;
        EXPECT_EQ(table->GetColumnWidth(3), layout.width3) << layout.type;
        if (!layout.heading2.isEmpty()) {
            EXPECT_EQ(table->GetColumnTitle(2), layout.heading2) << layout.type;
        }
        if (!layout.heading3.isEmpty()) {
            EXPECT_EQ(table->GetColumnTitle(3), layout.heading3) << layout.type;
        }
        EXPECT_EQ(table->GetCellText(1, 2), "") << layout.type << ": a new type empties the error columns";
        EXPECT_EQ(table->FindColumnReadOnly(2), 0) << layout.type;
        EXPECT_TRUE(wave->IsModified()) << layout.type;
    }

    // "None": values typed into the hidden columns are not stored.
    table->SetCellText(0, 2, "0.4");
    wave->IssueCommand("SaveCmd");
    EXPECT_FALSE(wave->IsOpen());
    const Levee& edited = *editor->GetLevee();
    EXPECT_EQ(edited.getWaveHeightErrorType(), Levee::kNoError);
    EXPECT_EQ(edited.getWaveHeightRowCount(), 3);
    // The 0.4 put into the hidden column would appear here if the save had ignored the type.
    EXPECT_EQ(edited.getWaveNormalColumn()[0], 0.0) << "no error value stored for type 0";
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(LeveeCompanionTest, UniformKeepsElevationAndHeightWithTheModelsNoticePerRow)
{
    LeveeFeaturesDialog* editor = editorOn(leveeOf("Uniform waves", 101.5, Levee::kNormal));
    WaveOvertoppingDialog* wave = openWave(editor);
    // The change of type empties the error columns, so after the next line only the first row has
    // an error value. The save still gives one notice for each of the three rows.
    chooseType(wave, "Uniform");
    wave->GetWaveHeightTable()->SetCellText(0, 2, "0.2");
    // Its plot: the model refuses the uniform error limits (36), told, and no window opens.
    notices.clear();
    wave->IssueCommand("PlotHeightCmd");
    // Other notices may come before the status message, so only the last one is compared.
    ASSERT_GE(notices.count(), 1);
    EXPECT_EQ(notices.records().back().text, statusCodeMessage(kStatusInvalidRecord));
    EXPECT_EQ(openWindowOf<WaveHeightPlot>(), nullptr);
    notices.clear();
    wave->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 3);
    EXPECT_EQ(notices.records()[0].text, "Uniform distribution is not available.  Please call KOV.");
    double stillwater = 0, height = 0;
    ASSERT_EQ(editor->GetLevee()->getWaveHeightRow(2, stillwater, height), 0);
    EXPECT_EQ(stillwater, 100.0);
    EXPECT_EQ(height, 1.2);
}

TEST_F(LeveeCompanionTest, AGeotechnicalLeveeTakesNoOvertoppingParameters)
{
    LeveeFeaturesDialog* editor = editorOn(withGeotechRow(leveeOf("Fails", 101.5), 99.0, 0.5));
    WaveOvertoppingDialog* wave = openWave(editor);
    QTabWidget* notebook = wave->GetNotebook();
    // One geotechnical row is enough to disable page 1, and this holds as soon as the window
    // opens, without any command.
    EXPECT_FALSE(notebook->isTabEnabled(1));
    EXPECT_TRUE(notebook->isTabEnabled(0));
}

TEST_F(LeveeCompanionTest, TheWaveHeightPlotGoesHighestFirstAndTheReportLowestFirst)
{
    LeveeFeaturesDialog* editor = editorOn(leveeOf("Plotted waves", 101.5, Levee::kNormal));
    WaveOvertoppingDialog* wave = openWave(editor);
    wave->IssueCommand("PlotHeightCmd");
    auto* plot = openWindowOf<WaveHeightPlot>();
    ASSERT_NE(plot, nullptr);
    const graph::PlotData& data = plot->GetData();
    ASSERT_EQ(data.series().size(), 5u);
    EXPECT_EQ(data.series()[0].legend, "SD");
    EXPECT_EQ(data.series()[1].legend, "+2 SD");
    EXPECT_EQ(data.series()[4].legend, "-2 SD");
    // The series are not in order of height: from the top they run 1, 2, 0, 3, 4, with the "SD"
    // curve in the middle.
    for (std::size_t i = 0; i < data.x().size(); ++i) {
        EXPECT_GE(data.series()[1].y[i], data.series()[2].y[i]) << "set 1 is the highest curve";
        EXPECT_GE(data.series()[2].y[i], data.series()[0].y[i]);
        EXPECT_GE(data.series()[0].y[i], data.series()[3].y[i]);
        EXPECT_GE(data.series()[3].y[i], data.series()[4].y[i]);
    }
    // The loop also accepts curves that coincide; this strict comparison shows that the outer ones
    // really lie apart.
    EXPECT_GT(data.series()[1].y.back(), data.series()[4].y.back());
    plot->Close();

    wave->IssueCommand("ReportHeightCmd");
    auto* report = openWindowOf<WaveHeightReport>();
    ASSERT_NE(report, nullptr);
    Table* table = report->GetTable();
    EXPECT_EQ(table->GetColumnTitle(2), "-2 SD");
    // The cells are compared as numbers because their texts would be ordered character by
    // character.
    EXPECT_LT(table->GetCellText(2, 2).toDouble(), table->GetCellText(2, 5).toDouble()) << "-2 SD first";
    // Closed so that the next lookup by type can't find this report instead of the new one.
    report->Close();

    // Without uncertainty: the table's own points, and four blank columns.
    chooseType(wave, "None");
    wave->IssueCommand("ReportHeightCmd");
    report = openWindowOf<WaveHeightReport>();
    ASSERT_NE(report, nullptr);
    table = report->GetTable();
    EXPECT_EQ(table->GetColumnCount(), 6);
    for (int c = 2; c < 6; ++c) {
        EXPECT_EQ(table->GetColumnTitle(c), " ");
        EXPECT_EQ(table->GetCellText(0, c), "");
    }
    EXPECT_EQ(table->GetCellText(2, 1), QString::asprintf("%10.2lf", 1.2));
}

} // namespace
