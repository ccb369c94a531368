/*
 * Runs the water surface profile editor: two notebook pages, one table with discharge and stage
 * per profile and one with stage alone, on top of the shared FunctionEditorDialog. The page in
 * front decides the kind of set: the store, the plot, the report and the copy chooser go by it.
 * Sets come to the form through DisplayFunction or DisplayProfiles and leave it through
 * ReadFormForStore or FormToProfiles, which both read the cells with ReadSections. The study's
 * current probabilities are shared state, which GetRecord and the probabilities window change. The
 * notes live in m_notes between display and store.
 */
#include "WaterSurfaceProfilesDialog.h"

#include "EditProbabilitiesDialog.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"
#include "ProfileTableEditor.h"
#include "RiverTableReader.h"

#include "InputTableRows.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "NewWindow.h"
#include "ReportFilling.h"
#include "ResultWindowBases.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "FileChooser.h"
#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "ReportBuilders.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "WspFileImport.h"
#include "WspProbabilities.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kEmptyRows = 100;
constexpr std::size_t kNameWidth = 32;

FunctionEditorWords profileWords()
{
    FunctionEditorWords words;
    words.editorName = "WaterSurfaceProfilesDialog";
    words.functionTraceWord = "water surface profiles";
    words.levels = 3;
    words.copyChooserTag = "CopyWSP";
    words.copyGlobalKind = 0;
    words.assignmentsEntry = "WSPAssignments";
    words.listEntry = "ListWSP";
    words.needNameMessage = "NeedWSPName";
    words.nonUniqueMessage = "NonUniqueWSP";
    words.assignedElsewhereMessage = "NeedUniqueName";
    words.renameText = "Duplicate WSP Name!  Modify or Enter New Name.";
    words.renameLabel = "Profile Name:";
    words.deleteQuestion = "Delete Water Surface Profile Assignment?";
    words.nameTag = "ProfileName";
    words.descriptionTag = "ProfileDescription";
    words.storeCommand = "fileSave";
    words.closeCommand = "fileClose";
    words.copyCommand = "CopyProfile";
    words.allUsesMessage = "SaveWSP";
    words.refusalBeeps = true;
    words.refusalCancel = false;
    words.keepStreamWhileChanged = false;
    words.refsAfterTakeOver = true;
    return words;
}

// The study's standard probabilities (the eight defaults without a study).
WspProbabilities standardProbabilities()
{
    WspProbabilities standard;
    standard.setStandardProbabilities();
    return standard;
}

// The study's current probabilities (the standard ones without a study).
WspProbabilities currentProbabilities()
{
    // A copy is returned, which lets EditProbabilities compare the values before and after its
    // window.
    Study* study = getStudy();
    if (study && study->mp_wspProbabilities) return *study->mp_wspProbabilities;
    return standardProbabilities();
}

// What a profile column is titled with: the probability in the general number text.
QString probabilityTitle(double probability) { return ErrorConfirm::FormatValue(probability); }

} // namespace

// ---- The profile kind -------------------------------------------------------------------------------

ProfileKind& ProfileKind::instance()
{
    static ProfileKind kind;
    return kind;
}

// The manager belongs to the study, so it is fetched anew at each use and not kept; without a
// study it is null.
WspAssignManager* ProfileKind::manager() const
{
    Study* study = getStudy();
    return study ? study->mp_theWspAssignedManager.get() : nullptr;
}

int ProfileKind::readByName(std::string_view name, ZbObjectDataLook& function)
{
    WspAssignManager* m = manager();
    if (!m || !m->getWspData()) return kStatusNoStudyOpen;
    return m->getWspData()->readWspByName(name, typed(function));
}

// ---- The copy chooser and the notes -------------------------------------------------------------------

