/*
 * Counts composite records by skipping through the relation until a nonzero code.
 */
#include "StructureQuery.h"

int StructureQuery::countRecords()
{
    m_count = 0;
    RELATE4* relation = getRelation();
    if (!relation) return 0;
    for (int rc = relate4top(relation); rc == 0; rc = relate4skip(relation, 1)) ++m_count;
    return m_count;
}
