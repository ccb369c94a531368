#pragma once
// The profile set that the ASCII import fills while it reads the records of one set: besides
// the set itself, for each profile the index of the data-record field that holds its stage and
// of the field that holds its discharge (as the import's field splitter numbers them).

#include "Wsp.h"

#include <vector>

class WSPimportExport : public Wsp {
public:
    // The set with its standard probabilities, its arrays freed; no columns.
    WSPimportExport();
    ~WSPimportExport() override;

    void setStageColumn(int profile, int fieldIndex);
    void setFlowColumn(int profile, int fieldIndex);
    // 0 for a profile index below 0 or above the column count; else the field index (-1 when
    // never set; an index equal to the count gives the next slot's -1, or 0 without a slot).
    int getStageColumn(int profile) const;
    int getFlowColumn(int profile) const;
    // Room for the profile index (capacity profile + 10, every new slot -1); returns the capacity.
    int reserveColumns(int profile);
    void clearColumns();

    int getStageColumnCount() const { return m_stageCount; }
    int getFlowColumnCount() const { return m_flowCount; }
    int getColumnCapacity() const { return m_capacity; }

private:
    static int columnAt(const std::vector<int>& columns, int count, int profile);

    int m_stageCount = 0;
    int m_flowCount = 0;
    int m_capacity = 0;
    std::vector<int> m_stageColumns;
    std::vector<int> m_flowColumns;
};
