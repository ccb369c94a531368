/*
 * Edits the study's probabilities in a one-column table and stores them in two lists at once. Open
 * fills the table from the current list and runs modally; Save reads the table back, then either
 * reports a failure and stays open or ends in Finish. Finish and HookClose both schedule the
 * window's deletion, so a caller must not use its pointer after the close.
 */
#include "EditProbabilitiesDialog.h"

#include "ProfileTableEditor.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ResultWindowBases.h"
#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "NumberFormat.h"

#include "ProbabilityListsStore.h"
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
    // Going through zero rows drops the old cells, so the extra row at the end starts empty.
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
    // Cells "0.5", "0.1", "" and "0.01" give {0.5, 0.1}; reading also stops after
    // kMaximumProbabilities rows.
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
    // Without a study, or with either list absent, the window closes and nothing is stored.
    if (!standard || !current) return Finish();

    // Both lists or neither; the window stays open with the typed list when they were not stored.
    const ProbabilityListsOutcome stored = storeProbabilityLists(*standard, *current, values);
    if (stored.status != 0) {
        showMessageBox(this, "ZEB Error", messageText("ProbabilitiesNotStored", {stored.cause, stored.held}));
        return 1;
    }
    return Finish();
}

int EditProbabilitiesDialog::Finish()
{
    CanClose(0);
    Close();
    // The command is still running inside this window, so the deletion has to wait until it has
    // returned.
    DeferDelete();
    return 1;
}

int EditProbabilitiesDialog::HookClose()
{
    DeferDelete();
    return 0;
}
