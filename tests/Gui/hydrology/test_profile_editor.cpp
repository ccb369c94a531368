// The water surface profile editor on a model-built study: the tables sized and titled by the
// probabilities, storing from either page, a section list that ends at the first row without a
// station, a missing value, taking a set over and sharing it, the import of either kind of file
// (and the refusals of the older program's import), the profile probabilities with their
// refusals, the notes, and the plot's and report's data.

#include "hydrology_fixture.h"

#include "EditProbabilitiesDialog.h"
#include "WindowTexts.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"
#include "WaterSurfaceProfilesDialog.h"
#include "river_table_fixture.h"
#include "paste_routes.h"

#include "FileChooser.h"
#include "Messages.h"
#include "ResultWindowBases.h"
#include "kColumnGroup.h"

#include "Plot.h"

#include "StatusCodes.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspData.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "refused_writes.h"
#include "DamagedFiles.h"

#include <QPlainTextEdit>
#include <QTabWidget>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

using Level = FunctionEditorDialog;

// Helpers shared by the tests below. Sets are planted and read back through the study's assignment
// manager, not through the editor, so a test compares what the window shows or stores with what
// the study's tables hold. A failed ASSERT in a void helper leaves that helper and not the test
// that called it.
class ProfileEditorTest : public HydrologyWindowTest {
protected:
    WaterSurfaceProfilesDialog* openProfiles()
    {
        return openKept<WaterSurfaceProfilesDialog>("hydrologicWSP", "WaterSurfaceProfiles");
    }
    WspAssignManager& profiles() { return *study->mp_theWspAssignedManager; }
    // Taken before and after a store, the difference tells whether a set was added or dropped.
    int setCount() { return profiles().getWspData()->getRecordCount(); }
    // A discharge-frequency set of three sections and the given number of profiles (probabilities
    // 0.5, 0.25, ... halving), assigned at the plan and year of "Creek".
    void storeSet(const std::string& name, const std::string& plan, const std::string& year, int profileCount = 8)
    {
        Wsp set;
        ASSERT_EQ(set.setName(name), 0);
        std::vector<double> p;
        // The shift doubles the divisor: k = 0 gives 0.5, k = 7 gives 0.5 / 128 = 0.00390625 and k
        // = 9 gives 0.5 / 512 = 0.0009765625, values that reappear as column titles and plot
        // legends.
        for (int k = 0; k < profileCount; ++k) p.push_back(0.5 / (1 << k));
        WspProbabilities probabilities;
        probabilities.setProbabilities(profileCount, p.data());
        set.setProbabilities(probabilities);
        // The first argument is the data type, 1 for discharge-frequency. The sections and
        // profiles are allocated before the loop below addresses them by index.
        ASSERT_EQ(set.allocate(1, 3, profileCount), 0);
        for (int s = 0; s < 3; ++s) {
            ASSERT_EQ(set.setStation(s, 1000.0 * s), 0);
            ASSERT_EQ(set.setInvert(s, 90.0 + s), 0);
            // The stage depends on section and profile, the discharge on the profile alone.
            // Section 2, profile 9 gets 92 + 2 + 4.5 = 98.5 and 10000, so a swapped section or
            // profile shows up in the cell checks.
            for (int k = 0; k < profileCount; ++k)
                ASSERT_EQ(set.setStageAndDischarge(s, k, 92.0 + s + 0.5 * k, 1000.0 * (k + 1)), 0);
        }
        ASSERT_EQ(profiles().storeAndAssignByNames(set, plan, year, "Creek", ""), 0) << name;
    }
    Wsp assignedSet(const std::string& plan, const std::string& year)
    {
        Wsp set;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the caller still receives the set as the read left it.
        EXPECT_EQ(profiles().readAssignedByNames(set, plan, year, "Creek", "", ""), 0);
        return set;
    }
    int numRefs(const std::string& name)
    {
        Wsp set;
        // A set that cannot be read by its name gives -1, which keeps a removed set apart from one
        // that merely has few references.
        return profiles().getWspData()->readWspByName(name, set) == 0 ? set.getNumRefs() : -1;
    }
    // Fills the rows of the table from row 0: station, invert, then the values of each profile.
    static void fillRows(Table& table, const std::vector<std::vector<QString>>& rows)
    {
        // Rows may differ in length. Cells beyond the end of a given row are left as they are, so
        // {"", "92"} writes two cells and touches no profile column.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                table.SetCellText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    }
    // A row of the discharge page: station, invert and eight profiles rising from the invert.
    static std::vector<QString> dischargeRow(double station, double invert)
    {
        std::vector<QString> row{QString::number(station), QString::number(invert)};
        // Profile k fills columns 2 + 2k (discharge) and 3 + 2k (stage). With invert 91, profile 7
        // gets 8000 and 91 + 1 + 3.5 = 95.5.
        for (int k = 0; k < 8; ++k) {
            row.push_back(QString::number(1000 * (k + 1)));
            row.push_back(QString::number(invert + 1 + 0.5 * k));
        }
        return row;
    }
    // Runs the import with the chooser answered with the file.
    void importFile(WaterSurfaceProfilesDialog* editor, const fs::path& file)
    {
        // The handler is set up before the command because the modal chooser opens while the
        // command runs. The flag proves that it did: without it, a command that opened no chooser
        // would skip the checks inside the handler unnoticed.
        bool shown = false;
        whenModalOf<kit::FileChooserDialog>([&shown, file](kit::FileChooserDialog* dialog) {
            ASSERT_NE(dialog, nullptr) << "no chooser";
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Import Water Surface Profile");
            EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
            EXPECT_TRUE(dialog->selectedNameFilter().startsWith("River-hydraulics profile tables"));
            typeFileName(dialog, QString::fromStdString(file.string()));
            dialog->accept();
        });
        editor->IssueCommand("Import");
        EXPECT_TRUE(shown);
    }
    // The open plot or report window of the class, after the command.
    template <class W>
    W* windowAfter(WaterSurfaceProfilesDialog* editor, const char* command)
    {
        // Callers take a null result to mean that the command opened nothing. That holds only
        // while no earlier window of the class is open, so a test closes the first window before
        // it expects a refusal.
        editor->IssueCommand(command);
        return openWindowOf<W>();
    }
};

TEST_F(ProfileEditorTest, TheTablesAreTitledAndSizedByTheProbabilities)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(openChildCount, 1) << "counted in the editing lock";
    // The state is 0 before a plan and year are chosen and 3 once an unchanged form is up. In the
    // later tests an edit takes it to 4, and a store or a cancel brings it back to 3.
    EXPECT_EQ(editor->GetProfileState(), 0);
    chooseSelection(editor, 0, 0);
    EXPECT_EQ(editor->GetProfileState(), 3);
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    Table* discharge = editor->GetDischargeTable();
    Table* stage = editor->GetStageTable();
    EXPECT_EQ(discharge->GetRowCount(), 100);
    // Two fixed columns for station and invert, then a discharge and a stage for each of eight
    // profiles, 18 in all. The stage page needs one column per profile, hence 10.
    EXPECT_EQ(discharge->GetColumnCount(), 2 + 2 * 8);
    EXPECT_EQ(stage->GetColumnCount(), 2 + 8);
    EXPECT_EQ(discharge->GetColumnTitle(2), messageText("Q", {"cfs"}));
    EXPECT_EQ(discharge->GetColumnTitle(3), messageText("Stage", {"feet"}));
    // Column 2 is the first of the first pair and column 17 the second of the last pair, so the
    // two lookups check both ends of the groups and that a group is found from either of its
    // columns.
    EXPECT_EQ(qtText(discharge->GetColumnGroups()->FindGroup(2, 1)->GetTitleString()), "0.5");
    EXPECT_EQ(qtText(discharge->GetColumnGroups()->FindGroup(17, 1)->GetTitleString()), "0.002");
    EXPECT_EQ(stage->GetColumnTitle(9), "0.002");
    EXPECT_EQ(editor->GetTitle(), "Creek Study - Water Surface Profiles");