std::unique_ptr<QueryObject> WSPCopyConfirm::ListReport()
{
    // Without a stream or an open study there is no list and the result is null. dataType comes
    // from PrepareCopyChooser: 1 for the discharge page, 0 for the stage page.
    Study* study = getStudy();
    if (GetKey().stream.empty() || !study || !study->mp_theWspAssignedManager) return nullptr;
    ReportArgs args;
    args.streamName = GetKey().stream;
    args.dataType = dataType;
    return createReport(*study->mp_theWspAssignedManager, kDropdownReport, args);
}

void WSPNotesConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_notes = FindItem<QPlainTextEdit>("notes_textitemNotes");
    // Failing at load lets EditNotes use the item without testing it.
    if (!m_notes) throw kit::Failure("The notes window has no \"notes_textitemNotes\".");
}

// ---- The editor ------------------------------------------------------------------------------------------

WaterSurfaceProfilesDialog::WaterSurfaceProfilesDialog() : FunctionEditorDialog(ProfileKind::instance(), profileWords()) {}

// Defined in this file, which includes FileChooser.h, because destroying the unique_ptr
// m_fileChooser needs the complete type.
WaterSurfaceProfilesDialog::~WaterSurfaceProfilesDialog() = default;

void WaterSurfaceProfilesDialog::BindKindItems()
{
    m_notebook = FindItem<QTabWidget>("Notebook");
    if (!m_notebook) throw kit::Failure("The profile editor has no \"Notebook\".");
    m_dischargePage = kit::findItem<QWidget>(m_notebook, "Discharge");
    m_stagePage = kit::findItem<QWidget>(m_notebook, "Stage");
    m_dischargeTable = Table::FromTag(*this, "DischargeFrequency");
    m_stageTable = Table::FromTag(*this, "StageFrequency");
    for (Table* table : {m_dischargeTable, m_stageTable}) {
        useProfileTableEditor(*table);
        table->GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
        // editDeleteRow depends on the selected row, so a change of selection has to refresh the
        // command states.
        if (QItemSelectionModel* selection = table->GetCellView()->selectionModel())
            connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommandStates(); });
    }
    // Turning the page changes FrontTable, and with it the selection the row commands look at.
    connect(m_notebook, &QTabWidget::currentChanged, this, [this] { UpdateCommandStates(); });
    // The widths of the form's first profile columns are the pattern for those TitleProfileColumns
    // adds later; they are read only when the columns exist.
    if (m_dischargeTable->GetColumnCount() > 3) {
        m_dischargeWidth = m_dischargeTable->GetColumnWidth(2);
        m_stageWidth = m_dischargeTable->GetColumnWidth(3);
    }
    if (m_stageTable->GetColumnCount() > 2) m_stageOnlyWidth = m_stageTable->GetColumnWidth(2);
    m_notesWindow = nullptr;
    m_fileChooser.reset();
    m_notes.clear();
}

// Import has no availability test here; SetModified, ClearKindItems, ShowTakenOver and
// EnableKindItems switch it directly.
kit::CommandTable WaterSurfaceProfilesDialog::KindCommands()
{
    auto always = [](kit::Window&) { return true; };
    auto shownOrChanged = [this](kit::Window&) { return GetFormState() == kShown || GetFormState() == kChanged; };
    return {
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*FrontTable(), *this); }, shownOrChanged},
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*FrontTable(), *this); }, [this](kit::Window&) { return RowCommandAvailable(); }},
        {"viewPlot", [this](kit::Window&) { return ShowPlot(false); }, always},
        {"viewReport", [this](kit::Window&) { return ShowPlot(true); }, always},
        {"NotesCmd", [this](kit::Window&) { return EditNotes(); }, always},
        {"Import", [this](kit::Window&) { return Import(); }, {}},
        {"EditProbabilities", [this](kit::Window&) { return EditProbabilities(); }, shownOrChanged},
    };
}

int WaterSurfaceProfilesDialog::GetProfileState() const
{
    switch (GetFormState()) {
    case kShown: return 3;
    case kChanged: return 4;
    default: return GetFormState();
    }
}

bool WaterSurfaceProfilesDialog::DischargePageShown() const
{
    return m_notebook->currentWidget() == m_dischargePage;
}

