// A user's road through the import, export and result windows: the computed demo study exported,
// a new study made and the file imported into it, a structure inventory imported into one of its
// modules and streams, then on the demo study a reach report with its plot, an equivalent-annual-
// damage report and a project performance report, each from its chooser.

#include "computed_study_fixture.h"
#include "structure_inventory_records.h"

#include "EquivDamageReportsDialog.h"
#include "EquivReports.h"
#include "ExpectDamageReportsDialog.h"
#include "ExpectPlots.h"
#include "ExpectReachReports.h"
#include "ImportExportDialogs.h"
#include "ImportSidDialog.h"
#include "PerformanceReports.h"
#include "ProjectPerformanceDialog.h"

#include "PlanList.h"
#include "Structure.h"
#include "StructureList.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace testsupport;

namespace {

class ResultsRoad : public ComputedStudyTest {
protected:
    // Presses the button whose command runs a file chooser, and gives the chooser the path.
    static void pressWithFile(kit::Window& window, const char* button, const fs::path& path)
    {
        whenModalOf<kit::FileChooserDialog>([path](kit::FileChooserDialog* chooser) {
            ASSERT_NE(chooser, nullptr) << "no chooser";
            typeFileName(chooser, QString::fromStdString(path.string()));
            chooser->accept();
        });
        press(&window, button);
    }
    template <class W>
    static W* shown()
    {
        for (kit::Window* window : kit::openWindows())
            if (auto* found = dynamic_cast<W*>(window)) return found;
        return nullptr;
    }
};

TEST_F(ResultsRoad, ExportImportAStructureInventoryAndTheReportsOfTheResults)
{
    const fs::path demo = copyDemo(DemoStudies::Computed);
    runWithChooser("fileOpen", {QString::fromStdString(demo.string() + ".sty")});
    ASSERT_NE(getStudy(), nullptr);

    // File > Export Data: every table, into a file named without extension.
    auto* exporter = openFromMain<ExportDataDialog>("exportData", "ExportData");
    ASSERT_NE(exporter, nullptr);
    press(exporter, "SelectAll");
    pressWithFile(*exporter, "Export", studies.path() / "bearcreek");
    const fs::path exported = studies.path() / "bearcreek.txt";
    ASSERT_TRUE(fs::exists(exported));
    // Its last lines: the study's values the file holds no record of, then how the study was computed
    // (its expected annual damage without uncertainty) and the commands that compute a study that
    // reads the file so, the window program quit first.
    const QString told = exporter->GetStatusWindow()->FindItem<QPlainTextEdit>("Text")->toPlainText();
    EXPECT_TRUE(told.contains("\nExporting of Data was Successful\nThe keyword file holds no record of the study's "
                              "price index "))
        << told.toStdString();
    const QString computations = told.trimmed().section('\n', -1);
    EXPECT_TRUE(computations.startsWith(
        "The keyword file carries no stagedmg switches, no eadrun options and no note of the functions wspget built: "
        "the lines of a study that reads it name stagedmg and eadrun with their defaults. To compute a study that "
        "reads it as this one was computed, quit the window program (File > Quit), then run stagedmg STUDY Without "
        "2025 1 0, then run eadrun STUDY Without 2025 "
        "0, then "))
        << told.toStdString();
    EXPECT_TRUE(computations.contains(", then run eqadrun STUDY Without, then run eqadrun STUDY Levee, STUDY standing "
                                      "for that study's name; "))
        << told.toStdString();
    press(exporter->GetStatusWindow(), "CloseCmd");

    // File > New Study, then File > Import Data of the exported file.
    ASSERT_NE(newStudyThroughTheWindows(), nullptr);
    auto* import = openFromMain<ImportDataDialog>("importData", "ImportData");
    ASSERT_NE(import, nullptr);
    pressWithFile(*import, "Import", exported);
    ImportStatusDialog* status = importStatusWindow();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->FindItem<QPlainTextEdit>("Text")->toPlainText().endsWith("\nImporting of Data was Successful\n"));
    press(status, "CloseCmd");
    EXPECT_EQ(getStudy()->mp_planList->getRecordCount(), 2);
    EXPECT_EQ(getStudy()->mp_structureList->getRecordCount(), 90);

