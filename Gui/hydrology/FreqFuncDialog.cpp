/*
 * Plugs the frequency function into the shared function editor: it supplies the words, the kind
 * object, the commands and the hooks that show, clear and enable the items of this kind. The
 * function's own type decides which toggle is set, and the toggle in turn decides the table's
 * titles and formats, the statistics window and the report. The table is output only: it is filled
 * from a curve computed on a copy. Changes of type or data go through two companion editors, which
 * are made on first use, kept, and given a function before they open.
 */
#include "FreqFuncDialog.h"

#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"

#include "HostWindows.h"
#include "Messages.h"
#include "Table.h"
#include "TextItem.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "KitFailure.h"
#include "Notices.h"

#include "FrequencyCurve.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

namespace {

// Runs while the base class is still being constructed, so it is a free function that uses nothing
// of the dialog.
FunctionEditorWords frequencyWords()
{
    FunctionEditorWords words;
    words.editorName = "FreqFuncDialog";
    words.traced = true;
    words.managerTraceLine = "Frequency Function AssignManager retrieved.";
    words.functionTraceWord = "frequency function";
    words.levels = 4;
    words.validateOnLoad = true;
    words.copyChooserTag = "CopyFF";
    words.copyGlobalKind = 1;
    words.assignmentsEntry = "FFAssignments";
    words.listEntry = "ListFrequencyFunctions";
    words.needNameMessage = "NeedFreqName";
    words.nonUniqueMessage = "NonUniqueFreq";
    words.assignedElsewhereMessage = "NeedUniqueName";
    words.renameText = "Duplicate Function Name!  Modify or Enter New Name.";
    words.deleteQuestion = "Delete Probability Function \"%s\"?";
    words.copyErrorText = "Error Copying Frequency Function";
    return words;
}

} // namespace

// ---- The frequency kind --------------------------------------------------------------------------

FrequencyKind& FrequencyKind::instance()
{
    // Made on the first call and kept until the program ends; the dialogs share it, so it must
    // hold no state of a single window.
    static FrequencyKind kind;
    return kind;
}

FreqFuncAssignManager* FrequencyKind::manager() const
{
    // Looked up anew on each call, so a study opened or closed in between is noticed; null without
    // a study.
    Study* study = getStudy();
    return study ? study->mp_theFreqFuncAssignedManager.get() : nullptr;
}

int FrequencyKind::readByName(std::string_view name, ZbObjectDataLook& function)
{
    FreqFuncAssignManager* m = manager();
    // A manager without function data is answered with the same status as no open study.
    if (!m || !m->getFunctionData()) return kStatusNoStudyOpen;
    return m->getFunctionData()->readFrequencyFunctionByName(name, typed(function));
}

// ---- The editor ------------------------------------------------------------------------------------

FreqFuncDialog::FreqFuncDialog() : FunctionEditorDialog(FrequencyKind::instance(), frequencyWords()) {}

FreqFuncDialog::~FreqFuncDialog() = default;

// Binds the items that only this kind has. The "Type" group is required, and its absence throws
// here rather than leaving null pointers for the later hooks. KindCommands, DisplayFunction and
// the other hooks rely on the table and toggles found here.
void FreqFuncDialog::BindKindItems()
{
    QWidget* type = FindItem("Type");
    if (!type) throw kit::Failure("The frequency function editor has no \"Type\" group.");
    m_analyticalToggle = kit::findItem<QRadioButton>(type, "AToggle");
    m_graphicalToggle = kit::findItem<QRadioButton>(type, "GToggle");
    m_analyticalButton = kit::findItem<QAbstractButton>(type, "Analytical");
    m_graphicalButton = kit::findItem<QAbstractButton>(type, "Graphical");
    m_typeChoice = new QButtonGroup(this);
    m_typeChoice->addButton(m_analyticalToggle, 1);
    m_typeChoice->addButton(m_graphicalToggle, 2);
    // Qt emits buttonClicked for a user's click, not for setChecked, so the toggles set by
    // DisplayFunction and by ObserveTypeChoice itself do not come back here.
    connect(m_typeChoice, &QButtonGroup::buttonClicked, this, [this] { ObserveTypeChoice(true); });

    m_table = Table::FromTag(*this, "FreqFuncReport");
    // The titles are kept as the form gives them, and SetTableTitles starts from them each time.
    // Titling from the displayed text would work on a title that already has its units.
    m_column1Title = m_table->GetColumnTitle(1);
    // The limits' title belongs to the second column group; a table with fewer groups leaves
    // m_limitsTitle empty.
    if (kColumnGroup* groups = m_table->GetColumnGroups(); groups && groups->GetCount() > 1 && groups->GetItem(1))
        m_limitsTitle = qtText(groups->GetItem(1)->GetTitleString());
    m_analyticalEditor = m_graphicalEditor = nullptr;
    m_analyticalStats = nullptr;
    m_graphicalStats = nullptr;
}

