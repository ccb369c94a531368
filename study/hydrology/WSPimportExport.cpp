/*
 * Keeps, for stages and for discharges, one list that maps a profile index to a data-record field.
 * Both lists share one capacity and grow together when a setter meets an index beyond it, while
 * each keeps its own count.
 */
#include "WSPimportExport.h"

WSPimportExport::WSPimportExport() { freeArrays(); }

WSPimportExport::~WSPimportExport() { clearColumns(); }

int WSPimportExport::reserveColumns(int profile)
{
    // Index 12 in an empty set gives capacity 22; entries already stored survive the resize.
    if (profile >= m_capacity) {
        m_capacity = profile + 10;
        m_stageColumns.resize(static_cast<std::size_t>(m_capacity), -1);
        m_flowColumns.resize(static_cast<std::size_t>(m_capacity), -1);
    }
    return m_capacity;
}

void WSPimportExport::setStageColumn(int profile, int fieldIndex)
{
    if (profile < 0) return;
    reserveColumns(profile);
    // The count is the highest index set plus one, so skipped profiles count too and keep -1.
    if (m_stageCount < profile + 1) m_stageCount = profile + 1;
    m_stageColumns[static_cast<std::size_t>(profile)] = fieldIndex;
}

void WSPimportExport::setFlowColumn(int profile, int fieldIndex)
{
    if (profile < 0) return;
    reserveColumns(profile);
    if (m_flowCount < profile + 1) m_flowCount = profile + 1;
    m_flowColumns[static_cast<std::size_t>(profile)] = fieldIndex;
}

int WSPimportExport::columnAt(const std::vector<int>& columns, int count, int profile)
{
    if (profile < 0 || profile > count) return 0;
    if (profile >= static_cast<int>(columns.size())) return 0;
    return columns[static_cast<std::size_t>(profile)];
}

int WSPimportExport::getStageColumn(int profile) const { return columnAt(m_stageColumns, m_stageCount, profile); }
int WSPimportExport::getFlowColumn(int profile) const { return columnAt(m_flowColumns, m_flowCount, profile); }

// Afterwards the lookups answer 0 for every index until a setter runs again.
void WSPimportExport::clearColumns()
{
    m_stageColumns.clear();
    m_flowColumns.clear();
    m_stageCount = 0;
    m_flowCount = 0;
    m_capacity = 0;
}