    // A set of ten profiles of its own: room for all ten, titled with its probabilities.
    storeSet("Ten", "With Levee", "2075", 10);
    // The set was stored while the editor was already open, so the choice has to fetch it from the
    // study and widen tables that were sized for eight profiles.
    chooseSelection(editor, 1, 1);
    EXPECT_EQ(editor->GetNameItem()->text(), "Ten");
    EXPECT_EQ(discharge->GetColumnCount(), 2 + 2 * 10);
    // Column 21 is 3 + 2 * 9, the stage of profile 9, and row 2 is the third section: 92 + 2 + 4.5
    // = 98.5.
    EXPECT_EQ(discharge->GetCellText(2, 21), "98.500") << "the tenth profile's stage at the third section";
    EXPECT_EQ(discharge->GetCellText(0, 20), "10000") << "discharges without decimals";
    EXPECT_EQ(discharge->GetCellText(1, 0), "1000.0000");
    EXPECT_EQ(qtText(discharge->GetColumnGroups()->FindGroup(20, 1)->GetTitleString()), "0.0009765625");
    EXPECT_TRUE(editor->DischargePageShown());
    // Choosing a set reaches beyond the window: it replaces the probability list that the study
    // object holds.
    EXPECT_EQ(study->mp_wspProbabilities->getCount(), 10) << "the study's current probabilities are the set's";

