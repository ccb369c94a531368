// The structure inventory import window: "Import" waits for a module and a stream, a cancelled
// chooser imports nothing, a small inventory file lands in the module and the stream chosen, and
// an import that could not store a record says how many it did not store, and, when its output
// file could not be written whole, that the file does not tell which. A direct-dollar structure
// whose data record names the demo's COM1 is not stored and leaves COM1 as it was; a category whose
// store was refused counts once among the records not stored.

#include "computed_study_fixture.h"
#include "dbf_records.h"
#include "fixed_columns.h"
#include "refused_writes.h"
#include "structure_inventory_records.h"

#include "ImportSidDialog.h"

#include "FileChooser.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "SidImport.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"

#include <QComboBox>

#include <tuple>
#include <vector>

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

// The records of a direct-dollar function D01 and the percentage functions C01 and O01, and
// structures of reach Lower: each of its "SD" name, category and codes.
std::string inventoryOf(const std::string& head,
                        const std::vector<std::tuple<std::string, std::string, std::string, std::string>>& structures)
{
    std::string text = head + inventoryRecord("DF", {{6, "D01"}, {16, "3"}, {24, "1"}}) +
                       inventoryRecord("DP", {{3, "-1"}, {9, "0"}, {17, "2"}}) +
                       inventoryRecord("DD", {{3, "0"}, {9, "50"}, {17, "200"}});
    for (const char* code : {"C01", "O01"})
        text += inventoryRecord("DF", {{6, code}, {16, "3"}}) + inventoryRecord("DP", {{3, "-1"}, {9, "0"}, {17, "2"}}) +
                inventoryRecord("PC", {{3, "0"}, {9, "10"}, {17, "40"}});
    int station = 1200;
    for (const auto& [name, dataName, category, code] : structures) {
        text += inventoryRecord("SL", {{3, "Lower"}, {9, name}, {43, "100.5"}}) +
                inventoryRecord("SD", {{9, dataName}, {17, category}, {25, code}, {28, "80000"}, {33, "C01"},
                                       {36, "-50"}, {41, "O01"}, {49, "1 Rd"}}) +
                inventoryRecord("SO", {{65, std::to_string(station)}});
        station += 10;
    }
    return text;
}

// A direct-dollar structure whose data record names the demo's percentage type COM1 (of no codes):
// the box counts it not stored, and the occupancy type records are as they were.
TEST_F(ImportSidWindowTest, ADirectDollarStructureNamingTheDemosCOM1IsNotStoredAndCOM1StaysAsItWas)
{
    const fs::path study = openDemo(DemoStudies::Computed);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    const fs::path types = study / (std::string(DamageFunctionList::kTableName) + ".dbf");
    const std::vector<DbfRecord> before = tableRecords(types);
    const fs::path file = studies.path() / "com1.sid";
    writeFile(file, inventoryOf(inventoryRecord("DC", {{9, "RES"}, {33, "Residential SID"}}),
                                {{"COM1", "COM1", "RES", "D01"}}));
    importChosen(*window, file);
    const std::string out = readAll(study / SidImport::kDefaultOutputName);
    ASSERT_EQ(notices.count(), 1) << out;
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              "The structure inventory import did not complete: 1 record was not stored in the data base; its output "
              "file tells which.");
    EXPECT_NE(out.find("Structure COM1 was not stored: it is direct-dollar, and the occupancy type COM1 its SD record "
                       "names stands for other codes than its D01, C01 and O01.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(recordsDiffering(tableRecords(types), before, {}), std::vector<std::string>{});
}

// The category table refuses every write: the file's new category SHED, which its "DC" record and
// eight structures name, counts once among the records not stored, with the two direct-dollar
// structures whose data record names the percentage type RES1 of other codes.
TEST_F(ImportSidWindowTest, ACategoryWhoseStoreWasRefusedCountsOnceAmongTheRecordsNotStored)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportSidDialog* window = openWindowWithChoice();
    ASSERT_NE(window, nullptr);
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> structures;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "SHED-" + std::to_string(i);
        structures.emplace_back(name, i > 6 ? "RES1" : name, "SHED", i > 6 ? "D01" : "S01");
    }
    const fs::path file = studies.path() / "sheds.sid";
    writeFile(file, inventoryOf(inventoryRecord("DC", {{9, "SHED"}, {33, "Garden sheds"}}) +
                                    inventoryRecord("DF", {{6, "S01"}, {16, "3"}}) +
                                    inventoryRecord("DP", {{3, "-1"}, {9, "0"}, {17, "2"}}) +
                                    inventoryRecord("PC", {{3, "0"}, {9, "10"}, {17, "40"}}),
                                structures));
    {
        const OpenFileWritesRefused refused(study / (std::string(DamageCategoryList::kTableName) + ".dbf"));
        ASSERT_TRUE(refused.active());
        importChosen(*window, file);
    }
    const std::string out = readAll(study / SidImport::kDefaultOutputName);
    ASSERT_EQ(notices.count(), 1) << out;
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              "The structure inventory import did not complete: 3 records were not stored in the data base; its output "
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
