/*
 * Fills a one-choice table from a report and gives back the first cell of the chosen row.
 * SetSource has to come before Open, because Open reads its rows through ListReport, which a
 * derived chooser may replace.
 */
#include "FunctionCopyConfirm.h"

#include "Table.h"
#include "TableViews.h"

#include "Notices.h"

#include "QueryObject.h"
#include "TextUtil.h"

void FunctionCopyConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_table = Table::FromTag(*this, "CopyWSPTable");
    m_table->SetRowsSelectable(1);
    m_table->GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->GetCellView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_table->GetCellView(), &QAbstractItemView::doubleClicked, this, [this] { Answer(kit::kAnswerOk); });
    m_key = {};
}

void FunctionCopyConfirm::SetSource(FunctionKind* kind, const FunctionKey& key)
{
    m_kind = kind;
    m_key = key;
}

void FunctionCopyConfirm::Open()
{
    m_table->GetCellView()->clearSelection();
    // Emptied first, so that a missing report leaves no rows from the previous opening.
    m_table->SetRowCount(0);
    {
        // A drop-down report does not know its row count before it is read (-1): it is read to its end.
        if (std::unique_ptr<QueryObject> report = ListReport()) {
            const std::vector<std::vector<std::string>> rows = readReport(*report);
            for (std::size_t row = 0; row < rows.size(); ++row)
                for (std::size_t column = 0; column < rows[row].size(); ++column)
                    m_table->SetCellText(static_cast<int>(row), static_cast<int>(column),
                                         QString::fromStdString(trimmedTrailingBlanks(rows[row][column])));
            m_table->SetRowCount(static_cast<int>(rows.size()));
        }
    }
    Confirm::Open();
}

std::unique_ptr<QueryObject> FunctionCopyConfirm::ListReport()
{
    // Without a stream or a kind there is no report, and Open then shows an empty table.
    if (m_key.stream.empty() || !m_kind) return nullptr;
    return m_kind->functionsOfStream(m_key);
}

QString FunctionCopyConfirm::GetSelectedName() const
{
    if (!m_table || !m_table->GetCellView()->selectionModel()) return {};
    // The index may lie in any column; only its row counts, and the name is read from column 0.
    const QModelIndexList chosen = m_table->GetCellView()->selectionModel()->selectedIndexes();
    if (chosen.isEmpty()) return {};
    return m_table->GetCellText(chosen.first().row(), 0);
}

int FunctionCopyConfirm::Accept()
{
    // The name is tested rather than the selection, so a chosen row with an empty first cell is
    // refused too.
    if (GetSelectedName().isEmpty()) {
        kit::beep();
        return 0;
    }
    return Confirm::Accept();
}
