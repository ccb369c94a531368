/*
 * Lets the user choose one of the performance reports and the plan or year it needs, then opens
 * that report's window. The toggles act as one group: ReportClicked switches the others off and
 * enables the boxes the report uses. CanDisplayReport asks for a choice just in enabled boxes, and
 * DisplayReport turns the toggle that is on into the name of the window to open. Open goes back to
 * "Stages" each time.
 */
#include "ProjectPerformanceDialog.h"

#include "PerformanceReports.h"
#include "ResultChoosers.h"

#include "Comboboxes.h"
#include "ComputationWindows.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "KeptListPosition.h"
#include "PlanList.h"
#include "Study.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

const QStringList& ProjectPerformanceDialog::ToggleTags()
{
    // The tags are both the names of the toggles in the form and the keys compared in Open,
    // ReportClicked and DisplayReport, so a change here has to be made there as well.
    static const QStringList tags = {"Stages", "DmgReach", "PlnDmgReach"};
    return tags;
}

void ProjectPerformanceDialog::LoadInit(QWidget* form)
{
    // The boxes and labels are looked up inside "Info", not in the whole form. If it is absent
    // their pointers are left alone, and later uses test for null.
    QWidget* info = kit::findItem<QWidget>(form, "Info");
    if (info) {
        m_plan = DescriptionCombobox::FromTag(info, "Plan");
        m_year = kit::findItem<QComboBox>(info, "Year");
    }
    Dialog::LoadInit(form);
    if (info) {
        m_planLabel = kit::findItem<QLabel>(info, "pTag");
        m_yearLabel = kit::findItem<QLabel>(info, "yTag");
    }
    if (m_plan) m_plan->SetNotify([this](ComboboxBase&, int kind) {
            if (kind != 0) UpdateCommandStates();
        });
    if (m_year) connect(m_year, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateCommandStates(); });
    // The tag is captured by value, since the loop variable is gone by the time the signal
    // arrives.
    for (const QString& tag : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(tag))
            connect(toggle, &QAbstractButton::toggled, this, [this, tag] { ReportClicked(tag); });
    InstallCommands(chooserCommands(*this, [this] { return DisplayReport(); }, [this] { return CanDisplayReport(); }));
}

void ProjectPerformanceDialog::Open()
{
    Study* study = getStudy();
    PlanList* plans = study ? study->mp_planList.get() : nullptr;
    {
        const KeptListPosition kept(plans);
        fillDescriptionBox(m_plan, plans, DbfFileZbDataManager::kOrderNameSort);
    }
    fillYearBox(m_year);
    for (const QString& tag : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(tag)) {
            // With the signal blocked, ReportClicked does not run while the toggles are half set.
            // The boxes therefore have to be enabled by hand below, in the state that belongs to
            // "Stages".
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(tag == "Stages");
        }
    enableChoosers(true, false);
    UpdateCommandStates();
    Dialog::Open();
}

void ProjectPerformanceDialog::enableChoosers(bool plan, bool year)
{
    // Each label follows its box, so the two look enabled or disabled together.
    for (QWidget* item : {static_cast<QWidget*>(m_plan), static_cast<QWidget*>(m_planLabel)})
        if (item) item->setEnabled(plan);
    for (QWidget* item : {static_cast<QWidget*>(m_year), static_cast<QWidget*>(m_yearLabel)})
        if (item) item->setEnabled(year);
}

void ProjectPerformanceDialog::ReportClicked(const QString& tag)
{
    for (const QString& other : ToggleTags()) {
        auto* toggle = FindItem<QAbstractButton>(other);
        if (other == tag || !toggle) continue;
        // Without the blocker, switching the others off would call this method again for their
        // tags and enable the wrong boxes.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(false);
    }
    // "Stages" needs a plan, "DmgReach" a plan and a year, and the last report covers every plan
    // and needs just a year.
    if (tag == "Stages") enableChoosers(true, false);
    else if (tag == "DmgReach") enableChoosers(true, true);
    else enableChoosers(false, true);
    UpdateCommandStates();
}

bool ProjectPerformanceDialog::isOn(const QString& tag) const
{
    auto* toggle = FindItem<QAbstractButton>(tag);
    return toggle && toggle->isChecked();
}

bool ProjectPerformanceDialog::CanDisplayReport() const
{
    // With no report chosen the command says what to choose.
    const QStringList& toggles = ToggleTags();
    if (std::none_of(toggles.begin(), toggles.end(), [this](const QString& tag) { return isOn(tag); })) return true;
    // A missing or disabled box counts as chosen, and index -1 means nothing is selected. With
    // "DmgReach" on, plan index 0 and year index -1 give false; with "Stages" on, the same indexes
    // give true because the year box is disabled.
    auto chosen = [](const QComboBox* box) { return !box || !box->isEnabled() || box->currentIndex() >= 0; };
    return chosen(m_plan) && chosen(m_year);
}

int ProjectPerformanceDialog::DisplayReport()
{
    ReportSelection selection = chosenPlanAndYear(m_plan, m_year);
    QString entry;
    if (isOn("Stages")) {
        Study* study = getStudy();
        // "Stages" disables the year box, so the command's rule cannot notice that a study has no
        // years. It is checked here, before a window is opened.
        if (!study || !study->mp_yearList || study->mp_yearList->getRecordCount() <= 0) {
            kit::beep();
            askUser(this, messageText("NoYears"), 0, 0);
            return 1;
        }
        entry = "StagesReport";
    } else if (isOn("DmgReach")) {
        entry = "ReachReport";
    } else if (isOn("PlnDmgReach")) {
        entry = "plnDmgRchReport";
    } else {
        // Reached when no toggle is on, the case in which CanDisplayReport leaves the command
        // enabled.
        showMessageBox(this, "ZEB Notice", messageText("ChoosePerformanceReport"));
        return 1;
    }
    // The selection is captured by reference, so the function must be called before
    // openResultWindow returns. The report reads the selection in its Open, so it has to be set
    // before that.
    openResultWindow("PerformanceReports", entry, *this,
                     [&selection](kit::Window& window) {
                         if (auto* report = dynamic_cast<ExpectReportWindow*>(&window)) report->SetSelection(selection);
                     },
                     ResultPlacement::AtOffset);
    return 1;
}

void registerProjectPerformanceWindows()
{
    kit::registerClass<ProjectPerformanceDialog>("ProjectPerformanceDialog", "Dialog");
    // Registers the report windows as well, so the caller needs this one call for the chooser and
    // its reports.
    registerPerformanceReports();
}
