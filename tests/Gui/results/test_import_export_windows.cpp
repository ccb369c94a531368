// The keyword text import and export windows: the separators they show and store, the export's
// one separator at a time, the import's update switch, the outcome lines of runs that could not
// start, were cancelled, stored every record or did not, and on the demo study an export equal to
// econload's that comes back unchanged through a new study.

#include "computed_study_fixture.h"

#include "ImportExportDialogs.h"
#include "WindowTexts.h"

#include "FileChooser.h"

#include "AsciiImport.h"
#include "EconCalcParameters.h"
#include "ImportExportOptions.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StructureList.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <sys/stat.h>

using namespace testsupport;

namespace {

class ImportExportWindowsTest : public ComputedStudyTest {
protected:
    ImportDataDialog* openImport() { return openFromMain<ImportDataDialog>("importData", "ImportData"); }
    ExportDataDialog* openExport() { return openFromMain<ExportDataDialog>("exportData", "ExportData"); }
    static EconGlobalParameters& options() { return *getStudy()->getEconCalcParams()->getEconParm(); }
    static bool on(kit::Window& window, const char* tag) { return window.FindItem<QAbstractButton>(tag)->isChecked(); }
    static void set(kit::Window& window, const char* tag, bool state) { window.FindItem<QAbstractButton>(tag)->setChecked(state); }
    static std::vector<bool> separators(kit::Window& window)
    {
        std::vector<bool> states;
        for (const char* tag : SeparatorBlock::ToggleTags()) states.push_back(on(window, tag));
        return states;
    }
    static QString other(kit::Window& window) { return window.FindItem<QLineEdit>("OtherCharacter")->text(); }
    static QString statusText(QWidget* status) { return status->findChild<QPlainTextEdit*>("Text")->toPlainText(); }

    // Runs the window's command with the chooser given the path (none: the chooser is cancelled).
    void runWithFile(kit::Window& window, const char* command, const QString& path, QString* title = nullptr)
    {
        whenModalOf<kit::FileChooserDialog>([this, path, title](kit::FileChooserDialog* chooser) {
            ASSERT_NE(chooser, nullptr) << "no chooser";
            if (title) *title = chooser->windowTitle();
            chooserReadOnly = chooser->testOption(QFileDialog::ReadOnly);
            if (path.isEmpty()) return chooser->reject();
            typeFileName(chooser, path);
            chooser->accept();
        });
        window.IssueCommand(command);
    }
    QString in(const std::string& name) const { return QString::fromStdString((studies.path() / name).string()); }

