/*
 * Runs the stage-damage engine for the plan and year rows the user selects, and shows for each row
 * whether its stored results are complete. Open fills the table and copies the options from the
 * study. ComputeCmd then takes the selected rows one at a time: it stores the row's switches in
 * the study, runs an engine and reports to the status window. SdOptions edits the dialog's copy of
 * the options and writes it back to the study's parameters. LoadInit has to come first, since it
 * sets the table, selection and column pointers that the other methods use unchecked.
 */
#include "CompAggregateStageDialog.h"

#include "KeptCompanion.h"
#include "Messages.h"
#include "PlanYearTable.h"
#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "NestedRun.h"
#include "Notices.h"
#include "Processors.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "EconCalcParameters.h"
#include "KeptListPosition.h"
#include "ListTables.h"
#include "NextSteps.h"
#include "StageDamageEngine.h"
#include "StatusCodes.h"
#include "Study.h"


namespace {

constexpr const char* kStatusTag = "AggDamStatus";
constexpr const char* kOptionsTag = "SdOptions";

// Kept once per program run, destroyed with the computation window.
QPointer<AggDamStatusDialog> g_status;

// Null when there is no study or it lacks these parameters, so callers test the result. It is
// looked up at each use and not kept.
EconGlobalParameters* optionParameters()
{
    Study* study = getStudy();
    EconCalcParameters* holder = study ? study->getEconCalcParams() : nullptr;
    return holder ? holder->getEconParm() : nullptr;
}

EconPyParameters* switchParameters()
{
    Study* study = getStudy();
    EconCalcParameters* holder = study ? study->getEconCalcParams() : nullptr;
    return holder ? holder->getEconPy() : nullptr;
}

// The ids of every damage category of the study, the list's position kept.
std::vector<int> everyCategory(Study& study)
{
    DamageCategoryList* categories = study.mp_damageCategoryList.get();
    if (!categories || !categories->isOpen()) return {};
    // Lives until the ids are collected; its destructor then puts the list back on the way out.
    const KeptListPosition kept(categories);
    return listedIds(categories);
}

} // namespace

CompAggregateStageDialog::~CompAggregateStageDialog()
{
    // Deleting null does nothing, so closing the window before a compute run is fine. The QPointer
    // clears itself with the object, so StatusWindow answers null afterwards.
    delete g_status.data();
}

AggDamStatusDialog* CompAggregateStageDialog::StatusWindow() { return g_status; }

void CompAggregateStageDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    // The handlers capture this dialog, so they must not be called after it is gone. "viewLog"
    // merely answers 1.
    const ComputationTable bound = bindComputationTable(
        *this, "CompAggregateStageDamage", {kUseRisk, kUseReachNames, kUseReferenceFlood}, true, kDescription,
        [this] { return ComputeCmd(); },
        {{"SdOptions", [this](kit::Window&) { return SdOptions(); }, {}}, {"viewLog", [](kit::Window&) { return 1; }, {}}});
    m_table = bound.table;
    m_selection = bound.selection;
    m_descriptionWidth = bound.description;
}

void CompAggregateStageDialog::Open()
{
    fillTable();
    loadOptionValues();
    Dialog::Open();
    m_descriptionWidth->Apply();
}

