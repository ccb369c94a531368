/*
 * Edits the damage reaches of one stream at a time, on a form page and a table page over the
 * study's shared reach list. Open fills the stream box and leaves editing off; ChooseStream
 * filters the list to the chosen stream, turns editing on and shows its first reach. The record
 * steps come from RecordEditorDialog, which this class supplies with overrides: ShowFields and
 * TakeFields carry values between the form and m_reach, and AppendObject and ReplaceObject store
 * it. Those two also note which computed results a store may have marked, for the texts of the two
 * notes.
 */
#include "DamageReachDialog.h"

#include "Comboboxes.h"
#include "DeleteStepsText.h"
#include "HostWindows.h"
#include "LabelItems.h"
#include "Messages.h"
#include "RecordNavigator.h"
#include "Table.h"
#include "TableEditors.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"
#include "Resources.h"

#include "DamageReachList.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "Study.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <QJsonArray>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// An unset station shows as an empty entry instead of its marker value; 12.5 shows as "12.5000".
QString stationText(double value) { return isMissing(value) ? QString() : QString::asprintf("%.4f", value); }

} // namespace

DamageReachDialog::DamageReachDialog() = default;

// Looked up at each call instead of kept, so the dialog holds no list pointer of its own that a
// change of study could leave dangling.
DamageReachList* DamageReachDialog::reaches() const
{
    Study* study = getStudy();
    return study ? study->mp_damageReachList.get() : nullptr;
}

// Although const, this can change the shared list: with stream 3 selected here and the filter left
// at 5 by another window, the filter returns to 3 and the order to names. When the filter already
// matches, nothing is touched, so the order is kept. Without a selected stream the list is
// returned as it stands.
DbfFileZbDataManager* DamageReachDialog::Records() const
{
    DamageReachList* list = reaches();
    // Other windows filter the shared reach list too: the editor's stream is put back first.
    if (list && m_selectedStream > 0 && list->getStreamFilter() != m_selectedStream) {
        // The name tag is one of the table's own; a stream the filter cannot take leaves the list as
        // it stood, which the editor's next selection puts right.
        if (list->setStreamFilter(m_selectedStream) == 0)
            static_cast<void>(list->setOrder(DbfFileZbDataManager::kOrderName));
    }
    return list;
}

int DamageReachDialog::ListOrder() const { return DbfFileZbDataManager::kOrderName; }

void DamageReachDialog::LoadInit(QWidget* form)
{
    RecordEditorDialog::LoadInit(form);
    m_notebook = FindItem<QTabWidget>("Notebook");
    if (m_notebook) {
        m_tablePage = kit::findItem<QWidget>(m_notebook, "Table");
        m_formPage = kit::findItem<QWidget>(m_notebook, "Form");
    }
    m_container = FindItem("Container");
    m_streams = DescriptionCombobox::FromTag(this, "Streams");
    if (QWidget* stations = FindItem("Stations")) {
        m_beginning = TextItem::FromTag(stations, "Beginning");
        m_ending = TextItem::FromTag(stations, "Ending");
        m_index = TextItem::FromTag(stations, "IndexLocation");
        if (kit::hasItem(stations, "StationUnits")) LabelItem::FromTag<DistanceLabelItem>(stations, "StationUnits");
    }
    m_left = FindItem<QRadioButton>("Left");
    m_right = FindItem<QRadioButton>("Right");
    m_both = FindItem<QRadioButton>("Both");
    // Connected to clicked, which setChecked does not emit: ShowFields and ClearFields can set a
    // bank without marking the record as modified.
    for (QRadioButton* bank : {m_left, m_right, m_both})
        if (bank) connect(bank, &QRadioButton::clicked, this, [this] { SetModified(1); });

    // The table page: the reaches as rows, its bank column chosen from the list "Bank".
    m_table = Table::FromTag(*this, "DamageReachTable");
    QFont rowTitles("Arial");
    rowTitles.setWeight(QFont::Medium);
    m_table->SetRowTitleFont(-1, rowTitles);
    m_table->SetColumnEditor(-2, newTableTextEditor(*m_table));
    auto* bank = static_cast<ktablePopdownEditor*>(createKtablePopdownEditor(*m_table));
    QStringList banks;
    for (const QJsonValue& choice : kit::dictionary("Lists").value("Bank").toArray()) banks << choice.toString();
    // The choices are the texts of the resource list, in its order, so the column offers what that
    // list holds.
    bank->SetChoices(banks);
    m_table->SetColumnEditor(5, bank);

    m_streams->SetNotify([this](ComboboxBase& box, int kind) {
        if (kind == 5) ChooseStream(box.SelectedIndex());
    });
    m_selectedStream = -1;
    SetAddMode(1);
}