    bool chooserReadOnly = false;  // the last chooser offered no delete, rename or new folder
};

TEST(SeparatorChoiceTest, TheStoredTextReadsAsTogglesAndTheTogglesAsText)
{
    struct Case {
        const char* stored;
        bool takeAsterisk;  // the export takes it, the import does not
        std::array<int, 5> on;
        char other;
    };
    const Case cases[] = {
        {"\t*", false, {1, 0, 0, 0, 0}, 0},
        {"\t*", true, {1, 0, 0, 0, 1}, '*'},
        {",,", false, {0, 0, 1, 0, 1}, ','},
        {"; \t|", false, {1, 1, 0, 1, 1}, '|'},
        {"", false, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const SeparatorChoice choice = SeparatorChoice::fromText(c.stored, c.takeAsterisk);
        EXPECT_EQ(choice.on, c.on) << c.stored;
        EXPECT_EQ(choice.other, c.other) << c.stored;
    }
    // The text stored: tab, semicolon, comma, blank, other; no other character without one.
    SeparatorChoice all;
    all.on = {1, 1, 1, 1, 1};
    all.other = '|';
    EXPECT_EQ(all.toText(), "\t;, |");
    all.other = 0;
    EXPECT_EQ(all.toText(), "\t;, ");
}

TEST_F(ImportExportWindowsTest, BothWindowsShowTheStoredSeparatorsAndStoreWhatIsChosen)
{
    openDemo(DemoStudies::Imported);
    options().setSeparators(";,");
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(separators(*import), (std::vector<bool>{false, true, true, false, false}));
    // The import lets several be chosen; a blank other character is none.
    set(*import, "Separator_tab", true);
    set(*import, "Separator_other", true);
    import->FindItem<QLineEdit>("OtherCharacter")->setText(" ");
    EXPECT_EQ(separators(*import), (std::vector<bool>{true, true, true, false, true}));
    runWithFile(*import, "Import", {});
    EXPECT_FALSE(import->IsOpen());
    EXPECT_EQ(options().getSeparators(), "\t;,");  // no other character: it was a blank

    // The export takes any other character and keeps one separator at a time.
    options().setSeparators("|");
    ExportDataDialog* exporter = openExport();
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(separators(*exporter), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(other(*exporter), "|");
    struct Step {
        const char* tag;
        std::vector<bool> shown;
        int last;
    };
    const Step steps[] = {
        {"Separator_comma", {false, false, true, false, false}, SeparatorChoice::kComma},
        {"Separator_tab", {true, false, false, false, false}, SeparatorChoice::kTab},
        {"Separator_space", {false, false, false, true, false}, SeparatorChoice::kSpace},
    };
    for (const Step& step : steps) {
        exporter->FindItem<QAbstractButton>(step.tag)->click();
        EXPECT_EQ(separators(*exporter), step.shown) << step.tag;
        EXPECT_EQ(exporter->GetLastSeparator(), step.last) << step.tag;
    }
    runWithFile(*exporter, "Export", {});
    EXPECT_EQ(options().getSeparators(), " ");
}

TEST_F(ImportExportWindowsTest, TheExportTablesAndTheImportUpdateSwitchGoWhereTheyAreKept)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ExportDataDialog* exporter = openExport();
    ASSERT_NE(exporter, nullptr);
    const auto& toggles = ExportDataDialog::TableToggles();
    exporter->IssueCommand("SelectAll");
    for (const auto& toggle : toggles) EXPECT_TRUE(on(*exporter, toggle.tag)) << toggle.tag;
    exporter->IssueCommand("DeselectAll");
    set(*exporter, "Option_reaches", true);
    runWithFile(*exporter, "Export", {});
    // In memory, one toggle for one option; the stage-damage option has none.
    for (const auto& toggle : toggles)
        EXPECT_EQ((options().*toggle.get)(), std::string_view(toggle.tag) == "Option_reaches" ? 1 : 0) << toggle.tag;
    // Shown again at the next opening.
    exporter = openExport();
    EXPECT_TRUE(on(*exporter, "Option_reaches"));
    EXPECT_FALSE(on(*exporter, "Option_plans"));

    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(on(*import, "Update_check"));
    set(*import, "Update_check", true);
    QString title;
    runWithFile(*import, "Import", {}, &title);
    EXPECT_EQ(title, "Import Data");
    // It opens in the study's folder: the file to read is picked there, nothing deleted.
    EXPECT_TRUE(chooserReadOnly);
    EXPECT_EQ(options().getEconUpdateImport(), 1);
    EXPECT_NE(readAll(study / ImportExportOptions::kFileName).find("UpdateDataByImport  =  1"), std::string::npos);
    import = openImport();
    EXPECT_TRUE(on(*import, "Update_check"));
}

// What the system says of a name where something not the program's own to write stands (a
// folder, a FIFO, a socket, a link).
const std::string kNotOwnReason = "a link, another user's file or something that is not a plain file stands at that "
                                  "name and was left as found; remove it (or move it elsewhere) and run again";

TEST_F(ImportExportWindowsTest, AnImportThatCannotStartSaysWhyAndOneThatRanSaysItRan)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);

    // A file that is not there: nothing read, and the system's reason.
    const QString missing = in("missing.txt");
    import->ImportFile(missing);
    ImportStatusDialog* status = importStatusWindow();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(statusText(status), "Importing File - " + missing + "\n\n" +
                                      messageText("ImportInputNotOpened", {missing, "No such file or directory"}) + "\n");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_TRUE(status->IsCommandEnabled("CloseCmd"));
    EXPECT_FALSE(status->FindItem("Cancel")->isVisible());

    // A log that cannot be opened (a folder of its name): nothing read, and what stands there.
    const fs::path file = studies.path() / "plans.txt";
    writeFile(file, kPlansAndYears);
    fs::create_directory(study / AsciiImportExport::kDefaultLogFile);
    import->ImportFile(QString::fromStdString(file.string()));
    EXPECT_TRUE(statusText(status).endsWith(
        "\n" + messageText("ImportLogNotOpened", {(study / AsciiImportExport::kDefaultLogFile).string(), kNotOwnReason}) +
        "\n"))
        << statusText(status).toStdString();
    EXPECT_EQ(kit::beepCount(), 2);