Table* WaterSurfaceProfilesDialog::FrontTable() const
{
    // Whatever is in front other than the discharge page counts as the stage page.
    return DischargePageShown() ? m_dischargeTable : m_stageTable;
}

bool WaterSurfaceProfilesDialog::RowCommandAvailable() const
{
    return (GetFormState() == kShown || GetFormState() == kChanged) && selectedRowOf(*FrontTable()) >= 0;
}

void WaterSurfaceProfilesDialog::Open()
{
    // The titles of the profile columns: discharge and stage by turns, the stage columns' unit.
    TitleProfileColumns(standardProbabilities());
    FunctionEditorDialog::Open();
}

void WaterSurfaceProfilesDialog::SetModified(int flag)
{
    // The base goes first, so that Import is off at the end whatever the base set. EnableKindItems
    // turns it on again.
    FunctionEditorDialog::SetModified(flag);
    if (flag == 1) SetCommandState("Import", false);
}

int WaterSurfaceProfilesDialog::GetRecord(ZbObjectDataLook& function)
{
    const int rc = FunctionEditorDialog::GetRecord(function);
    // Reading a record also moves the study's current probabilities: to those of the set on
    // success, to the standard ones on failure. ReadFormForStore calls this too, so a store has
    // the same effect. The cast needs function to be a Wsp.
    if (Study* study = getStudy(); study && study->mp_wspProbabilities) {
        if (rc != 0) study->mp_wspProbabilities->setStandardProbabilities();
        else study->mp_wspProbabilities->copyFrom(static_cast<const Wsp&>(function).probabilities());
    }
    return rc;
}

// ---- Showing -----------------------------------------------------------------------------------------

void WaterSurfaceProfilesDialog::TitleProfileColumns(const WspProbabilities& probabilities, int profiles)
{
    // The tables get room for the largest of four counts, up to kMaximumProfiles. With n = 8 the
    // discharge table has 2 + 16 = 18 columns and the stage table 10; profile k = 7 sits in
    // columns 16 and 17 of the first and in column 9 of the second.
    const int n = std::min(kMaximumProfiles, std::max({probabilities.getCount(), currentProbabilities().getCount(),
                                                       standardProbabilities().getCount(), profiles}));
    const int oldDischarge = m_dischargeTable->GetColumnCount();
    m_dischargeTable->SetColumnCount(2 + 2 * n);
    // Only added columns get a width, so those already there keep what the user gave them.
    // Counting from 0, even columns hold discharge and odd ones stage.
    for (int c = oldDischarge; c < 2 + 2 * n; ++c) m_dischargeTable->SetColumnWidth(c, c % 2 == 0 ? m_dischargeWidth : m_stageWidth);
    const QString dischargeTitle = profileColumnTitle(true);
    const QString stageTitle = profileColumnTitle(false);
    for (int k = 0; k < n; ++k) {
        m_dischargeTable->SetColumnTitle(2 * k + 2, dischargeTitle);
        m_dischargeTable->SetColumnTitle(2 * k + 3, stageTitle);
        // Profiles past the given probabilities keep their columns with an empty title.
        const QString title = k < probabilities.getCount() ? probabilityTitle(probabilities.getProbability(k)) : QString();
        levelOneGroupAt(*m_dischargeTable, 2 * k + 2, 2 * k + 3)->SetTitle(title);
    }

    const int oldStage = m_stageTable->GetColumnCount();
    m_stageTable->SetColumnCount(2 + n);
    for (int c = oldStage; c < 2 + n; ++c) m_stageTable->SetColumnWidth(c, m_stageOnlyWidth);
    for (int k = 0; k < n; ++k)
        m_stageTable->SetColumnTitle(k + 2, k < probabilities.getCount() ? probabilityTitle(probabilities.getProbability(k)) : QString());
    if (n > 0) levelOneGroupAt(*m_stageTable, 2, 1 + n)->SetTitle(QString(stageTitle).replace('\n', ' '));
    for (Table* table : {m_dischargeTable, m_stageTable}) {
        // The first call uses up the placeholder; later calls find none and leave the title as it
        // is.
        table->SetColumnTitle(1, replaceFirst(table->GetColumnTitle(1), "%Units%", distanceUnitsText()));
        table->update();
    }
}

