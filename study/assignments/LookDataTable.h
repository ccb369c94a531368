#pragma once
// What the data tables of the assigned functions share: the study's id counter of the kind, the
// record conversions that carry the whole object when it is of the table's kind, and the reads of
// a record into an object at the current record, at a record number, by name and by id.

#include "DbfFileZbDataLookManager.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"

#include <string_view>

template <class Object, NextIdCounter Counter>
class LookDataTable : public DbfFileZbDataLookManager {
public:
    LookDataTable() { setStudyIdCounter(Counter); }

    // The whole object travels with the record conversions when it is of the table's kind.
    [[nodiscard]] int recordToLookObject(ZbObjectDataLook& object) override
    {
        if (auto* typed = dynamic_cast<Object*>(&object)) return recordToObject(*typed);
        return DbfFileZbDataLookManager::recordToLookObject(object);
    }
    [[nodiscard]] int lookObjectToRecord(ZbObjectDataLook& object) override
    {
        if (auto* typed = dynamic_cast<Object*>(&object)) return objectToRecord(*typed);
        return DbfFileZbDataLookManager::lookObjectToRecord(object);
    }

    // The typed conversions and reads below stand beside the untyped ones of the base, which
    // still serve an object of any kind.
    using DbfFileZbDataLookManager::objectToRecord;
    using DbfFileZbDataLookManager::readCurrentObject;
    using DbfFileZbDataLookManager::readObjectAt;
    using DbfFileZbDataLookManager::readObjectById;
    using DbfFileZbDataLookManager::readObjectByName;
    using DbfFileZbDataLookManager::recordToObject;

    // The record buffer into the object and back.
    [[nodiscard]] virtual int recordToObject(Object& object) = 0;
    [[nodiscard]] virtual int objectToRecord(Object& object) = 0;

protected:
    // Reads the current record into the object: 0, or the failed read's code (13 without a
    // table, 31 off the records).
    [[nodiscard]] int readCurrentObject(Object& object)
    {
        if (!m_table) return failWith(kStatusFileError);
        if (!hasCurrentRecord()) return failWith(kStatusNoCurrentRecord);
        if (const int rc = readRecord()) return failWith(rc);
        return failWith(recordToObject(object));
    }
    [[nodiscard]] int readObjectAt(int recordNo, Object& object)
    {
        if (const int rc = positionAt(recordNo)) return failWith(rc);
        return readCurrentObject(object);
    }
    // 43 when absent.
    [[nodiscard]] int readObjectByName(std::string_view name, Object& object)
    {
        int recordNo = -1;
        if (findRecordByName(name, recordNo) != 0) return failWith(kStatusNotFound);
        return readCurrentObject(object);
    }
    [[nodiscard]] int readObjectById(int id, Object& object)
    {
        int recordNo = -1;
        if (findRecordById(id, recordNo) != 0) return failWith(kStatusNotFound);
        return readCurrentObject(object);
    }
};
