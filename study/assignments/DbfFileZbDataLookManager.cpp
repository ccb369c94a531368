/*
 * Moves one object at a time between a table record and a ZbObjectDataLook, adding the assignment
 * ids and the reference count to the columns the base manager handles. bindFields settles which
 * key columns the level has, and both conversion methods work from those indexes, so it has to run
 * before they do. Reads position the table, load the record and convert it; writes prepare the
 * object, convert it and store the record. A status of 0 means success.
 */
#include "DbfFileZbDataLookManager.h"

#include "CurrentDate.h"
#include "DamagedFiles.h"
#include "StatusCodes.h"

namespace {

const char* const kKeyDescriptions[DbfFileZbDataLookManager::kKeyFieldCount] = {
    "PLAN ID", "YEAR ID", "STREAM ID", "REACH ID", "CATEGORY ID", "NUM REFS"};

// Looks at no more than the first 33 characters and counts spaces and zero bytes as nothing, so an
// empty name or one made of padding gives false.
bool hasVisibleCharacter(const std::string& name)
{
    const std::size_t n = std::min<std::size_t>(name.size(), 33);
    for (std::size_t i = 0; i < n; ++i) {
        if (name[i] != ' ' && name[i] != '\0') return true;
    }
    return false;
}

}  // namespace

DbfFileZbDataLookManager::DbfFileZbDataLookManager() = default;

bool DbfFileZbDataLookManager::levelBinds(char level, KeyField which)
{
    switch (level) {
    case 'P': return which == kPlan || which == kNumRefs;
    case 'Y': return which == kPlan || which == kYear || which == kNumRefs;
    case 'S': return which == kPlan || which == kYear || which == kStream || which == kNumRefs;
    case 'R': return which != kCategory;
    case 'C': return true;
    // This level skips year and stream and has no count column, so the conversions below leave the
    // object's count alone.
    case 'E': return which == kPlan || which == kReach;
    default: return false;
    }
}

void DbfFileZbDataLookManager::bindFields()
{
    // Indexes of an earlier binding must go first: a level binds part of the keys, and the
    // conversions take a negative index to mean that the column is absent.
    for (int& index : m_keyField) index = -1;
    DbfFileZbDataManager::bindFields();
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (levelBinds(m_level, static_cast<KeyField>(i))) m_keyField[i] = findFieldByDescription(kKeyDescriptions[i]);
    }
}

int DbfFileZbDataLookManager::recordToLookObject(ZbObjectDataLook& object)
{
    const int rc = recordToObject(object);
    auto value = [this](int which, int& out) {
        if (m_keyField[which] < 0) return;
        if (DbfFieldValue* field = getField(m_keyField[which])) out = field->getInt();
    };
    // The object's present ids are the starting values, because setLookupIds sets all five at
    // once. At level 'Y' the plan and year come from the record, while stream, reach and category
    // go back in unchanged.
    int ids[5] = {object.getPlanId(), object.getYearId(), object.getStreamId(), object.getReachId(),
                  object.getCategoryId()};
    for (int i = 0; i < 5; ++i) value(i, ids[i]);
    object.setLookupIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    int count = object.getNumRefs();
    value(kNumRefs, count);
    if (m_keyField[kNumRefs] >= 0) object.setNumRefs(count);
    return rc;
}

int DbfFileZbDataLookManager::lookObjectToRecord(ZbObjectDataLook& object)
{
    const int rc = objectToRecord(object);
    const int values[kKeyFieldCount] = {object.getPlanId(), object.getYearId(), object.getStreamId(),
                                        object.getReachId(), object.getCategoryId(), object.getNumRefs()};
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (m_keyField[i] < 0) continue;
        if (DbfFieldValue* field = getField(m_keyField[i])) field->setInt(values[i]);
    }
    return rc;
}

int DbfFileZbDataLookManager::readLookObjectAt(int recordNo, ZbObjectDataLook& object)
{
    // Clearing comes before positioning, so after a failed move or read the object is empty and
    // does not show the previous record.
    object.clear();
    if (const int rc = positionAt(recordNo)) return failWith(rc);
    if (const int rc = readRecord()) return failWith(rc);
    return recordToLookObject(object);
}

