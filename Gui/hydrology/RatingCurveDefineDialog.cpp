/*
 * Runs the form that edits one stage-discharge function. BindKindItems has to come first, since it
 * finds the table and creates the button groups the other methods use; KindCommands ties the
 * commands to their handlers. DisplayFunction carries the current RatingCurve onto the form, and
 * ReadRows carries the form back for storing, plotting and reporting. The global error is kept in
 * three members, where kUnset means not given, and SetGlobalValue passes them through a modal
 * window into the function. The form state decides which handlers act and whether a change is
 * recorded.
 */
#include "RatingCurveDefineDialog.h"

#include "DistributionTypeConfirm.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"

#include "InputTableRows.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QLabel>

namespace {

// Blank rows offered for typing; DisplayFunction adds more when a function has over 100 points.
constexpr int kEmptyRows = 100;
constexpr double kUnset = RatingCurve::kUnset;
// The index is the error type, so the order must match TypeChoice. The tags name both the buttons
// of "Type" and the pages of the distribution window.
const char* const kTypeTags[4] = {"None", "Normal", "LogNormal", "Triangular"};

FunctionEditorWords ratingWords()
{
    FunctionEditorWords words;
    words.editorName = "RatingCurveDefineDialog";
    words.functionTraceWord = "stage-discharge function";
    words.levels = 4;
    words.copyChooserTag = "CopyRC";
    words.copyGlobalKind = 2;
    words.assignmentsEntry = "StageDischargeAssignments";
    words.listEntry = "ListStageDischargeFunctions";
    words.needNameMessage = "NeedRCName";
    words.nonUniqueMessage = "NonUniqueRC";
    words.assignedElsewhereMessage = "RCAssignedElsewhere";
    words.renameText = "Duplicate Stage-Disharge Function Name!  Modify or Enter New Name.";
    words.deleteQuestion = "Delete Stage-Discharge Function \"%s\"?";
    words.copyErrorText = "Error Copying Rating Curve";
    words.closeCommand = "CloseCmd";
    words.refusalBeeps = true;
    words.refusalCancel = true;
    return words;
}

} // namespace

// ---- The stage-discharge kind ------------------------------------------------------------------------

RatingCurveKind& RatingCurveKind::instance()
{
    static RatingCurveKind kind;
    return kind;
}

// Looked up on each call, so that it follows whichever study is open; the study keeps ownership of
// the manager. Null when no study is open.
RatingCurveAssignManager* RatingCurveKind::manager() const
{
    Study* study = getStudy();
    return study ? study->mp_theRatingCurveAssignedManager.get() : nullptr;
}

// A missing manager and a manager without curve data both give the status for no open study.
int RatingCurveKind::readByName(std::string_view name, ZbObjectDataLook& function)
{
    RatingCurveAssignManager* m = manager();
    if (!m || !m->getCurveData()) return kStatusNoStudyOpen;
    return m->getCurveData()->readRatingCurveByName(name, typed(function));
}

// ---- The editor -----------------------------------------------------------------------------------------

RatingCurveDefineDialog::RatingCurveDefineDialog() : FunctionEditorDialog(RatingCurveKind::instance(), ratingWords()) {}

RatingCurveDefineDialog::~RatingCurveDefineDialog() = default;

void RatingCurveDefineDialog::BindKindItems()
{
    QWidget* type = FindItem("Type");
    QWidget* define = FindItem("Define");
    // Without these two groups the editor cannot work, so it fails here. A single missing button
    // is tolerated: it is not added, and SelectType and SelectDefine check for it.
    if (!type || !define) throw kit::Failure("The stage-discharge editor has no \"Type\" or \"Define\" choice.");
    m_type = new QButtonGroup(this);
    // The button ids equal the error types, which lets ChosenType return the checked id directly.
    for (int i = 0; i < 4; ++i)
        if (auto* choice = kit::findItem<QAbstractButton>(type, kTypeTags[i])) m_type->addButton(choice, i);
    m_define = new QButtonGroup(this);
    if (auto* enter = kit::findItem<QAbstractButton>(define, "Enter")) m_define->addButton(enter, 0);
    if (auto* global = kit::findItem<QAbstractButton>(define, "Global")) m_define->addButton(global, 1);
    // Each choice of a group issues the group's command.
    connect(m_type, &QButtonGroup::idClicked, this, [this] { IssueCommand("Type"); });
    connect(m_define, &QButtonGroup::idClicked, this, [this] { IssueCommand("Define"); });

    m_table = Table::FromTag(*this, "StageDischargeInputTable");
    useNumberTable(*m_table, *this);
    setTextEditorColumn(*m_table, 0, "WSPEC10.2");
    // The titles are saved with their "%Units%" placeholder, so that each Open can fill in the
    // units afresh; a title already filled has nothing left to replace.
    m_titles[0] = m_table->GetColumnTitle(0);
    m_titles[1] = m_table->GetColumnTitle(1);
    m_distribution = nullptr;
    m_globalFirst = m_globalSecond = m_globalStage = kUnset;
}

