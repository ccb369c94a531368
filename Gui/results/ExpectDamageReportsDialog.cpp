/*
 * Runs the chooser from which the expected-damage reports and the warning log are opened. A
 * clicked toggle leaves its tag in m_current, and that tag, with the summary choice for two of the
 * toggles, decides which boxes are enabled, which window class ReportClass names and whether
 * CanDisplayReport allows the command. The reach box depends on the stream box and is refilled
 * when a stream is chosen. DisplayReport gathers the chosen names, checks that the study holds the
 * data the report needs and passes the names to the new window. The last function registers the
 * window classes of the results part.
 */
#include "ExpectDamageReportsDialog.h"

#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"
#include "ExpectReports.h"
#include "EquivDamageReportsDialog.h"
#include "ExpectPlots.h"
#include "ExpectReachReports.h"
#include "ImportExportDialogs.h"
#include "ImportSidDialog.h"
#include "ProjectPerformanceDialog.h"
#include "ResultChoosers.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"

#include "ClassRegistry.h"
#include "FileOpener.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "HostServices.h"
#include "PlanList.h"
#include "StreamList.h"
#include "Study.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The boxes a kind of result needs.
struct BoxNeeds {
    // needsOf fills these by position, so their order must stay as it is.
    bool plan, year, stream, reach;
};

// The first matching line wins. "Categories" with the summary "Reaches" gives plan and year, with
// "Plans" the year alone; the tags not named here, such as "MonteCarlo" or "StageFunction", fall
// through to all four boxes.
BoxNeeds needsOf(const QString& toggle, const QString& summary)
{
    if (toggle == "DataManagement" || toggle == "WarningLog" || toggle == "ByPlan") return {false, false, false, false};
    if (toggle == "Analysis") return {true, false, false, false};
    if (toggle == "Categories" || toggle == "Reduced") return {summary == "Reaches", true, false, false};
    return {true, true, true, true};
}

} // namespace

// Each tag is both the name of a toggle in the form and the value m_current is compared with, so a
// renamed tag must change in needsOf, ReportClass and DisplayReport as well.
const QStringList& ExpectDamageReportsDialog::ToggleTags()
{
    static const QStringList tags = {"DataManagement", "MonteCarlo",     "WarningLog", "DischargeFunction",
                                     "StageFunction",  "DamageFunction", "DamageReduced", "ByPlan",
                                     "Analysis",       "Categories",     "Reduced"};
    return tags;
}

void ExpectDamageReportsDialog::LoadInit(QWidget* form)
{
    // Without "ReportInfo" the box and label pointers are not set here; setPair and
    // CanDisplayReport therefore accept null ones.
    QWidget* info = kit::findItem<QWidget>(form, "ReportInfo");
    if (info) {
        m_plan = DescriptionCombobox::FromTag(info, "Plan");
        m_stream = DescriptionCombobox::FromTag(info, "Stream");
        m_reach = DescriptionCombobox::FromTag(info, "Reach");
        m_year = kit::findItem<QComboBox>(info, "Year");
    }
    Dialog::LoadInit(form);
    if (info) {
        m_planLabel = kit::findItem<QLabel>(info, "pTag");
        m_streamLabel = kit::findItem<QLabel>(info, "sTag");
        m_reachLabel = kit::findItem<QLabel>(info, "rTag");
        m_yearLabel = kit::findItem<QLabel>(info, "yTag");
    }
    for (DescriptionCombobox* box : {m_plan, m_stream, m_reach})
        if (box) box->SetNotify([this](ComboboxBase& changed, int kind) {
                if (kind == 3 || kind == 5) SelectionChanged(&changed);
            });
    // The year box is a plain Qt combobox and reports through its own signal. That signal also
    // comes when code changes the index, not only when the user does.
    if (m_year)
        connect(m_year, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { SelectionChanged(m_year); });
    BindChooser(ToggleTags(), "MonteCarlo");
    enableBoxes();
}

void ExpectDamageReportsDialog::Open()
{
    // Filled before the command states are brought up to date, because CanDisplayReport reads the
    // current index of each enabled box.
    fillBoxes();
    UpdateCommandStates();
    Dialog::Open();
}

void ExpectDamageReportsDialog::fillBoxes()
{
    Study* study = getStudy();
    fillDescriptionBox(m_plan, study ? study->mp_planList.get() : nullptr, DbfFileZbDataManager::kOrderNameSort);
    fillDescriptionBox(m_stream, study ? study->mp_streamList.get() : nullptr, DbfFileZbDataManager::kOrderName);
    // No list is given yet: the reaches belong to a stream, and fillReaches supplies them once one
    // is chosen.
    fillDescriptionBox(m_reach, nullptr, DbfFileZbDataManager::kOrderName);
    fillYearBox(m_year);
}