    editor->IssueCommand("fileClose");
    EXPECT_EQ(openChildCount, 0);
}

TEST_F(ProfileEditorTest, StoringReadsThePageInFrontDownToTheFirstRowWithoutAStation)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);

    // Discharge page: two sections, row 3 without a station ends them although row 4 has data.
    type(editor->GetNameItem(), "By discharge");
    // The third row has an invert but no station. It has to count as the end of the list and not
    // as a missing value, so the store gives no notice and the section at 900 is left out.
    fillRows(*editor->GetDischargeTable(), {dischargeRow(0, 90), dischargeRow(500, 91), {"", "92"}, dischargeRow(900, 93)});
    EXPECT_EQ(editor->GetProfileState(), 4);
    editor->IssueCommand("fileSave");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    Wsp stored = assignedSet("Without", "2025");
    EXPECT_EQ(stored.getName(), "By discharge");
    EXPECT_EQ(stored.getDataType(), 1);
    ASSERT_EQ(stored.getNumSections(), 2);
    EXPECT_EQ(stored.getNumProfiles(), 8);
    double stageValue = 0.0;
    double flow = 0.0;
    // Section 1 is the row typed as dischargeRow(500, 91), and profile 7 is its last pair of
    // columns.
    ASSERT_EQ(stored.getStageAndDischarge(1, 7, stageValue, flow), 0);
    EXPECT_EQ(flow, 8000.0);
    EXPECT_EQ(stageValue, 91 + 1 + 3.5);
    EXPECT_EQ(editor->GetProfileState(), 3);

    // Stage page: the discharges are stored as -1.
    editor->GetList(Level::kYearLevel)->SelectIndex(1);
    // The page has to be turned before the store, since the page in front decides which table is
    // read and which data type the set gets: 1 for the discharge page above, 0 here.
    editor->GetNotebook()->setCurrentIndex(1);
    type(editor->GetNameItem(), "By stage");
    std::vector<QString> row{"0", "90"};
    // The stages run from 91 to 98, one cell per profile. The last lies at index 7 of the stage
    // grid because the only section comes first.
    for (int k = 0; k < 8; ++k) row.push_back(QString::number(91 + k));
    fillRows(*editor->GetStageTable(), {row});
    editor->IssueCommand("fileSave");
    stored = assignedSet("Without", "2075");
    EXPECT_EQ(stored.getDataType(), 0);
    ASSERT_EQ(stored.getNumSections(), 1);
    EXPECT_EQ(stored.stageGrid()[7], 98.0);
    EXPECT_EQ(stored.dischargeGrid()[0], -1.0) << "a stage-frequency set stores discharge -1";

    // A missing invert stops the store with "NeedValue"; nothing is stored.
    editor->GetList(Level::kPlanLevel)->SelectIndex(1);
    editor->GetNotebook()->setCurrentIndex(0);
    type(editor->GetNameItem(), "Incomplete");
    // Here the second row does have a station, so it belongs to the list and its empty invert is
    // an error. Compare the row without a station above, which ended the list quietly.
    fillRows(*editor->GetDischargeTable(), {dischargeRow(0, 90), {"500", ""}});
    const int records = setCount();
    // The counter is set back so that the single beep expected below can only come from this
    // store.
    kit::resetBeepCount();
    editor->IssueCommand("fileSave");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("NeedValue"));
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok"}));
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(setCount(), records);
    // The state is still 4, the changed one: the refusal leaves the typed data in the form to be
    // completed and stored again.
    EXPECT_EQ(editor->GetProfileState(), 4);
}