// Each entry pairs a handler with the condition that enables it. "Define" has no condition here:
// its state is set through SetChoiceState, and the condition of "SetGlobalValue" reads that state.
kit::CommandTable RatingCurveDefineDialog::KindCommands()
{
    auto always = [](kit::Window&) { return true; };
    return {
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*m_table, *this); }, [this](kit::Window&) { return RowCommandAvailable(); }},
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*m_table, *this); }, [this](kit::Window&) { return RowCommandAvailable(); }},
        {"fromWSP", [this](kit::Window&) { return FromProfiles(); },
         [this](kit::Window&) { return SelectionComplete() && (GetFormState() == kShown || GetFormState() == kChanged); }},
        {"viewPlot", [this](kit::Window&) { return ShowPlot(false); }, always},
        {"viewReport", [this](kit::Window&) { return ShowPlot(true); }, always},
        {"Type", [this](kit::Window&) { return TypeChosen(); }, always},
        {"Define", [this](kit::Window&) { return DefineChosen(); }, {}},
        {"SetGlobalValue", [this](kit::Window&) { return SetGlobalValue(); },
         [this](kit::Window&) { return IsCommandEnabled("Define") && GlobalChosen() && GetFormState() != kCleared; }},
    };
}

int RatingCurveDefineDialog::ChosenType() const { return m_type ? m_type->checkedId() : -1; }

bool RatingCurveDefineDialog::GlobalChosen() const { return m_define && m_define->checkedId() == 1; }

// Inserting and deleting need a function on the form as well as a selected row.
bool RatingCurveDefineDialog::RowCommandAvailable() const
{
    return (GetFormState() == kShown || GetFormState() == kChanged) && selectedRowOf(*m_table) >= 0;
}

void RatingCurveDefineDialog::SetChoiceState(const char* tag, bool enabled)
{
    SetCommandState(tag, enabled);
    if (QWidget* group = FindItem(tag)) group->setEnabled(enabled);
}

// A type outside 1 to 3, including -1, selects "None". Checking a button from code does not emit
// idClicked, so this does not issue the "Type" command, whose handler would empty the error
// columns.
void RatingCurveDefineDialog::SelectType(int type)
{
    if (QAbstractButton* choice = m_type->button(type >= kNormal && type <= kTriangular ? type : kNone)) choice->setChecked(true);
}

// No "Define" command is issued either, so a caller that needs its effects calls DefineChosen
// itself.
void RatingCurveDefineDialog::SelectDefine(bool global)
{
    if (QAbstractButton* choice = m_define->button(global ? 1 : 0)) choice->setChecked(true);
}

void RatingCurveDefineDialog::Open()
{
    // The unit texts of the open study's system of units.
    m_table->SetColumnTitle(0, replaceFirst(m_titles[0], "%Units%", dischargeUnitText()));
    m_table->SetColumnTitle(1, replaceFirst(m_titles[1], "%Units%", distanceUnitsText()));
    FunctionEditorDialog::Open();
}

void RatingCurveDefineDialog::EmptyTable()
{
    m_table->GetCellView()->clearSelection();
    // Going through zero rows keeps rows of the previous function from surviving the resize.
    m_table->SetRowCount(0);
    m_table->SetRowCount(kEmptyRows);
}

// ---- Showing ------------------------------------------------------------------------------------------

