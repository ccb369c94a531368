/*
 * Ties each save to a restore through object lifetime; null skips both.
 */
#include "CompanionWindows.h"


#include "DbfFileZbDataManager.h"

KeptListPosition::KeptListPosition(DbfFileZbDataManager* list) : m_list(list)
{
    if (m_list) m_list->savePosition();
}

KeptListPosition::~KeptListPosition()
{
    if (m_list) m_list->restorePosition();
}
