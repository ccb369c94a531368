#include "KeptListPosition.h"

#include "DbfFileZbDataManager.h"

KeptListPosition::KeptListPosition(DbfFileZbDataManager* list) : m_list(list)
{
    if (m_list) m_list->savePosition();
}

KeptListPosition::~KeptListPosition()
{
    // A position that cannot be given back was told by the list; the keeper has no one to tell.
    if (m_list) static_cast<void>(m_list->restorePosition());
}