void CompAggregateStageDialog::fillTable()
{
    const std::vector<PlanYearPair> pairs = refillPlanYearRows(*m_table);
    Study* study = getStudy();
    if (!study) return;
    const std::vector<int> categories = everyCategory(*study);
    const std::vector<DamageReach> reaches = readEveryReach(*study);
    EconPyParameters* switches = switchParameters();
    AggDamgFuncAssignManager* functions = study->mp_theAggDamageAssignedManager.get();
    int row = -1;
    for (const PlanYearPair& pair : pairs) {
        // Advanced before the year test, so that a skipped pair still uses up its row. If the
        // second of three pairs has year 0, the third is still written to row 2.
        ++row;
        if (pair.year <= 0) continue;
        const QString yearText = QString::number(pair.year);
        m_table->SetCellText(row, kDone, checkText(false));
        m_table->SetCellText(row, kPlan, toQt(pair.planName));
        m_table->SetCellText(row, kDescription, toQt(pair.planDescription));
        m_table->SetCellText(row, kYear, yearText);
        // Defaults for a plan and year without stored switches: risk on, the other two off. They
        // stand unless the read below answers 0.
        m_table->SetCellText(row, kUseRisk, checkText(true));
        m_table->SetCellText(row, kUseReachNames, checkText(false));
        m_table->SetCellText(row, kUseReferenceFlood, checkText(false));
        // readByNames and writeByNames take reach names, reference flood, then risk, which is not
        // the order of the columns. All three are ints, so the compiler would not notice a swap.
        int useReachName = 0, useReferenceFlood = 0, useRisk = 1;
        if (switches &&
            switches->readByNames(pair.planName, yearText.toStdString(), useReachName, useReferenceFlood, useRisk) == 0) {
            m_table->SetCellText(row, kUseRisk, checkText(useRisk != 0));
            if (useReachName) m_table->SetCellText(row, kUseReachNames, checkText(true));
            if (useReferenceFlood) m_table->SetCellText(row, kUseReferenceFlood, checkText(true));
        }
        // The row then stays not done. Without this test an empty category list would give the
        // loop below nothing to fail on, and each reach would count as done.
        if (categories.empty() || !functions) continue;
        // Done while the function of every category at every reach is stored, valid and current, as
        // the expected-annual-damage window reads its results: a mark of any category's functions
        // takes the row's mark.
        std::string date;
        // Each function read overwrites the date, so a finished row shows that of the last
        // function read. A failed check can leave an earlier function's date behind, which is why
        // the date cell is emptied unless the row is done.
        const bool done = everyReachDone(reaches, [&](const DamageReach& reach) {
            for (int categoryId : categories) {
                AggregateDamageFunction function;
                if (functions->readAssignedByIds(function, pair.planId, pair.yearId, reach.getStreamId(),
                                                 reach.getId(), categoryId) != 0)
                    return false;
                date = function.getDate();
                if (function.getValidity() == 0 || function.getOutOfDate() != 0) return false;
            }
            return true;
        });
        m_table->SetCellText(row, kDone, checkText(done));
        m_table->SetCellText(row, kDate, done ? toQt(date) : QString(""));
    }
}

void CompAggregateStageDialog::loadOptionValues()
{
    EconGlobalParameters* parameters = optionParameters();
    if (!parameters) return;
    m_values.numSimulations = parameters->getEconSdNumSim();
    m_values.minIntervals = parameters->getMinSdOrds();
    m_values.maxIntervals = parameters->getMaxSdOrds();
    m_values.traceLevel = parameters->getEconTraceLevel();
    m_values.writeStructDetails = parameters->getEconStrucDetails();
    m_values.appendTrace = parameters->getEconTraceStageDamage();
    m_values.appendStdDevTrace = parameters->getEconTraceStdDev();
    m_values.appendStructDetail = parameters->getAppendStrucDetail();
    m_values.separators = parameters->getSeparators();
}