void WaterSurfaceProfilesDialog::EmptyTables()
{
    for (Table* table : {m_dischargeTable, m_stageTable}) {
        table->GetCellView()->clearSelection();
        table->SetRowCount(0);
        table->SetRowCount(kEmptyRows);
    }
}

void WaterSurfaceProfilesDialog::SetCellsEditable(bool editable)
{
    for (Table* table : {m_dischargeTable, m_stageTable}) table->SetColumnReadOnly(-2, editable ? 0 : 1);
}

void WaterSurfaceProfilesDialog::FillTables(const Wsp& set, int profiles, bool generalDischarges)
{
    EmptyTables();
    const bool discharge = set.getDataType() == 1;
    // The page of the set's kind comes to the front, which also makes its table the one FrontTable
    // gives to the next store or plot.
    m_notebook->setCurrentWidget(discharge ? m_dischargePage : m_stagePage);
    Table& table = discharge ? *m_dischargeTable : *m_stageTable;
    const int sections = set.getNumSections();
    // EmptyTables leaves 100 rows; a set with 130 sections makes the table grow to 130.
    if (table.GetRowCount() < sections) table.SetRowCount(sections);
    for (int s = 0; s < sections; ++s) {
        table.SetCellText(s, 0, printedOrEmpty("%.4f", set.stationAt(s)));
        table.SetCellText(s, 1, printedOrEmpty("%.3f", set.invertAt(s)));
        for (int k = 0; k < profiles; ++k) {
            double stage = -901.0;
            double flow = -901.0;
            if (discharge) {
                // A profile the set does not give leaves both its cells empty.
                if (set.getStageAndDischarge(s, k, stage, flow) != 0) continue;
                // ReadSections takes the numbers back from the cell text, so the format sets the
                // precision a store keeps: 1234.56 shown with "%.0f" is read as 1235.
                const QString shownFlow = generalDischarges ? (flow == -901.0 ? QString() : ErrorConfirm::FormatValue(flow))
                                                            : printedOrEmpty("%.0f", flow);
                table.SetCellText(s, 2 * k + 2, shownFlow);
                table.SetCellText(s, 2 * k + 3, printedOrEmpty("%.3f", stage));
            } else if (set.getStage(s, k, stage) == 0) {
                table.SetCellText(s, k + 2, printedOrEmpty("%.3f", stage));
            }
        }
    }
}

void WaterSurfaceProfilesDialog::DisplayFunction()
{
    const auto* set = static_cast<const Wsp*>(GetFunction());
    if (!set) return;
    m_notes = QString::fromStdString(set->getNotes());
    // The columns have to exist before FillTables writes to them, and both calls stop at
    // kMaximumProfiles.
    TitleProfileColumns(set->probabilities(), set->getNumProfiles());
    FillTables(*set, std::min(set->getNumProfiles(), kMaximumProfiles), false);
}

// Shows a set that came from an import or a take-over, name and description included. The columns
// carry the standard probabilities, not the set's own, and profiles beyond their count are left
// out.
void WaterSurfaceProfilesDialog::DisplayProfiles(const Wsp& set)
{
    GetNameItem()->setText(QString::fromStdString(trimmedTrailingBlanks(set.getName())));
    GetDescriptionItem()->setText(QString::fromStdString(set.getDescription()));
    m_notes = QString::fromStdString(set.getNotes());
    const WspProbabilities standard = standardProbabilities();
    TitleProfileColumns(standard);
    FillTables(set, std::min(set.getNumProfiles(), standard.getCount()), true);
}

void WaterSurfaceProfilesDialog::ShowTakenOver()
{
    if (const auto* set = static_cast<const Wsp*>(GetFunction())) DisplayProfiles(*set);
    SetCommandState("Import", false);
}