void RatingCurveDefineDialog::ShowErrorType()
{
    SetChoiceState("Type", true);
    SetChoiceState("Define", true);
    const RatingCurve* function = GetRatingCurve();
    const int type = function ? function->getErrorType() : kNone;
    SelectType(type);
    // Without a distribution there is no error to give per row or globally, so what was enabled
    // above is disabled again. This must follow the two enabling calls.
    if (type < kNormal || type > kTriangular) {
        SetChoiceState("Define", false);
        SetCommandState("SetGlobalValue", false);
    }
    SelectDefine(function && function->getUseGlobalError());
    SetColumnHeadings();
}

// A width of zero is how a column is hidden, and ReadRows relies on it: an error column is read
// only while its width is above zero.
void RatingCurveDefineDialog::SetColumnHeadings()
{
    const int w = m_table->GetColumnWidth(0);
    // Only a hidden column gets a new width, so one already showing keeps its own. With column 0
    // at 80, "Normal" opens column 2 at 120; changing to "Triangular" leaves it at 120 and opens
    // column 3 at 140.
    auto widen = [&](int column, double factor) {
        if (m_table->GetColumnWidth(column) == 0) m_table->SetColumnWidth(column, static_cast<int>(factor * w));
    };
    switch (ChosenType()) {
    case kNormal:
        widen(2, 1.5);
        m_table->SetColumnTitle(2, messageText("StdDev"));
        m_table->SetColumnWidth(3, 0);
        break;
    case kLogNormal:
        widen(2, 2.0);
        m_table->SetColumnTitle(2, messageText("LogStdDev"));
        m_table->SetColumnWidth(3, 0);
        break;
    case kTriangular:
        widen(2, 1.75);
        widen(3, 1.75);
        m_table->SetColumnTitle(2, messageText("MinimumColumnHeading", {distanceUnitsText()}));
        m_table->SetColumnTitle(3, messageText("MaximumColumnHeading", {distanceUnitsText()}));
        break;
    default:
        m_table->SetColumnWidth(2, 0);
        m_table->SetColumnWidth(3, 0);
        break;
    }
    // Under a global error the values per row are not typed, so both error columns are locked.
    const int readOnly = GlobalChosen() ? 1 : 0;
    m_table->SetColumnReadOnly(2, readOnly);
    m_table->SetColumnReadOnly(3, readOnly);
    m_table->update();
}

void RatingCurveDefineDialog::DisplayFunction()
{
    RatingCurve* function = GetRatingCurve();
    if (!function) return;
    ShowErrorType();
    const int type = function->getErrorType();
    if (function->getUseGlobalError()) {
        // The global values must be loaded before DefineChosen runs below, because it opens the
        // distribution window whenever "Global" is chosen and the stage is still unset.
        m_globalStage = function->getGlobalStage();
        switch (type) {
        case kNormal: m_globalFirst = function->getGlobalNormal(); m_globalSecond = kUnset; break;
        case kLogNormal: m_globalFirst = function->getGlobalLogNormal(); m_globalSecond = kUnset; break;
        case kTriangular:
            m_globalFirst = function->getGlobalLow();
            m_globalSecond = function->getGlobalHigh();
            break;
        default: m_globalFirst = 0.0; break;
        }
        // A global stage outside the function is told where it is set; the form shows what it holds.
        static_cast<void>(function->applyGlobalError());
        SelectDefine(true);
    } else {
        m_globalFirst = m_globalSecond = m_globalStage = kUnset;
        SelectDefine(false);
    }
    // "Define" sets the protection of columns 2 and 3 and the headings.
    DefineChosen();

    EmptyTable();
    int rows = 0;
    const double* stage = nullptr;
    const double* flow = nullptr;
    const double* normal = nullptr;
    const double* logNormal = nullptr;
    const double* low = nullptr;
    const double* high = nullptr;
    function->getColumns(rows, stage, flow, normal, logNormal, low, high);
    // The 100 empty rows are a minimum; a function of 130 points makes the table 130 rows long.
    if (m_table->GetRowCount() < rows) m_table->SetRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        // The table shows discharge in column 0 and stage in column 1, while the function's own
        // calls take stage first. Code that reads the cells back has to swap them.
        m_table->SetCellText(i, 0, printedOrEmpty("%.2f", flow[i]));
        m_table->SetCellText(i, 1, printedOrEmpty("%.3f", stage[i]));
        // Only the error values of the function's own type are shown, and an array that is null
        // leaves its cells empty.
        if (type == kNormal && normal) m_table->SetCellText(i, 2, printedOrEmpty("%.3f", normal[i]));
        if (type == kLogNormal && logNormal) m_table->SetCellText(i, 2, printedOrEmpty("%.7f", logNormal[i]));
        if (type == kTriangular && low && high) {
            m_table->SetCellText(i, 2, printedOrEmpty("%.3f", low[i]));
            m_table->SetCellText(i, 3, printedOrEmpty("%.3f", high[i]));
        }
    }
}