kit::CommandTable FreqFuncDialog::KindCommands()
{
    auto always = [](kit::Window&) { return true; };
    // Building needs a complete selection in the lists and a form that shows a function, changed
    // or not.
    auto fromProfiles = [this](kit::Window&) {
        return SelectionComplete() && (GetFormState() == kShown || GetFormState() == kChanged);
    };
    // Entries with an empty last part have no rule of their own here. Their items are switched by
    // ClearKindItems and EnableKindItems, the two type buttons through SetTypeButtons. "viewPlot"
    // and "viewReport" have the rule that is always true, so their handlers check for a chosen
    // type and a function themselves.
    return {
        {"viewPlot", [this](kit::Window&) { return PlotCommand(); }, always},
        {"Plot", [this](kit::Window&) { return PlotCommand(); }, {}},
        {"viewReport", [this](kit::Window&) { return ReportCommand(); }, always},
        {"CopyFunc1", [this](kit::Window&) { return TakeOver(); }, always},
        {"SynFromWSP", [this](kit::Window&) { return BuildFromProfiles(false); }, fromProfiles},
        {"GraphFromWSP", [this](kit::Window&) { return BuildFromProfiles(true); }, fromProfiles},
        {"FunctionStats", [this](kit::Window&) { return FunctionStats(); }, {}},
        {"Analytical", [this](kit::Window&) { return Analytical(); }, {}},
        {"Graphical", [this](kit::Window&) { return Graphical(); }, {}},
    };
}

bool FreqFuncDialog::AnalyticalChosen() const { return m_analyticalToggle && m_analyticalToggle->isChecked(); }

bool FreqFuncDialog::GraphicalChosen() const { return m_graphicalToggle && m_graphicalToggle->isChecked(); }

FrequencyAnalyticalDialog* FreqFuncDialog::GetAnalyticalEditor() const
{
    // Null until the editor has been opened once, because qobject_cast passes a null pointer
    // through.
    return qobject_cast<FrequencyAnalyticalDialog*>(m_analyticalEditor);
}

FreqFuncGraphicalDialog* FreqFuncDialog::GetGraphicalEditor() const
{
    return qobject_cast<FreqFuncGraphicalDialog*>(m_graphicalEditor);
}

void FreqFuncDialog::ClearTypeChoice()
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // both are cleared and then restored.
    m_typeChoice->setExclusive(false);
    m_analyticalToggle->setChecked(false);
    m_graphicalToggle->setChecked(false);
    m_typeChoice->setExclusive(true);
}

void FreqFuncDialog::SetTypeButtons(bool enabled)
{
    SetCommandState("Analytical", enabled);
    SetCommandState("Graphical", enabled);
}

void FreqFuncDialog::SetTableTitles()
{
    const FrequencyFunction* function = GetFrequencyFunction();
    // With no function the titles take the discharge units.
    const bool discharge = !function || function->getDataType() == FrequencyFunction::kDischarge;
    m_table->SetColumnTitle(1, titleWithUnits(m_column1Title, discharge));
    if (kColumnGroup* groups = m_table->GetColumnGroups(); groups && groups->GetCount() > 1 && groups->GetItem(1))
        groups->GetItem(1)->SetTitle(titleWithUnits(m_limitsTitle, discharge));
    m_table->update();
}

void FreqFuncDialog::DisplayFunction()
{
    const FrequencyFunction* function = GetFrequencyFunction();
    // Anything but a graphical function, including none at all, is shown as analytical.
    if (function && function->getFunctionType() == FrequencyFunction::kGraphical) m_graphicalToggle->setChecked(true);
    else m_analyticalToggle->setChecked(true);
    // setChecked raised no click, so the table has to be refilled by this call.
    ObserveTypeChoice(false);
}

