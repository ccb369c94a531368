/*
 * Builds the table's own navigator, connects both ways, and disconnects it before destruction.
 */
#include "DbfFileGeneric.h"

DbfFileGeneric::DbfFileGeneric() : mp_ownNavigator(std::make_unique<RecordNavigatorManager>())
{
    mp_ownNavigator->setTable(this);
    setRecordNavigator(mp_ownNavigator.get());
}

DbfFileGeneric::~DbfFileGeneric()
{
    setRecordNavigator(nullptr);
}