void RatingCurveDefineDialog::ClearKindItems()
{
    m_globalFirst = m_globalSecond = m_globalStage = kUnset;
    SelectType(kNone);
    for (const char* tag : {"SetGlobalValue", "viewPlot", "viewReport", "fromWSP"}) SetCommandState(tag, false);
    SetChoiceState("Type", false);
    SetChoiceState("Define", false);
    // EnableKindItems reopens -2 and 0, and columns 2 and 3 are set again by SetColumnHeadings.
    for (int column : {-2, 0, 2, 3}) m_table->SetColumnReadOnly(column, 1);
    EmptyTable();
    SetCurrentFunction(nullptr);
}

// Empties the values but, unlike ClearKindItems, leaves the commands, the choices and the column
// protection as they are.
void RatingCurveDefineDialog::ShowNoFunction()
{
    m_globalFirst = m_globalSecond = m_globalStage = kUnset;
    SelectType(kNone);
    EmptyTable();
}

void RatingCurveDefineDialog::EnableKindItems()
{
    for (const char* tag : {"CopyFunc", "fromWSP", "viewPlot", "viewReport"}) SetCommandState(tag, true);
    SetChoiceState("Type", true);
    SetChoiceState("Define", true);
    m_table->SetColumnReadOnly(-2, 0);
    m_table->SetColumnReadOnly(0, 0);
    // Comes last because it disables "Define" again when the function has no error distribution,
    // and sets the protection of columns 2 and 3.
    ShowErrorType();
}

// Ends a cell edit in progress, so that text still in the cell editor is in the table before the
// form is read.
void RatingCurveDefineDialog::CommitKindEdits() { m_table->CommitEdit(); }

// ---- The error ---------------------------------------------------------------------------------------------

int RatingCurveDefineDialog::TypeChosen()
{
    if (!GetRatingCurve()) return 1;
    m_table->CommitEdit();
    // Error values of one distribution mean nothing in another, so a new type starts with errors
    // per row, and columns 2 and 3 are emptied in every row below.
    SelectDefine(false);
    // No chosen type (-1) counts as no error, just as "None" does.
    const bool withError = ChosenType() > kNone;
    SetChoiceState("Define", withError);
    SetCommandState("SetGlobalValue", withError);
    for (int row = 0; row < m_table->GetRowCount(); ++row)
        for (int c = 2; c < 4; ++c) m_table->SetCellText(row, c, QString());
    SetColumnHeadings();
    SetModified(1);
    return 1;
}

int RatingCurveDefineDialog::DefineChosen()
{
    const int state = GetFormState();
    // Unless the form is shown or changed, the function decides which button is checked, not the
    // form. Without a function there is nothing to follow.
    if (state != kShown && state != kChanged) {
        const RatingCurve* function = GetRatingCurve();
        if (!function) return 1;
        SelectDefine(function->getUseGlobalError() != 0);
    }
    if (!GlobalChosen()) {
        SetCommandState("SetGlobalValue", false);
    } else {
        SetCommandState("SetGlobalValue", true);
        // Choosing "Global" for the first time asks for its values at once. Once a stage is held,
        // the window opens only through the "SetGlobalValue" command.
        if (m_globalStage == kUnset && GetRatingCurve() && state != kCleared) SetGlobalValue();
    }
    // A disabled "Define" overrides the branches above, so a function without a distribution
    // cannot offer the global values.
    if (!IsCommandEnabled("Define")) SetCommandState("SetGlobalValue", false);
    SetColumnHeadings();
    // SetGlobalValue reaches this line through DisplayFunction, and that is how newly accepted
    // global values mark the form as changed.
    if (state == kShown || state == kChanged) SetModified(1);
    return 1;
}

