#include "EvalPlansByYearDialog.h"

#include "KeptCompanion.h"
#include "Messages.h"
#include "PlanYearTable.h"
#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "NestedRun.h"
#include "Notices.h"
#include "NumberFormat.h"
#include "Processors.h"

#include "EADAnalysis.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EadRunValues.h"
#include "NextSteps.h"
#include "ResultCurrency.h"
#include "StatusCodes.h"
#include "Study.h"
#include "UnsetValue.h"

#include <QLineEdit>

namespace {

constexpr const char* kStatusTag = "EADStatus";
constexpr int kStatusTextLength = 127;

// Kept once per program run, destroyed with the computation window.
QPointer<EADStatusDialog> g_status;

// A number of an entry, the unset value when it does not read.
double numberOrUnset(const TextItem* item)
{
    double value = 0;
    return item && kit::readNumber(item->text(), value) ? value : kUnsetValue;
}

} // namespace

// ---- The status window -------------------------------------------------------------------------

EADStatusDialog::~EADStatusDialog()
{
    if (eadlib::simulationProgressWindow() == this) eadlib::setSimulationProgressWindow(nullptr);
}

void EADStatusDialog::LoadInit(QWidget* form)
{
    ComputationStatusDialog::LoadInit(form);
    m_percent = FindItem<QLineEdit>("Percent");
}

void EADStatusDialog::Open()
{
    if (m_percent) m_percent->setText(" ");
    ComputationStatusDialog::Open();
}

void EADStatusDialog::SetPercent(float percent)
{
    if (m_percent) m_percent->setText(QString::asprintf("%.0f", static_cast<double>(percent)));
}

void EADStatusDialog::progressLine(std::string_view text) { showStatusMessage(std::string(text).c_str()); }

void EADStatusDialog::appendMessage(const std::string& text) { AppendText(QString::fromStdString(text)); }

void EADStatusDialog::setPercentText(const std::string& text)
{
    if (m_percent) m_percent->setText(QString::fromStdString(text));
}

void EADStatusDialog::refresh()
{
    if (isVisible()) repaint();
}

void EADStatusDialog::processPendingEvents() { kit::letEventsThrough(); }

void showStatusMessage(const char* text)
{
    if (!g_status || !text) return;
    g_status->AppendText(QString::fromUtf8(text).left(kStatusTextLength));
    g_status->Redraw();
}

// ---- The window --------------------------------------------------------------------------------

EvalPlansByYearDialog::~EvalPlansByYearDialog() { delete g_status.data(); }

EADStatusDialog* EvalPlansByYearDialog::StatusWindow() { return g_status; }

void EvalPlansByYearDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    if (QWidget* container = FindItem("Container")) {
        m_chance = TextItem::FromTag(container, "Chance");
        m_residual = TextItem::FromTag(container, "Residual");
    }
    const ComputationTable bound =
        bindComputationTable(*this, "EvalPlansByYear", {kUncertainty}, false, kDescription, [this] { return ComputeCmd(); });
    m_table = bound.table;
    m_selection = bound.selection;
    m_descriptionWidth = bound.description;
}

void EvalPlansByYearDialog::Open()
{
    fillTable();
    Dialog::Open();
    m_descriptionWidth->Apply();
}

void EvalPlansByYearDialog::fillTable()
{
    const std::vector<PlanYearPair> pairs = refillPlanYearRows(*m_table);
    Study* study = getStudy();
    if (!study) return;
    const std::vector<DamageReach> reaches = readEveryReach(*study);
    EadResultAssignManager* results = study->mp_theEadResultsAssignedManager.get();
    const ResultCurrency currency(study);
    int row = -1;
    for (const PlanYearPair& pair : pairs) {
        ++row;
        if (pair.year <= 0) continue;
        m_table->SetCellText(row, kPlan, toQt(pair.planName));
        m_table->SetCellText(row, kDescription, toQt(pair.planDescription));
        m_table->SetCellText(row, kYear, QString::number(pair.year));
        m_table->SetCellText(row, kUncertainty, checkText(true));
        std::string date;
        int uncertainty = 0;
        const bool done = results && everyReachDone(reaches, [&](const DamageReach& reach) {
            EADResult result;
            if (results->readCurrencyByIds(result, pair.planId, pair.yearId, reach.getStreamId(), reach.getId()) != 0)
                return false;
            date = result.getDate();
            uncertainty = result.getUseUncertainty();
            // Current as every report and the console programs take it: also holding a value for
            // every damage category of the study.
            return currency.isCurrent(result);
        });
        if (done) {
            m_table->SetCellText(row, kDone, checkText(true));
            m_table->SetCellText(row, kDate, toQt(date));
            m_table->SetCellText(row, kUncertainty, checkText(uncertainty != 0));
        } else {
            m_table->SetCellText(row, kDate, QString(""));
        }
    }
}

