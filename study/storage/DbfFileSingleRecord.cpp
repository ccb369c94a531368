#include "DbfFileSingleRecord.h"

#include "DamagedFiles.h"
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
        // An empty table gets its record first.
        const int added = writeChecked(getPath(), [table]() {
            const int started = d4appendStart(table, 0);
            return started != r4success ? started : d4append(table);
        });
        if (added != r4success || positionAt(1) != 0)
            return failWith(kStatusFileError);
    }
    if (const int rc = assignFieldsToRecord())
        return rc;
    // The record is written back at once (a move onto it writes it without waiting for the
    // disk), so that a failed write is this call's code, not a later close's.
    return writeChecked(getPath(), [table]() { return d4go(table, 1); }) == r4success ? 0 : failWith(kStatusFileError);
}