int RatingCurveDefineDialog::SetGlobalValue()
{
    RatingCurve* function = GetRatingCurve();
    if (!function || GetFormState() == kCleared) return 1;
    m_table->CommitEdit();
    DistributionTypeConfirm* confirm = Companion("DistributionType", m_distribution);
    if (!confirm) return 1;
    const int type = ChosenType();
    // Only types 1 to 3 have a page and a title to show.
    if (type < kNormal || type > kTriangular) return 1;
    confirm->SelectPage(kTypeTags[type]);
    confirm->SetValues(m_globalStage, m_globalFirst, m_globalSecond);
    const char* const titles[4] = {"", "Set Stage Error for Normal Distribution", "Set Stage Error for Log Normal Distribution",
                                   "Set Stage Error for Triangular Distribution"};
    confirm->SetTitle(titles[type]);
    if (type == kTriangular) {
        const QString units = distanceUnitsText();
        if (auto* label = confirm->FindItem<QLabel>("MaxLabel")) label->setText(formatMessage("Maximum Stage (%s):", {units}));
        if (auto* label = confirm->FindItem<QLabel>("MinLabel")) label->setText(formatMessage("Minimum Stage (%s):", {units}));
    }
    // Cancelling keeps the former values. If there were none, "Global" stays chosen with an unset
    // stage, and ReadRows refuses the form until values are given.
    if (confirm->RunModal() != kit::kAnswerOk) return 1;
    confirm->GetValues(m_globalStage, m_globalFirst, m_globalSecond);

    // The typed rows are copied into the function because DisplayFunction rebuilds the table from
    // it at the end; rows held only by the form would be lost.
    const int rows = functionRowCount(*m_table);
    // The window keeps the values as typed; the store reads the form again and refuses what the
    // function does not take (ReadRows), so nothing refused here is stored.
    static_cast<void>(function->allocate(rows, type));
    static_cast<void>(function->setGlobalError(type, m_globalStage, m_globalFirst, m_globalSecond));
    static_cast<void>(function->setName(GetNameItem()->text().toStdString()));
    static_cast<void>(function->setDescription(GetDescriptionItem()->text().toStdString()));
    for (int row = 0; row < rows; ++row)
        static_cast<void>(function->setRowWithErrors(row, cellNumber(*m_table, row, 1), cellNumber(*m_table, row, 0),
                                                     type == kNormal ? cellNumber(*m_table, row, 2) : kUnset, kUnset));
    // Compares the global stage with the stages of the first and last row, both ends allowed: for
    // rows from 100 to 120, a global stage of 125 brings the notice. An empty table has no such
    // rows and is skipped.
    if (rows > 0) {
        double first = kUnset;
        double last = kUnset;
        double flow = kUnset;
        // The first and last of the rows just allocated: neither is refused.
        static_cast<void>(function->getRow(0, first, flow));
        static_cast<void>(function->getRow(rows - 1, last, flow));
        // The global stage stays in force all the same.
        if (m_globalStage < first || m_globalStage > last)
            showMessageBox(this, "ZEB Notice", "Error, global stage is outside bounds of rating curve.");
    }
    DisplayFunction();
    return 1;
}

// ---- Reading the form ----------------------------------------------------------------------------------------

bool RatingCurveDefineDialog::ReadRows(RatingCurve& function)
{
    const int rows = functionRowCount(*m_table);
    const int type = ChosenType();
    // A form the function does not take is not stored (the caller tells it).
    if (type >= kNone && function.allocate(rows, type) != 0) return false;
    // With no type or "None", a checked "Global" is ignored and the function is set to errors per
    // row.
    const bool global = GlobalChosen() && type > kNone;
    if (!global) {
        function.setUseGlobalError(0);
    } else {
        function.setUseGlobalError(1);
        const bool bounds = type == kTriangular;
        // Normal and log-normal need the stage and one value; triangular needs the stage and both
        // of its values.
        if (m_globalStage == kUnset || m_globalFirst == kUnset || (bounds && m_globalSecond == kUnset)) return false;
        if (function.setGlobalError(type, m_globalStage, m_globalFirst, bounds ? m_globalSecond : kUnset) != 0)
            return false;
    }
    // Both limits matter: with no type chosen, allocate is skipped above, and the function may
    // have fewer rows than the form.
    for (int row = 0; row < rows && row < function.getRowCount(); ++row) {
        // A column is read while it is shown and the error is given per row.
        auto error = [&](int column) {
            return !global && m_table->GetColumnWidth(column) > 0 ? cellNumber(*m_table, row, column) : kUnset;
        };
        const double second = type == kTriangular ? error(3) : kUnset;
        // A refused row ends the reading, and the rows before it have by then been written to the
        // function.
        if (function.setRowWithErrors(row, cellNumber(*m_table, row, 1), cellNumber(*m_table, row, 0), error(2),
                                      second) != 0)
            return false;
    }
    return true;
}

