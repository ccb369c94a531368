#include "ExpectDamageReportsDialog.h"

#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"
#include "ExpectReports.h"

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
    bool plan, year, stream, reach;
};

BoxNeeds needsOf(const QString& toggle, const QString& summary)
{
    if (toggle == "DataManagement" || toggle == "WarningLog" || toggle == "ByPlan") return {false, false, false, false};
    if (toggle == "Analysis") return {true, false, false, false};
    if (toggle == "Categories" || toggle == "Reduced") return {summary == "Reaches", true, false, false};
    return {true, true, true, true};
}

QString selectedTitle(const QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
}

} // namespace

const QStringList& ExpectDamageReportsDialog::ToggleTags()
{
    static const QStringList tags = {"DataManagement", "MonteCarlo",     "WarningLog", "DischargeFunction",
                                     "StageFunction",  "DamageFunction", "DamageReduced", "ByPlan",
                                     "Analysis",       "Categories",     "Reduced"};
    return tags;
}

void ExpectDamageReportsDialog::LoadInit(QWidget* form)
{
    QWidget* info = form->findChild<QWidget*>("ReportInfo");
    if (info) {
        m_plan = DescriptionCombobox::FromTag(info, "Plan");
        m_stream = DescriptionCombobox::FromTag(info, "Stream");
        m_reach = DescriptionCombobox::FromTag(info, "Reach");
        m_year = info->findChild<QComboBox*>("Year");
    }
    m_summary = form->findChild<QGroupBox*>("SummaryInfo");
    Dialog::LoadInit(form);
    if (info) {
        m_planLabel = info->findChild<QLabel*>("pTag");
        m_streamLabel = info->findChild<QLabel*>("sTag");
        m_reachLabel = info->findChild<QLabel*>("rTag");
        m_yearLabel = info->findChild<QLabel*>("yTag");
    }
    for (DescriptionCombobox* box : {m_plan, m_stream, m_reach})
        if (box) box->SetNotify([this](ComboboxBase& changed, int kind) {
                if (kind == 3 || kind == 5) SelectionChanged(&changed);
            });
    if (m_year)
        connect(m_year, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { SelectionChanged(m_year); });
    for (const QString& tag : ToggleTags())
        if (auto* toggle = FindItem<QAbstractButton>(tag))
            connect(toggle, &QAbstractButton::clicked, this, [this, tag] { ReportTypeClicked(tag); });
    if (m_summary)
        for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
            connect(member, &QAbstractButton::toggled, this, [this](bool on) {
                if (on) SummaryInfoChanged();
            });
    m_current = "MonteCarlo";
    InstallCommands({
        {"DisplayReport", [this](kit::Window&) { return DisplayReport(); },
         [this](kit::Window&) { return CanDisplayReport(); }},
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
    });
    enableBoxes();
}

void ExpectDamageReportsDialog::Open()
{
    fillBoxes();
    UpdateCommandStates();
    Dialog::Open();
}