int CompAggregateStageDialog::ComputeCmd()
{
    if (!m_selection->AnySelected()) return 1;
    AggDamStatusDialog* status = keptCompanion(*this, g_status, kStatusTag);
    if (!getStudy() || !status) return 1;
    status->StartRun(*this);

    // Disabled before events are let through below, since a second click handled there would start
    // another run inside this one.
    SetCommandState("ComputeCmd", false);
    // This object and the next last until the method returns, so they are still in place during
    // EndRun.
    ComputationInputBlock block(status);
    ScopedRunningComputation running(*status);
    // A copy taken before the loop, because UnselectRow changes the selection while the rows are
    // being worked through.
    const std::vector<int> rows = m_selection->SelectedRows();
    const int total = static_cast<int>(rows.size());
    int counter = 0;
    for (int row : rows) {
        // A new engine for each row, so the result text, cancel state and replaced functions
        // reported below belong to this row alone.
        StageDamageRun engine;
        // The structures are drawn on every processor; this thread reads them, shows the lines
        // and hears Cancel.
        engine.setWorkerCount(zebos::usableProcessors());
        // The switches are read before events are let through, so a tick changed at that moment
        // cannot alter this row's run.
        const int useRisk = isCheckOn(*m_table, row, kUseRisk) ? 1 : 0;
        const int useReachNames = isCheckOn(*m_table, row, kUseReachNames) ? 1 : 0;
        const int useReferenceFlood = isCheckOn(*m_table, row, kUseReferenceFlood) ? 1 : 0;
        kit::letEventsThrough();

        const std::string plan = m_table->FindCellText(row, kPlan).toStdString();
        const std::string year = m_table->FindCellText(row, kYear).toStdString();
        // The engine reads the switches of the plan and year back from the study.
        // Switches that cannot be stored would let the engine compute with others: the row fails.
        int code = 0;
        if (EconPyParameters* switches = switchParameters())
            code = switches->writeByNames(plan, year, useReachNames, useReferenceFlood, useRisk);
        std::string failure = code != 0 ? std::string(statusCodeText(code)) : std::string();

        // Rows whose switches could not be stored are begun and counted too, so three selected
        // rows always number 1 to 3 of 3.
        status->BeginRow(plan, year, ++counter, total);
        status->Redraw();

        if (code == 0) {
            code = engine.run(plan, year);
            failure = engine.resultText();
        }
        // Done whatever the outcome: a failed or cancelled row has to be selected again to be
        // computed again.
        m_selection->UnselectRow(row);
        // What the run replaced that the user had typed, imported or shared, each by name.
        for (const std::string& line : engine.replacedFunctionLines(StepAudience::Window, getStudy()->getDirectory()))
            status->AppendText(toQt("\n" + line));
        // This code and the next come with a detail the step text needs. Its presence is tested
        // before it is dereferenced, and without it the engine's own text stands alone.
        if (code == StageDamageCodes::kBuiltFunctionOutOfDate && engine.outOfDateBuiltFunction()) {
            failure += "\n" + builtFunctionStep(StepAudience::Window, getStudy()->getDirectory(),
                                                *engine.outOfDateBuiltFunction(), plan, year);
        }
        if (code == StageDamageCodes::kNoStageRange && engine.reachWithoutStageRange()) {
            failure += "\n" + stageSourcesStep(StepAudience::Window, getStudy()->getDirectory(), plan, year,
                                               engine.reachWithoutStageRange()->stream,
                                               engine.reachWithoutStageRange()->reach);
        }
        // Has to stay ahead of the plain success branch, which would otherwise mark the cancelled
        // row done with the current time. The loop then goes on to the next selected row.
        if (code == 0 && engine.cancelled()) {
            // A cancelled run stores nothing although it answers 0: the row keeps what it showed.
            status->AppendText(messageText("StageDamageCancelled"));
            status->Redraw();
        } else if (code == 0) {
            status->RowSucceeded();
            // Set from the engine's answer without reading the functions back; the next fillTable
            // judges the row by what is stored.
            m_table->SetCellText(row, kDone, checkText(true));
            m_table->SetCellText(row, kDate, normalFormatNow());
        } else {
            // The row's done mark and date are left as they were, and the remaining rows still
            // run.
            status->RowFailed(code, failure);
            kit::beep();
        }
    }
    status->EndRun();
    m_selection->Apply();
    return 1;
}

int CompAggregateStageDialog::SdOptions()
{
    if (!keptCompanion(*this, m_options, kOptionsTag)) return 1;
    placeAtOffset(*m_options, *this);
    // The options window works on its own copy, set anew each time, so edits from an earlier
    // cancelled opening do not come back. Until the answer is OK, m_values stays untouched.
    m_options->values = m_values;
    if (m_options->RunModal() != kit::kAnswerOk) return 1;
    m_values = m_options->values;
    if (EconGlobalParameters* parameters = optionParameters()) {
        // In memory, where the engine reads them; the study's close stores them.
        parameters->setEconSdNumSim(m_values.numSimulations);
        parameters->setMinSdOrds(m_values.minIntervals);
        parameters->setMaxSdOrds(m_values.maxIntervals);
        parameters->setEconTraceLevel(m_values.traceLevel);
        parameters->setEconStrucDetails(m_values.writeStructDetails);
        parameters->setEconTraceStageDamage(m_values.appendTrace);
        parameters->setEconTraceStdDev(m_values.appendStdDevTrace);
        parameters->setAppendStrucDetail(m_values.appendStructDetail);
        parameters->setSeparators(m_values.separators);
    }
    return 1;
}

void registerEconomicsWindows()
{
    using kit::registerClass;
    registerClass<CompAggregateStageDialog>("CompAggregateStageDialog", "Dialog");
    registerClass<AggDamStatusDialog>("AggDamStatusDialog", "Dialog");
    registerClass<SdOptionsConfirm>("SdOptionsConfirm", "Confirm");
}