    // An import that ran and stored every record says so.
    fs::remove(study / AsciiImportExport::kDefaultLogFile);
    import->ImportFile(QString::fromStdString(file.string()));
    EXPECT_TRUE(statusText(status).startsWith("Importing File - " + QString::fromStdString(file.string()) + "\n"));
    EXPECT_TRUE(statusText(status).contains("Summary of Import"));
    EXPECT_TRUE(statusText(status).endsWith("\nImporting of Data was Successful\n"));
    EXPECT_EQ(kit::beepCount(), 2);

    // No study open: nothing read.
    closeStudy();
    import->ImportFile(QString::fromStdString(file.string()));
    EXPECT_TRUE(statusText(status).endsWith("\n" + messageText("ImportNoStudy") + "\n"));
    EXPECT_EQ(kit::beepCount(), 3);
}

TEST_F(ImportExportWindowsTest, AnImportThatDidNotStoreEveryRecordCleanlySaysWhatEconloadSays)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    const fs::path file = studies.path() / "records.txt";
    const QString path = QString::fromStdString(file.string());
    const QString log = QString::fromStdString((study / AsciiImportExport::kDefaultLogFile).string());
    const QString warnings = "The log " + log + " holds %1 warning(s) and names 0 object(s) added to the study for the "
                                                "records that name them.";
    struct Case {
        const char* what;
        std::string text;
        QStringList closing;  // the lines that end the status text
    };
    const Case cases[] = {
        {"a cost factor that does not read, beside records stored",
         std::string(kPlansAndYears) + "Cat_Name\tCat_Description\tCost_Factor\nResidential\tHomes\tone\n",
         {"Import incomplete: 1 record(s) refused or not stored, 4 stored; see the log " + log, warnings.arg(1)}},
        {"a name cut to its field", "Plan_Name\nA plan whose name is longer than its field\n", {warnings.arg(1)}},
        {"key records alone", "Plan_Name\tPlan_Desc\n", {"Nothing was imported from " + path + "; see the log " + log}},
    };
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.text);
        import->ImportFile(path);
        const QString text = statusText(importStatusWindow());
        EXPECT_FALSE(text.contains("Successful"));
        EXPECT_TRUE(text.endsWith("\n" + c.closing.join("\n") + "\n")) << text.toStdString();
        EXPECT_EQ(kit::beepCount(), ++beeps);
    }
}

// A note (probabilities read as events per year) fails nothing: the import is told successful, and
// the line after it names the log that holds the note.
TEST_F(ImportExportWindowsTest, AnImportWithANoteSaysItRanAndNamesTheLogOfTheNote)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    const fs::path file = studies.path() / "percent.txt";
    writeFile(file, "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\n"
                    "Percent\tWithout\t2025\tBear Creek\tLower\t40\tG\tQ\n"
                    "\tPROB\t99.9\t50\t20\t10\t4\t2\t1\t0.4\t0.2\n"
                    "\tFLOW\t100\t300\t500\t700\t900\t1000\t1200\t1500\t1800\n");
    import->ImportFile(QString::fromStdString(file.string()));
    const QString log = QString::fromStdString((study / AsciiImportExport::kDefaultLogFile).string());
    const QString text = statusText(importStatusWindow());
    EXPECT_TRUE(text.endsWith("\nImporting of Data was Successful\nThe log " + log +
                              " holds 0 warning(s), 1 note(s) and names 0 object(s) added to the study for the "
                              "records that name them.\n"))
        << text.toStdString();
    EXPECT_EQ(kit::beepCount(), 0);
}

// Category records that take the study past the twenty damage categories the computations take
// are stored, and the import is told successful: its last line names the study's count, the limit
// and where a category is deleted, in the window program's words.
TEST_F(ImportExportWindowsTest, AnImportPastTheComputationsCategoryLimitSaysItRanAndNamesTheWayOn)
{
    openDemo(DemoStudies::Imported);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    std::string text = "Cat_Name\tCat_Description\tCost_Factor\n";
    for (int i = 1; i <= 18; ++i) text += "Shed " + std::to_string(i) + "\tSheds\t1\n";
    const fs::path file = studies.path() / "sheds.txt";
    writeFile(file, text);
    import->ImportFile(QString::fromStdString(file.string()));
    const QString shown = statusText(importStatusWindow());
    EXPECT_TRUE(shown.endsWith("\nImporting of Data was Successful\nThe study has 21 damage categories, and the "
                               "stage-damage and expected annual damage computations (stagedmg and eadrun too) "
                               "compute with at most 20: delete one of them in Economics > Damage Categories before "
                               "computing.\n"))
        << shown.toStdString();
}

