#pragma once
// A table that holds exactly one record of settings (study parameters, computation options,
// next ids). The record is rewritten in place: position on record 1, or add it when the table
// is empty, then assign every field object by type.

#include "DbfFileManager.h"
#include "RecordNavigatorManager.h"

#include <memory>

class DbfFileSingleRecord : public DbfFileManager {
public:
    DbfFileSingleRecord();
    ~DbfFileSingleRecord() override;

    RecordNavigatorManager* getNavigator() const { return mp_ownNavigator.get(); }

protected:
    // Positions the table on record 1 and, when there is none, adds it; then assigns every
    // field object to that record by type and writes the record back: 0, or the code of the
    // failed step. The field objects must hold the values already.
    [[nodiscard]] int writeSingleRecord();

private:
    std::unique_ptr<RecordNavigatorManager> mp_ownNavigator;
};