int EvalPlansByYearDialog::ComputeCmd()
{
    if (!m_selection->AnySelected()) return 1;
    const double chance = numberOrUnset(m_chance);
    const double residual = numberOrUnset(m_residual);
    if (chance == kUnsetValue || residual == kUnsetValue) {
        kit::beep();
        return 1;
    }
    // A value the computation does not cover, or that the results would not keep as given: the
    // box names the entry, and nothing is computed.
    const struct {
        EadRunValue which;
        double value;
        const TextItem* item;
        const char* name;
    } entries[] = {{EadRunValue::Event, chance, m_chance, "The event exceedance probability"},
                   {EadRunValue::Residual, residual, m_residual, "The residual damage (percent)"}};
    for (const auto& entry : entries) {
        const std::string refusal = eadRunValueRefusal(entry.which, entry.value);
        if (refusal.empty()) continue;
        kit::beep();
        showMessageBox(this, "zeb Error",
                       toQt(std::string(entry.name) + " " + refusal + ": \"") + entry.item->text().trimmed() +
                           "\". Nothing was computed.");
        return 1;
    }
    const bool made = !g_status;
    EADStatusDialog* status = keptCompanion(*this, g_status, kStatusTag);
    if (!getStudy() || !status) return 1;
    // From now on the simulation reports its progress into the status window.
    if (made) eadlib::setSimulationProgressWindow(status);
    status->StartRun(*this);

    SetCommandState("ComputeCmd", false);
    ComputationInputBlock block(status);
    ScopedRunningComputation running(*status);
    const std::vector<int> rows = m_selection->SelectedRows();
    const int total = static_cast<int>(rows.size());
    int counter = 0;
    for (int row : rows) {
        const std::string plan = m_table->FindCellText(row, kPlan).toStdString();
        const std::string year = m_table->FindCellText(row, kYear).toStdString();
        if (status->CancelRequested()) {
            // The analysis cannot stop inside a row; a row not started when Cancel came is left.
            status->AppendText(messageText("EadRowSkipped", {plan, year}));
            status->Redraw();
            continue;
        }
        auto analysis = std::make_unique<EADAnalysis>();
        kit::letEventsThrough();
        const int uncertainty = isCheckOn(*m_table, row, kUncertainty) ? 1 : 0;

        status->BeginRow(plan, year, ++counter, total);
        status->SetPercent(0.0f);
        status->Redraw();

        analysis->setParameters(uncertainty, chance, residual);
        // The reaches are computed on every processor; this thread gathers and stores them and
        // shows their lines in reach order.
        analysis->setWorkerCount(zebos::usableProcessors());
        const int code = analysis->calculateExpectedDamage(plan, year);
        m_selection->UnselectRow(row);
        if (code == 0) {
            status->RowSucceeded();
            m_table->SetCellText(row, kDone, checkText(true));
            m_table->SetCellText(row, kDate, normalFormatNow());
        } else {
            status->RowFailed(code, statusCodeText(code));
            // A status line shows at most 127 characters: the line naming the function that
            // cannot be used follows the code's text whole, in the status window and the box.
            QString message = statusCodeMessage(code);
            // Each text after the code's, in the status window and in the box.
            const auto tell = [&](const QString& text) {
                status->AppendText(text + "\n");
                status->Redraw();
                message += "\n\n" + text;
            };
            if (const std::string& failedCheck = analysis->getFailedCheck(); !failedCheck.empty())
                tell(toQt(failedCheck));
            // The reaches that failed with their frequency functions, and a cause found before
            // the numerics ran.
            if (const std::string reaches = analysis->describeFailedReaches(); !reaches.empty()) {
                QString failed = toQt("The computation failed for " + reaches + ".");
                for (const std::string& cause : analysis->getFailureCauses()) failed += "\n" + toQt(cause);
                tell(failed);
            }
            // The reaches the "Without" plan's result stopped, which the step below names.
            if (const std::string stopped = analysis->describeReachesStoppedByWithout(); !stopped.empty())
                tell(toQt(stopped));
            // The files the run could not write, each with the system's reason, and the reaches
            // left without a result by them (their functions are not the cause).
            if (const std::vector<std::string>& files = analysis->getFilesNotWritten(); !files.empty()) {
                QStringList lines;
                for (const std::string& file : files) lines << toQt(file);
                if (const std::string reaches = analysis->describeReachesFailedByFiles(); !reaches.empty())
                    lines << messageText("EadReachesNotStoredForFiles", {reaches});
                tell(lines.join("\n"));
            }
            // The step that makes the inputs complete and current again, and what it replaces.
            const std::string step = eadFailureStep(StepAudience::Window, getStudy()->getDirectory(), plan, year, code,
                                                    EadRunOptions{uncertainty, chance, residual});
            if (!step.empty()) tell(toQt(step));
            showMessageBox(this, "zeb Error", message);
            kit::beep();
        }
        // The outcome alone would hide what the run noted on its way (in a log the disk took).
        const std::string log = getStudy() ? getStudy()->logs().warnings().getPath() : std::string();
        if (const int lines = analysis->getWarningLineCount(); lines > 0 && !analysis->couldNotWrite(log)) {
            status->AppendText(messageText("EadWarningsWritten", {lines, log}));
            status->Redraw();
        }
    }
    status->EndRun();
    m_selection->Apply();
    return 1;
}
