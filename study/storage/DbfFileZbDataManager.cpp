/*
 * Finds, reads, adds, replaces and deletes the records of a table keyed by id and name, and
 * exchanges them with callers as ZbObjectData. The navigator holds the current record and the
 * sorted list, while searches and id work drive the engine directly, so a search result has to be
 * passed on with goToRecord. Values travel through the field objects (readRecord and
 * recordToObject, objectToRecord and writeRecord) or are read straight from the record through
 * field handles. Both routes need bindFields and bindExtraFields to have run. A write first
 * settles id and target record, then fills the field objects, then writes, and marks the list
 * stale where its content changes.
 */
#include "DbfFileZbDataManager.h"

#include "DamagedFiles.h"
#include "HostServices.h"
#include "IdArray.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Indexed by the order number in setOrder, so the sequence of these texts has to agree with the
// kOrder constants.
const char* const kOrderDescriptions[] = {"ID", "NAME", "NEW RECORD", "SORT", "ID SORT", "NAME SORT"};

// The key of the name tag: the name blank-padded to 32 characters and upper-cased.
std::string nameKey(std::string_view name)
{
    // The cut is silent: a 33-character name would get the key of its first 32 characters. The
    // searches below therefore refuse longer names before they build a key.
    std::string key(name.substr(0, ZbObjectData::kNameWidth));
    key.resize(ZbObjectData::kNameWidth, ' ');
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented characters have where char is signed.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The key of the id tag: the id printed right-aligned in ten characters.
std::string idKey(int id)
{
    char key[32];
    // Id 42 becomes eight blanks and "42". The padding makes text order equal number order for
    // positive ids: without it "10" would sort before "9".
    std::snprintf(key, sizeof key, "%10i", id);
    return key;
}

// A std::string must not be built from a null pointer, so a missing text becomes an empty one
// here.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

// Field and tag names are compared in this form: without outer blanks, in upper case, and on their
// first ten characters, the longest field name a DBF header holds.
std::string upperName10(std::string_view name)
{
    std::string out = trimmedBlanks(name).substr(0, 10);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The base class gets a plain pointer, while the navigator stays owned by this object.
DbfFileZbDataManager::DbfFileZbDataManager() : mp_dataNavigator(std::make_unique<RecordNavigatorDataManager>())
{
    mp_dataNavigator->attachDataManager(this);
    setRecordNavigator(mp_dataNavigator.get());
}

// The members are destroyed before the base class destructor runs, so the base must let go of the
// navigator here or it would keep a dangling pointer.
DbfFileZbDataManager::~DbfFileZbDataManager() { setRecordNavigator(nullptr); }

// Only marks the list as stale. Nothing is rebuilt here; setOrder(-1), for one, checks the mark
// and builds the list when it is set.
void DbfFileZbDataManager::invalidateList() { mp_dataNavigator->setListValid(0); }

// ---- Binding -----------------------------------------------------------------------------

void DbfFileZbDataManager::bindFields()
{
    // These are indexes for getField, which reaches the field objects. A column the table lacks
    // yields no field object later and is skipped when records and objects are converted.
    m_newField = findFieldByDescription("NEW");
    m_idField = findFieldByDescription("ID");
    m_nameField = findFieldByDescription("NAME");
    m_descField = findFieldByDescription("DESC");
    m_shortNameField = findFieldByDescription("SHORT NAME");
    m_sortField = findFieldByDescription("SORT");
    m_classField = findFieldByDescription("CLASS");
    m_dateField = findFieldByDescription("DATE");
    m_validityField = findFieldByDescription("VALIDITY");
    m_outOfDateField = findFieldByDescription("OUT OF DATE");
    m_metaField = findFieldByDescription("META DATA");
}

void DbfFileZbDataManager::bindExtraFields()
{
    // The handles read the engine's current record directly, without readRecord and without
    // touching the field objects. A handle can be null when the table has no such column, so it is
    // tested before use.
    mh_id = getFieldHandleByDescription("ID");
    mh_name = getFieldHandleByDescription("NAME");
    mh_desc = getFieldHandleByDescription("DESC");
    mh_sort = getFieldHandleByDescription("SORT");
    mh_class = getFieldHandleByDescription("CLASS");
    mh_new = getFieldHandleByDescription("NEW");
    mh_date = getFieldHandleByDescription("DATE");
    mh_validity = getFieldHandleByDescription("VALIDITY");
    mh_outOfDate = getFieldHandleByDescription("OUT OF DATE");
    mh_meta = getFieldHandleByDescription("META DATA");
}

// ---- Moves -------------------------------------------------------------------------------

int DbfFileZbDataManager::savePosition() { return mp_dataNavigator->savePosition(); }

int DbfFileZbDataManager::restorePosition() { return mp_dataNavigator->restorePosition(); }

int DbfFileZbDataManager::first(int& recordNo) { return mp_dataNavigator->first(recordNo); }

int DbfFileZbDataManager::goFirst()
{
    int recordNo = -1;
    int rc = mp_dataNavigator->first(recordNo);
    // An empty table is reported as 1 here, not as the navigator's status code; goLast passes the
    // navigator's code through unchanged.
    return rc == kStatusNavigationEmpty ? 1 : rc;
}

int DbfFileZbDataManager::last(int& recordNo) { return mp_dataNavigator->last(recordNo); }

int DbfFileZbDataManager::goLast()
{
    int recordNo = -1;
    return mp_dataNavigator->last(recordNo);
}

int DbfFileZbDataManager::previous(int position, int& outPosition)
{
    return mp_dataNavigator->previousFrom(position, outPosition);
}

int DbfFileZbDataManager::goPrevious() { return mp_dataNavigator->goPrevious(); }

int DbfFileZbDataManager::next(int position, int& outPosition) { return mp_dataNavigator->nextFrom(position, outPosition); }

int DbfFileZbDataManager::goNext() { return mp_dataNavigator->goNext(); }

int DbfFileZbDataManager::previousEntry(int& outPosition) { return mp_dataNavigator->previous(outPosition); }

int DbfFileZbDataManager::nextEntry(int& outPosition) { return mp_dataNavigator->next(outPosition); }

// ---- Ids ---------------------------------------------------------------------------------

void DbfFileZbDataManager::setNextIdSource(NextIdMgr* nextIds, NextIdCounter counter)
{
    mp_nextIds = nextIds;
    m_idCounter = counter;
}

// Each method that draws, sets or releases ids calls this first, so a next-id table that becomes
// available later is picked up then. Without a study kind the source stays as setNextIdSource left
// it.
void DbfFileZbDataManager::bindStudyIdCounter()
{
    // The list's own next-id table, or the study's when it has none yet.
    if (!m_studyIdKind) return;
    const NextIdCounter counter = *m_studyIdKind;
    // An existing source is bound again when its counter is not the study's one; otherwise ids
    // would be drawn from the wrong counter.
    if (mp_nextIds && m_idCounter == counter) return;
    if (NextIdMgr* nextIds = mp_nextIds ? mp_nextIds : studyLinks().nextIdManager()) setNextIdSource(nextIds, counter);
}

// Without a next-id table the value is kept in this object only, so it is not stored anywhere by
// this call.
int DbfFileZbDataManager::setNextId(int value)
{
    bindStudyIdCounter();
    if (mp_nextIds == nullptr) {
        m_localIdCounter = value;
        return value;
    }
    return mp_nextIds->setCounter(m_idCounter, value);
}

// The counter is raised to the largest stored id before an id is drawn, so that an id already in
// the table is not handed out again. With a local counter of 5 and a largest id of 9, the counter
// becomes 9 and the call returns 10.
int DbfFileZbDataManager::newId()
{
    bindStudyIdCounter();
    int maxId = getMaxId();
    if (mp_nextIds == nullptr) {
        m_localIdCounter = std::max(m_localIdCounter, maxId);
        return ++m_localIdCounter;
    }
    if (mp_nextIds->getCounter(m_idCounter) < maxId)
        mp_nextIds->setCounter(m_idCounter, maxId);
    return mp_nextIds->nextIdOf(m_idCounter);
}

// Gives back the last n ids without letting the counter fall below the largest id in the table,
// since a later newId must not meet a stored id. The return value is the counter after the call.
int DbfFileZbDataManager::releaseIds(int n)
{
    bindStudyIdCounter();
    // The General counter is handed to the next-id table before this table's largest id is looked
    // at, so the floor applied below does not hold for it.
    if (mp_nextIds != nullptr && m_idCounter == NextIdCounter::General)
        return mp_nextIds->releaseIdsOf(m_idCounter, n);
    int maxId = getMaxId();
    int counter = mp_nextIds ? mp_nextIds->getCounter(m_idCounter) : m_localIdCounter;
    int result;
    // With largest id 10, a counter of 12 and n = 1 give 11, while n = 3 would give 9 and is held
    // at 10. When there is no positive id to stop at and the counter would drop below getMaxId's
    // answer, it stays unchanged.
    if (counter - n >= maxId)
        result = counter - n;
    else if (maxId < 1)
        return counter;
    else
        result = maxId;
    if (mp_nextIds == nullptr) {
        m_localIdCounter = result;
        return result;
    }
    return mp_nextIds->setCounter(m_idCounter, result);
}

// Answers -1 when there is no table, no ID column or no record to read. Callers rely on that being
// lower than any id they hand out.
int DbfFileZbDataManager::getMaxId()
{
    DATA4* d = getTable();
    if (d == nullptr || mh_id == nullptr)
        return -1;
    // The last key of the id tag; the engine's order and record are put back afterwards, so
    // the navigator's list stays as it is.
    TAG4* previousTag = d4tagSelected(d);
    long previousRecord = d4recNo(d);
    int maxId = -1;
    TAG4* idTag = getTagHandle(kOrderId);
    if (idTag != nullptr) {
        // The id tag sorts ascending, so its last entry carries the largest id and no walk is
        // needed.
        d4tagSelect(d, idTag);
        if (d4bottom(d) == r4success)
            maxId = static_cast<int>(f4long(mh_id));
    } else {
        // Without an id tag the table is walked in record order, where ids can stand in any
        // sequence, so each undeleted record is compared.
        d4tagSelect(d, nullptr);
        for (int rc = d4top(d); rc == r4success && !d4eof(d); rc = d4skip(d, 1)) {
            if (!d4deleted(d))
                maxId = std::max(maxId, static_cast<int>(f4long(mh_id)));
        }
    }
    returnTo(d, previousTag, previousRecord);
    return maxId;
}

// ---- Seeks -------------------------------------------------------------------------------

int DbfFileZbDataManager::seekOnTag(int tagIndex, const std::string& key, FIELD4* check, const std::string& wanted,
                                    long wantedId)
{
    // Returns the record number or -1. On a hit the table is left standing on the found record; on
    // a miss it stands wherever the search ended, so callers have to put it back themselves.
    DATA4* d = getTable();
    if (d == nullptr)
        return -1;
    TAG4* tag = getTagHandle(tagIndex);
    TAG4* previousTag = d4tagSelected(d);
    int found = -1;
    // The form of the search decides the comparison: a filled wanted text compares names, an empty
    // one compares numbers with wantedId. A blank name still counts as text, because nameKey turns
    // it into 32 blanks.
    auto matches = [&]() {
        if (check == nullptr)
            return true;
        return wanted.empty() ? f4long(check) == wantedId : nameKey(textOf(f4str(check))) == wanted;
    };
    if (tag != nullptr) {
        d4tagSelect(d, tag);
        // Only an exact match counts: the found record's own column is compared as well.
        if (d4seek(d, key.c_str()) == r4success && matches())
            found = static_cast<int>(d4recNo(d));
    } else if (check != nullptr) {
        d4tagSelect(d, nullptr);
        // Without a tag the first undeleted match in record order wins, and duplicates behind it
        // are not seen.
        for (int rc = d4top(d); rc == r4success && !d4eof(d); rc = d4skip(d, 1)) {
            if (!d4deleted(d) && matches()) {
                found = static_cast<int>(d4recNo(d));
                break;
            }
        }
    }
    // The order is put back before d4go, so the final move onto the record happens under the tag
    // the table had when the call began.
    d4tagSelect(d, previousTag);
    // A record the table cannot be put on is not found.
    if (found > 0 && d4go(d, found) != r4success)
        found = -1;
    return found;
}

// A miss passes -1 to the navigator, unlike findRecordByName, which returns to the navigator's
// current record. In both cases recordNo keeps the caller's value.
int DbfFileZbDataManager::findRecordById(int id, int& recordNo)
{
    int found = seekOnTag(kOrderId, idKey(id), mh_id, std::string(), id);
    if (found < 0) {
        mp_dataNavigator->goToRecord(-1);
        return failWith(kStatusNotFound);
    }
    mp_dataNavigator->goToRecord(found);
    recordNo = found;
    return 0;
}

int DbfFileZbDataManager::findRecordByName(std::string_view name, int& recordNo)
{
    // Blanks around a name are not part of a stored name; a longer name is in no record.
    std::string wanted = trimmedBlanks(name);
    if (wanted.size() > static_cast<std::size_t>(ZbObjectData::kNameWidth))
        return failWith(kStatusNotFound);
    std::string key = nameKey(wanted);
    // The key serves twice, for the seek and for the check of the found column. Both sides pass
    // through nameKey, so "Mill" finds "MILL".
    int found = seekOnTag(kOrderName, key, mh_name, key, 0);
    if (found < 0) {
        int current = mp_dataNavigator->getCurrentRecord();
        if (current > 0)
            // Back on the navigator's current record; the name was not found either way.
            static_cast<void>(mp_dataNavigator->positionAt(current));
        return failWith(kStatusNotFound);
    }
    mp_dataNavigator->goToRecord(found);
    recordNo = found;
    return 0;
}

// Looks for a record whose NEW column is 1 and answers its number or -1. A hit moves the table
// without telling the navigator.
int DbfFileZbDataManager::findNewRecord()
{
    DATA4* d = getTable();
    if (d == nullptr || mh_new == nullptr)
        return -1;
    int tagIndex = findTagByDescription("NEW RECORD");
    // The tag is looked up by its description and not by a fixed index; a table without it is
    // searched by walking the records.
    if (tagIndex >= 0 && getTagHandle(tagIndex) != nullptr)
        return seekOnTag(tagIndex, "1", mh_new, std::string(), 1);
    return seekOnTag(-1, std::string(), mh_new, std::string(), 1);
}

int DbfFileZbDataManager::seekId(int id)
{
    int recordNo = -1;
    return findRecordById(id, recordNo);
}

int DbfFileZbDataManager::seekName(std::string_view name)
{
    int recordNo = -1;
    return findRecordByName(name, recordNo);
}

int DbfFileZbDataManager::seekIdAndRead(int id)
{
    int rc = seekId(id);
    if (rc != 0)
        return rc;
    return readRecord();
}

int DbfFileZbDataManager::seekNameAndRead(std::string_view name)
{
    int rc = seekName(name);
    if (rc != 0)
        return rc;
    return readRecord();
}

// The seek puts the table on the record, readRecord fills the field objects from it, and only then
// can recordToObject copy them. Changing this order would hand out the values of an earlier
// record.
int DbfFileZbDataManager::readObjectById(int id, ZbObjectData& object)
{
    int recordNo = -1;
    int rc = findRecordById(id, recordNo);
    if (rc != 0)
        return rc;
    if (const int readRc = readRecord())
        return readRc;
    return recordToObject(object);
}

int DbfFileZbDataManager::readObjectByName(std::string_view name, ZbObjectData& object)
{
    int recordNo = -1;
    int rc = findRecordByName(name, recordNo);
    if (rc != 0)
        return rc;
    if (const int readRc = readRecord())
        return readRc;
    return recordToObject(object);
}

int DbfFileZbDataManager::findIdByName(std::string_view name) { return mp_dataNavigator->findIdByName(name); }

int DbfFileZbDataManager::findNameById(int id, std::string& name) { return mp_dataNavigator->findNameById(id, name); }

// ---- Orders and list ---------------------------------------------------------------------

int DbfFileZbDataManager::setOrder(int order)
{
    // Any number outside the known orders, -1 included, selects the SORT tag.
    const char* description = (order >= 0 && order <= kOrderNameSort) ? kOrderDescriptions[order]
                                                                        : kOrderDescriptions[kOrderSort];
    const int rc = selectNavigatorTag(description);
    // -1 means the default order with the list reused while it is still valid. Any other value
    // forces a rebuild, because the existing list may be sorted differently. The list is built
    // whether or not the tag could be selected.
    if (order == -1) {
        if (!mp_dataNavigator->isListValid())
            mp_dataNavigator->buildList(0);
    } else {
        mp_dataNavigator->buildList(1);
    }
    return rc;
}

int DbfFileZbDataManager::setOrderByDescription(std::string_view description)
{
    int index = findTagByDescription(description);
    if (index < 0)
        return failWith(kStatusBadIndex);
    return setOrder(index);
}

int DbfFileZbDataManager::selectNavigatorTag(std::string_view description)
{
    int index = findTagByDescription(description);
    if (index < 0)
        return failWith(kStatusBadIndex);
    return selectTagByIndex(index);
}

const std::vector<ZbObjectDataIndexed>& DbfFileZbDataManager::getRecordList(int order)
{
    return mp_dataNavigator->getRecordList(order);
}

// This is the engine's count, not the length of the navigator's list, which getListCount gives.
int DbfFileZbDataManager::getRecordCount()
{
    DATA4* d = getTable();
    return d ? static_cast<int>(d4recCountDo(d)) : 0;
}

int DbfFileZbDataManager::getListCount() { return mp_dataNavigator->getListCount(); }

int DbfFileZbDataManager::currentRecordNo() { return mp_dataNavigator->currentRecordNo(); }

int DbfFileZbDataManager::getListPosition() const { return mp_dataNavigator->getListPosition(); }

void DbfFileZbDataManager::goToRecord(int recordNo) { mp_dataNavigator->goToRecord(recordNo); }

int DbfFileZbDataManager::setFilterValue(int filterIndex, int value)
{
    return mp_dataNavigator->setFilterValue(filterIndex, value);
}

// Every id below 1 is stored as -1 with an empty name, but the caller gets its own value back: 0
// selects nothing and returns 0.
int DbfFileZbDataManager::setSelectedId(int id)
{
    if (id < 1) {
        m_selectedId = -1;
        m_selectedName.clear();
        return id;
    }
    m_selectedId = id;
    // An id without a record leaves the selected name empty.
    static_cast<void>(findNameById(id, m_selectedName));
    return id;
}

// The result is a zero-based index into the navigator's entries, not a record number, and -1 when
// the name is absent. It is also kept in m_foundPosition, which is reset first so that an old hit
// does not survive a failed search.
int DbfFileZbDataManager::findPositionByName(std::string_view name)
{
    m_foundPosition = -1;
    std::string wanted = trimmedBlanks(name);
    if (wanted.size() > static_cast<std::size_t>(ZbObjectData::kNameWidth))
        return -1;
    std::string key = nameKey(wanted);
    mp_dataNavigator->getListCount();
    const std::vector<ZbObjectDataIndexed>& entries = mp_dataNavigator->getEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Stored and wanted names are both trimmed, padded and upper-cased, so case and outer
        // blanks make no difference.
        if (nameKey(trimmedBlanks(entries[i].getName())) == key) {
            m_foundPosition = static_cast<int>(i);
            break;
        }
    }
    return m_foundPosition;
}

// ---- Delete ------------------------------------------------------------------------------

int DbfFileZbDataManager::deleteRecordAt(int recordNo)
{
    // The list is marked stale before the deletion, so it counts as stale even when the deletion
    // fails.
    invalidateList();
    int number = recordNo;
    return deleteRecord(number);
}

int DbfFileZbDataManager::deleteCurrentRecord() { return deleteRecordAt(currentRecordNo()); }

int DbfFileZbDataManager::deleteNewRecord()
{
    // Having no new record is a success, which lets appendObject call this before every add.
    int found = findNewRecord();
    if (found < 0)
        return 0;
    int remembered = mp_dataNavigator->getListPosition();
    // A position is saved and restored around the deletion; the restore takes back what was saved.
    savePosition();
    int rc = deleteRecordAt(found);
    int count = getRecordCount();
    // The remembered place is capped at the records that remain: place 12 with 11 records left
    // becomes 11.
    if (remembered > count)
        remembered = count;
    static_cast<void>(restorePosition());
    // The order in use again: the table's own, which it has.
    int tagIndex = mp_dataNavigator->getTagIndex();
    // No tag maps to -1, tags within the known orders map to themselves, and higher ones fall back
    // to the sort order.
    const int orderRc = setOrder(tagIndex < 0 ? -1 : (tagIndex <= kOrderNameSort ? tagIndex : kOrderSort));
    // A failed deletion keeps its code; the result of setting the order counts only when the
    // deletion succeeded.
    if (rc == 0)
        rc = orderRc;
    if (remembered >= 1)
        // Back at the remembered place of the list when it is still there.
        static_cast<void>(mp_dataNavigator->goToPosition(remembered));
    return rc;
}

// ---- Records and objects -----------------------------------------------------------------

int DbfFileZbDataManager::recordToObject(ZbObjectData& object)
{
    // Reads the field objects, so readRecord must have filled them. A column the table lacks
    // leaves the object's member as it was, so a reused object keeps its earlier value there.
    if (DbfFieldValue* f = getField(m_newField))
        object.setNewRecord(f->getInt());
    if (DbfFieldValue* f = getField(m_idField))
        object.setId(f->getInt());
    if (DbfFieldValue* f = getField(m_nameField))
        // The fields are no wider than the object's texts: the setters take them whole.
        static_cast<void>(object.setName(f->getText()));
    if (DbfFieldValue* f = getField(m_descField))
        static_cast<void>(object.setDescription(f->getText()));
    if (DbfFieldValue* f = getField(m_shortNameField))
        static_cast<void>(object.setShortName(trimmedBlanks(f->getText()), -1));
    if (DbfFieldValue* f = getField(m_sortField))
        object.setSortOrder(f->getInt());
    if (DbfFieldValue* f = getField(m_classField))
        object.setSortClass(f->getInt());
    if (DbfFieldValue* f = getField(m_dateField))
        static_cast<void>(object.setDate(f->getText()));
    if (DbfFieldValue* f = getField(m_validityField))
        object.setValidity(f->getInt());
    if (DbfFieldValue* f = getField(m_metaField))
        object.setMetaData(f->getText());
    if (DbfFieldValue* f = getField(m_outOfDateField))
        object.setOutOfDate(f->getInt());
    return 0;
}

int DbfFileZbDataManager::objectToRecord(ZbObjectData& object)
{
    // An object with id 0, such as the blank new record, is not validated, nor is one for a table
    // without an ID column. The field objects are filled even when validation fails; the code
    // returned at the end is what makes the callers stop before writing.
    int rc = (object.getId() != 0 && m_idField >= 0) ? object.validateFields() : 0;
    if (DbfFieldValue* f = getField(m_newField))
        f->setInt(object.getNewRecord());
    if (DbfFieldValue* f = getField(m_idField))
        f->setInt(object.getId());
    if (DbfFieldValue* f = getField(m_nameField))
        f->setText(object.getName());
    if (DbfFieldValue* f = getField(m_descField))
        f->setText(object.getDescription());
    if (DbfFieldValue* f = getField(m_shortNameField))
        f->setText(object.getShortName());
    if (DbfFieldValue* f = getField(m_sortField))
        f->setInt(object.getSortOrder());
    if (DbfFieldValue* f = getField(m_classField))
        f->setInt(object.getSortClass());
    if (DbfFieldValue* f = getField(m_dateField))
        f->setText(object.getDate());
    if (DbfFieldValue* f = getField(m_validityField))
        f->setInt(object.getValidity());
    if (DbfFieldValue* f = getField(m_metaField))
        f->setText(object.getMetaData());
    if (DbfFieldValue* f = getField(m_outOfDateField))
        f->setInt(object.getOutOfDate());
    return rc == 0 ? 0 : failWith(rc);
}

// Searches by id and by name separately, because they can hit two different records; the caller
// picks with forAdd or forReplace. The searches move the table, so the caller has to go to its
// chosen record afterwards.
DbfFileZbDataManager::StoredRecords DbfFileZbDataManager::findStoredRecords(const ZbObjectData& object)
{
    StoredRecords found;
    int recordNo = -1;
    if (findRecordById(object.getId(), recordNo) == 0 && recordNo > 0) found.byId = recordNo;
    const std::string name = trimmedBlanks(object.getName());
    // A blank name is not searched, because its key of 32 blanks would match any record with an
    // empty name, such as the blank new record.
    if (!name.empty() && findRecordByName(name, recordNo) == 0 && recordNo > 0) found.byName = recordNo;
    return found;
}

// Completes the object for storing and settles where it goes: decision 1 adds a record, 0
// overwrites the one that already holds the id or name. In the second case the navigator is left
// on that record.
int DbfFileZbDataManager::prepareObjectForWrite(ZbObjectData& object, int& decision)
{
    decision = 1;
    // Remembers that the id was drawn in this call, since only such an id may be given back when
    // the object takes over a stored one.
    bool drewId = false;
    if (object.getId() < 0) {
        // No id is handed out that the id counter could not record.
        const int id = newId();
        if (id < 1)
            return failWith(kStatusFileError);
        object.setId(id);
        drewId = true;
    } else if (object.getId() == 0 || object.getNewRecord() != 0) {
        // Id 0 or a set new flag marks the blank new record. It draws no id and gets its own sort
        // order in place of one derived from an id.
        object.setSortOrder(kNewRecordSortOrder);
        object.setNewRecord(1);
    }
    bool sortFromId = false;
    // A negative sort order counts as not set, and the id takes its place. An order chosen by the
    // caller is kept.
    if (object.getId() > 0 && object.getSortOrder() < 0) {
        object.setSortOrder(object.getId());
        sortFromId = true;
    }
    object.stampStoreDate();
    // The validity flag records the outcome: an object that does not validate is stored marked not valid.
    static_cast<void>(object.checkValid());

    const StoredRecords stored = findStoredRecords(object);
    const std::string name = trimmedBlanks(object.getName());
    if (stored.forAdd() > 0) {
        decision = 0;
        const int target = stored.forAdd();
        // The searches may have left the table on another record, so it must go to the target
        // before the id handle is read below.
        mp_dataNavigator->goToRecord(target);
        // If "Mill" is stored under id 12 and this call drew 57 for a new "Mill", 57 is released
        // and the object continues as 12.
        if (stored.byName > 0 && mh_id != nullptr) {
            // The record that already holds the name keeps its own id: other tables refer to
            // it. An id drawn for this write is given back.
            int storedId = static_cast<int>(f4long(mh_id));
            if (storedId != object.getId()) {
                if (drewId)
                    releaseIds(1);
                object.setId(storedId);
                // Only a sort order that was derived from the discarded id is replaced by the
                // stored one.
                if (sortFromId && mh_sort != nullptr)
                    object.setSortOrder(static_cast<int>(f4long(mh_sort)));
                // Releasing an id can walk the table to find its largest id, so the target is set
                // once more.
                mp_dataNavigator->goToRecord(target);
            }
        }
    }
    if (decision == 1 && object.getId() < 0) {
        const int id = newId();
        if (id < 1)
            return failWith(kStatusFileError);
        object.setId(id);
        object.setSortOrder(object.getId());
    }
    if (trimmedBlanks(object.getShortName()).empty())
        // The short name is cut to its field by the setter, which answers 0 whenever it cuts silently.
        static_cast<void>(object.setShortName(name, -1));
    if (object.getNewRecord() == 0)
        invalidateList();
    object.setOutOfDate(0);
    return 0;
}

// Unlike prepareObjectForWrite, this draws no id: when a stored record matches, the object takes
// over that record's id and new flag, so a replacement does not change the record's identity.
int DbfFileZbDataManager::resolveObject(ZbObjectData& object, int& decision)
{
    if (object.getNewRecord() == 0)
        invalidateList();
    if (object.getId() > 0 && object.getSortOrder() < 0)
        object.setSortOrder(object.getId());
    object.stampStoreDate();

    // A position is saved and restored around the searches; the restore takes back what was saved.
    savePosition();
    const StoredRecords found = findStoredRecords(object);
    static_cast<void>(restorePosition());

    if (found.forReplace() > 0) {
        decision = 0;
        mp_dataNavigator->goToRecord(found.forReplace());
        // The stored values go into a separate object through the handles, so neither the caller's
        // new values nor the field objects are overwritten.
        ZbObjectData stored;
        if (const int readRc = readObjectDirect(stored))
            return readRc;
        object.setId(stored.getId());
        object.setNewRecord(stored.getNewRecord());
        // Still negative only when the object came without a positive id, as the id has filled it
        // above otherwise; the stored order then stays in force.
        if (object.getSortOrder() < 0)
            object.setSortOrder(stored.getSortOrder());
    } else {
        decision = 1;
    }
    object.setOutOfDate(0);
    return 0;
}

int DbfFileZbDataManager::resolveObjectAt(int recordNo, ZbObjectData& object, int& decision)
{
    // positionAt reports a record that cannot be reached, so it is tested before the navigator
    // takes the number over.
    if (mp_dataNavigator->positionAt(recordNo) != 0)
        return failWith(kStatusNavigationFailed);
    mp_dataNavigator->goToRecord(recordNo);
    return resolveObject(object, decision);
}

int DbfFileZbDataManager::storeRecord(int decision)
{
    int rc = writeRecord(decision);
    // A value the table cannot hold keeps its own code (and notice).
    return rc == 0 ? 0 : failWith(rc == kStatusInvalidArgument ? rc : kStatusFileError);
}

// Each step runs only while rc is 0, so nothing is written after a failed deletion, preparation or
// conversion. Despite its name the call overwrites a record when prepareObjectForWrite finds one
// with the same id or name.
int DbfFileZbDataManager::appendObject(ZbObjectData& object)
{
    int rc = deleteNewRecord();
    // Starting at 1 also marks the list stale when the deletion fails and no decision is made.
    int decision = 1;
    if (rc == 0)
        rc = prepareObjectForWrite(object, decision);
    if (rc == 0)
        rc = objectToRecord(object);
    if (rc == 0)
        rc = writeRecord(decision);
    // A record that was added (the blank new record too) must appear in the list.
    if (object.getNewRecord() == 0 || decision == 1)
        invalidateList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int DbfFileZbDataManager::replaceObjectAt(int recordNo, ZbObjectData& object)
{
    setAppendFlag(0);
    int decision = 0;
    int rc = resolveObjectAt(recordNo, object, decision);
    if (rc != 0)
        return rc;
    // The field objects can be filled only now, because resolveObjectAt may have changed the
    // object's id, new flag and sort order.
    rc = objectToRecord(object);
    if (rc != 0)
        return rc;
    rc = writeRecord(decision);
    if (rc == 0 && object.getNewRecord() == 0)
        invalidateList();
    return rc == 0 ? 0 : failWith(rc);
}

int DbfFileZbDataManager::readKeyAt(int recordNo, ZbObjectData& object)
{
    if (mp_dataNavigator->positionAt(recordNo) != 0)
        return failWith(kStatusNavigationFailed);
    mp_dataNavigator->goToRecord(recordNo);
    // This tests the flag the caller passed in, before the NEW column overwrites it.
    if (object.getNewRecord() == 0)
        invalidateList();
    if (mh_new != nullptr)
        object.setNewRecord(static_cast<int>(f4long(mh_new)));
    if (mh_id != nullptr)
        object.setId(static_cast<int>(f4long(mh_id)));
    int rc = object.validateFields();
    return rc == 0 ? 0 : failWith(rc);
}

int DbfFileZbDataManager::readCurrentKey(ZbObjectData& object) { return readKeyAt(currentRecordNo(), object); }

int DbfFileZbDataManager::readObjectAt(int recordNo, ZbObjectData& object)
{
    if (mp_dataNavigator->positionAt(recordNo) != 0)
        return failWith(kStatusNavigationFailed);
    mp_dataNavigator->goToRecord(recordNo);
    if (const int rc = readRecord())
        return rc;
    return recordToObject(object);
}

int DbfFileZbDataManager::readCurrentObject(ZbObjectData& object) { return readObjectAt(currentRecordNo(), object); }

// Reads whichever record the table stands on; the caller must have positioned it.
int DbfFileZbDataManager::readObjectFromFields(ZbObjectData& object)
{
    if (const int rc = readRecord())
        return rc;
    return recordToObject(object);
}

// Takes the values from the current record through the handles, so the field objects keep what
// they hold. Members without a matching column stay unchanged.
void DbfFileZbDataManager::readListColumns(ZbObjectData& object)
{
    if (mh_id != nullptr)
        object.setId(static_cast<int>(f4long(mh_id)));
    if (mh_name != nullptr)
        // The fields are no wider than the object's texts: the setters take them whole.
        static_cast<void>(object.setName(textOf(f4str(mh_name))));
    if (mh_desc != nullptr)
        static_cast<void>(object.setDescription(textOf(f4str(mh_desc))));
    if (mh_class != nullptr)
        object.setSortClass(static_cast<int>(f4long(mh_class)));
    if (mh_new != nullptr)
        object.setNewRecord(static_cast<int>(f4long(mh_new)));
    if (mh_sort != nullptr)
        object.setSortOrder(static_cast<int>(f4long(mh_sort)));
}

int DbfFileZbDataManager::readObjectDirect(ZbObjectData& object)
{
    DATA4* d = getTable();
    if (d == nullptr)
        return failWith(kStatusFileError);
    if (!hasCurrentRecord()) {
        showNotice("Bad file position or attempt to get record from empty file");
        return failWith(kStatusNoCurrentRecord);
    }
    // Id, name, description and date columns are required here; the others are read when present.
    // Short name and meta data are not filled by this route, so readObjectAt is the one to use
    // when they matter.
    if (mh_id == nullptr || mh_name == nullptr || mh_desc == nullptr || mh_date == nullptr)
        return failWith(kStatusNoFieldHandle);
    readListColumns(object);
    static_cast<void>(object.setDate(textOf(f4str(mh_date))));
    if (mh_validity != nullptr)
        object.setValidity(static_cast<int>(f4long(mh_validity)));
    if (mh_outOfDate != nullptr)
        object.setOutOfDate(static_cast<int>(f4long(mh_outOfDate)));
    return 0;
}

// Sets the validity of the records to 0, then packs the table and its memo file. It stops at the
// first failure, but the list is marked stale in every case once the walk has begun.
int DbfFileZbDataManager::invalidateAll()
{
    DATA4* d = getTable();
    if (d == nullptr || mh_validity == nullptr)
        return failWith(kStatusFileError);
    int rcPack = 0;
    int rc = d4top(d);
    // The assignment changes only the record in memory, and the following d4skip writes it back as
    // it moves on. The walk ends normally with a positive end-of-file code, so only a negative rc
    // is an error.
    for (; rc == r4success && !d4eof(d) && rcPack == 0; rc = d4skip(d, 1))
        rcPack = f4assignLong(mh_validity, 0);
    // A move that failed (a marked record not written back) fails the marking.
    if (rcPack == 0 && rc < 0)
        rcPack = rc;
    // Packing removes deleted records and renumbers those behind them, so record numbers held by
    // the list no longer fit. The memo file is compressed afterwards, when the dropped records no
    // longer exist.
    if (rcPack == 0)
        rcPack = writeChecked(getPath(), [d]() { return d4pack(d); });
    if (rcPack == 0)
        rcPack = writeChecked(getPath(), [d]() { return d4memoCompress(d); });
    invalidateList();
    int current = mp_dataNavigator->getCurrentRecord();
    mp_dataNavigator->goToRecord(current);
    return rcPack == 0 ? 0 : failWith(kStatusFileError);
}

// ---- Blank new record --------------------------------------------------------------------

int DbfFileZbDataManager::addBlankRecord()
{
    if (getTable() == nullptr)
        return failWith(kStatusFileError);
    // An existing new record counts as success, so repeated calls do not add a second one.
    if (findNewRecord() > 0)
        return 0;
    ZbObjectData blank;
    blank.clear();
    // A one-blank name fits.
    static_cast<void>(blank.setName(" "));
    // Id 0 with the new flag makes prepareObjectForWrite draw no id and objectToRecord skip
    // validation, which lets a nameless record be stored.
    blank.setId(0);
    blank.setNewRecord(1);
    int rc = appendObject(blank);
    // The added record is the last; a list that cannot be moved stays where it was, the record is added either way.
    static_cast<void>(goLast());
    return rc;
}

// ---- Tables opened from their own fields -------------------------------------------------

int DbfFileZbDataManager::fillIdArray(char kind, IdArray& ids)
{
    DATA4* d = getTable();
    if (d == nullptr || mh_id == nullptr)
        return 0;
    // Either letter case of N fills the new ids; any other kind fills the old ids and first resets
    // the largest old id.
    bool newIds = kind == 'N' || kind == 'n';
    if (!newIds)
        ids.setLargestOldId(-1);
    TAG4* previousTag = d4tagSelected(d);
    long previousRecord = d4recNo(d);
    int idTagIndex = -1;
    // The id tag is looked up by its name first, because a table opened from its own fields need
    // not have it at the usual index.
    for (int i = 0; i < getNumTags(); ++i) {
        if (upperName10(m_tags[i].getName()) == "ID_TAG") {
            idTagIndex = i;
            break;
        }
    }
    d4tagSelect(d, idTagIndex >= 0 ? getTagHandle(idTagIndex) : getTagHandle(kOrderId));
    // Counts only undeleted records, so the array has no gaps: ids 4, 7 (deleted) and 9 fill
    // places 0 and 1, and the call returns 2.
    int index = 0;
    for (int rc = d4top(d); rc == r4success && !d4eof(d); rc = d4skip(d, 1)) {
        if (d4deleted(d))
            continue;
        int id = static_cast<int>(f4long(mh_id));
        if (newIds)
            ids.setNewId(index, id);
        else
            ids.setOldId(index, id);
        ++index;
    }
    returnTo(d, previousTag, previousRecord);
    return index;
}

int DbfFileZbDataManager::purgeUnnamedRecords()
{
    DATA4* d = getTable();
    if (d == nullptr)
        return 0;
    // The first two columns are taken by position as id and name, so this works before any
    // descriptions are bound.
    FIELD4* idField = d4fieldJ(d, 1);
    FIELD4* nameField = d4fieldJ(d, 2);
    if (idField == nullptr || nameField == nullptr)
        return 0;
    TAG4* previousTag = d4tagSelected(d);
    // Record order is used so that the walk does not depend on what a tag includes.
    d4tagSelect(d, nullptr);
    int walked = 0;
    for (int rc = d4top(d); rc == r4success && !d4eof(d); rc = d4skip(d, 1)) {
        ++walked;
        // d4delete only marks the record; the space is freed by a later pack.
        if (f4long(idField) < 1 || trimmedBlanks(textOf(f4str(nameField))).empty())
            d4delete(d);
    }
    d4tagSelect(d, previousTag);
    invalidateList();
    // Marked records still count, so a complete walk gives 0. If 10 records exist and the walk
    // broke off after 7, the result is 3.
    return static_cast<int>(d4recCountDo(d)) - walked;
}

// Gives fields known only by name the descriptions of the matching definitions. The binding
// methods look fields up by description, so this has to come before them. Fields without a match
// are left as they are.
void DbfFileZbDataManager::describeUnknownFields(int count, const DbfFieldDefinition* definitions)
{
    if (definitions == nullptr)
        return;
    for (DbfFieldValue& field : m_fields) {
        if (field.getName().empty())
            continue;
        std::string name = upperName10(field.getName());
        // The first definition with an equal name wins; entries without a name are passed over and
        // do not end the search.
        for (int i = 0; i < count; ++i) {
            if (definitions[i].name == nullptr || definitions[i].name[0] == '\0')
                continue;
            if (upperName10(definitions[i].name) == name) {
                field.setDescription(textOf(definitions[i].description));
                field.setMemoKind(definitions[i].memoTable == 1 ? DbfFieldValue::kMemoTextTable
                                                                : DbfFieldValue::kMemoText);
                break;
            }
        }
    }
}

// Does for tags what describeUnknownFields does for fields: the description it sets is what
// findTagByDescription needs to find the tag for setOrder and findNewRecord.
void DbfFileZbDataManager::describeUnknownTags(int count, const DbfTagDefinition* definitions)
{
    if (definitions == nullptr)
        return;
    for (DbfTagInfo& tag : m_tags) {
        if (tag.getName().empty())
            continue;
        std::string name = upperName10(tag.getName());
        for (int i = 0; i < count; ++i) {
            if (definitions[i].name == nullptr || definitions[i].name[0] == '\0')
                continue;
            if (upperName10(definitions[i].name) == name) {
                tag.setDescription(textOf(definitions[i].description));
                break;
            }
        }
    }
}