int DbfFileZbDataLookManager::readCurrentLookObject(ZbObjectDataLook& object)
{
    return readLookObjectAt(currentRecordNo(), object);
}

int DbfFileZbDataLookManager::readLookObjectById(int id, ZbObjectDataLook& object)
{
    int recordNo = -1;
    // recordNo is not used afterwards: readRecord relies on the search having left the table on
    // the record found. Whatever code the search gave goes to failWith, and the caller sees
    // kStatusNotFound.
    if (const int rc = findRecordById(id, recordNo)) {
        failWith(rc);
        return kStatusNotFound;
    }
    if (const int rc = readRecord()) return failWith(rc);
    return recordToLookObject(object);
}

int DbfFileZbDataLookManager::readLookObjectByName(std::string_view name, ZbObjectDataLook& object)
{
    int recordNo = -1;
    if (const int rc = findRecordByName(name, recordNo)) {
        failWith(rc);
        return kStatusNotFound;
    }
    if (const int rc = readRecord()) return failWith(rc);
    return recordToLookObject(object);
}

int DbfFileZbDataLookManager::prepareLookObjectForWrite(ZbObjectDataLook& object, int& decision)
{
    // Taken before prepareObjectForWrite, so the test sees the name as the caller passed it. The
    // default name further down uses the id the object has after that call.
    const bool named = hasVisibleCharacter(object.getName());
    int rc = prepareObjectForWrite(object, decision);
    if (decision == 1) {
        // The default name is cut to the name's width.
        if (!named) static_cast<void>(object.setName(m_selection.defaultName(object.getId(), 33)));
        object.setNumRefs(1);
    }
    // Validation runs when preparation succeeded, so the first failure is the one returned. The
    // flag and the date are set on failure too.
    if (rc == 0) rc = object.validateFields();
    object.setOutOfDate(0);
    object.stampDate();
    return rc;
}

int DbfFileZbDataLookManager::appendLookObject(ZbObjectDataLook& object)
{
    setAppendFlag(0);
    int decision = 0;
    int rc = prepareLookObjectForWrite(object, decision);
    // The decision is 1 for a new record. It becomes the append flag and the argument of
    // storeRecord, so both must come from this one call.
    setAppendFlag(decision);
    if (rc == 0) rc = lookObjectToRecord(object);
    if (rc == 0) rc = storeRecord(decision);
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int DbfFileZbDataLookManager::prepareLookObjectAt(int recordNo, ZbObjectDataLook& object)
{
    if (const int rc = positionAt(recordNo)) return failWith(rc);
    int decision = 0;
    resolveObject(object, decision);
    object.stampDate();
    return object.validateFields();
}

int DbfFileZbDataLookManager::replaceLookObjectAt(int recordNo, ZbObjectDataLook& object)
{
    if (const int rc = prepareLookObjectAt(recordNo, object)) return failWith(rc);
    if (const int rc = lookObjectToRecord(object)) return failWith(rc);
    setAppendFlag(0);
    return failWith(writeRecord(0));
}

int DbfFileZbDataLookManager::invalidateByReach(int reachId)
{
    FIELD4* reach = getFieldHandleByDescription("REACH ID");
    FIELD4* validity = getFieldHandleByDescription("VALIDITY");
    if (!reach || !validity || !m_table) return failWith(kStatusFileError);
    int marked = 0;
    // Walks the table record by record. d4top on an empty table and d4skip past the last record
    // give a positive code, which ends the loop without counting as a failure; errors are
    // negative.
    int rc = d4top(m_table);
    for (; rc == 0 && marked == 0 && !d4eof(m_table); rc = d4skip(m_table, 1))
        if (f4long(reach) == reachId) marked = f4assignLong(validity, 0);
    // Done before the result is tested, since some records may already be marked when the scan
    // fails.
    invalidateList();
    // A mark that was not taken or not written back (a failed move) fails the marking.
    if (marked != 0 || rc < 0) return failWith(kStatusFileError);
    // The memo file is compressed once packing has succeeded. Packing removes records flagged as
    // deleted, so record numbers held from before may no longer fit.
    if (writeChecked(getPath(), [this]() { return d4pack(m_table); }) != 0 ||
        writeChecked(getPath(), [this]() { return d4memoCompress(m_table); }) != 0)
        return failWith(kStatusFileError);
    return 0;
}