void WaterSurfaceProfilesDialog::ClearKindItems()
{
    EmptyTables();
    m_notes.clear();
    SetCellsEditable(false);
    m_notebook->setEnabled(false);
    for (const char* tag : {"NotesCmd", "Import", "EditProbabilities"}) SetCommandState(tag, false);
}

void WaterSurfaceProfilesDialog::ShowNoFunction()
{
    TitleProfileColumns(standardProbabilities());
    EmptyTables();
    m_notes.clear();
}

void WaterSurfaceProfilesDialog::EnableKindItems()
{
    m_notebook->setEnabled(true);
    SetCellsEditable(true);
    for (const char* tag : {"Import", "EditProbabilities", "NotesCmd", "editDeleteRow"}) SetCommandState(tag, true);
}

void WaterSurfaceProfilesDialog::CommitKindEdits()
{
    // Text still in an open cell editor is not in the table yet; without this the readers would
    // miss it.
    m_dischargeTable->CommitEdit();
    m_stageTable->CommitEdit();
}

void WaterSurfaceProfilesDialog::PrepareCopyChooser(FunctionCopyConfirm& chooser)
{
    if (auto* profiles = qobject_cast<WSPCopyConfirm*>(&chooser)) profiles->dataType = DischargePageShown() ? 1 : 0;
}

void WaterSurfaceProfilesDialog::AfterRemoval() { SetCommandState("EditProbabilities", false); }

int WaterSurfaceProfilesDialog::CancelChanges()
{
    // An open cell is finished before the reload, so that its text cannot arrive afterwards.
    CommitKindEdits();
    // The changes go without a question; only a pending take-over asks while loading again.
    Dialog::SetModified(0);
    SetModified(0);
    ReloadSelection();
    return 1;
}

// ---- Reading the form -----------------------------------------------------------------------------------

bool WaterSurfaceProfilesDialog::ReadSections(const Table& table, Wsp& set, int sections, int profiles) const
{
    // Returns false at the first invert, stage or discharge cell that gives no number, or at a
    // value the set refuses; the set is then partly filled. The caller has to allocate it for
    // these sections and profiles before.
    const bool discharge = set.getDataType() == 1;
    for (int s = 0; s < sections; ++s) {
        if (set.setStation(s, cellNumber(table, s, 0)) != 0) return false;
        double invert = 0.0;
        if (!kit::readNumber(table.GetCellText(s, 1), invert)) return false;
        if (set.setInvert(s, invert) != 0) return false;
        for (int k = 0; k < profiles; ++k) {
            double stage = 0.0;
            double flow = -1.0;
            const int stageColumn = discharge ? 2 * k + 3 : k + 2;
            // In the discharge table stage is the right-hand column of a pair, so testing 2 * k +
            // 3 covers the flow column 2 * k + 2 as well.
            if (stageColumn >= table.GetColumnCount() || !kit::readNumber(table.GetCellText(s, stageColumn), stage)) return false;
            if (discharge && !kit::readNumber(table.GetCellText(s, 2 * k + 2), flow)) return false;
            if (set.setStageAndDischarge(s, k, stage, flow) != 0) return false;
        }
    }
    // A stage-frequency set has no discharges: they are stored as -1.
    if (!discharge && sections > 0 && profiles > 0) {
        const std::vector<double> none(static_cast<std::size_t>(sections) * static_cast<std::size_t>(profiles), -1.0);
        if (set.setDischarges(sections, profiles, none.data()) != 0) return false;
    }
    return true;
}