TEST_F(ProfileEditorTest, ASetTakenOverAndStoredIsSharedNotCopied)
{
    // Both sets start with one assignment. The test moves the assignment of "Other" to "Shared",
    // so one set gains a reference and the other loses its last.
    storeSet("Shared", "Without", "2025");
    storeSet("Other", "With Levee", "2025");
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 1, 0);
    EXPECT_EQ(editor->GetNameItem()->text(), "Other");

    whenModalOf<WSPCopyConfirm>([](WSPCopyConfirm* chooser) {
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->dataType, 1) << "the discharge page is in front";
        Table* table = chooser->GetTable();
        ASSERT_EQ(table->GetRowCount(), 2);
        // The row is looked up by name, so the test does not depend on the order in which the
        // chooser lists the two sets.
        for (int row = 0; row < 2; ++row)
            if (table->GetCellText(row, 0) == "Shared") table->GetCellView()->selectRow(row);
        chooser->Answer(kit::kAnswerOk);
    });
    editor->IssueCommand("CopyProfile");
    EXPECT_EQ(editor->GetNameItem()->text(), "Shared");
    // While the take-over is pending, a second copy and an import are both disabled; storing is
    // the step left open.
    EXPECT_TRUE(editor->IsCopyPending());
    EXPECT_FALSE(editor->IsCommandEnabled("CopyProfile"));
    EXPECT_FALSE(editor->IsCommandEnabled("Import"));
    EXPECT_TRUE(editor->IsCommandEnabled("fileSave"));

    const int records = setCount();
    editor->IssueCommand("fileSave");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    // The store adds a reference to the existing set instead of writing a copy. "Shared" goes from
    // 1 to 2, "Other" falls to none and its record goes, so the count drops from 2 to 1.
    EXPECT_EQ(numRefs("Shared"), 2);
    EXPECT_EQ(setCount(), records - 1) << "no new set; the one no assignment uses is gone";
    EXPECT_EQ(assignedSet("With Levee", "2025").getName(), "Shared");
    EXPECT_EQ(numRefs("Other"), -1);

    // Changing the shared set asks "SaveWSP"; Cancel changes nothing.
    type(editor->GetDescriptionItem(), "changed");
    // The answer is queued before the command, because the question comes up while the command
    // runs.
    notices.queueAnswers({"CANCEL"});
    editor->IssueCommand("fileSave");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("SaveWSP"));
    // Read through the other assignment, the shared record still has its empty description, while
    // the form keeps the typed one and stays in the changed state.
    EXPECT_EQ(assignedSet("Without", "2025").getDescription(), "");
    EXPECT_EQ(editor->GetProfileState(), 4);

    // "CancelCmd" drops the change without a question.
    notices.clear();
    editor->IssueCommand("CancelCmd");
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(editor->GetDescriptionItem()->text(), "");
    EXPECT_EQ(editor->GetProfileState(), 3);
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(ProfileEditorTest, ARiverTableIsImportedAsANewChangedSet)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    const fs::path file = studies.path() / "creek.txt";
    // The stations are written in descending order, 2000 before 0. The table must show them
    // ascending, with the invert and stages of each moved along with it.
    writeFile(file, riverTableHeader() + riverTableLines(demoStation("2000", 97)) + riverTableLines(demoStation("0", 95)));
    importFile(editor, file);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(editor->GetProfileState(), 4);
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    EXPECT_EQ(editor->GetDescriptionItem()->text(), "Imported from KOV-TUL");
    EXPECT_EQ(editor->GetNotes().toStdString(), file.string());
    Table* table = editor->GetDischargeTable();
    EXPECT_EQ(table->GetCellText(0, 0), "0.0000");
    EXPECT_EQ(table->GetCellText(1, 0), "2000.0000");
    EXPECT_EQ(table->GetCellText(1, 2), "2000") << "discharges in the general number text";
    // Column 17 is the stage of the eighth profile. The sample station puts it 5 above its invert,
    // so the station with invert 97 gives 102.
    EXPECT_EQ(table->GetCellText(1, 17), "102.000");

    // The import leaves the name empty, so one is typed before the store. The path put into the
    // notes is then checked in the stored set as well as in the form.
    type(editor->GetNameItem(), "Imported");
    editor->IssueCommand("fileSave");
    const Wsp stored = assignedSet("Without", "2025");
    EXPECT_EQ(stored.getNumSections(), 2);
    EXPECT_EQ(stored.getNotes(), file.string());
}

