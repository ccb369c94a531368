#include "EquivDamageReportsDialog.h"

#include "EquivReports.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "DamageCategoryList.h"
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
    m_summary = form->findChild<QGroupBox*>("SummaryInfo");
    Dialog::LoadInit(form);
    if (info) m_planLabel = info->findChild<QLabel*>("pTag");
    if (m_plan) m_plan->SetNotify([this](ComboboxBase&, int kind) {
            if (kind != 0) UpdateCommandStates();
        });
    for (const QString& tag : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(tag))
            connect(toggle, &QAbstractButton::clicked, this, [this, tag] { ReportTypeClicked(tag); });
    if (m_summary)
        for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
            connect(member, &QAbstractButton::toggled, this, [this](bool on) {
                if (on) SummaryInfoChanged();
            });
    m_current = "DataManagement";
    InstallCommands({
        {"DisplayReport", [this](kit::Window&) { return DisplayReport(); },
         [this](kit::Window&) { return CanDisplayReport(); }},
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
    });
    if (m_summary) m_summary->setEnabled(false);
    enablePlan(false);
}

void EquivDamageReportsDialog::Open()
{
    if (m_plan) {
        const QSignalBlocker quiet(m_plan);
        m_plan->RemoveAllValues();
        Study* study = getStudy();
        if (study && study->mp_planList) {
            PlanList& plans = *study->mp_planList;
            plans.savePosition();
            plans.setOrder(DbfFileZbDataManager::kOrderNameSort);
            for (int more = plans.goFirst(); more == 0; more = plans.goNext()) {
                Plan plan;
                if (plans.readCurrent(plan) != 0) continue;
                m_plan->AppendValue({QString::fromStdString(trimmedTrailingBlanks(plan.getName())), plan.getId(),
                                     QString::fromStdString(trimmedTrailingBlanks(plan.getDescription()))});
            }
            plans.restorePosition();
        }
        m_plan->SelectIndex(-1);
    }
    UpdateCommandStates();
    Dialog::Open();
}

void EquivDamageReportsDialog::enablePlan(bool on)
{
    if (m_plan) m_plan->setEnabled(on);
    if (m_planLabel) m_planLabel->setEnabled(on);
}

QString EquivDamageReportsDialog::SummaryChoice() const
{
    if (!m_summary) return {};
    for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
        if (member->isChecked()) return member->objectName();
    return {};
}

void EquivDamageReportsDialog::ReportTypeClicked(const QString& tag)
{
    m_current = tag;
    for (const QString& other : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(other)) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(other == tag);
        }
    const bool summary = tag != "DataManagement";
    if (m_summary) m_summary->setEnabled(summary);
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
    ReportSelection selection;
    if (m_plan && m_plan->currentIndex() >= 0) {
        const ComboboxValue plan = m_plan->ValueAt(m_plan->currentIndex());
        selection.planName = plan.title.toStdString();
        selection.planDescription = plan.description.toStdString();
    }
    Study* study = getStudy();
    if (!study || !study->mp_damageCategoryList || study->mp_damageCategoryList->getRecordCount() <= 0) {
        kit::beep();
        askUser(this, messageText("NoDamageCategories"), 0, 0);
        return 0;
    }
    const QString className = ReportClass();
    if (className.isEmpty()) return 1;
    try {
        QString tag = kit::hasDictionary("EquivReports") ? kit::dictionaryText("EquivReports", className) : QString();
        if (tag.isEmpty()) tag = className;
        kit::Window* window = kit::loadWindow(tag);
        if (auto* report = dynamic_cast<ExpectReportWindow*>(window)) report->SetSelection(selection);
        if (MainDialog* main = MainDialog::Instance()) window->SetLeader(main);
        window->PlaceOver(this);
        window->Open();
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
    }
    return 1;
}

void registerEquivalentReportWindows()
{
    QStringList items = {"ReportInfo", "pTag", "Plan", "GeneralInfo", "SummaryType", "SummaryInfo", "Plans", "Reaches"};
    items << EquivDamageReportsDialog::ToggleTags();
    kit::registerClass<EquivDamageReportsDialog>(
        "EquivDamageReportsDialog", "Dialog",
        {{"EquivDamageReports"}, items, {"DisplayReport", "CloseCmd"}, {"NoDamageCategories"}});
    registerEquivReports();
}
