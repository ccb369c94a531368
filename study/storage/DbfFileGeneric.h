#pragma once
// A plain row table (profile probabilities, per-plan-and-year options), moved through with a
// plain record navigator.

#include "DbfFileManager.h"
#include "RecordNavigatorManager.h"

#include <memory>

class DbfFileGeneric : public DbfFileManager {
public:
    DbfFileGeneric();
    ~DbfFileGeneric() override;

    RecordNavigatorManager* getNavigator() const { return mp_ownNavigator.get(); }

private:
    std::unique_ptr<RecordNavigatorManager> mp_ownNavigator;
};