TEST_F(ProfileEditorTest, TheOlderProgramsImportSucceedsOnlyWithZero)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    // A table of cross sections without the title line of the summary printout: 64.
    const fs::path untitled = studies.path() / "untitled.TBR";
    writeFile(untitled, " SECNO     Q       CWSEL    ELMIN\n 100.00  2000.0   96.82    95.00\n 100.00  3400.0   97.50    95.00\n"
                        " 200.00  2000.0   97.82    96.00\n");
    importFile(editor, untitled);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("TABRO_Error"));
    EXPECT_EQ(editor->GetProfileState(), 1) << "the form stays as it was";
    EXPECT_EQ(editor->GetDischargeTable()->GetCellText(0, 0), "");

    // A keyword file that assigns no set at this plan, year and stream: the code's text, where
    // every other answer was once taken for a success.
    notices.clear();
    const fs::path keywords = studies.path() / "elsewhere.tbr";
    // The file names With Levee and 2075 while the form stands at Without and 2025. Its contents
    // are complete; the import is refused because nothing in it belongs to the place being edited.
    writeFile(keywords, "WSP_Name\tDescription\tPlan\tYear\tStream\tType\tNotes\n"
                        "Elsewhere\t\tWith Levee\t2075\tCreek\tSTAGE_FREQ\t\n"
                        "WSP_Probability\n\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\n"
                        "WSP_Station\tInvert\tStage\tStage\tStage\tStage\tStage\tStage\tStage\tStage\n"
                        "0\t95\t96\t97\t98\t99\t100\t101\t102\t103\n");
    kit::resetBeepCount();
    importFile(editor, keywords);
    ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records()[0].text, statusCodeMessage(kStatusNotFound));
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(editor->GetProfileState(), 1);
    EXPECT_EQ(editor->GetNameItem()->text(), "");
}