// Does two separate jobs. With event set it only undoes the click by checking the toggle of the
// function's type again, and leaves the table alone. Without it, the toggle is taken as already
// right and the titles and rows are rebuilt from it.
void FreqFuncDialog::ObserveTypeChoice(bool event)
{
    const FrequencyFunction* function = GetFrequencyFunction();
    if (event) {
        // The type follows only from the analytical and graphical editors.
        if (function && function->getFunctionType() == FrequencyFunction::kAnalytical) m_analyticalToggle->setChecked(true);
        else if (function && function->getFunctionType() == FrequencyFunction::kGraphical) m_graphicalToggle->setChecked(true);
        return;
    }
    const bool analytical = AnalyticalChosen();
    SetTableTitles();
    const char* const analyticalTitles[4] = {"95%", "75%", "25%", "5%"};
    const char* const graphicalTitles[4] = {"-2 SD", "-1 SD", "+1 SD", "+2 SD"};
    // The four limits take columns 2 to 5: "95%" or "-2 SD" stands in column 2, "5%" or "+2 SD" in
    // column 5. Columns 0 and 1 hold the probability and the curve.
    for (int c = 0; c < 4; ++c) m_table->SetColumnTitle(c + 2, analytical ? analyticalTitles[c] : graphicalTitles[c]);
    // Emptied before the returns below, so a missing function or a failed computation leaves no
    // rows of an earlier curve.
    m_table->SetRowCount(0);
    if (!function) return;

    // The curve by the analyses' rule, on a copy: showing never changes the function.
    FrequencyFunction shown(*function);
    int rows = 0;
    // An entry may stay null, and its column is then left blank; column 0, the probability, is
    // read without that check and must be set whenever the computation succeeds.
    std::array<const double*, 6> columns{};
    if (!computeFrequencyCurve(shown, rows, columns)) return;
    const bool discharge = shown.getDataType() == FrequencyFunction::kDischarge;
    // Analytical values use one format whatever the data type; graphical ones get "10.2" for
    // discharges and "10.3" for stages.
    const QString valueFormat = analytical ? "10" : discharge ? "10.2" : "10.3";
    m_table->SetRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        // A probability of 0.01 prints as "0.0100" for an analytical curve and as "0.01000" for a
        // graphical one.
        m_table->SetCellText(i, 0, QString::asprintf(analytical ? "%.4lf" : "%.5lf", columns[0][i]));
        for (int c = 1; c < 6; ++c)
            if (columns[static_cast<std::size_t>(c)])
                m_table->SetCellText(i, c, formattedNumber(valueFormat, columns[static_cast<std::size_t>(c)][i]));
    }
}

void FreqFuncDialog::ClearKindItems()
{
    ClearTypeChoice();
    m_table->SetRowCount(0);
    for (const char* tag : {"Type", "FunctionStats", "Plot", "FrequencyFuncReport"}) EnableItem(tag, false);
    SetTypeButtons(false);
}

void FreqFuncDialog::ShowNoFunction()
{
    ClearTypeChoice();
    // Zero rows first to drop the old curve, then 100 blank ones so the empty table still shows
    // its grid.
    m_table->SetRowCount(0);
    m_table->SetRowCount(100);
}

void FreqFuncDialog::EnableKindItems()
{
    if (QWidget* choice = FindItem("TypeChoice")) choice->setEnabled(true);
    SetTypeButtons(true);
    for (const char* tag : {"Type", "FunctionStats", "Plot", "FrequencyFuncReport"}) EnableItem(tag, true);
}

void FreqFuncDialog::CommitKindEdits() { m_table->CommitEdit(); }

void FreqFuncDialog::PrepareCopyChooser(FunctionCopyConfirm& chooser)
{
    // Anything but a chosen analytical toggle counts as 2, so no choice at all gives 2 as well. A
    // chooser of another class is left as it is.
    if (auto* frequency = qobject_cast<FFCopyConfirm*>(&chooser)) frequency->functionKind = AnalyticalChosen() ? 1 : 2;
}

// ---- The analytical and graphical editors -------------------------------------------------------------

void FreqFuncDialog::OpenEditor(FrequencyEditorWindow*& kept, const QString& tag, const FrequencyFunction& function,
                                bool modified)
{
    // Companion gets the kept pointer by reference, so the window made on the first call is the
    // one found on the next.
    FrequencyEditorWindow* editor = Companion(tag, kept);
    if (!editor) return;
    // Prepare comes before Open because the graphical editor's Open reads the function it was
    // given and only beeps without one. The changed mark comes last, after Open has filled the
    // window.
    editor->Prepare(function, GetKey(), this);
    editor->Open();
    editor->raise();
    if (modified) editor->SetModified(1);
}

int FreqFuncDialog::Analytical()
{
    Trace("Entering FreqFuncDialog::Analytical");
    // The reference below is taken without a check, so a current function must exist from here on.
    if (!GetFunction()) NewCurrentFunction();
    FrequencyFunction& function = *GetFrequencyFunction();
    // A negative data type means that no kind has been set yet, and only then are the defaults
    // written. A function that has one goes to the editor as it is, even if it is graphical.
    if (function.getDataType() < 0) {
        // The kinds are the function's own constants: neither is refused.
        static_cast<void>(function.setFunctionType(FrequencyFunction::kAnalytical));
        static_cast<void>(function.setDataType(FrequencyFunction::kDischarge));
    }
    OpenEditor(m_analyticalEditor, "FrequencyAnalyticalDialog", function, false);
    Trace("Leaving FreqFuncDialog::Analytical");
    return 1;
}