bool DamageReachDialog::Traced(Handler handler) const
{
    return handler == Handler::Add || handler == Handler::AddQ || handler == Handler::Cancel ||
           handler == Handler::CancelQ;
}

void DamageReachDialog::AddReached(AddStage stage)
{
    switch (stage) {
    case AddStage::DuplicateChecked: TraceLine("Retrieve the damage reach"); break;
    case AddStage::ChecksPassed: TraceLine("Get ready to write the record"); break;
    case AddStage::Appended: TraceLine("Reach Record Appended"); break;
    case AddStage::Replacing: TraceLine("Get ready to replace the record."); break;
    case AddStage::Replaced: TraceLine("Record Replaced"); break;
    }
}

kit::CommandTable DamageReachDialog::MoreCommands()
{
    return {
        {"Form", [this](kit::Window&) { return showPage("Form"), 1; }, {}},
        {"Table", [this](kit::Window&) { return showPage("Table"), 1; }, {}},
    };
}

// Any name other than "Form" means the table page. A page already in front is not set again.
void DamageReachDialog::showPage(const char* page)
{
    QWidget* wanted = QString(page) == "Form" ? m_formPage : m_tablePage;
    if (m_notebook && wanted && m_notebook->currentWidget() != wanted) m_notebook->setCurrentWidget(wanted);
}

void DamageReachDialog::enableEditing(bool enabled)
{
    if (m_container) m_container->setEnabled(enabled);
    if (GetNavigator()) GetNavigator()->setEnabled(enabled);
    UpdateCommandStates();
}

// ---- Opening and the stream ------------------------------------------------------------------------

void DamageReachDialog::Open()
{
    Study* study = getStudy();
    {
        // Clearing and refilling the box changes its current index; the blocked signals keep that
        // from being taken for a stream choice.
        const QSignalBlocker quiet(m_streams);
        m_streams->clear();
        if (study && study->mp_streamList) {
            StreamList& streams = *study->mp_streamList;
            const std::vector<ZbObjectDataIndexed>& entries = streams.getRecordList(DbfFileZbDataManager::kOrderName);
            const int count = streams.getListCount();
            // Both bounds are needed: the count limits how many entries are valid, and the size
            // keeps the subscript inside the vector should the count be larger.
            for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
                const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
                if (entry.getId() < 1) continue;
                m_streams->AppendValue({QString::fromStdString(trimmedBlanks(entry.getName())), entry.getId(),
                                        QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
            }
        }
        m_streams->setCurrentIndex(-1);
    }
    // With no stream selected, Records() leaves the list's filter alone, and AddBlankRecord and
    // the editing state treat the dialog as having nothing to edit.
    m_streamIndex = -1;
    m_selectedStream = -1;
    DeleteBlankRecord();
    // The name tag is one of the table's own: the order cannot be refused.
    if (DamageReachList* list = reaches()) static_cast<void>(list->setOrder(DbfFileZbDataManager::kOrderName));
    ForgetShown();
    RefillNames();
    ClearForm(true);
    CountRecords();
    // Editing stays off until ChooseStream has a stream the list accepted, because a reach is
    // added to and looked up in a selected stream.
    enableEditing(false);
    Dialog::Open();
}

void DamageReachDialog::ChooseStream(int index)
{
    // The question comes before any state changes, so a refusal has just the box to put back:
    // m_streamIndex still holds the earlier index. An unmodified record is left without asking.
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
        // The stream shown before stays chosen.
        const QSignalBlocker quiet(m_streams);
        m_streams->setCurrentIndex(m_streamIndex);
        return;
    }
    // Cleared first and set again only once the list has taken the new filter. If the filter is
    // refused, the value stays -1, editing goes off and the form is cleared.
    m_selectedStream = -1;
    DeleteBlankRecord();
    m_streamIndex = index;
    {
        const QSignalBlocker quiet(m_streams);
        m_streams->setCurrentIndex(index);
    }
    Study* study = getStudy();
    DamageReachList* list = reaches();
    const int streamId = index >= 0 ? m_streams->ValueAt(index).id : -1;
    if (list && streamId > 0 && list->setStreamFilter(streamId) == 0) {
        m_selectedStream = streamId;
        // The study's stream list follows the choice. The study needs no check here, as a non-null
        // reach list can only have come from one.
        if (study->mp_streamList) study->mp_streamList->setSelectedId(streamId);
        // The name tag is one of the table's own: the order cannot be refused.
        static_cast<void>(list->setOrder(DbfFileZbDataManager::kOrderName));
    }
    enableEditing(m_selectedStream > 0);
    ForgetShown();
    RefillNames();
    // The tests run left to right, and the later ones do real work: goFirst moves to the first
    // reach of the stream and ShowCurrent displays it. A stream without reaches fails at goFirst,
    // so the form is cleared and the navigator stands at 0.
    if (!list || m_selectedStream < 1 || list->goFirst() != 0 || ShowCurrent() != 0) {
        ClearForm(true);
        if (GetNavigator()) GetNavigator()->SetPosition(0);
    }
    CountRecords();
    // Comes last so that filling or clearing the form is not taken for an edit, which would raise
    // the lost changes question at the next stream choice.
    SetModified(0);
}

