/*
 * Tests the current record of one table against a wanted number. The source field is only
 * remembered here: matching looks at the filtered field and the wanted value, so whoever uses the
 * source must pass its value to setWantedValue.
 */
#include "NavigatorFilter.h"

#include "DbfFileManager.h"
#include "StatusCodes.h"

void NavigatorFilter::setSourceField(DbfFileManager* manager, int fieldIndex)
{
    m_sourceManager = manager;
    m_sourceField = fieldIndex;
}

void NavigatorFilter::setFilteredField(DbfFileManager* manager, int fieldIndex)
{
    m_filteredManager = manager;
    m_filteredField = fieldIndex;
}

int NavigatorFilter::setSourceFieldByDescription(DbfFileManager* manager, std::string_view description)
{
    int index = manager ? manager->findFieldByDescription(description) : -1;
    // Stored even when the lookup gave -1, so a failed call replaces the earlier field.
    setSourceField(manager, index);
    return index < 0 ? failWith(kStatusBadIndex) : kStatusOk;
}

int NavigatorFilter::setFilteredFieldByDescription(DbfFileManager* manager, std::string_view description)
{
    int index = manager ? manager->findFieldByDescription(description) : -1;
    setFilteredField(manager, index);
    return index < 0 ? failWith(kStatusBadIndex) : kStatusOk;
}

DbfFieldValue* NavigatorFilter::getSourceFieldValue() const
{
    return m_sourceManager ? m_sourceManager->getField(m_sourceField) : nullptr;
}

DbfFieldValue* NavigatorFilter::getFilteredFieldValue() const
{
    return m_filteredManager ? m_filteredManager->getField(m_filteredField) : nullptr;
}

int NavigatorFilter::matchesCurrentRecord()
{
    FIELD4* handle = m_filteredManager ? m_filteredManager->getFieldHandle(m_filteredField) : nullptr;
    // Comes before the wanted value is looked at, so a missing field fails even an open filter and
    // leaves m_last unchanged.
    if (handle == nullptr)
        return 0;
    m_last = static_cast<int>(f4long(handle));
    return (m_wanted < 1 || m_last == m_wanted) ? 1 : 0;
}
