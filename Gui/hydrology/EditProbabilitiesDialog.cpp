#include "EditProbabilitiesDialog.h"

#include "ProfileTableEditor.h"

#include "HostWindows.h"
#include "ResultWindowBases.h"
#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "NumberFormat.h"

#include "Study.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"


void EditProbabilitiesDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_table = Table::FromTag(*this, "ProbabilityValues");
    useProfileTableEditor(*m_table);
    m_table->GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
    InstallCommands({
        {"CancelCmd", [this](kit::Window&) { return Finish(); }, {}},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, {}},
    });
}

void EditProbabilitiesDialog::Open()
{
    m_table->SetRowCount(0);
    Study* study = getStudy();
    const WspProbabilities* current = study ? study->mp_wspProbabilities.get() : nullptr;
    const int count = current ? current->getCount() : 0;
    // One row more than the list, so a probability can be added below the last one.
    m_table->SetRowCount(count + 1);
    for (int row = 0; row < count; ++row) m_table->SetCellText(row, 0, ErrorConfirm::FormatValue(current->getProbability(row)));
    RunModal([this] { Dialog::Open(); });
}

std::vector<double> EditProbabilitiesDialog::TableProbabilities() const
{
    std::vector<double> values;
    double value = 0.0;
    for (int row = 0; row < m_table->GetRowCount() && row < kMaximumProbabilities; ++row) {
        if (!kit::readNumber(m_table->GetCellText(row, 0), value)) break;
        values.push_back(value);
    }
    return values;
}

int EditProbabilitiesDialog::Save()
{
    m_table->CommitEdit();
    const std::vector<double> values = TableProbabilities();
    Study* study = getStudy();
    WspStandardProbabilities* standard = study ? study->mp_wspStandardProbabilities.get() : nullptr;
    WspProbabilities* current = study ? study->mp_wspProbabilities.get() : nullptr;
    if (!standard || !current) return Finish();

    // Both lists as they were, put back when a table refuses the new list.
    const WspProbabilities standardBefore(standard->getList());
    const WspProbabilities currentBefore(*current);
    const int n = static_cast<int>(values.size());
    standard->getList().setProbabilities(n, values.data());
    int rc = standard->save();
    if (rc == 0) {
        current->setProbabilities(n, values.data());
        rc = current->writeTable();
        if (rc != 0) {
            standard->getList().copyFrom(standardBefore);
            // The failed write's code is the one told; the earlier list is put back as far as it goes.
            static_cast<void>(standard->save());
        }
    }
    if (rc != 0) {
        standard->getList().copyFrom(standardBefore);
        current->copyFrom(currentBefore);
        showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
        return 1;
    }
    return Finish();
}

int EditProbabilitiesDialog::Finish()
{
    CanClose(0);
    Close();
    DeferDelete();
    return 1;
}

int EditProbabilitiesDialog::HookClose()
{
    DeferDelete();
    return 0;
}