// ---- The reach ---------------------------------------------------------------------------------------

int DamageReachDialog::ReadCurrentObject() { return reaches() ? reaches()->readCurrent(*m_reach) : 13; }

void DamageReachDialog::ShowFields()
{
    const DamageReach& reach = *m_reach;
    if (m_beginning) m_beginning->setText(stationText(reach.getStation(DamageReach::kBeginning)));
    if (m_ending) m_ending->setText(stationText(reach.getStation(DamageReach::kEnding)));
    if (m_index) m_index->setText(stationText(reach.getStation(DamageReach::kIndex)));
    // A bank that is neither left nor right is shown as both, the same fallback TakeFields uses
    // when neither button is checked.
    QRadioButton* bank = reach.getBank() == DamageReach::kLeftBank    ? m_left
                         : reach.getBank() == DamageReach::kRightBank ? m_right
                                                                      : m_both;
    if (bank) bank->setChecked(true);
    m_lastShownReach = reach.getId();
}

void DamageReachDialog::ClearFields()
{
    for (TextItem* station : {m_beginning, m_ending, m_index})
        if (station) station->clear();
    // Both banks is the starting choice of an empty form.
    if (m_both) m_both->setChecked(true);
}

// The nonzero answer makes TakeFields report failure to its caller, just as a model code does.
int DamageReachDialog::refuse(const char* tag)
{
    kit::beep();
    showMessageBox(this, "ZEB Notice", messageText(tag));
    return 1;
}

// Checks and takes the entries in order, stopping at the first refusal with one message. Values
// accepted before that stay in m_reach, but the list is not written here. For example, beginning
// 10, ending 20 and index 15 pass, while beginning 20 with ending 10 is refused before the index
// is read.
int DamageReachDialog::TakeFields()
{
    DamageReach& reach = *m_reach;
    // A value the reach refuses is told with the model's reason, and nothing is stored.
    auto refused = [this](int rc) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", statusCodeMessage(rc));
        return rc;
    };
    // The stream comes from the box's text, so the chosen stream and not an earlier value in
    // m_reach decides where the reach belongs.
    if (const int rc = reach.setStreamByName(m_streams->currentText().toStdString())) return refused(rc);
    double beginning = 0;
    double ending = 0;
    double index = 0;
    if (!m_beginning || !kit::readNumber(m_beginning->text(), beginning)) return refuse("BlankBeginningStation");
    if (const int rc = reach.setStation(DamageReach::kBeginning, beginning)) return refused(rc);
    if (!m_ending || !kit::readNumber(m_ending->text(), ending)) return refuse("BlankEndingStation");
    if (const int rc = reach.setStation(DamageReach::kEnding, ending)) return refused(rc);
    if (beginning > ending) return refuse("EndingStationLessThanBeginningStation");
    if (!m_index || !kit::readNumber(m_index->text(), index)) return refuse("BlankIndexLocationStation");
    // Both ends are allowed: with stations 10 to 20, an index of 10 or 20 passes and 20.5 is
    // refused. Equal beginning and ending stations leave that one value for the index.
    if (index < beginning || index > ending) return refuse("IndexLocationStationCheck");
    if (const int rc = reach.setStation(DamageReach::kIndex, index)) return refused(rc);
    reach.setBank(m_left && m_left->isChecked()     ? DamageReach::kLeftBank
                  : m_right && m_right->isChecked() ? DamageReach::kRightBank
                                                    : DamageReach::kBothBanks);
    return 0;
}

