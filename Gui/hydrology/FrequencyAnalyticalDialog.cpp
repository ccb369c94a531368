/*
 * Edits a log-Pearson type III frequency function through one of two views, its statistics or
 * three synthetic discharges. Open copies the function's values into the form; a command then runs
 * the check of the chosen view, which reads the form back, validates it and writes it into the
 * function. Only after a passed check does PrepareCurve bring function and members into step for
 * the statistics, plot or table window. A check tells range errors itself but leaves missing
 * entries as flags, because their wording depends on the command and is chosen in
 * ReportFailedCheck.
 */
#include "FrequencyAnalyticalDialog.h"

#include "FreqFuncPlotDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"

#include "HostWindows.h"
#include "KeptCompanion.h"
#include "Messages.h"
#include "Table.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "UnsetValue.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// One probability per table row, in the order of m_discharges. They fall from row to row, so the
// discharges must not fall.
constexpr double kSyntheticProbabilities[3] = {0.5, 0.1, 0.01};

// A text read as a whole number: -901 when it is not one.
int integerOf(const TextItem* item)
{
    int value = 0;
    // A missing item and unreadable text give the same unset value; the checks treat that and 0
    // alike as "not given".
    return item && kit::readInteger(item->text(), value) ? value : static_cast<int>(kUnsetValue);
}

// The messages of a failed check by command: statistics view without a record length, synthetic
// view without a discharge, synthetic view without a record length.
struct FailureWords {
    const char* command;
    const char* statisticsRecordLength;
    const char* syntheticDischarge;
    const char* syntheticRecordLength;
};

// One row for each command that runs a check. A null message means that the failure is passed over
// in silence.
constexpr FailureWords kFailureWords[] = {
    {"SaveCmd", "SaveNoEquivValueLPIII", "SaveDischargeNoValueError", "SaveNoEquivValue"},
    {"PlotButton", "PlotNoEquivValueLPIII", "PlotDischargeNoValueError", "PlotNoEquivValue"},
    {"TabulateButton", "TabulateNoEquivValueLPIII", "TabulateDischargeNoValueError", "TabulateNoEquivValue"},
    {"ComputedStatistics", nullptr, "ComputedStatisticsNoDischargeValue", "ComputedStatisticsNoEquivValue"},
};

} // namespace

void FrequencyAnalyticalDialog::LoadInit(QWidget* form)
{
    m_notebook = kit::findItem<QTabWidget>(form, "Notebook");
    if (!m_notebook) throw kit::Failure("The analytical frequency editor has no \"Notebook\".");
    m_statisticsPage = kit::findItem<QWidget>(m_notebook, "LogIII");
    m_syntheticPage = kit::findItem<QWidget>(m_notebook, "CompSynStats");
    if (!m_statisticsPage || !m_syntheticPage) throw kit::Failure("The analytical frequency editor lacks a page.");
    QWidget* statistics = kit::findItem<QWidget>(m_statisticsPage, "Container");
    QWidget* synthetic = kit::findItem<QWidget>(m_syntheticPage, "Container");
    m_meanItem = TextItem::FromTag(statistics, "Mean");
    m_standardItem = TextItem::FromTag(statistics, "Standard");
    m_skewItem = TextItem::FromTag(statistics, "Skew");
    m_statisticsRecordLength = TextItem::FromTag(statistics, "RecordLength");
    m_syntheticRecordLength = TextItem::FromTag(synthetic, "RecordLength");
    // The "Type" choice turns the pages; the notebook's own tabs do not.
    m_notebook->tabBar()->hide();
    Dialog::LoadInit(form);
    m_synthetic = Table::FromTag(*this, "CompSynStatsTable");

    // The optional third entry of a command is the condition under which it is enabled. The one
    // for "TransformButton" depends on the chosen view, so ShowView has to refresh the command
    // states.
    kit::CommandTable rows = SharedCommands();
    rows.push_back({"TransformButton", [this](kit::Window&) { return OpenTransformEditor(); },
                    [this](kit::Window&) { return ChosenView() == kStatisticsView; }});
    rows.push_back({"ComputedStatistics", [this](kit::Window&) { return ComputedStatistics(); }, {}});
    rows.push_back({"PlotButton", [this](kit::Window&) { return PlotButton(); }, {}});
    rows.push_back({"TabulateButton", [this](kit::Window&) { return TabulateButton(); }, {}});
    InstallCommands(std::move(rows));

    m_name = TextItem::FromTag(form, "Name");
    m_description = TextItem::FromTag(form, "Description");
    m_name->clear();
    m_description->clear();
    QWidget* type = FindItem("Type");
    if (!type) throw kit::Failure("The analytical frequency editor has no \"Type\" choice.");
    m_statisticsChoice = kit::findItem<QRadioButton>(type, "LogIII");
    m_syntheticChoice = kit::findItem<QRadioButton>(type, "CompSynStats");
    // The button ids are the View values, so the clicked id goes straight to ShowView. Qt sends
    // idClicked for user clicks and not for setChecked, so ShowView can set the buttons without
    // calling itself again.
    m_type = new QButtonGroup(this);
    m_type->addButton(m_statisticsChoice, kStatisticsView);
    m_type->addButton(m_syntheticChoice, kSyntheticView);
    connect(m_type, &QButtonGroup::idClicked, this, [this](int view) { ShowView(view); });
    BindTransformCheck();

    setTextEditorColumn(*m_synthetic, 0, "WSPEC10.2");
    setTextEditorColumn(*m_synthetic, 1, "WSPEC_INTEGER10");
    // The title is kept as the form gave it, because FillSyntheticTable derives the title with
    // units from it at every opening; working from the displayed title would start from text
    // already changed.
    m_column1Title = m_synthetic->GetColumnTitle(1);
    m_mean = m_standard = m_skew = kUnsetValue;
    for (double& discharge : m_discharges) discharge = kUnsetValue;
    m_recordLength = 10;
}

