#include "EquivalAnnualDamgDialog.h"

#include "ComputationWindows.h"
#include "HostWindows.h"
#include "Messages.h"
#include "PlanYearTable.h"
#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "NestedRun.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "EADAnalysis.h"
#include "EquivalentResultsStorage.h"
#include "KeptListPosition.h"
#include "NextSteps.h"
#include "ListWalk.h"
#include "Plan.h"
#include "PlanList.h"
#include "ResultCurrency.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "UnsetValue.h"


namespace {

constexpr int kDefaultProjectLife = 50;
constexpr double kDefaultDiscountRate = 4.0;

// The period and the rate as the window shows them: a period of 0 and a rate never set as their
// defaults.
QString periodText(int life)
{
    return QString::asprintf("%ld", static_cast<long>(life == 0 ? kDefaultProjectLife : life));
}
QString rateText(double rate) { return QString::asprintf("%.3lf", isMissing(rate) ? kDefaultDiscountRate : rate); }

} // namespace

void EquivalAnnualDamgDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    const ComputationTable bound =
        bindComputationTable(*this, "EquivAnnualDamage", {}, true, kDescription, [this] { return ComputeCmd(); });
    m_table = bound.table;
    m_selection = bound.selection;
    m_descriptionWidth = bound.description;
    m_table->GetCellView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_projectLife = TextItem::FromTag(this, "ProjectLife");
    m_discountRate = TextItem::FromTag(this, "DiscountRate");
}

void EquivalAnnualDamgDialog::Open()
{
    if (Study* study = getStudy(); study && study->mp_studyParameters) {
        m_projectLife->setText(periodText(study->mp_studyParameters->getProjectLife()));
        m_discountRate->setText(rateText(study->mp_studyParameters->getDiscountRate()));
    }
    fillTable();
    Dialog::Open();
    m_descriptionWidth->Apply();
}

void EquivalAnnualDamgDialog::fillTable()
{
    m_table->GetCellView()->clearSelection();
    m_table->SetRowCount(0);
    Study* study = getStudy();
    if (!study || !study->mp_planList) return;
    PlanList& planList = *study->mp_planList;
    std::vector<Plan> plans;
    {
        const KeptListPosition kept(&planList);
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(planList.setOrder(DbfFileZbDataManager::kOrderNameSort));
        plans = readAllEntries<Plan>(planList);
    }
    const std::vector<DamageReach> reaches = readEveryReach(*study);
    m_table->SetRowCount(static_cast<int>(plans.size()));
    int row = 0;
    for (const Plan& plan : plans) {
        m_table->SetCellText(row, kPlan, QString::fromStdString(trimmedTrailingBlanks(plan.getName())));
        m_table->SetCellText(row, kDescription, QString::fromStdString(trimmedTrailingBlanks(plan.getDescription())));
        showStoredState(row, plan.getId(), reaches);
        ++row;
    }
}

void EquivalAnnualDamgDialog::showStoredState(int row, int planId, const std::vector<DamageReach>& reaches)
{
    Study* study = getStudy();
    EquivalentResultsStorage* results = study ? study->mp_equivalentResults.get() : nullptr;
    const ResultCurrency currency(study);
    std::string date;
    bool done = planId >= 0;
    for (const DamageReach& reach : reaches) {
        // Current as every report and the console programs take it (valid, and a value for every
        // damage category of the study), and not marked out of date; a result that cannot be read
        // is not shown as done.
        EquivalentResults result;
        if (!results || results->readResults(planId, reach.getId(), result) != 0 || !currency.isCurrent(result) ||
            result.getOutOfDate() != 0)
            done = false;
        else
            date = result.getDate();
    }
    m_table->SetCellText(row, kDone, checkText(done));
    m_table->SetCellText(row, kDate, done ? QString::fromStdString(date) : QString(""));
}

void EquivalAnnualDamgDialog::readRowStates()
{
    Study* study = getStudy();
    if (!study || !study->mp_planList) return;
    const std::vector<DamageReach> reaches = readEveryReach(*study);
    for (int row = 0; row < m_table->GetRowCount(); ++row)
        showStoredState(row, study->mp_planList->findIdByName(m_table->FindCellText(row, kPlan).toStdString()),
                        reaches);
}

int EquivalAnnualDamgDialog::ComputeCmd()
{
    if (!m_selection->AnySelected()) return 1;
    int life = 0;
    double rate = 0;
    if (!kit::readInteger(m_projectLife->text(), life) || !kit::readNumber(m_discountRate->text(), rate) ||
        life == static_cast<int>(kUnsetValue) || rate == kUnsetValue) {
        kit::beep();
        return 1;
    }
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return 1;

    // Both stored once for every plan, in one write: a pair the study does not hold is not computed
    // with. The command stops before any plan, the rows keep their selection and their marks, and
    // the study the pair it had.
    StudyParameters& parameters = *study->mp_studyParameters;
    const int lifeHeld = parameters.getProjectLife();
    const double rateHeld = parameters.getDiscountRate();
    EquivalentResultsStorage* results = study->mp_equivalentResults.get();
    const bool hadResults = results && results->isOpen() && results->getRecordCount() > 0;
    std::string cause;
    StudyParameters::EquivalentResultsDelete deleted = StudyParameters::EquivalentResultsDelete::None;
    if (const int stored =
            storeNotingCause([&] { return parameters.setPeriodAndRate(life, rate, &deleted); }, cause)) {
        // A new value deletes the results before the write: the box says whether they went, or
        // whether the delete was refused and left those it did not reach.
        QString resultsLeft;
        if (deleted == StudyParameters::EquivalentResultsDelete::Refused)
            resultsLeft = messageText("EquivalentResultsNotAllDeleted");
        else if (deleted == StudyParameters::EquivalentResultsDelete::Made && hadResults)
            resultsLeft = messageText("EquivalentResultsDeleted");
        // The rows show what the study holds now: the results the new values deleted are gone.
        if (deleted != StudyParameters::EquivalentResultsDelete::None) readRowStates();
        kit::beep();
        showMessageBox(this, "zeb Error",
                       messageText("PeriodAndRateNotStored",
                                   {QString::number(life), QString::asprintf("%.3lf", rate), periodText(lifeHeld),
                                    rateText(rateHeld), resultsLeft, toQt(cause)}));
        return 1;
    }

    SetCommandState("ComputeCmd", false);
    ComputationInputBlock block;
    for (int row : m_selection->SelectedRows()) {
        auto analysis = std::make_unique<EADAnalysis>();
        kit::letEventsThrough();
        const std::string plan = m_table->FindCellText(row, kPlan).toStdString();
        const int code = analysis->calculateEquivalents(plan);
        m_selection->UnselectRow(row);
        if (code == 0) {
            m_table->SetCellText(row, kDone, checkText(true));
            m_table->SetCellText(row, kDate, normalFormatNow());
        } else {
            kit::beep();
            // The code's text, then the step that makes the plan's expected annual damage complete.
            QString message = statusCodeMessage(code);
            if (const std::string step = equivalentStep(StepAudience::Window, study->getDirectory(), plan, code);
                !step.empty())
                message += "\n\n" + QString::fromStdString(step);
            showMessageBox(this, "zeb Error", message);
        }
    }
    m_selection->Apply();
    return 1;
}