TEST_F(ImportExportWindowsTest, CancelStopsTheImportAtItsNextPoll)
{
    const fs::path empty = studies.path() / "Empty";
    ASSERT_EQ(runConsole(studies.path(), "mkstudy", {empty.string()}), 0);
    openStudy(empty);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    // Cancel is pressed at the first status line; the import stops before the demo's structures.
    bool pressed = false;
    WhileRunning press([&pressed] {
        ImportStatusDialog* status = importStatusWindow();
        if (!status || statusText(status).isEmpty() || !status->FindItem("Cancel")->isVisible()) return false;
        EXPECT_FALSE(status->IsCommandEnabled("CloseCmd"));
        status->FindItem<QAbstractButton>("Cancel")->click();
        return pressed = true;
    });
    import->ImportFile(ZEB_DEMO_FILE);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(statusText(importStatusWindow()).endsWith("\nThe importing process has been canceled\n"));
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(ImportStatusDialog::isCancelled(), 1);
    EXPECT_LT(getStudy()->mp_structureList->getRecordCount(), 90);
}

TEST_F(ImportExportWindowsTest, AnExportWithoutExtensionGetsTxtAndFailuresSayWhy)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    ExportDataDialog* exporter = openExport();
    ASSERT_NE(exporter, nullptr);
    exporter->IssueCommand("SelectAll");
    QString title;
    runWithFile(*exporter, "Export", in("plain"), &title);
    EXPECT_EQ(title, "Export Data");
    EXPECT_FALSE(chooserReadOnly);
    EXPECT_TRUE(fs::exists(studies.path() / "plain.txt"));
    ExportStatusDialog* status = exporter->GetStatusWindow();
    ASSERT_NE(status, nullptr);
    // The export cannot be stopped: no Cancel before, during or after it.
    EXPECT_FALSE(status->FindItem("Cancel")->isVisible());
    EXPECT_TRUE(status->IsCommandEnabled("CloseCmd"));
    EXPECT_TRUE(statusText(status).startsWith("Exporting File - " + in("plain.txt") + "\n"));
    // The study's values no record carries end the window's text.
    EXPECT_TRUE(statusText(status).contains("\nExporting of Data was Successful\nThe keyword file holds no record of "
                                            "the study's price index 1 (price year "));
    EXPECT_TRUE(statusText(status).contains("monetary units \"$1,000\" or system of units English: a study that "
                                            "reads the file keeps its own; "));
    EXPECT_TRUE(statusText(status).endsWith(" and Evaluation > Equivalent Annual Damage (discount rate and period of "
                                            "analysis).\n"));
    EXPECT_EQ(kit::beepCount(), 0);

    // A file in a folder that is not there: the system's reason.
    const QString nowhere = in("no-such-folder/data.txt");
    exporter->ExportFile(nowhere);
    EXPECT_EQ(statusText(status), "Exporting File - " + nowhere + "\n\n" +
                                      messageText("ExportFileNotOpened", {nowhere, "No such file or directory"}) + "\n");
    EXPECT_EQ(kit::beepCount(), 1);
    // A FIFO at the export file's name, and a folder at the log's: what stands there.
    const QString fifo = in("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.toStdString().c_str(), 0644), 0);
    exporter->ExportFile(fifo);
    EXPECT_TRUE(statusText(status).endsWith("\n" + messageText("ExportFileNotOpened", {fifo, kNotOwnReason}) + "\n"))
        << statusText(status).toStdString();
    EXPECT_TRUE(fs::is_fifo(fifo.toStdString()));
    EXPECT_EQ(kit::beepCount(), 2);
    fs::remove(study / AsciiImportExport::kDefaultLogFile);
    fs::create_directory(study / AsciiImportExport::kDefaultLogFile);
    exporter->ExportFile(in("again.txt"));
    EXPECT_TRUE(statusText(status).endsWith(
        "\n" + messageText("ExportLogNotOpened", {(study / AsciiImportExport::kDefaultLogFile).string(), kNotOwnReason}) +
        "\n"))
        << statusText(status).toStdString();
    EXPECT_EQ(kit::beepCount(), 3);
    // A disk that does not take the export file (a full disk stands behind it): no success.
    fs::remove(study / AsciiImportExport::kDefaultLogFile);
    const QString full = in("full.txt");
    fs::create_symlink("/dev/full", full.toStdString());
    exporter->ExportFile(full);
    EXPECT_TRUE(statusText(status).endsWith("\n" + statusCodeMessage(kStatusFileError) + ": the file " + full +
                                            " (No space left on device) could not be written in full.\n"))
        << statusText(status).toStdString();
    EXPECT_EQ(kit::beepCount(), 4);
    closeStudy();
    exporter->ExportFile(in("none.txt"));
    EXPECT_TRUE(statusText(status).endsWith("\n" + messageText("ExportNoStudy") + "\n"));
    EXPECT_EQ(kit::beepCount(), 5);
}

