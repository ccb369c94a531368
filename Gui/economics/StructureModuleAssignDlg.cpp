#include "StructureModuleAssignDlg.h"

#include "Comboboxes.h"
#include "EconomicLists.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"
#include "Notices.h"
#include "ProgramState.h"
#include "RecordEditorDialog.h"

#include "PlanList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

StructureModuleAssignManager* moduleManager()
{
    Study* study = getStudy();
    return study ? study->mp_structureModuleAssignedManager.get() : nullptr;
}

} // namespace

void StructureModuleAssignDlg::LoadInit(QWidget* form)
{
    m_plans = DescriptionCombobox::FromTag(form, "Plans");
    m_years = kit::findItem<QComboBox>(form, "Years");
    m_modules = kit::findItem<QListWidget>(form, "StructureModuleList");
    Dialog::LoadInit(form);
    // A plan or year chosen by the user shows its assignments; pending changes go without a word.
    m_plans->SetNotify([this](ComboboxBase&, int kind) {
        if ((kind == 3 || kind == 5) && !m_quiet) ReadAssignments();
    });
    if (m_years)
        connect(m_years, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_quiet) ReadAssignments();
        });
    if (m_modules)
        connect(m_modules, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_quiet) return;
            SetModified(1);
            UpdateCommandStates();
        });
    auto modified = [this](kit::Window&) { return IsModified() != 0; };
    InstallCommands({
        {"viewAssignments", [this](kit::Window&) { return ViewAssignments(); }, {}},
        {"CloseCmd", [this](kit::Window&) { return CloseCommand(); }, {}},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, modified},
        {"CancelCmd", [this](kit::Window&) { return CancelChanges(); }, modified},
    });
    SetModified(0);
}

void StructureModuleAssignDlg::FillLists()
{
    Study* study = getStudy();
    m_quiet = true;
    {
        const QSignalBlocker a(m_plans), b(m_years), c(m_modules);
        m_plans->clear();
        if (m_years) m_years->clear();
        if (m_modules) m_modules->clear();
        if (study) {
            for (const ComboboxValue& plan : namesInOrder(study->mp_planList.get(), DbfFileZbDataManager::kOrderNameSort))
                m_plans->AppendValue(plan);
            if (YearList* years = study->mp_yearList.get(); years && m_years) {
                // The orders the windows choose are tags of the table's own: the order cannot be refused.
                static_cast<void>(years->setOrder(DbfFileZbDataManager::kOrderName));
                Year year;
                for (int rc = years->goFirst(); rc == 0; rc = years->goNext())
                    if (years->readCurrent(year) == 0 && year.getId() > 0 && year.getYear() > 0)
                        m_years->addItem(QString::number(year.getYear()));
            }
            if (StructureModuleAssignManager* manager = moduleManager(); manager && m_modules)
                for (const ComboboxValue& module :
                     namesInOrder(manager->getModuleData(), DbfFileZbDataManager::kOrderNameSort))
                    m_modules->addItem(module.title);
        }
        m_plans->setCurrentIndex(-1);
        if (m_years) m_years->setCurrentIndex(-1);
        if (m_years && lastYearIndex >= 0 && lastYearIndex < m_years->count()) m_years->setCurrentIndex(lastYearIndex);
        if (lastPlanIndex >= 0 && lastPlanIndex < m_plans->count()) m_plans->setCurrentIndex(lastPlanIndex);
    }
    m_quiet = false;
}

void StructureModuleAssignDlg::Open()
{
    // Counted while the window is still a plain one: the lock counts no modal window.
    m_counted = parentWidget() != nullptr;
    if (m_counted) MainDialog::ChildOpened(this);
    FillLists();
    ReadAssignments();
    // Returns when the window is hidden, by whatever way it was closed (an opening inside the run
    // returns at once); nothing of a window deleted meanwhile is touched.
    if (RunModal([this] { Dialog::Open(); }) && !IsRunningModal()) Finish();
}

bool StructureModuleAssignDlg::ChosenNames(std::string& plan, std::string& year) const
{
    plan = m_plans && m_plans->currentIndex() >= 0 ? trimmedTrailingBlanks(m_plans->currentText().toStdString()) : "";
    year = m_years && m_years->currentIndex() >= 0 ? trimmedTrailingBlanks(m_years->currentText().toStdString()) : "";
    return !plan.empty() && !year.empty();
}

void StructureModuleAssignDlg::ReadAssignments()
{
    if (!m_modules) return;
    m_quiet = true;
    {
        const QSignalBlocker quiet(m_modules);
        m_modules->clearSelection();
        std::string plan, year;
        StructureModuleAssignManager* manager = moduleManager();
        if (manager && ChosenNames(plan, year))
            for (int row = 0; row < m_modules->count(); ++row) {
                QListWidgetItem* item = m_modules->item(row);
                if (manager->findAssignmentByNames(item->text().toStdString(), plan, year) == 0) item->setSelected(true);
            }
    }
    m_modules->viewport()->update();
    m_quiet = false;
    SetModified(0);
    UpdateCommandStates();
}

int StructureModuleAssignDlg::Save()
{
    std::string plan, year;
    StructureModuleAssignManager* manager = moduleManager();
    Study* study = getStudy();
    if (!manager || !study || !m_modules || !ChosenNames(plan, year)) return 1;
    bool failed = false;
    for (int row = 0; row < m_modules->count(); ++row) {
        const QListWidgetItem* item = m_modules->item(row);
        const std::string module = item->text().toStdString();
        if (item->isSelected() && manager->findAssignmentByNames(module, plan, year) != 0)
            failed = failed || manager->assignByNames(module, plan, year) != 0;
    }
    const int planId = study->mp_planList->findIdByName(plan);
    const int yearId = study->mp_yearList->findIdByName(year);
    for (int row = 0; row < m_modules->count(); ++row) {
        const QListWidgetItem* item = m_modules->item(row);
        const std::string module = item->text().toStdString();
        if (!item->isSelected() && manager->findAssignmentByNames(module, plan, year) == 0)
            failed = failed || manager->unassignById(manager->getModuleData()->findIdByName(module), planId, yearId) != 0;
    }
    if (failed) {
        // The window keeps its changes, so that the user sees what was not stored.
        kit::beep();
        showMessageBox(this, "ZEB Notice", "Not every module assignment could be stored.");
        return 1;
    }
    SetModified(0);
    return 1;
}

int StructureModuleAssignDlg::CancelChanges()
{
    if (askUser(this, messageText("ChangesLost"), 1, 0) == kit::kAnswerOk) ReadAssignments();
    return 1;
}

int StructureModuleAssignDlg::CloseCommand()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    CanClose(0);
    Close();
    return 1;
}

void StructureModuleAssignDlg::Close()
{
    Dialog::Close();
    Finish();
}

int StructureModuleAssignDlg::HookClose()
{
    // The lock is released once the window is hidden and its run has ended.
    Dialog::SetModified(0);
    return 0;
}

void StructureModuleAssignDlg::Finish()
{
    // Only a hidden window changes its modality: a shown one made modeless stays among the
    // toolkit's modal windows after it is hidden, and every other window stays blocked.
    if (isVisible()) return;
    // Modeless first: the lock counts no modal window.
    setWindowModality(Qt::NonModal);
    if (m_counted) MainDialog::ChildClosed(this);
    m_counted = false;
}

int StructureModuleAssignDlg::ViewAssignments()
{
    openReportEntry(*this, "AssignmentReports", "StructureModuleAssignments");
    return 1;
}
