#include "DbfFileSingleRecord.h"

#include "StatusCodes.h"

DbfFileSingleRecord::DbfFileSingleRecord() : mp_ownNavigator(std::make_unique<RecordNavigatorManager>())
{
    mp_ownNavigator->setTable(this);
    setRecordNavigator(mp_ownNavigator.get());
}

DbfFileSingleRecord::~DbfFileSingleRecord()
{
    setRecordNavigator(nullptr);
}

int DbfFileSingleRecord::writeSingleRecord()
{
    DATA4* table = getTable();
    if (table == nullptr)
        return failWith(kStatusFileError);
    if (positionAt(1) != 0) {
        d4top(table);
        if (d4appendStart(table, 0) != r4success || d4append(table) != r4success)
            return failWith(kStatusFileError);
        positionAt(1);
    }
    return assignFieldsToRecord();
}