// False has two meanings for the caller: the form was refused, which is told here, or it was read
// but holds no change to store, which passes without a message.
bool RatingCurveDefineDialog::ReadFormForStore()
{
    if (!ReadRows(*GetRatingCurve())) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", "Uncertainty parameter not set. Cannot calculate or save.");
        return false;
    }
    // Only a changed form (or one showing a function taken over) is stored.
    return GetFormState() == kChanged;
}

int RatingCurveDefineDialog::FormToFunction()
{
    m_table->CommitEdit();
    RatingCurve* function = GetRatingCurve();
    // A name of blanks alone counts as no name.
    if (!function || GetNameItem()->text().trimmed().isEmpty()) return 0;
    int named = function->setName(GetNameItem()->text().toStdString());
    if (named == 0) named = function->setDescription(GetDescriptionItem()->text().toStdString());
    // A refused name or description also returns 2. The message is given here, so the caller adds
    // none.
    if (named != 0) {
        beepAndTell(this, statusCodeMessage(named));
        return 2;
    }
    if (!ReadRows(*function)) {
        kit::beep();
        return 2;
    }
    return 1;
}

// ---- Commands ------------------------------------------------------------------------------------------------

int RatingCurveDefineDialog::FromProfiles()
{
    if (!SelectionComplete()) return 1;
    const FunctionKey key = KeyOfLists();
    // The function is built in a local object, so a failed build leaves the current one and the
    // form as they were.
    RatingCurve built;
    const int rc = built.buildFromProfiles(key.plan, key.year, key.stream, key.reach);
    // Status 65 has a message of its own; other failures end the command without one from here.
    if (rc == 65) {
        beepAndTell(this, messageText("Not_Discharge_Frequency"));
        return 1;
    }
    if (rc != 0) return 1;
    // The built function takes over the name and description typed on the form, without their
    // trailing blanks.
    int named = built.setName(trimmedTrailingBlanks(GetNameItem()->text().toStdString()));
    if (named == 0) named = built.setDescription(trimmedTrailingBlanks(GetDescriptionItem()->text().toStdString()));
    if (named != 0) {
        beepAndTell(this, statusCodeMessage(named));
        return 1;
    }
    SetFunction(built);
    // Marked as changed after the function is set, because ReadFormForStore lets only a changed
    // form be stored.
    SetModified(1);
    return 1;
}

int RatingCurveDefineDialog::ShowPlot(bool report)
{
    // The form is read first, so the plot or report shows the values as typed, stored or not.
    const int read = FormToFunction();
    if (read == 0) {
        beepAndTell(this, messageText(report ? "RCReportNameError" : "RCPlotNameError"));
        return 1;
    }
    // A global error without its values draws nothing half-read.
    if (read != 1) return 1;
    SelectionNames names;
    // Plan and reach are left empty when their list has no selected entry; stream and year are
    // taken as the lists show them.
    names.plan = GetList(kPlanLevel)->SelectedIndex() >= 0 ? GetList(kPlanLevel)->currentText() : QString();
    names.stream = GetList(kStreamLevel)->currentText();
    names.reach = GetList(kReachLevel)->SelectedIndex() >= 0 ? GetList(kReachLevel)->currentText() : QString();
    names.year = GetList(kYearLevel)->currentText();
    if (report) openRatingCurveReport(*GetRatingCurve(), names, this);
    else openRatingCurvePlot(*GetRatingCurve(), names, this);
    return 1;
}