int FrequencyAnalyticalDialog::ChosenView() const
{
    return m_statisticsChoice && m_statisticsChoice->isChecked() ? kStatisticsView : kSyntheticView;
}

// Brings the radio button, the page, the transform check box and the command states into line with
// one view. Open calls it without any click, which is why the button is set here too.
void FrequencyAnalyticalDialog::ShowView(int view)
{
    const bool statistics = view == kStatisticsView;
    (statistics ? m_statisticsChoice : m_syntheticChoice)->setChecked(true);
    m_notebook->setCurrentWidget(statistics ? m_statisticsPage : m_syntheticPage);
    if (QWidget* check = FindItem("TransformCheck")) check->setEnabled(statistics);
    UpdateCommandStates();
}

// Rebuilds the three rows with empty discharges. Open therefore calls it before writing the
// function's discharges, which would otherwise be wiped.
void FrequencyAnalyticalDialog::FillSyntheticTable()
{
    m_synthetic->SetColumnTitle(1, titleWithUnits(m_column1Title, true));
    m_synthetic->SetRowCount(3);
    for (int row = 0; row < 3; ++row) {
        m_synthetic->SetCellText(row, 0, formattedNumber("10.2", kSyntheticProbabilities[row]));
        m_synthetic->SetCellText(row, 1, QString());
    }
    // The probabilities are fixed, so only the discharge column can be edited.
    m_synthetic->SetColumnReadOnly(0, 1);
    m_synthetic->SetColumnReadOnly(1, 0);
}

void FrequencyAnalyticalDialog::ShowStatistics()
{
    // Four decimals are shown, and CheckStatistics reads these texts back: a mean of 3.45678
    // appears as 3.4568, and that is what a later check stores.
    m_meanItem->setText(printedOrEmpty("%.4f", m_mean));
    m_standardItem->setText(printedOrEmpty("%.4f", m_standard));
    m_skewItem->setText(printedOrEmpty("%.4f", m_skew));
}

void FrequencyAnalyticalDialog::Open()
{
    FrequencyFunction* function = GetFunction();
    // Without a function the base class's Open is not reached.
    if (!function) {
        kit::beep();
        return;
    }
    m_name->setText(QString::fromStdString(function->getName()));
    m_description->setText(QString::fromStdString(function->getDescription()));
    m_recordLength = function->getEquivalentRecordLength();
    if (m_recordLength == 0 || isMissing(m_recordLength)) m_statisticsRecordLength->clear();
    const int source = function->getStatisticsSource();
    // Source 1 opens the statistics page; any other source opens the synthetic page.
    m_view = source == 1 ? kStatisticsView : kSyntheticView;

    // A function of another kind (opened to change its kind) shows empty entries: its values
    // are not asked of the model.
    const bool analytical = function->getFunctionType() == FrequencyFunction::kAnalytical;
    // Values from an earlier opening are dropped first, so whatever is not read below stays unset.
    m_mean = m_standard = m_skew = kUnsetValue;
    for (double& discharge : m_discharges) discharge = kUnsetValue;
    if (analytical) {
        // Source 2 fills both sets: the statistics here and the synthetic discharges below. Source
        // 1 has statistics only.
        if (source == 1 || source == 2) {
            m_mean = function->getLogMean();
            m_standard = function->getStdDev();
            m_skew = function->getSkew();
        }
        if (source != 1) function->getSyntheticFlows(m_discharges);
    }
    FillSyntheticTable();
    ShowView(m_view);
    RefreshTransformCheck();
    ShowStatistics();
    // A stored length of 0 leaves both entries empty, an unset one is offered as 10, and any
    // other, say 45, is shown as it is.
    if (m_recordLength != 0) {
        const QString shown = QString::number(isMissing(m_recordLength) ? 10 : m_recordLength);
        m_statisticsRecordLength->setText(shown);
        m_syntheticRecordLength->setText(shown);
    } else {
        m_statisticsRecordLength->clear();
        m_syntheticRecordLength->clear();
    }
    // Runs after FillSyntheticTable has emptied the column. The discharges are shown as whole
    // numbers, and CheckSynthetic takes its values from these cells.
    if (m_view == kSyntheticView)
        for (int row = 0; row < 3; ++row) m_synthetic->SetCellText(row, 1, printedOrEmpty("%.0f", m_discharges[row]));
    Dialog::Open();
}

