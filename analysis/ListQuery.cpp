#include "ListQuery.h"

ListQuery::ListQuery() { m_rowCount = kRowsFromRelation; }

ListQuery::~ListQuery() = default;

int ListQuery::run()
{
    m_currentItem = 0;
    m_currentRow = 0;
    // A query the engine could not read selects nothing.
    if (mp_relation == nullptr || m_queryStatus != 0) return 1;
    return relate4top(mp_relation) == r4success ? 0 : 1;
}

const char* ListQuery::nextItem()
{
    if (mp_master != nullptr && m_currentItem < m_columnCount) {
        ++m_currentItem;
        FIELD4* field = d4fieldJ(mp_master, static_cast<short>(m_currentItem + 1));
        if (field != nullptr) return f4str(field);
        return nullptr;
    }
    m_currentItem = 0;
    return nullptr;
}

int ListQuery::nextRow()
{
    m_currentItem = 0;
    if (mp_relation == nullptr) return 0;
    // Any answer other than a step forward ends the reading (an engine failure must not
    // keep a reader going for ever).
    if (relate4skip(mp_relation, 1) != r4success) {
        run();
        return 0;
    }
    ++m_currentRow;
    return 1;
}

DropdownList::DropdownList(const std::string& query, DATA4* master, DATA4* slave, const std::string& masterExpression,
                           TAG4* slaveTag)
{
    m_columnCount = 2;
    m_currentRow = 0;
    m_currentItem = 0;
    mp_master = master;
    if (master == nullptr) return;
    mp_relation = relate4init(master);
    if (mp_relation == nullptr) return;
    relate4createSlave(mp_relation, slave, masterExpression.c_str(), slaveTag);
    m_queryStatus = relate4querySet(mp_relation, query.c_str());
}

DropdownList::~DropdownList()
{
    // Freeing a relation over tables it does not close releases memory only.
    if (mp_relation != nullptr) static_cast<void>(relate4free(mp_relation, 0));
    mp_relation = nullptr;
}