// The filter is set on the study's own reach list, not on a copy, and the box is then filled from
// that list.
void ExpectDamageReportsDialog::fillReaches()
{
    Study* study = getStudy();
    DamageReachList* reaches = study ? study->mp_damageReachList.get() : nullptr;
    // The reaches of the chosen stream alone: a stream the filter cannot find lists none.
    if (reaches && reaches->setStreamFilterByName(trimmedTrailingBlanks(chosenText(m_stream).toStdString())) != 0)
        reaches = nullptr;
    fillDescriptionBox(m_reach, reaches, DbfFileZbDataManager::kOrderName);
}

void ExpectDamageReportsDialog::SelectionChanged(QWidget* box)
{
    // The stream's reaches come when a stream is chosen, not while its list is browsed.
    if (box == m_stream && m_stream->count() > 0 && m_stream->currentIndex() >= 0 && !m_stream->view()->isVisible())
        fillReaches();
    // Done for a change in any box, since a plan or year alone can complete the selection.
    UpdateCommandStates();
}

// Makes the toggles exclusive by hand: the clicked one is checked, the others are cleared.
// m_current is set first because enableBoxes reads it.
void ExpectDamageReportsDialog::ReportTypeClicked(const QString& tag)
{
    m_current = tag;
    for (const QString& other : ToggleTags()) {
        auto* toggle = FindItem<QAbstractButton>(other);
        if (!toggle) continue;
        // Keeps setChecked from sending the toggle's signals, which could lead back into this
        // handling while the loop is still running.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(other == tag);
    }
    if (m_summary) m_summary->setEnabled(tag == "Categories" || tag == "Reduced");
    enableBoxes();
    UpdateCommandStates();
}

void ExpectDamageReportsDialog::SummaryInfoChanged()
{
    // For the other toggles the summary choice has no say in the boxes. Going from "Plans" to
    // "Reaches" under "Categories" switches the plan box on.
    if (m_current == "Categories" || m_current == "Reduced") enableBoxes();
    UpdateCommandStates();
}

void ExpectDamageReportsDialog::setPair(QWidget* box, QLabel* label, bool on)
{
    if (box) box->setEnabled(on);
    if (label) label->setEnabled(on);
}

// More than appearance: CanDisplayReport asks for a choice only in enabled boxes, so a box wrongly
// left enabled can hold the command back.
void ExpectDamageReportsDialog::enableBoxes()
{
    const BoxNeeds needs = needsOf(m_current, SummaryChoice());
    if (m_summary) m_summary->setEnabled(m_current == "Categories" || m_current == "Reduced");
    setPair(m_plan, m_planLabel, needs.plan);
    setPair(m_year, m_yearLabel, needs.year);
    setPair(m_stream, m_streamLabel, needs.stream);
    setPair(m_reach, m_reachLabel, needs.reach);
}

// Toggles with one report come from the map; "Categories" and "Reduced" also need the summary, so
// "Reduced" with "Reaches" gives "ExpectReport13". The result is empty for "WarningLog", which has
// no report window, and for a summary that is neither of the two.
QString ExpectDamageReportsDialog::ReportClass() const
{
    static const std::map<QString, QString> single = {
        {"DataManagement", "ExpectReport1"},    {"MonteCarlo", "ExpectReport2"},     {"DischargeFunction", "ExpectReport14"},
        {"StageFunction", "ExpectReprot16"},    {"DamageFunction", "ExpectReport15"}, {"DamageReduced", "ExpectReport17"},
        {"ByPlan", "ExpectReport5"},            {"Analysis", "ExpectReport6"},
    };
    if (auto found = single.find(m_current); found != single.end()) return found->second;
    const QString summary = SummaryChoice();
    if (m_current == "Categories") return summary == "Plans" ? "ExpectReport8" : summary == "Reaches" ? "ExpectReport10" : "";
    if (m_current == "Reduced") return summary == "Plans" ? "ExpectReport11" : summary == "Reaches" ? "ExpectReport13" : "";
    return {};
}

bool ExpectDamageReportsDialog::CanDisplayReport() const
{
    // A report window this release does not have yet cannot open.
    const QString className = ReportClass();
    if (m_current != "WarningLog" && !className.isEmpty() && !isWindowClassRegistered(className)) return false;
    // A missing or disabled box counts as chosen. Under "Analysis" only the plan box is enabled,
    // so a plan is enough.
    auto chosen = [](const QComboBox* box) { return !box || !box->isEnabled() || box->currentIndex() >= 0; };
    return chosen(m_plan) && chosen(m_reach) && chosen(m_year) && chosen(m_stream);
}