int DamageReachDialog::AppendObject()
{
    DamageReachList* list = reaches();
    if (!list) return 13;
    // Structures there may go to the new reach, and so mark the reaches that held them: told of a
    // store refused at any of its writes, the first (the new id's, before the store finds the
    // reaches) included.
    const int rc = list->append(*m_reach);
    // After a successful append only the marks count. After a failed one without marks, the
    // reaches the store would have moved structures from are asked for as well, so the note can
    // still warn.
    m_movesStructures = !list->lastStoreMarks().empty() || (rc != 0 && !list->reachesAStoreMoves(*m_reach).empty());
    return rc;
}

int DamageReachDialog::ReplaceObject()
{
    DamageReachList* list = reaches();
    if (!list) return 13;
    // The shown reach is the list's current record.
    m_stationsChanged = list->stationsChanged(*m_reach);
    // The stations are compared before this write, since afterwards the current record may already
    // hold the new ones and the difference would be lost.
    const int rc = list->replace(*m_reach);
    // A new name alone can move structures too, and so mark the reaches they leave or join.
    m_movesStructures = !list->lastStoreMarks().empty();
    return rc;
}

// Uses the flags ReplaceObject set last, so it describes that store. Both flags, stations alone
// and structures alone each have their wording; with neither the text is empty. The leading "; "
// lets it follow on from another sentence.
QString DamageReachDialog::ChangeMarksNote() const
{
    const char* marked = m_stationsChanged && m_movesStructures
                             ? "what was computed over its earlier stations, and at the damage reaches whose structures "
                               "the change moves, "
                         : m_stationsChanged ? "what was computed over its earlier stations "
                         : m_movesStructures ? "what was computed at the damage reaches whose structures the change moves "
                                             : nullptr;
    return marked ? QString("; ") + marked +
                        "may have been marked out of date before the write, and anything so marked is to be computed "
                        "again"
                  : QString();
}

// Looks at moved structures alone, as a new reach has no earlier stations with results computed
// over them.
QString DamageReachDialog::AddMarksNote() const
{
    return m_movesStructures ? "; what was computed at the damage reaches whose structures it takes may have been "
                               "marked out of date before the write, and anything so marked is to be computed again"
                             : QString();
}

// Needs a selected stream, because the new record is created under the stream named in the box;
// without one it answers 13 and adds nothing.
int DamageReachDialog::AddBlankRecord()
{
    DamageReachList* list = reaches();
    if (!list || m_selectedStream < 1) return 13;
    return list->addNewRecord(m_streams->currentText().toStdString());
}

// The search covers the selected stream only, so a reach of the same name in another stream is not
// reported as a duplicate. Without a list the answer is -1.
int DamageReachDialog::FindIdByName(const std::string& name)
{
    DamageReachList* list = reaches();
    return list ? list->findIdByNameInStream(m_selectedStream, name) : -1;
}

int DamageReachDialog::DeleteCurrentRecord() { return reaches() ? reaches()->deleteCurrent() : 13; }

// Reads the list's account of its latest delete, so it has to be asked before another delete
// replaces that account.
QString DamageReachDialog::PartialDeleteSteps() const
{
    return reaches() ? deleteStepsText(reaches()->lastDelete(), RecordKind()) : QString();
}