int FreqFuncDialog::Graphical()
{
    Trace("Entering FreqFuncDialog::Graphical");
    if (!GetFunction()) NewCurrentFunction();
    FrequencyFunction& function = *GetFrequencyFunction();
    // As in Analytical, only a function without a data type gets defaults. An analytical one keeps
    // its type here; the graphical editor opens it with an empty table and changes the type when
    // its check runs.
    if (function.getDataType() < 0) {
        // The kinds are the function's own constants: neither is refused.
        static_cast<void>(function.setFunctionType(FrequencyFunction::kGraphical));
        static_cast<void>(function.setDataType(FrequencyFunction::kDischarge));
    }
    OpenEditor(m_graphicalEditor, "FrequencyGraphicalDialog", function, false);
    Trace("Leaving FreqFuncDialog::Graphical");
    return 1;
}

// Builds into a local function, so the editor's current one is untouched whether this succeeds or
// fails. The local one ends with this method, so Prepare has to copy what the editor needs later.
int FreqFuncDialog::BuildFromProfiles(bool graphical)
{
    const FunctionKey key = KeyOfLists();
    FrequencyFunction built;
    const int rc = graphical ? built.buildGraphicalFromWsp(key.plan, key.year, key.stream, key.reach)
                             : built.buildSyntheticFromWsp(key.plan, key.year, key.stream, key.reach);
    QString message;
    // The words name what failed to rise or fall: stages for a graphical build, discharges for an
    // analytical one. A missing profile has words of its own only in the graphical case; in the
    // analytical one it falls through to the general status text.
    if (rc == kStatusNotMonotonic)
        message = messageText(graphical ? "WSP_Stage_Values_Not_Monotonic" : "WSP_Discharge_Values_Not_Monotonic");
    else if (rc == kStatusNotFound && graphical)
        message = messageText("WSP_Not_Defined");
    if (!message.isEmpty()) {
        beepAndTell(this, message);
        return 1;
    }
    if (rc != 0) {
        kit::beep();
        showMessageBox(this, "zeb Error", statusCodeMessage(rc));
        return 1;
    }
    int named = built.setName(trimmedTrailingBlanks(GetNameItem()->text().toStdString()));
    // The description is set only once the name has been accepted, so named holds the first
    // failure.
    if (named == 0) named = built.setDescription(trimmedTrailingBlanks(GetDescriptionItem()->text().toStdString()));
    if (named != 0) {
        kit::beep();
        showMessageBox(this, "zeb Error", statusCodeMessage(named));
        return 1;
    }
    // The defaults apply only if the build itself set no data type.
    if (built.getDataType() < 0) {
        // The kinds are the function's own constants: neither is refused.
        static_cast<void>(
            built.setFunctionType(graphical ? FrequencyFunction::kGraphical : FrequencyFunction::kAnalytical));
        static_cast<void>(built.setDataType(FrequencyFunction::kDischarge));
    }
    // Passed on as modified, because this function exists nowhere else until it is saved.
    if (graphical) OpenEditor(m_graphicalEditor, "FrequencyGraphicalDialog", built, true);
    else OpenEditor(m_analyticalEditor, "FrequencyAnalyticalDialog", built, true);
    return 1;
}

// ---- Statistics, plot and tabulation -------------------------------------------------------------------

int FreqFuncDialog::FunctionStats()
{
    // The two statistics windows share no type used here, so a generic lambda serves both. The
    // function is handed over before RunModal, which does not return until the window is done.
    const auto run = [this](auto* statistics) {
        if (!statistics) return;
        statistics->SetFunction(GetFrequencyFunction());
        statistics->RunModal();
    };
    if (AnalyticalChosen()) run(Companion("FreqStatsAnalytical", m_analyticalStats));
    else if (GraphicalChosen()) run(Companion("freqstatsgraphical", m_graphicalStats));
    return 1;
}

int FreqFuncDialog::PlotCommand()
{
    // After ClearTypeChoice neither toggle is set, and "viewPlot" can still be called then.
    if (!AnalyticalChosen() && !GraphicalChosen()) {
        beepAndTell(this, messageText("EPFPlotTypeError"));
        return 1;
    }
    if (!GetFrequencyFunction()) return 1;
    openFrequencyPlot(*GetFrequencyFunction(), this);
    return 1;
}

int FreqFuncDialog::ReportCommand()
{
    if (!AnalyticalChosen() && !GraphicalChosen()) {
        kit::beep();
        return 1;
    }
    if (!GetFrequencyFunction()) return 1;
    // The report is chosen by the toggle, which DisplayFunction has set from the function's type.
    openFrequencyTable(AnalyticalChosen() ? "FreqFuncReport" : "FreqFuncGraphicalReport", false, *GetFrequencyFunction(),
                       GetKey(), this);
    return 1;
}