void ExpectDamageReportsDialog::fillBoxes()
{
    Study* study = getStudy();
    for (ComboboxBase* box : {static_cast<ComboboxBase*>(m_plan), static_cast<ComboboxBase*>(m_stream),
                              static_cast<ComboboxBase*>(m_reach)})
        if (box) box->RemoveAllValues();
    if (m_year) {
        const QSignalBlocker quiet(m_year);
        m_year->clear();
    }
    if (!study) return;
    const QSignalBlocker quietPlan(m_plan);
    const QSignalBlocker quietStream(m_stream);
    auto fill = [](DescriptionCombobox* box, DbfFileZbDataManager* list, int order) {
        if (!box || !list) return;
        for (const ZbObjectDataIndexed& entry : list->getRecordList(order)) {
            if (entry.getId() <= 0) break;
            box->AppendValue({QString::fromStdString(trimmedTrailingBlanks(entry.getName())), entry.getId(),
                              QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
        }
        box->SelectIndex(-1);
    };
    fill(m_plan, study->mp_planList.get(), DbfFileZbDataManager::kOrderNameSort);
    fill(m_stream, study->mp_streamList.get(), DbfFileZbDataManager::kOrderName);
    if (m_reach) m_reach->SelectIndex(-1);
    if (m_year && study->mp_yearList) {
        const QSignalBlocker quiet(m_year);
        YearList& years = *study->mp_yearList;
        years.setOrder(DbfFileZbDataManager::kOrderName);
        for (int more = years.goFirst(); more == 0; more = years.goNext()) {
            Year year;
            if (years.readCurrent(year) != 0) continue;
            if (year.getYear() > 0) m_year->addItem(QString::number(year.getYear()));
        }
        m_year->setCurrentIndex(-1);
    }
}

void ExpectDamageReportsDialog::fillReaches()
{
    Study* study = getStudy();
    if (!m_reach) return;
    {
        const QSignalBlocker quiet(m_reach);
        m_reach->RemoveAllValues();
        if (study && study->mp_damageReachList) {
            DamageReachList& reaches = *study->mp_damageReachList;
            reaches.setStreamFilterByName(trimmedTrailingBlanks(selectedTitle(m_stream).toStdString()));
            for (const ZbObjectDataIndexed& entry : reaches.getRecordList(DbfFileZbDataManager::kOrderName)) {
                if (entry.getId() <= 0) break;
                m_reach->AppendValue({QString::fromStdString(trimmedTrailingBlanks(entry.getName())), entry.getId(),
                                      QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
            }
        }
        m_reach->SelectIndex(-1);
    }
}

void ExpectDamageReportsDialog::SelectionChanged(QWidget* box)
{
    // The stream's reaches come when a stream is chosen, not while its list is browsed.
    if (box == m_stream && m_stream->count() > 0 && m_stream->currentIndex() >= 0 && !m_stream->view()->isVisible())
        fillReaches();
    UpdateCommandStates();
}

void ExpectDamageReportsDialog::ReportTypeClicked(const QString& tag)
{
    m_current = tag;
    for (const QString& other : ToggleTags()) {
        auto* toggle = FindItem<QAbstractButton>(other);
        if (!toggle) continue;
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(other == tag);
    }
    if (m_summary) m_summary->setEnabled(tag == "Categories" || tag == "Reduced");
    enableBoxes();
    UpdateCommandStates();
}

void ExpectDamageReportsDialog::SummaryInfoChanged()
{
    if (m_current == "Categories" || m_current == "Reduced") enableBoxes();
    UpdateCommandStates();
}

QString ExpectDamageReportsDialog::SummaryChoice() const
{
    if (!m_summary) return {};
    for (QRadioButton* member : m_summary->findChildren<QRadioButton*>())
        if (member->isChecked()) return member->objectName();
    return {};
}

void ExpectDamageReportsDialog::setPair(QWidget* box, QLabel* label, bool on)
{
    if (box) box->setEnabled(on);
    if (label) label->setEnabled(on);
}

void ExpectDamageReportsDialog::enableBoxes()
{
    const BoxNeeds needs = needsOf(m_current, SummaryChoice());
    if (m_summary) m_summary->setEnabled(m_current == "Categories" || m_current == "Reduced");
    setPair(m_plan, m_planLabel, needs.plan);
    setPair(m_year, m_yearLabel, needs.year);
    setPair(m_stream, m_streamLabel, needs.stream);
    setPair(m_reach, m_reachLabel, needs.reach);
}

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
    ReportSelection selection;
    if (m_plan && m_plan->currentIndex() >= 0) {
        const ComboboxValue plan = m_plan->ValueAt(m_plan->currentIndex());
        selection.planName = plan.title.toStdString();
        selection.planDescription = plan.description.toStdString();
    }
    selection.year = selectedTitle(m_year).toStdString();
    selection.streamName = selectedTitle(m_stream).toStdString();
    selection.reachName = selectedTitle(m_reach).toStdString();

    if (m_current == "WarningLog") {
        openWarningLog();
        return 1;
    }
    if (m_current == "MonteCarlo") {
        Study* study = getStudy();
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
    try {
        QString tag = kit::hasDictionary("ExpectedReports") ? kit::dictionaryText("ExpectedReports", entry) : QString();
        if (tag.isEmpty()) tag = entry;
        kit::Window* window = kit::loadWindow(tag);
        if (auto* report = dynamic_cast<ExpectReportWindow*>(window)) report->SetSelection(selection);
        if (MainDialog* main = MainDialog::Instance()) window->SetLeader(main);
        window->PlaceOver(this);
        window->Open();
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
    }
}

void ExpectDamageReportsDialog::openWarningLog()
{
    Study* study = getStudy();
    if (!study) return;
    const QString path = QString::fromStdString(study->logs().warnings().getPath());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool there = !path.isEmpty() && QFileInfo(path).isFile();
    const bool opened = there && kit::openLocalFile(path);
    QApplication::restoreOverrideCursor();
    if (!there) showMessageBox(this, "ZEB Notice", messageText("NoWarningLog", {path}));
    else if (!opened) showMessageBox(this, "ZEB Notice", messageText("WarningLogNotOpened", {path}));
}

void registerResultsWindows()
{
    using kit::registerClass;
    registerClass<EADStatusDialog>("EADStatusDialog", "Dialog",
                                   {{"EADStatus"}, {"Text", "Percent", "Calculation"}, {"CloseCmd", "Cancel"}, {}});
    registerClass<EvalPlansByYearDialog>("EvalPlansByYearDialog", "Dialog",
                                         {{"EvalPlansByYear"},
                                          {"Container", "Chance", "Residual", "EvalPlansByYear"},
                                          {"CloseCmd", "SelectAllCmd", "ComputeCmd"},
                                          {"EadRowSkipped"}});
    registerClass<EquivalAnnualDamgDialog>("EquivalAnnualDamgDialog", "Dialog",
                                           {{"EquivalAnnualDamg"},
                                            {"EquivAnnualDamage", "ProjectLife", "DiscountRate"},
                                            {"CloseCmd", "SelectAllCmd", "ComputeCmd"},
                                            {}});
    QStringList items = {"ReportInfo", "pTag",          "sTag",    "rTag",   "yTag",   "Plan",  "Stream",
                         "Reach",      "Year",          "GeneralInfo", "DmgRchSummary", "Damage", "SummaryType",
                         "SummaryInfo", "Plans",        "Reaches"};
    items << ExpectDamageReportsDialog::ToggleTags();
    registerClass<ExpectDamageReportsDialog>(
        "ExpectDamageReportsDialog", "Dialog",
        {{"ExpectedDamageReports"},
         items,
         {"DisplayReport", "CloseCmd"},
         {"PlanNotOpened", "MonteCarloNeedsUncertainty", "NoCategoriesNoReport", "NoDamageCategories", "NoWarningLog",
          "WarningLogNotOpened"}});
    registerExpectReports();
}
