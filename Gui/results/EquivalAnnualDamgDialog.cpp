#include "EquivalAnnualDamgDialog.h"

#include "ComputationWindows.h"
#include "HostWindows.h"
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
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "UnsetValue.h"


namespace {

constexpr int kDefaultProjectLife = 50;
constexpr double kDefaultDiscountRate = 4.0;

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
        const int life = study->mp_studyParameters->getProjectLife();
        const double rate = study->mp_studyParameters->getDiscountRate();
        m_projectLife->setText(QString::asprintf("%ld", static_cast<long>(life == 0 ? kDefaultProjectLife : life)));
        m_discountRate->setText(QString::asprintf("%.3lf", isMissing(rate) ? kDefaultDiscountRate : rate));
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
    EquivalentResultsStorage* results = study->mp_equivalentResults.get();
    m_table->SetRowCount(static_cast<int>(plans.size()));
    int row = 0;
    for (const Plan& plan : plans) {
        m_table->SetCellText(row, kPlan, QString::fromStdString(trimmedTrailingBlanks(plan.getName())));
        m_table->SetCellText(row, kDescription, QString::fromStdString(trimmedTrailingBlanks(plan.getDescription())));
        std::string date;
        bool done = true;
        for (const DamageReach& reach : reaches) {
            if (!results || results->isInvalid(plan.getId(), reach.getId())) {
                done = false;
                continue;
            }
            // A result whose date cannot be read is not shown as done.
            if (results->getResultDate(plan.getId(), reach.getId(), date) != 0 ||
                results->isOutOfDate(plan.getId(), reach.getId()))
                done = false;
        }
        m_table->SetCellText(row, kDone, checkText(done));
        m_table->SetCellText(row, kDate, done ? QString::fromStdString(date) : QString(""));
        ++row;
    }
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

    // Stored once for every plan; a period or rate the study does not hold is not computed with:
    // the command stops before any plan, the rows keep their selection and the study the value
    // it had.
    StudyParameters& parameters = *study->mp_studyParameters;
    const char* refused = nullptr;
    int stored = parameters.setProjectLife(life);
    if (stored != 0) {
        refused = "The period of analysis";
    } else if ((stored = parameters.setDiscountRate(rate)) != 0) {
        refused = "The discount rate";
    }
    if (refused) {
        kit::beep();
        showMessageBox(this, "zeb Error",
                       QString(refused) + " was not stored, and nothing was computed: " + statusCodeMessage(stored));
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
