// The structure inventory import window: "Import" waits for a module and a stream, a cancelled
// chooser imports nothing, a small inventory file lands in the module and the stream chosen, and
// an import that could not store a record says how many it did not store, and, when its output
// file could not be written whole, that the file does not tell which.

#include "computed_study_fixture.h"
#include "fixed_columns.h"
#include "refused_writes.h"
#include "structure_inventory_records.h"

#include "ImportSidDialog.h"

#include "FileChooser.h"

#include "DamageCategoryList.h"
#include "SidImport.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"

#include <QComboBox>

using namespace testsupport;

namespace {

class ImportSidWindowTest : public ComputedStudyTest {
protected:
    ImportSidDialog* openWindow() { return openFromMain<ImportSidDialog>("importSID", "ImportSID"); }
    // The window with the base module and the demo's stream chosen.
    ImportSidDialog* openWindowWithChoice()
    {
        ImportSidDialog* window = openWindow();
        if (!window) return nullptr;
        pick(*window, "StructureModules", "Base");
        pick(*window, "Streams", "Bear Creek");
        return window;
    }
    // "Import" with the file typed into the chooser.
    static void importChosen(ImportSidDialog& window, const fs::path& file)
    {
        whenModalOf<kit::FileChooserDialog>([&file](kit::FileChooserDialog* chooser) {
            ASSERT_NE(chooser, nullptr);
            typeFileName(chooser, QString::fromStdString(file.string()));
            chooser->accept();
        });
        window.IssueCommand("Import");
    }
    static int moduleCount() { return getStudy()->mp_structureModuleAssignedManager->getModuleData()->getRecordCount(); }
};

TEST_F(ImportSidWindowTest, ImportWaitsForAModuleAndAStream)
{
    openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    auto* modules = window->FindItem<QComboBox>("StructureModules");
    auto* streams = window->FindItem<QComboBox>("Streams");
    EXPECT_EQ(modules->count(), 1);
    EXPECT_EQ(modules->itemText(0), "Base");
    EXPECT_EQ(streams->count(), 1);
    struct Step {
        const char* box;  // picked, or none: both emptied
        bool enabled;
    };
    const Step steps[] = {
        {nullptr, false}, {"StructureModules", false}, {"Streams", true}, {nullptr, false}, {"Streams", false},
    };
    for (const Step& step : steps) {
        if (!step.box) {
            window->Open();  // refilled, nothing chosen
        } else {
            pick(*window, step.box, std::string_view(step.box) == "Streams" ? "Bear Creek" : "Base");
        }
        EXPECT_EQ(window->IsCommandEnabled("Import"), step.enabled) << (step.box ? step.box : "opened");
    }
}

TEST_F(ImportSidWindowTest, AnInventoryLandsInTheModuleAndStreamChosenAndACancelledChooserImportsNothing)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    const int structures = getStudy()->mp_structureList->getRecordCount();

    // The chooser left without a file: nothing runs, not even the importer's output file.
    QString title;
    whenModalOf<kit::FileChooserDialog>([&title](kit::FileChooserDialog* chooser) {
        ASSERT_NE(chooser, nullptr);
        title = chooser->windowTitle();
        EXPECT_TRUE(chooser->testOption(QFileDialog::ReadOnly));
        chooser->reject();
    });
    window->IssueCommand("Import");
    EXPECT_EQ(title, "Import Structure Inventory Data");
    EXPECT_FALSE(fs::exists(study / SidImport::kDefaultOutputName));
    EXPECT_EQ(getStudy()->mp_structureList->getRecordCount(), structures);