// ---- Checks --------------------------------------------------------------------------------------

int FrequencyAnalyticalDialog::CheckStatistics()
{
    // Returns 0 so that a failed test can tell its message and leave the check in one statement.
    auto refuse = [this](const char* message) {
        beepAndTell(this, messageText(message));
        return 0;
    };
    m_recordLengthFlag = 0;
    double mean = 0;
    if (!kit::readNumber(m_meanItem->text(), mean)) return refuse("EPFMeanNoValueError");
    // The mean is a base-10 logarithm, so the upper bound of 7.0 corresponds to a discharge of
    // 10,000,000.
    if (mean < 0.0001 || mean > 7.0) return refuse("EPFMeanRangeError");
    double standard = 0;
    if (!kit::readNumber(m_standardItem->text(), standard)) return refuse("EPFStdDevNoValueError");
    if (standard < 0.0) return refuse("EPFStdDevRangeError");
    double skew = 0;
    if (!kit::readNumber(m_skewItem->text(), skew)) return refuse("EPFSkewNoValueError");
    if (skew < -9.0 || skew > 9.0) return refuse("EPFSkewRangeError");
    const int recordLength = integerOf(m_statisticsRecordLength);
    // No message here: the flag lets ReportFailedCheck choose the words that fit the command.
    if (isMissing(recordLength) || recordLength == 0) {
        m_recordLengthFlag = 1;
        return 0;
    }
    // Both ends are allowed: 10 and 1000 pass, 9 and 1001 are refused.
    if (recordLength < 10 || recordLength > 1000) return refuse("EquivalentRecordLengthRangeError");

    // Members and function are touched only after every entry has passed, so a refused entry
    // leaves the earlier values in place.
    m_mean = mean;
    m_standard = standard;
    m_skew = skew;
    m_recordLength = recordLength;
    FrequencyFunction& function = *GetFunction();
    // The kinds are the function's own constants: neither is refused.
    static_cast<void>(function.setFunctionType(FrequencyFunction::kAnalytical));
    static_cast<void>(function.setDataType(FrequencyFunction::kDischarge));
    int rc = function.setStatistics(mean, standard, skew);
    // The record length is stored only if the statistics were accepted, so rc keeps the first
    // error.
    if (rc == 0) rc = function.setEquivalentRecordLength(recordLength);
    if (rc != 0) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }
    m_statisticsRecordLength->setText(QString::number(recordLength));
    return 1;
}

int FrequencyAnalyticalDialog::CheckSynthetic()
{
    m_dischargeMissing = 0;
    m_recordLengthFlag = 0;
    // Takes over a cell still being edited; without it the loop could read the value from before
    // the edit.
    m_synthetic->CommitEdit();
    for (int row = 0; row < 3; ++row) {
        // Unlike CheckStatistics, this writes into the member at once, so a refused table leaves
        // m_discharges partly replaced.
        m_discharges[row] = cellNumber(*m_synthetic, row, 1);
        if (isMissing(m_discharges[row])) {
            m_dischargeMissing = 1;
            return 0;
        }
        // Equal neighbours pass: 500, 1200, 1200 is accepted, while 500, 400 stops at the second
        // row.
        if (row > 0 && m_discharges[row] < m_discharges[row - 1]) {
            beepAndTell(this, messageText("Analytical_Discharges_Entered_Not_Increasing"));
            return 0;
        }
    }
    const int recordLength = integerOf(m_syntheticRecordLength);
    if (isMissing(recordLength) || recordLength == 0) {
        m_recordLengthFlag = 1;
        return 0;
    }
    if (recordLength < 10 || recordLength > 1000) {
        // The value 2 records that the user has already been told; ReportFailedCheck reacts only
        // to 1, so no second message follows.
        m_recordLengthFlag = 2;
        beepAndTell(this, messageText("EquivalentRecordLengthRangeError"));
        return 0;
    }

    m_recordLength = recordLength;
    FrequencyFunction& function = *GetFunction();
    // The kinds are the function's own constants: neither is refused.
    static_cast<void>(function.setFunctionType(FrequencyFunction::kAnalytical));
    static_cast<void>(function.setDataType(FrequencyFunction::kDischarge));
    if (const int rc = function.setEquivalentRecordLength(recordLength)) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }
    // Derives the statistics from the three discharges inside the function. They are read back
    // below and shown on the statistics page with the record length, so switching views shows the
    // matching values.
    if (function.computeAnalytical(m_discharges) == 68) {
        beepAndTell(this, messageText("Skew_Value_Beyond_Limit"));
        return 0;
    }
    m_mean = function.getLogMean();
    m_standard = function.getStdDev();
    m_skew = function.getSkew();
    ShowStatistics();
    m_statisticsRecordLength->setText(QString::number(recordLength));
    return 1;
}