TEST_F(ProfileEditorTest, TheProbabilitiesAreStoredInBothTablesOrNotAtAll)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    // The rows typed and stored (with a step before the store): what the error box said, if any.
    auto editProbabilities = [&](const QStringList& typed, const std::function<void()>& store = {}) {
        notices.clear();
        whenModalOf<EditProbabilitiesDialog>([&](EditProbabilitiesDialog* window) {
            ASSERT_NE(window, nullptr);
            Table* table = window->GetTable();
            // Going through zero rows drops the cells of the list shown before. The extra row
            // stays empty and closes the typed list, since reading stops at the first empty row.
            table->SetRowCount(0);
            table->SetRowCount(typed.size() + 1);
            for (int row = 0; row < typed.size(); ++row) table->SetCellText(row, 0, typed[row]);
            if (store)
                store();
            else
                window->IssueCommand("SaveCmd");
            // Ties the two outcomes together: a store without a notice must have closed the
            // window, and one with a notice must have left it open. The window is then cancelled
            // so that the modal command can return.
            EXPECT_EQ(window->IsOpen(), notices.count() > 0) << "a refusal keeps the window open";
            if (window->IsOpen()) window->IssueCommand("CancelCmd");
        });
        editor->IssueCommand("EditProbabilities");
        EXPECT_LE(notices.count(), 1);
        // An empty string stands for a store that went through without a box; the loop over
        // refused writes below relies on this to tell its outcomes apart.
        return notices.count() > 0 ? notices.records()[0].text.toStdString() : std::string();
    };
    // Reads the list back from the table on disk, while listValues below takes the one in memory.
    // Comparing the two shows whether a refused store left them out of step.
    auto tableValues = [](DbfFileManager& table) {
        WspProbabilities read;
        EXPECT_EQ(WspProbabilities::readTableInto(table, read), 0);
        std::vector<double> values;
        for (int i = 0; i < read.getCount(); ++i) values.push_back(read.getProbability(i));
        return values;
    };
    auto listValues = [](const WspProbabilities& list) {
        std::vector<double> values;
        for (int i = 0; i < list.getCount(); ++i) values.push_back(list.getProbability(i));
        return values;
    };
    WspStandardProbabilities& standard = *study->mp_wspStandardProbabilities;
    WspProbabilities& current = *study->mp_wspProbabilities;
    const std::string standardTable = tableFilePath(standard.getPath());
    const std::string currentTable = tableFilePath(current.getPath());
    const std::vector<double> defaults(WspProbabilities::kDefaults, WspProbabilities::kDefaults + 8);
    const auto box = [](const std::string& cause, const std::string& held) {
        return messageText("ProbabilitiesNotStored", {cause, held}).toStdString();
    };
    const std::string bothEarlier = "Both " + standardTable + " and " + currentTable + " keep their earlier list.";

    // Two probabilities the tables' key cannot tell apart: both lists and both tables as they were.
    EXPECT_EQ(editProbabilities({"0.5", "0.500001", "0.1"}),
              box("The table " + standardTable + " cannot hold both 0.5 and 0.500001: to the decimals it keeps "
                  "they are one probability, which it holds once.",
                  bothEarlier));
    // The refusal must leave no trace in memory, and the editor behind the window must not count
    // as changed.
    EXPECT_EQ(listValues(standard.getList()), defaults);
    EXPECT_EQ(listValues(current), defaults);
    EXPECT_FALSE(editor->IsModified());

    // A folder where the current table's new copy is made: the box names it and what to do, and
    // the standard table, ready first, keeps its list too.
    fs::create_directory(currentTable + ".tmp");
    EXPECT_EQ(editProbabilities({"0.5", "0.1", "0.01"}),
              box("The table " + currentTable + " could not be written: the file " + currentTable +
                      ".tmp, into which its new records are written before they take its place, could not be "
                      "made: Is a directory. That file is not this program's: remove it (or move it elsewhere), "
                      "then try again. The table keeps what it held.",
                  bothEarlier));
    EXPECT_EQ(tableValues(standard), defaults);
    EXPECT_EQ(tableValues(current), defaults);
    EXPECT_EQ(listValues(standard.getList()), defaults);
    EXPECT_EQ(listValues(current), defaults);
    // The folder has to go before the next part, or the stores there would be stopped by it and
    // not by the refused writes under test.
    fs::remove(currentTable + ".tmp");

    // The disk refuses every write from the n-th of the store on: what the box tells is what the
    // tables hold, and the lists in memory are theirs.
    const QStringList typed{"0.9", "0.5", "0.1"};
    const std::vector<double> fresh{0.9, 0.5, 0.1};
    const std::string apart = "The table " + standardTable + " now holds the new list (0.9, 0.5, 0.1) and the table " +
                              currentTable + " still holds its earlier list (0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, "
                              "0.002): the earlier list could not be written back into " + standardTable +
                              ". Profile imports take the new list from it; store the list again once the disk "
                              "takes it.";
    const auto storeWithWritesRefusedFrom = [](int n) {
        // The refusal lives inside the returned function, so it ends as soon as the command
        // returns. Reading the tables back and resetting them for the next pass then work with
        // normal writes.
        return [n] {
            const EngineWritesRefusedFrom refused(n);
            openWindowOf<EditProbabilitiesDialog>()->IssueCommand("SaveCmd");
        };
    };
    int writes = 0;
    // A first store with nothing refused counts the writes it makes. That number bounds the loop
    // below, which then breaks the store at each of its writes in turn.
    editProbabilities(typed, [&writes] {
        writes = writesMadeBy([] { openWindowOf<EditProbabilitiesDialog>()->IssueCommand("SaveCmd"); });
    });
    ASSERT_GT(writes, 4);
    std::set<std::string> seen;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("writes refused from the " + std::to_string(n) + "th on");
        // An earlier pass may have left both tables new or the two apart, so every pass first puts
        // the defaults back in memory and on disk. Without this the text about the earlier list
        // would not match.
        standard.getList().setProbabilities(8, defaults.data());
        ASSERT_EQ(standard.save(), 0);
        current.setProbabilities(8, defaults.data());
        ASSERT_EQ(current.writeTable(), 0);
        const std::string told = editProbabilities(typed, storeWithWritesRefusedFrom(n));
        const std::vector<double> standardLeft = tableValues(standard);
        const std::vector<double> currentLeft = tableValues(current);
        // The rule behind all three outcomes: after a refusal at whichever write, each list in
        // memory equals the list its table holds.
        EXPECT_EQ(listValues(standard.getList()), standardLeft);
        EXPECT_EQ(listValues(current), currentLeft);
        // The fixed opening of the message, up to and including its first blank line, is taken
        // from the text filled with empty arguments. The box must begin with it, followed by the
        // cause.
        const std::string intro = box("", "").substr(0, box("", "").find("\n\n") + 2);
        if (told.empty()) {
            seen.insert("both new");
            EXPECT_EQ(standardLeft, fresh);
            EXPECT_EQ(currentLeft, fresh);
        } else if (told.size() > bothEarlier.size() && told.substr(told.size() - bothEarlier.size()) == bothEarlier) {
            // The text ends with the sentence that both tables keep their list. The size test in
            // the condition comes first because the subtraction would wrap around for a shorter
            // text.
            seen.insert("both earlier");
            EXPECT_EQ(standardLeft, defaults);
            EXPECT_EQ(currentLeft, defaults);
        } else {
            seen.insert("apart");
            // Only the end of the text is compared, as the cause before it varies with the write
            // that failed. The minimum keeps the start position valid when the text is shorter
            // than expected, so the check fails instead of throwing.
            EXPECT_EQ(told.substr(told.size() - std::min(told.size(), apart.size())), apart) << told;
            EXPECT_EQ(standardLeft, fresh);
            EXPECT_EQ(currentLeft, defaults);
        }
        if (!told.empty()) {
            // rfind with position 0 looks for a match at the very start, so this tests a prefix.
            EXPECT_EQ(told.rfind(intro + "The table ", 0), 0u) << told;
            EXPECT_NE(told.find(" could not be written: "), std::string::npos) << told;
        }
    }
    // Guards the loop itself: if the refusals no longer reached one of the outcomes, its branch
    // would go unchecked without notice.
    EXPECT_EQ(seen, (std::set<std::string>{"both earlier", "apart", "both new"}));
    clearDamagedFiles();
    standard.getList().setProbabilities(8, defaults.data());
    ASSERT_EQ(standard.save(), 0);
    current.setProbabilities(8, defaults.data());
    ASSERT_EQ(current.writeTable(), 0);

    // Rows 0.5, 0.1, empty, 0.01 store 0.5 and 0.1 in both tables; the window is marked changed and
    // the columns titled anew.
    EXPECT_EQ(editProbabilities({"0.5", "0.1", "", "0.01"}), "");
    EXPECT_EQ(tableValues(standard), std::vector<double>({0.5, 0.1}));
    EXPECT_EQ(tableValues(current), std::vector<double>({0.5, 0.1}));
    EXPECT_TRUE(editor->IsModified());
    // Column 3 of the stage page is the second profile, after station and invert, so it takes the
    // second stored probability.
    EXPECT_EQ(editor->GetStageTable()->GetColumnTitle(3), "0.1");
}