bool ExpectDamageReportsDialog::hasCategories() const
{
    Study* study = getStudy();
    return study && study->mp_damageCategoryList && study->mp_damageCategoryList->getRecordCount() > 0;
}

int ExpectDamageReportsDialog::DisplayReport()
{
    ReportSelection selection = chosenPlanAndYear(m_plan, m_year);
    selection.streamName = chosenText(m_stream).toStdString();
    selection.reachName = chosenText(m_reach).toStdString();

    // Handled before the checks on results and categories, since the log needs neither.
    if (m_current == "WarningLog") {
        openWarningLog();
        return 1;
    }
    if (m_current == "MonteCarlo") {
        Study* study = getStudy();
        // The Monte Carlo report needs a stored result for exactly this plan, year, stream and
        // reach, and one computed with uncertainty. Either failing ends in a notice and no window.
        EADResult result;
        if (!study || !study->mp_theEadResultsAssignedManager ||
            study->mp_theEadResultsAssignedManager->getResultByNames(result, selection.planName, selection.year,
                                                                     selection.streamName, selection.reachName, "") != 0) {
            ::showNotice(messageText("PlanNotOpened").toStdString());
            return 1;
        }
        int uncertainty = 0;
        double probability = 0, damage = 0;
        result.getRunParameters(uncertainty, probability, damage);
        if (!uncertainty) {
            ::showNotice(messageText("MonteCarloNeedsUncertainty").toStdString());
            return 1;
        }
    }
    // Both groups need at least one damage category but answer differently: the per-reach reports
    // show a notice and return 1, the summaries beep, ask and return 0. The remaining reports go
    // on without this check.
    const bool perReach = m_current == "DamageFunction" || m_current == "DamageReduced";
    const bool summary = m_current == "ByPlan" || m_current == "Analysis" || m_current == "Categories" || m_current == "Reduced";
    if (perReach && !hasCategories()) {
        ::showNotice(messageText("NoCategoriesNoReport").toStdString());
        return 1;
    }
    if (summary && !hasCategories()) {
        kit::beep();
        askUser(this, messageText("NoDamageCategories"), 0, 0);
        return 0;
    }
    const QString className = ReportClass();
    if (className.isEmpty()) return 1;
    openReport(className, selection);
    return 1;
}

void ExpectDamageReportsDialog::openReport(const QString& className, const ReportSelection& selection)
{
    // The class of report 16 carries the other spelling; its entry is "ExpectReport16".
    const QString entry = className == "ExpectReprot16" ? QString("ExpectReport16") : className;
    // The callback holds the selection by reference, so it must run before DisplayReport returns.
    // A window that is not an ExpectReportWindow is left without a selection.
    openResultWindow("ExpectedReports", entry, *this,
                     [&selection](kit::Window& window) {
                         if (auto* report = dynamic_cast<ExpectReportWindow*>(&window)) report->SetSelection(selection);
                     },
                     ResultPlacement::Centred);
}

void ExpectDamageReportsDialog::openWarningLog()
{
    Study* study = getStudy();
    if (!study) return;
    const QString path = QString::fromStdString(study->logs().warnings().getPath());
    // Override cursors stack in Qt, so this one needs exactly one restore. It comes before the
    // message boxes, which would otherwise show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool there = !path.isEmpty() && QFileInfo(path).isFile();
    const bool opened = there && kit::openLocalFile(path);
    QApplication::restoreOverrideCursor();
    // A log that is not there is told apart from one that would not open; opened is false in both
    // cases, so there is tested first.
    if (!there) showMessageBox(this, "ZEB Notice", messageText("NoWarningLog", {path}));
    else if (!opened) showMessageBox(this, "ZEB Notice", messageText("WarningLogNotOpened", {path}));
}

// CanDisplayReport refuses a report whose class name is not registered, so a new report window
// needs its registration as well as its entry in ReportClass.
void registerResultsWindows()
{
    using kit::registerClass;
    registerClass<EADStatusDialog>("EADStatusDialog", "Dialog");
    registerClass<EvalPlansByYearDialog>("EvalPlansByYearDialog", "Dialog");
    registerClass<EquivalAnnualDamgDialog>("EquivalAnnualDamgDialog", "Dialog");
    registerClass<ExpectDamageReportsDialog>("ExpectDamageReportsDialog", "Dialog");
    registerExpectReports();
    registerImportExportWindows();
    registerImportSidWindow();
    registerProjectPerformanceWindows();
    registerExpectReachReports();
    registerExpectPlots();
    registerEquivalentReportWindows();
}