    // File > Import Structure Inventory: one structure into the base module on Bear Creek.
    auto* sid = openFromMain<ImportSidDialog>("importSID", "ImportSID");
    ASSERT_NE(sid, nullptr);
    pick(*sid, "StructureModules", "Base");
    pick(*sid, "Streams", "Bear Creek");
    const fs::path inventory = studies.path() / "barn.sid";
    writeFile(inventory, inventoryRecord("DC", {{9, "BARN"}, {33, "Barns"}}) +
                             inventoryRecord("OC", {{8, "0"}, {9, "BARN1"}, {25, "BARN"}, {33, "B01"}, {41, "B01"}, {49, "B01"}}) +
                             inventoryRecord("DF", {{6, "B01"}, {16, "2"}}) + inventoryRecord("DP", {{3, "0"}, {9, "4"}}) +
                             inventoryRecord("PC", {{3, "0"}, {9, "50"}}) + inventoryRecord("DR", {{3, "Barns"}, {73, "16200"}}) +
                             inventoryRecord("SL", {{3, "Barns"}, {9, "BARN-1"}, {43, "119"}}) +
                             inventoryRecord("SD", {{9, "BARN-1"}, {17, "BARN"}, {25, "B01"}, {28, "20000"}}) +
                             inventoryRecord("SO", {{65, "16200"}}));
    pressWithFile(*sid, "Import", inventory);
    StructureList& structures = *getStudy()->mp_structureList;
    structures.clearFilters();
    int recordNo = -1;
    ASSERT_EQ(structures.findRecordByName("BARN-1", recordNo), 0);
    Structure barn;
    ASSERT_EQ(structures.readStructureAt(recordNo, barn), 0);
    EXPECT_EQ(barn.getModuleName(), "Base");
    EXPECT_EQ(barn.getStreamName(), "Bear Creek");
    press(sid, "CloseCmd");

    // Back on the demo study: Evaluation > Expected Annual Damage Reports, the discharge of a reach.
    runWithChooser("fileOpen", {QString::fromStdString(demo.string() + ".sty")});
    auto* chooser = openFromMain<ExpectDamageReportsDialog>("ExpectedResults", "ExpectedDamageReports");
    ASSERT_NE(chooser, nullptr);
    press(chooser, "DischargeFunction");
    pick(*chooser, "Plan", "Levee");
    pick(*chooser, "Year", "2075");
    pick(*chooser, "Stream", "Bear Creek");
    pick(*chooser, "Reach", "Lower");
    press(chooser, "DisplayReport");
    auto* discharge = shown<ExpectReport14>();
    ASSERT_NE(discharge, nullptr);
    EXPECT_GT(discharge->GetTable()->GetRowCount(), 10);
    press(discharge, "PlotReport");
    auto* plot = shown<ExpectPlot14>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetData().x().size(), static_cast<std::size_t>(discharge->GetTable()->GetRowCount()) - 1);

    // Evaluation > Equivalent Annual Damage Reports: damage reduced by plans.
    auto* equivalent = openFromMain<EquivDamageReportsDialog>("EquivalentResults", "EquivDamageReports");
    ASSERT_NE(equivalent, nullptr);
    press(equivalent, "Reduced");
    press(equivalent, "DisplayReport");
    auto* reduced = shown<EquivReport3>();
    ASSERT_NE(reduced, nullptr);
    ASSERT_EQ(reduced->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(reduced->GetTable()->FindCellText(1, 0).trimmed(), "Levee");

    // Evaluation > Project Performance: every plan and reach for 2025.
    auto* performance = openFromMain<ProjectPerformanceDialog>("ProjectPerformanceReports", "ProjectPerformance");
    ASSERT_NE(performance, nullptr);
    press(performance, "PlnDmgReach");
    pick(*performance, "Year", "2025");
    press(performance, "DisplayReport");
    auto* byPlan = shown<plnDmgRchReport>();
    ASSERT_NE(byPlan, nullptr);
    EXPECT_EQ(byPlan->GetTable()->GetRowCount(), 6);
    EXPECT_EQ(kit::beepCount(), 0);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

} // namespace