// A paste with nothing on the clipboard does nothing in the notes, by Ctrl+V, Shift+Insert and the
// middle click (where the platform has a selection); text still pastes, and the notes keep it.
TEST_F(ProfileEditorTest, NotesPasteNothingFromAnEmptyClipboardAndTextAsBefore)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    QString pasted;
    whenModalOf<WSPNotesConfirm>([&pasted](WSPNotesConfirm* notesWindow) {
        ASSERT_NE(notesWindow, nullptr);
        // The routine tries the paste routes and returns the text to expect. It is kept outside
        // the handler so that the editor's notes can be compared with it after Ok has closed the
        // window.
        pasted = expectPasteRoutes(notesWindow->GetNotesItem());
        notesWindow->Answer(kit::kAnswerOk);
    });
    editor->IssueCommand("NotesCmd");
    EXPECT_TRUE(pasted.startsWith("From the survey, pasted")) << pasted.toStdString();
    EXPECT_EQ(editor->GetNotes(), pasted);
}

TEST_F(ProfileEditorTest, NotesAndTheGrowingTable)
{
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    whenModalOf<WSPNotesConfirm>([](WSPNotesConfirm* notesWindow) {
        ASSERT_NE(notesWindow, nullptr);
        EXPECT_FALSE(notesWindow->GetNotesItem()->isReadOnly());
        notesWindow->GetNotesItem()->setPlainText("From the 2019 survey");
        notesWindow->Answer(kit::kAnswerOk);
    });
    editor->IssueCommand("NotesCmd");
    EXPECT_EQ(editor->GetNotes(), "From the 2019 survey");
    EXPECT_TRUE(editor->IsModified());

    // Beginning to edit a cell of the last row appends one empty row first.
    Table* table = editor->GetDischargeTable();
    ASSERT_EQ(table->GetRowCount(), 100);
    // Row 99 is the last of the 100. The row is added as editing begins, before anything is typed,
    // and the edit is cancelled at the end so that no cell editor stays open.
    ASSERT_EQ(table->BeginEditAt(99, 0), 1);
    EXPECT_EQ(table->GetRowCount(), 101);
    table->CancelEdit();
}