bool WaterSurfaceProfilesDialog::ReadFormForStore()
{
    // The new set is built apart and handed over at the end with SetCurrentFunction, so a refused
    // name or a missing value leaves the current function in place.
    auto built = std::make_unique<Wsp>();
    std::string name = GetNameItem()->text().toStdString();
    // The name is cut to 32 bytes of its UTF-8 text; FormToProfiles passes it uncut.
    if (name.size() > kNameWidth) name.resize(kNameWidth);
    int named = built->setName(name);
    if (named == 0) named = built->setDescription(trimmedTrailingBlanks(GetDescriptionItem()->text().toStdString()));
    if (named != 0) {
        beepAndTell(this, statusCodeMessage(named));
        return false;
    }

    Wsp assigned;
    // When a record is read, its id, reference count and metadata carry over to the new set. When
    // none is read, -1, 0 and an empty text stand for a new one.
    if (GetRecord(assigned) != 0) {
        built->setId(-1);
        built->setNumRefs(0);
        built->setMetaData("");
    } else {
        WspAssignManager* manager = getStudy() ? getStudy()->mp_theWspAssignedManager.get() : nullptr;
        // The id is looked up by name in the study's data; the id of the record read is used when
        // there is no manager or no data.
        built->setId(manager && manager->getWspData() ? manager->getWspData()->findIdByName(assigned.getName()) : assigned.getId());
        built->setNumRefs(assigned.getNumRefs());
        built->setMetaData(assigned.getMetaData());
    }

    const Table& table = *FrontTable();
    const int type = DischargePageShown() ? 1 : 0;
    // A store works with the standard probabilities; FormToProfiles takes the study's current ones
    // for plots and reports.
    const WspProbabilities standard = standardProbabilities();
    const int sections = functionRowCount(table);
    const int profiles = standard.getCount();
    // Allocation fixes kind and size, and the setters ReadSections calls rely on it, so it has to
    // succeed first.
    if (const int rc = built->allocate(type, sections, profiles)) {
        beepAndTell(this, statusCodeMessage(rc));
        return false;
    }
    built->setNumSections(sections);
    built->setNumProfiles(profiles);
    built->setNotes(m_notes.toStdString());
    if (!ReadSections(table, *built, sections, profiles)) {
        kit::beep();
        askUser(this, messageText("NeedValue"), 0, 0);
        return false;
    }
    built->setProbabilities(standard);
    SetCurrentFunction(std::move(built));
    return true;
}

// Fills a separate set for the plot and the report: 0 without a name, 1 when filled, 2 after a
// refusal the user was told of. The name is tested first, before anything is written to the set.
int WaterSurfaceProfilesDialog::FormToProfiles(Wsp& set)
{
    CommitKindEdits();
    if (GetNameItem()->text().trimmed().isEmpty()) return 0;
    const Table& table = *FrontTable();
    const WspProbabilities current = currentProbabilities();
    const int sections = functionRowCount(table);
    const int profiles = current.getCount();
    if (const int rc = set.allocate(DischargePageShown() ? 1 : 0, sections, profiles)) {
        beepAndTell(this, statusCodeMessage(rc));
        return 2;
    }
    set.setNumSections(sections);
    set.setNumProfiles(profiles);
    set.setProbabilities(current);
    int named = set.setName(trimmedTrailingBlanks(GetNameItem()->text().toStdString()));
    if (named == 0) named = set.setDescription(trimmedTrailingBlanks(GetDescriptionItem()->text().toStdString()));
    if (named != 0) {
        beepAndTell(this, statusCodeMessage(named));
        return 2;
    }
    set.setNotes(m_notes.toStdString());
    if (!ReadSections(table, set, sections, profiles)) {
        askUser(this, messageText("NeedValue"), 1, 0);
        return 2;
    }
    return 1;
}

// ---- Commands ----------------------------------------------------------------------------------------------

int WaterSurfaceProfilesDialog::ReadRiverTable(const QString& path, Wsp& set, const std::string&, const std::string&,
                                               const std::string&)
{
    // The reader calls back with the reason before it returns 1, so Import needs no message of its
    // own for this path. The plan, year and stream go unused.
    return readRiverTable(path.toStdString(), set, [this](const std::string& text) {
        beepAndTell(this, QString::fromStdString(text));
    });
}

