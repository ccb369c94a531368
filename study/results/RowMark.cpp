/*
 * Accumulates a report row's state: each noted result is put to the shared ResultCurrency and can
 * only raise the mark, noteRow folds a summed row in, and take empties both flags.
 */
#include "RowMark.h"

#include "ResultCurrency.h"

#include <utility>

bool RowMark::note(EADResult& result) { return noteOutOfDate(!mp_currency->isCurrent(result)); }

bool RowMark::note(const EquivalentResults& result) { return noteOutOfDate(!mp_currency->isCurrent(result)); }

bool RowMark::noteOutOfDate(bool outOfDate)
{
    m_marked = m_marked || outOfDate;
    return outOfDate;
}

void RowMark::noteRow(const RowMark& row)
{
    noteOutOfDate(row.marked());
    m_missing = m_missing || row.missing();
}

bool RowMark::take()
{
    m_missing = false;
    return std::exchange(m_marked, false);
}