TEST_F(ProfileEditorTest, ThePlotHasTheInvertAndOneCurvePerEventAndTheReportOnePairOfColumns)
{
    storeSet("Plotted", "Without", "2025");
    WaterSurfaceProfilesDialog* editor = openProfiles();
    chooseSelection(editor, 0, 0);
    auto* plot = windowAfter<WaterSurfaceProfilesPlot>(editor, "viewPlot");
    ASSERT_NE(plot, nullptr);
    const graph::PlotData& data = plot->GetData();
    // One series for the invert and one for each of the eight profiles. The last legend is 0.5 /
    // 128 = 0.00390625.
    ASSERT_EQ(data.series().size(), 9u);
    EXPECT_EQ(data.series()[0].legend, "Invert Stage");
    EXPECT_EQ(data.series()[1].legend, "0.5 Event");
    EXPECT_EQ(data.series()[8].legend, "0.00390625 Event");
    EXPECT_EQ(data.x(), std::vector<double>({0, 1000, 2000}));
    EXPECT_EQ(data.series()[0].y, std::vector<double>({90, 91, 92}));
    EXPECT_EQ(data.Setting("YTitle"), "Elevation (feet)");
    // Closed here so that the later search for a plot window cannot find this one and mistake it
    // for a newly opened plot.
    plot->Close();

    auto* report = windowAfter<DischargeFrequencyReport>(editor, "viewReport");
    ASSERT_NE(report, nullptr);
    Table* table = report->GetTable();
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetCellText(2, 0), QString::asprintf("%12.4f", 2000.0));
    EXPECT_EQ(table->GetCellText(0, 2), QString::asprintf("%12.0f", 1000.0));
    // Column 4 begins the second pair, whose probability is 0.25, and column 5 is the stage beside
    // it.
    EXPECT_EQ(qtText(table->GetColumnGroups()->FindGroup(4, 1)->GetTitleString()), "0.25");
    EXPECT_EQ(table->GetColumnTitle(5), messageText("Stage", {"feet"}));
    report->Close();

    // A missing value: "NeedValue", and nothing half-read is shown.
    editor->GetDischargeTable()->SetCellText(1, 5, "");
    notices.queueAnswers({"Ok"});
    EXPECT_EQ(windowAfter<WaterSurfaceProfilesPlot>(editor, "viewPlot"), nullptr);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("NeedValue"));

    // Without a name: "WSPPlotNameError".
    notices.clear();
    // The stage removed above is still missing, yet the single notice is about the name. The name
    // is therefore checked before the table is read.
    editor->GetNameItem()->clear();
    EXPECT_EQ(windowAfter<WaterSurfaceProfilesPlot>(editor, "viewPlot"), nullptr);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("WSPPlotNameError"));
}

} // namespace
