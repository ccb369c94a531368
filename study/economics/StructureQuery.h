#pragma once
// The relation of the structure inventory with the count of records its last count found.

#include "QueryRelation.h"

class StructureQuery : public QueryRelation {
public:
    // The composite records of the relation that pass its query, from the top: the count,
    // also kept. 0 without a relation.
    [[nodiscard]] int countRecords();
    int getCount() const { return m_count; }

private:
    int m_count = 0;
};
