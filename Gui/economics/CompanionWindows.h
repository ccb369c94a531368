#pragma once
// What the structure inventory windows share with their companions: a study list's position kept
// across a lookup, so that no window disturbs the lists other windows walk.

#include "KitFailure.h"
#include "WindowBases.h"

class DbfFileZbDataManager;

// Saves the list's position (order and record) and restores it when it goes (nothing for none).
class KeptListPosition {
public:
    explicit KeptListPosition(DbfFileZbDataManager* list);
    ~KeptListPosition();
    KeptListPosition(const KeptListPosition&) = delete;
    KeptListPosition& operator=(const KeptListPosition&) = delete;

private:
    DbfFileZbDataManager* m_list;
};