bool FrequencyAnalyticalDialog::CheckForCommand(const QString& command)
{
    if (!GetFunction()) return false;
    // The view is fixed before the check because ReportFailedCheck uses m_view to decide which
    // flags and messages apply.
    m_view = ChosenView();
    if ((m_view == kStatisticsView ? CheckStatistics() : CheckSynthetic()) == 1) return true;
    ReportFailedCheck(command);
    return false;
}

void FrequencyAnalyticalDialog::ReportFailedCheck(const QString& command)
{
    for (const FailureWords& words : kFailureWords) {
        if (command != words.command) continue;
        auto report = [this](const char* message) {
            if (!message) return;
            beepAndTell(this, messageText(message));
        };
        if (m_view == kStatisticsView) {
            if (m_recordLengthFlag == 1) report(words.statisticsRecordLength);
        } else {
            // At most one of these two reports appears: CheckSynthetic returns at the first
            // missing discharge, before it looks at the record length.
            if (m_dischargeMissing) report(words.syntheticDischarge);
            if (m_recordLengthFlag == 1) report(words.syntheticRecordLength);
        }
    }
}

// Does not call ReportFailedCheck itself; on a missing entry it returns 0 and leaves the flags for
// the caller to report from.
int FrequencyAnalyticalDialog::CheckAndStore()
{
    if (!GetFunction()) return 0;
    m_view = ChosenView();
    if ((m_view == kStatisticsView ? CheckStatistics() : CheckSynthetic()) != 1) return 0;
    FrequencyFunction& function = *GetFunction();
    int rc = function.setEquivalentRecordLength(m_recordLength);
    // After a passed check the statistics view reads its values back from the function, while the
    // synthetic view computes from the discharges again. Any nonzero code refuses the store and is
    // told to the user.
    if (rc == 0)
        rc = m_view == kStatisticsView ? function.getStatistics(m_mean, m_standard, m_skew)
                                       : function.computeAnalytical(m_discharges);
    if (rc != 0) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }
    return 1;
}

// Call only after CheckForCommand has succeeded: it relies on a function being present and on
// m_view naming the view just checked. CheckStatistics only stores its values, so the curve is
// computed here; CheckSynthetic has already computed, so reading the statistics back is enough.
void FrequencyAnalyticalDialog::PrepareCurve()
{
    FrequencyFunction& function = *GetFunction();
    if (m_view == kStatisticsView) {
        // The statistics were checked when they were stored; a curve that cannot be computed
        // keeps its points unset.
        static_cast<void>(function.computeAnalytical());
    } else {
        m_mean = function.getLogMean();
        m_standard = function.getStdDev();
        m_skew = function.getSkew();
    }
}

// ---- Windows of the curve ------------------------------------------------------------------------

int FrequencyAnalyticalDialog::ComputedStatistics()
{
    // The command returns 1 on every path, so its result does not tell whether a window was shown.
    if (!CheckForCommand("ComputedStatistics")) return 1;
    PrepareCurve();
    // Owned here and freed on return, which suits a modal window: RunModal has ended by then. It
    // is given the editor's own function, not a copy.
    const std::unique_ptr<FreqStatsAnalyticalConfirm> statistics(
        loadWindowAs<FreqStatsAnalyticalConfirm>("FreqStatsAnalytical", this));
    if (!statistics) return 1;
    statistics->SetFunction(GetFunction());
    statistics->SetLeader(this);
    statistics->PlaceOver(this);
    statistics->RunModal();
    return 1;
}

int FrequencyAnalyticalDialog::PlotButton()
{
    if (!CheckForCommand("PlotButton")) return 1;
    PrepareCurve();
    // The plot window takes its own copy of the function, so later edits in this dialog do not
    // change a plot that is already open.
    openFrequencyPlot(*GetFunction(), this);
    return 1;
}

int FrequencyAnalyticalDialog::TabulateButton()
{
    if (!CheckForCommand("TabulateButton")) return 1;
    // As for the plot, the curve must be prepared first, since the statistics check alone does not
    // compute it.
    PrepareCurve();
    openFrequencyTable("FreqFuncReport", false, *GetFunction(), GetNames(), this);
    return 1;
}