    const fs::path file = studies.path() / "inventory.sid";
    writeFile(file, inventoryRecord("DC", {{9, "SHED"}, {33, "Garden sheds"}}) +
                        inventoryRecord("OC", {{8, "0"}, {9, "SHED1"}, {25, "SHED"}, {33, "H01"}, {41, "H01"}, {49, "H01"}}) +
                        inventoryRecord("DF", {{6, "H01"}, {16, "2"}}) + inventoryRecord("DP", {{3, "0"}, {9, "4"}}) +
                        inventoryRecord("PC", {{3, "0"}, {9, "60"}}) + inventoryRecord("DR", {{3, "Shed row"}, {73, "16500"}}) +
                        inventoryRecord("SL", {{3, "Shed row"}, {9, "SHED-A"}, {43, "118"}}) +
                        inventoryRecord("SD", {{9, "SHED-A"}, {17, "SHED"}, {25, "H01"}, {28, "4000"}}) +
                        inventoryRecord("SO", {{65, "16500"}}));
    importChosen(*window, file);
    EXPECT_TRUE(fs::exists(study / SidImport::kDefaultOutputName));
    StructureList& list = *getStudy()->mp_structureList;
    list.clearFilters();
    int recordNo = -1;
    ASSERT_EQ(list.findRecordByName("SHED-A", recordNo), 0) << readAll(study / SidImport::kDefaultOutputName);
    Structure shed;
    ASSERT_EQ(list.readStructureAt(recordNo, shed), 0);
    EXPECT_EQ(shed.getModuleName(), "Base");
    EXPECT_EQ(shed.getStreamName(), "Bear Creek");
    EXPECT_EQ(moduleCount(), 1);  // no module added
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(ImportSidWindowTest, AnImportThatDidNotStoreEveryRecordSaysHowManyItDidNotStore)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    // A damage category without a name, which the study cannot store.
    const fs::path file = studies.path() / "unnamed.sid";
    writeFile(file, inventoryRecord("DC", {{33, "Sheds without a name"}}));
    importChosen(*window, file);
    ASSERT_EQ(notices.count(), 1) << readAll(study / SidImport::kDefaultOutputName);
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              "The structure inventory import did not complete: 1 record was not stored in the data base; its output "
              "file tells which.");
}

// A file-size limit that cuts the output file short: the box says so, with the reason, and sends
// no one to the file for the record it did not store.
TEST_F(ImportSidWindowTest, AnImportWhoseOutputFileWasCutShortSaysItCannotTellWhich)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    // Every line is copied into the output file: lines of no record code make it long, without a
    // write to the study, before a damage category without a name, which the study cannot store.
    std::string text;
    for (int i = 0; i < 1500; ++i) text += Columns("XX").put(4, "a line of no record, number " + std::to_string(i)).line();
    text += Columns("DC").put(33, "Sheds without a name").line();
    const fs::path file = studies.path() / "long.sid";
    writeFile(file, text);
    {
        const FileSizeLimit limited(16 * 1024);
        ASSERT_TRUE(limited.active());
        importChosen(*window, file);
    }
    const fs::path output = study / SidImport::kDefaultOutputName;
    EXPECT_LE(fs::file_size(output), 16u * 1024u);
    ASSERT_EQ(notices.count(), 1) << readAll(output);
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              "The structure inventory import did not complete: 1 record was not stored in the data base, and its "
              "output file could not be written whole: File too large (" + output.string() + "), so it cannot tell "
              "which. The study holds the file's other records as the import stored them. Once that file can be "
              "written (free space on its disk, or a larger file-size limit), import the file again in Economics > "
              "Import Structure Inventory with the structure module Base and the stream Bear Creek: it stores the "
              "file's records again, replacing the reaches and structures of the same names and updating the "
              "occupancy types of the same codes, and its output file tells each record it cannot store.");
}

// A file whose category records take the study past the twenty damage categories the computations
// take: the import stores them, and its box names the study's count, the limit and where a category
// is deleted, as the output file's last line does.
TEST_F(ImportSidWindowTest, AnImportPastTheComputationsCategoryLimitSaysSoInItsBoxAndOutputFile)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    std::string text;
    for (int i = 1; i <= 18; ++i) text += inventoryRecord("DC", {{9, "Shed " + std::to_string(i)}, {33, "Sheds"}});
    const fs::path file = studies.path() / "sheds.sid";
    writeFile(file, text);
    importChosen(*window, file);
    const std::string output = readAll(study / SidImport::kDefaultOutputName);
    EXPECT_EQ(getStudy()->mp_damageCategoryList->getRecordCount(), 21) << output;
    const std::string told = "The study has 21 damage categories, and the stage-damage and expected annual damage "
                             "computations (stagedmg and eadrun too) compute with at most 20: delete one of them in "
                             "Economics > Damage Categories before computing.";
    ASSERT_EQ(notices.count(), 1) << output;
    EXPECT_EQ(notices.records()[0].text.toStdString(), told);
    EXPECT_EQ(output.substr(output.size() - told.size() - 1), told + "\n");
}

} // namespace