TEST_F(ImportExportWindowsTest, TheWindowExportIsEconloadsWithoutTheStageDamageFunctionsAndComesBackUnchangedThroughANewStudy)
{
    const fs::path demo = openDemo(DemoStudies::Computed);
    ExportDataDialog* exporter = openExport();
    ASSERT_NE(exporter, nullptr);
    exporter->IssueCommand("SelectAll");
    const fs::path windowFile = studies.path() / "window.txt";
    runWithFile(*exporter, "Export", QString::fromStdString(windowFile.string()));
    ASSERT_TRUE(statusText(exporter->GetStatusWindow()).contains("\nExporting of Data was Successful\n"));
    // The choices reach the study when it closes; econload exports with them.
    closeStudy();
    const fs::path consoleFile = studies.path() / "console.txt";
    ASSERT_EQ(runConsole(studies.path(), "econload", {demo.string(), "0", consoleFile.string()}), 0);
    const std::string exported = readAll(windowFile);
    EXPECT_GT(exported.size(), 10000u);
    // econload writes the same tables, then the stage-damage functions, which the window's export
    // does not write.
    const std::string console = readAll(consoleFile);
    EXPECT_EQ(console.substr(0, exported.size()), exported);
    const std::string stageDamage = console.substr(std::min(exported.size(), console.size()));
    EXPECT_EQ(stageDamage.rfind("\r\nSD_Name\t", 0), 0u) << stageDamage.substr(0, 200);
    for (const char* other : {"Plan_Name", "Year_Name", "Strm_Nme", "Rch_Name", "Cat_Name", "Occ_Name", "Mod_Name",
                              "SM_PLAN", "Struc_Name", "WSP_Name", "Freq_Name", "Rate_Name", "Levee_Name"})
        EXPECT_EQ(stageDamage.find(std::string("\n") + other + "\t"), std::string::npos) << other;

    // Into a new study through the import window, and out again through the export window.
    const fs::path fresh = studies.path() / "Fresh";
    ASSERT_EQ(runConsole(studies.path(), "mkstudy", {fresh.string()}), 0);
    openStudy(fresh);
    ImportDataDialog* import = openImport();
    ASSERT_NE(import, nullptr);
    runWithFile(*import, "Import", QString::fromStdString(windowFile.string()));
    EXPECT_TRUE(statusText(importStatusWindow()).endsWith("\nImporting of Data was Successful\n"));
    EXPECT_EQ(getStudy()->mp_planList->getRecordCount(), 2);
    exporter = openExport();
    exporter->IssueCommand("SelectAll");
    const fs::path again = studies.path() / "again.txt";
    runWithFile(*exporter, "Export", QString::fromStdString(again.string()));
    const std::string second = readAll(again);
    EXPECT_EQ(second.size(), exported.size());
    // Line by line, for a readable difference.
    const QStringList a = QString::fromStdString(exported).split('\n'), b = QString::fromStdString(second).split('\n');
    for (int k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k]) {
            ADD_FAILURE() << "first difference at line " << k + 1 << ":\n" << a[k].toStdString() << "\n" << b[k].toStdString();
            break;
        }
    EXPECT_EQ(kit::beepCount(), 0);
}

} // namespace
