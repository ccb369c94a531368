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

bool RowMark::take() { return std::exchange(m_marked, false); }
