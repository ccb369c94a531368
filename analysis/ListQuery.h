#pragma once
// Reports that read their rows straight from a relation of the storage engine: a ListQuery
// hands out, for every composite record of the relation, the master table's fields from the
// second on; a DropdownList builds such a relation (a data table of assignable functions as
// master, its lookup table as slave, a query over ids) and hands out each function's name
// and description.

#include "QueryObject.h"

#include "xbase.h"

#include <string>

class ListQuery : public QueryObject {
public:
    // The row count of a relation-driven report: as many rows as the relation gives.
    static constexpr int kRowsFromRelation = -1;

    ListQuery();
    ~ListQuery() override;

    // Positions the relation on its first composite record: 0, or 1 when there is none.
    int run() override;
    // The next field of the master table's current record (the second field first), its
    // stored text blank-padded to the field width; null after the last column, and the
    // next call starts again at the first column.
    const char* nextItem() override;
    // The next composite record: 1; 0 at the end, rewound to the first record.
    int nextRow() override;

    DATA4* getMasterTable() const { return mp_master; }
    RELATE4* getRelation() const { return mp_relation; }

protected:
    DATA4* mp_master = nullptr;
    RELATE4* mp_relation = nullptr;
    // The answer of setting the query (0, or the engine's code for a query it could not read).
    int m_queryStatus = 0;
};

class DropdownList : public ListQuery {
public:
    // The relation over the master table with the slave (records whose slave tag key equals the
    // master expression) and the query. The tables stay open and owned by their managers.
    DropdownList(const std::string& query, DATA4* master, DATA4* slave, const std::string& masterExpression,
                 TAG4* slaveTag);
    // Frees the relation; the tables stay open.
    ~DropdownList() override;
};
