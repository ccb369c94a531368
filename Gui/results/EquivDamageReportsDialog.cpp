/*
 * Lets the user choose a report kind and a summary, and turns the pair into the class name of the
 * window to open. Every change of kind or summary first decides whether the plan box is enabled
 * and then refreshes the commands, as a report can be displayed only when an enabled plan box has
 * a selection. Displaying hands the chosen plan to the new window, which needs it to fill its
 * header and table.
 */
#include "EquivDamageReportsDialog.h"

#include "EquivReports.h"
#include "ResultChoosers.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "DamageCategoryList.h"
#include "KeptListPosition.h"
#include "PlanList.h"
#include "Study.h"
#include "TextUtil.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

const QStringList& EquivDamageReportsDialog::ToggleTags()
{
    static const QStringList tags = {"DataManagement", "Reduced", "Categories"};
    return tags;
}

void EquivDamageReportsDialog::LoadInit(QWidget* form)
{
    QWidget* info = form->findChild<QWidget*>("ReportInfo");
    if (info) m_plan = DescriptionCombobox::FromTag(info, "Plan");
    Dialog::LoadInit(form);
    if (info) m_planLabel = info->findChild<QLabel*>("pTag");
    if (m_plan) m_plan->SetNotify([this](ComboboxBase&, int kind) {
            if (kind != 0) UpdateCommandStates();
        });
    BindChooser(ToggleTags(), "DataManagement");
    // Matches the initial kind "DataManagement", which covers the whole study and so needs neither
    // a summary choice nor a plan.
    if (m_summary) m_summary->setEnabled(false);
    enablePlan(false);
}

void EquivDamageReportsDialog::Open()
{
    Study* study = getStudy();
    PlanList* plans = study ? study->mp_planList.get() : nullptr;
    {
        // The inner block limits the keeper's life to the filling, which walks through the study's
        // shared plan list.
        const KeptListPosition kept(plans);
        fillDescriptionBox(m_plan, plans, DbfFileZbDataManager::kOrderNameSort);
    }
    UpdateCommandStates();
    Dialog::Open();
}

void EquivDamageReportsDialog::enablePlan(bool on)
{
    if (m_plan) m_plan->setEnabled(on);
    if (m_planLabel) m_planLabel->setEnabled(on);
}

void EquivDamageReportsDialog::ReportTypeClicked(const QString& tag)
{
    m_current = tag;
    for (const QString& other : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(other)) {
            // Without the blocker, checking the toggles from code would send their signals and
            // could lead back into this method.
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(other == tag);
        }
    const bool summary = tag != "DataManagement";
    if (m_summary) m_summary->setEnabled(summary);
    // A plan is needed only for the reaches of one plan; "Reduced" with "Plans" lists them all and
    // leaves the box disabled.
    enablePlan(summary && SummaryChoice() == "Reaches");
    UpdateCommandStates();
}

void EquivDamageReportsDialog::SummaryInfoChanged()
{
    enablePlan(SummaryChoice() == "Reaches");
    UpdateCommandStates();
}

bool EquivDamageReportsDialog::CanDisplayReport() const
{
    return !m_plan || !m_plan->isEnabled() || m_plan->currentIndex() >= 0;
}

// Kind and summary together give the class: "Reduced" with "Reaches" gives "EquivReport5",
// "Categories" with "Plans" gives "EquivReport6". The result is empty while a summary is needed
// but not chosen, and DisplayReport then opens nothing.
QString EquivDamageReportsDialog::ReportClass() const
{
    if (m_current == "DataManagement") return "EquivReport1";
    const QString summary = SummaryChoice();
    if (summary.isEmpty()) return {};
    if (m_current == "Reduced") return summary == "Plans" ? "EquivReport3" : "EquivReport5";
    if (m_current == "Categories") return summary == "Plans" ? "EquivReport6" : "EquivReport8";
    return {};
}

int EquivDamageReportsDialog::DisplayReport()
{
    const ReportSelection selection = chosenPlanAndYear(m_plan, nullptr);
    Study* study = getStudy();
    if (!study || !study->mp_damageCategoryList || study->mp_damageCategoryList->getRecordCount() <= 0) {
        kit::beep();
        askUser(this, messageText("NoDamageCategories"), 0, 0);
        return 0;
    }
    const QString className = ReportClass();
    if (className.isEmpty()) return 1;
    openResultWindow("EquivReports", className, *this,
                     [&selection](kit::Window& window) {
                         // The report's Open reads the plan from this selection, so the window
                         // must have it by then. A window of another class is left without one.
                         if (auto* report = dynamic_cast<ExpectReportWindow*>(&window)) report->SetSelection(selection);
                     },
                     ResultPlacement::Centred);
    return 1;
}

// Registers the chooser together with the report windows it opens; the class names returned by
// ReportClass have to be among the latter.
void registerEquivalentReportWindows()
{
    QStringList items = {"ReportInfo", "pTag", "Plan", "GeneralInfo", "SummaryType", "SummaryInfo", "Plans", "Reaches"};
    items << EquivDamageReportsDialog::ToggleTags();
    kit::registerClass<EquivDamageReportsDialog>(
        "EquivDamageReportsDialog", "Dialog",
        {{"EquivDamageReports"}, items, {"DisplayReport", "CloseCmd"}, {"NoDamageCategories"}});
    registerEquivReports();
}