int WaterSurfaceProfilesDialog::Import()
{
    SetState(kImporting);
    UpdateCommandStates();
    // The chooser is built at the first import and kept for later ones; a failure to build it is
    // told and ends the command.
    if (!m_fileChooser) {
        try {
            m_fileChooser = std::make_unique<kit::FileChooser>(QStringList{"KOV-TUL", "TABRO"}, "KOV-TUL");
        } catch (const kit::Failure& failure) {
            showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
            return 1;
        }
    }
    m_fileChooser->SetMode(kit::FileChooser::Mode::OpenFile);
    m_fileChooser->SetTitle("Import Water Surface Profile");
    const QString path = m_fileChooser->Run(this);
    if (path.isEmpty()) return 1;

    const FunctionKey key = KeyOfLists();
    // The set lives for this command alone. What lasts are the texts DisplayProfiles puts on the
    // form and in m_notes; storing is left to the save command.
    Wsp set;
    // The ending alone picks the reader: "tbr" in upper or lower case goes to importWSP, anything
    // else is read as a river table.
    if (QFileInfo(path).suffix().compare("tbr", Qt::CaseInsensitive) == 0) {
        importWSP import;
        int rc = import.setFileName(path.toStdString());
        if (rc == 0) rc = import.importFile(set, key.plan, key.year, key.stream);
        // Only 0 is a success; the form stays as it was otherwise.
        if (rc == 64) {
            beepAndTell(this, messageText("TABRO_Error"));
            return 1;
        }
        if (rc != 0) {
            kit::beep();
            showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
    } else if (ReadRiverTable(path, set, key.plan, key.year, key.stream) != 0) {
        return 1;
    }
    SetModified(1);
    GetNameItem()->setReadOnly(false);
    GetDescriptionItem()->setReadOnly(false);
    SetCellsEditable(true);
    DisplayProfiles(set);
    SetModified(1);
    return 1;
}

int WaterSurfaceProfilesDialog::EditNotes()
{
    WSPNotesConfirm* notes = Companion("Notes", m_notesWindow);
    if (!notes) return 1;
    const bool editable = GetFormState() == kShown || GetFormState() == kChanged;
    notes->GetNotesItem()->setPlainText(m_notes);
    notes->GetNotesItem()->setReadOnly(!editable);
    // The state is looked at again because the window ran in between. OK marks the set changed
    // even when the text is the same, and a longer text is cut at Wsp::kNotesWidth.
    if (notes->RunModal() == kit::kAnswerOk && GetFormState() != kCleared) {
        SetModified(1);
        m_notes = notes->GetNotesItem()->toPlainText().left(Wsp::kNotesWidth);
    }
    return 1;
}

int WaterSurfaceProfilesDialog::EditProbabilities()
{
    const WspProbabilities before = currentProbabilities();
    // The window runs until it is closed.
    openNewWindow<EditProbabilitiesDialog>("EditProbabilities", this, [](EditProbabilitiesDialog&) {});
    const WspProbabilities after = currentProbabilities();
    // Closing the window without a change leaves the editor's state alone; the titles are set anew
    // either way.
    if (!after.equals(before)) SetModified(1);
    TitleProfileColumns(after);
    update();
    return 1;
}

int WaterSurfaceProfilesDialog::ShowPlot(bool report)
{
    // Unsaved edits are drawn: the set is read from the form, not taken from the current function.
    Wsp set;
    const int read = FormToProfiles(set);
    if (read == 0) {
        beepAndTell(this, messageText(report ? "WSPReportNameError" : "WSPPlotNameError"));
        return 1;
    }
    // A missing value was told; nothing half-read is shown.
    if (read != 1) return 1;
    SelectionNames names;
    // Without a chosen plan the name is left empty instead of taking whatever text the list shows.
    names.plan = GetList(kPlanLevel)->SelectedIndex() >= 0 ? GetList(kPlanLevel)->currentText() : QString();
    names.stream = GetList(kStreamLevel)->currentText();
    names.year = GetList(kYearLevel)->currentText();
    if (report) openProfileReport(set, names, this);
    else openProfilePlot(set, names, this);
    return 1;
}
