/*
 * Keeps a table that links a combination of plan, year, stream, reach and category ids to a
 * function id, and finds, lists and writes its records. The level letter decides how many of those
 * ids take part. Searches put the wanted ids into m_key, turn them into a fixed-width text and
 * seek it in the "LOOKUP ID" tag; a hit loads m_key from the table and gives the record number.
 * Writes go through the field values bound by m_fieldIndex, while searches and listings read the
 * table directly through m_fieldHandle, which has its own binding step.
 */
#include "DbfFileZbLookupManager.h"

#include "RecordNavigatorManager.h"
#include "StatusCodes.h"
#include "StudySelection.h"

#include <cctype>
#include <cstdio>

namespace {

// Indexed by KeyField, like kMissingCode and the id arrays below; a change of order in one has to
// be made in all of them.
const char* const kKeyDescriptions[DbfFileZbLookupManager::kKeyFieldCount] = {
    "PLAN ID", "YEAR ID", "STREAM ID", "REACH ID", "CATEGORY ID", "FUNCTION ID"};

// The code of a missing key field, as the completeness test and the binding give them.
const int kMissingCode[DbfFileZbLookupManager::kKeyFieldCount] = {
    kStatusNoPlanIdField, kStatusNoYearIdField, kStatusNoStreamIdField,
    kStatusNoReachIdField, kStatusNoCategoryIdField, kStatusNoDataIdField};

// Accepts capital letters alone, so a level has to be converted to upper case before it gets here.
bool knownLevel(char level)
{
    return level == 'P' || level == 'Y' || level == 'S' || level == 'R' || level == 'C';
}

// Cuts spaces at the right end and keeps leading ones: "AB  " becomes "AB", and a text of spaces
// becomes empty.
std::string trimmedRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

DbfFileZbLookupManager::DbfFileZbLookupManager(char level)
    : m_navigator(std::make_unique<RecordNavigatorManager>())
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    m_level = static_cast<char>(std::toupper(static_cast<unsigned char>(level)));
    m_seekText.reserve(51);
    m_navigator->attachLookupManager(this);
    setRecordNavigator(m_navigator.get());
}

DbfFileZbLookupManager::~DbfFileZbLookupManager()
{
    // The base class holds a plain pointer to the navigator. Members are destroyed before the base
    // destructor runs, so the pointer is taken back while the navigator still exists.
    setRecordNavigator(nullptr);
}

// Levels build on each other: 'P' uses the plan, and each step through 'Y', 'S', 'R' and 'C' adds
// one more id. The function id belongs to every known level. Level 'S', for instance, uses plan,
// year, stream and function; an unknown letter uses nothing.
bool DbfFileZbLookupManager::levelUses(char level, KeyField which)
{
    switch (which) {
    case kFunction: return knownLevel(level);
    case kPlan: return knownLevel(level);
    case kYear: return level == 'Y' || level == 'S' || level == 'R' || level == 'C';
    case kStream: return level == 'S' || level == 'R' || level == 'C';
    case kReach: return level == 'R' || level == 'C';
    case kCategory: return level == 'C';
    default: return false;
    }
}

bool DbfFileZbLookupManager::levelUses(KeyField which) const { return levelUses(m_level, which); }

void DbfFileZbLookupManager::bindFields()
{
    for (int& index : m_fieldIndex) index = -1;
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (levelUses(static_cast<KeyField>(i))) m_fieldIndex[i] = findFieldByDescription(kKeyDescriptions[i]);
    }
}

// The indexes depend on the level, so they are bound again at once; columns the new level does not
// use fall back to -1.
void DbfFileZbLookupManager::setLevel(char level)
{
    m_level = static_cast<char>(std::toupper(static_cast<unsigned char>(level)));
    bindFields();
}

// Fills the direct table handles for the given level, which need not be m_level. All handles are
// dropped first, so an unknown level leaves none behind.
int DbfFileZbLookupManager::bindKeyFieldPointers(char level)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(level)));
    for (FIELD4*& handle : m_fieldHandle) handle = nullptr;
    if (!knownLevel(upper)) return failWith(kStatusBadLookupField);
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (levelUses(upper, static_cast<KeyField>(i))) m_fieldHandle[i] = getFieldHandleByDescription(kKeyDescriptions[i]);
    }
    // Runs from category down to plan, so the most detailed missing column is reported: at level
    // 'C' without category and year columns, the result is the category code. The function column
    // is tested last.
    for (int i = kCategory; i >= kPlan; --i) {
        if (levelUses(upper, static_cast<KeyField>(i)) && !m_fieldHandle[i]) return failWith(kMissingCode[i]);
    }
    if (!m_fieldHandle[kFunction]) return failWith(kStatusNoDataIdField);
    return 0;
}

// Changes the field values in memory; the table gets them with the following writeRecord. Ids
// without a bound column are skipped.
void DbfFileZbLookupManager::putKeyFields(const LookupKey& key)
{
    const int ids[kKeyFieldCount] = {key.getPlanId(), key.getYearId(), key.getStreamId(),
                                     key.getReachId(), key.getCategoryId(), key.getFunctionId()};
    for (int i = 0; i < kKeyFieldCount; ++i) {
        if (m_fieldIndex[i] < 0) continue;
        if (DbfFieldValue* field = getField(m_fieldIndex[i])) field->setInt(ids[i]);
    }
}

// A used key part whose column is not bound reads as -1, which checkKey treats as missing. Parts
// outside the level keep the value the key already had.
void DbfFileZbLookupManager::getKeyFields(LookupKey& key) const
{
    auto value = [this](int i) {
        const int index = m_fieldIndex[i];
        if (index < 0 || index >= static_cast<int>(m_fields.size())) return -1;
        return m_fields[static_cast<std::size_t>(index)].getInt();
    };
    if (levelUses(kPlan)) key.setPlanId(value(kPlan));
    if (levelUses(kYear)) key.setYearId(value(kYear));
    if (levelUses(kStream)) key.setStreamId(value(kStream));
    if (levelUses(kReach)) key.setReachId(value(kReach));
    if (levelUses(kCategory)) key.setCategoryId(value(kCategory));
    if (levelUses(kFunction)) key.setFunctionId(value(kFunction));
}

int DbfFileZbLookupManager::readRecordKey()
{
    const int rc = readRecord();
    // Runs even when readRecord failed, so m_key can be relied on only when the returned code is
    // 0.
    getKeyFields(m_key);
    return rc;
}

// Takes the ids from the table's current record through the handles, without going through
// m_fields. The function handle stands for the whole binding: when it is null, binding is tried
// here first.
void DbfFileZbLookupManager::readKeyFromTable(LookupKey& key)
{
    key.clear();
    auto value = [this](int i) { return m_fieldHandle[i] ? static_cast<int>(f4long(m_fieldHandle[i])) : -1; };
    // A table whose key fields do not bind has no handles: the key's ids read as -1.
    if (!m_fieldHandle[kFunction] && m_table) static_cast<void>(bindKeyFieldPointers(m_level));
    if (levelUses(kPlan)) key.setPlanId(value(kPlan));
    if (levelUses(kYear)) key.setYearId(value(kYear));
    if (levelUses(kStream)) key.setStreamId(value(kStream));
    if (levelUses(kReach)) key.setReachId(value(kReach));
    if (levelUses(kCategory)) key.setCategoryId(value(kCategory));
    if (levelUses(kFunction)) key.setFunctionId(value(kFunction));
    key.fillNamesFromIds();
}

int DbfFileZbLookupManager::getCurrentKey(LookupKey& key)
{
    const int rc = readRecordKey();
    // Names are filled in m_key first because they are passed on to the caller's key below. m_key
    // therefore changes as a side effect.
    m_key.fillNamesFromIds();
    key.setIds(m_key.getPlanId(), m_key.getYearId(), m_key.getStreamId(), m_key.getReachId(), m_key.getCategoryId());
    key.setFunctionId(m_key.getFunctionId());
    // The names set the caller's ids again through the lists.
    key.setNames(trimmedRight(m_key.getPlanName()), trimmedRight(m_key.getYearName()),
                 trimmedRight(m_key.getStreamName()), trimmedRight(m_key.getReachName()),
                 trimmedRight(m_key.getCategoryName()));
    key.setFunctionName(m_key.getFunctionName());
    return rc;
}

// Writes each used id right-aligned in ten characters, in the order plan to category. At level
// 'Y', plan 3 and year 12 give nine spaces and "3", then eight spaces and "12", 20 characters in
// all. The fixed width keeps neighbouring ids apart and lets a shorter text serve as a prefix. The
// "LOOKUP ID" tag must be built the same way, and the function id is not part of it.
std::string DbfFileZbLookupManager::buildSeekText() const
{
    std::string text;
    const int ids[5] = {m_key.getPlanId(), m_key.getYearId(), m_key.getStreamId(), m_key.getReachId(),
                        m_key.getCategoryId()};
    char buffer[32];
    for (int i = 0; i < 5; ++i) {
        if (!levelUses(static_cast<KeyField>(i))) continue;
        std::snprintf(buffer, sizeof buffer, "%10i", ids[i]);
        text += buffer;
    }
    return text;
}

int DbfFileZbLookupManager::seekKey()
{
    m_seekText = buildSeekText();
    if (!m_table) return -1;
    if (selectTagByDescription("LOOKUP ID") != 0) return -1;
    // d4seek also gives a nonzero code when it stops at a nearby key, so anything but an exact hit
    // is a miss. On a miss m_key keeps the ids that were sought; on a hit it also receives the
    // function id.
    if (d4seek(m_table, m_seekText.c_str()) != 0) return -1;
    readKeyFromTable(m_key);
    return refreshCurrentRecordNo();
}

// Ids the level does not use are ignored, so callers may pass any value for them.
int DbfFileZbLookupManager::findByIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    if (levelUses(kPlan)) m_key.setPlanId(planId);
    if (levelUses(kYear)) m_key.setYearId(yearId);
    if (levelUses(kStream)) m_key.setStreamId(streamId);
    if (levelUses(kReach)) m_key.setReachId(reachId);
    if (levelUses(kCategory)) m_key.setCategoryId(categoryId);
    m_key.fillNamesFromIds();
    return seekKey();
}

int DbfFileZbLookupManager::findByNames(std::string_view planName, std::string_view yearName,
                                        std::string_view streamName, std::string_view reachName,
                                        std::string_view categoryName)
{
    // A name that its list does not hold leaves that part of the key as it was.
    auto setIfKnown = [this](KeyField which, StudyList kind, std::string_view name, auto setter) {
        if (!levelUses(which)) return;
        const int id = studyIdByName(kind, trimmedRight(name));
        if (id > 0) setter(name);
    };
    setIfKnown(kPlan, StudyList::Plan, planName, [this](std::string_view n) { m_key.setPlanName(n); });
    setIfKnown(kYear, StudyList::Year, yearName, [this](std::string_view n) { m_key.setYearName(n); });
    // The stream has to be set before the reach, which is looked up within the stream m_key holds
    // at that point.
    setIfKnown(kStream, StudyList::Stream, streamName, [this](std::string_view n) { m_key.setStreamName(n); });
    if (levelUses(kReach)) {
        // Reach names repeat across streams: the reach must belong to the key's stream.
        const int id = studyReachIdByName(trimmedRight(reachName), trimmedRight(m_key.getStreamName()),
                                          m_key.getStreamId());
        if (id > 0) m_key.setReachName(reachName);
    }
    setIfKnown(kCategory, StudyList::Category, categoryName, [this](std::string_view n) { m_key.setCategoryName(n); });
    return seekKey();
}

// Collects the keys of one plan and year, narrowed to a stream and a reach when those ids are at
// least 1. Levels 'P' and 'Y' give an empty list. The selected tag and the record position are put
// back at the end, so a caller can list in the middle of other work.
std::vector<LookupKey> DbfFileZbLookupManager::keysBeginningWith(int planId, int yearId, int streamId, int reachId)
{
    std::vector<LookupKey> keys;
    if (!m_table || !levelUses(kStream)) return keys;
    if (!m_fieldHandle[kFunction]) static_cast<void>(bindKeyFieldPointers(m_level));
    TAG4* byKey = getTagByDescription("LOOKUP ID");
    if (!byKey || !m_fieldHandle[kFunction]) return keys;
    const int kept = refreshCurrentRecordNo();
    TAG4* selected = d4tagSelected(m_table);
    std::string prefix;
    char buffer[32];
    const int ids[4] = {planId, yearId, streamId, reachId};
    // At level 'R', ids 3, 12, 0, 7 give a prefix of plan and year, 20 characters; with stream 5
    // instead of 0 all four ids go in, 40 characters.
    for (int i = 0; i < 4; ++i) {
        if (!levelUses(static_cast<KeyField>(i)) || (i == kReach && reachId < 1)) continue;
        // Without a stream the key's reach follows no prefix either.
        if (i >= kStream && streamId < 1) break;
        std::snprintf(buffer, sizeof buffer, "%10i", ids[i]);
        prefix += buffer;
    }
    auto value = [this](int i) { return m_fieldHandle[i] ? static_cast<int>(f4long(m_fieldHandle[i])) : -1; };
    d4tagSelect(m_table, byKey);
    // The tag leaves deleted records out; the seek finds the first key that begins with the
    // prefix, and the records of the prefix follow each other.
    for (int rc = d4seek(m_table, prefix.c_str()); rc == 0 && !d4eof(m_table); rc = d4skip(m_table, 1)) {
        // A handle the level does not bind reads as -1; the reach is compared only at levels that
        // use it.
        const int found[4] = {value(kPlan), value(kYear), value(kStream), value(kReach)};
        const bool within = found[0] == planId && found[1] == yearId && (streamId < 1 || found[2] == streamId) &&
                            (streamId < 1 || reachId < 1 || !levelUses(kReach) || found[3] == reachId);
        // Matching records stand together in tag order, so the first one outside the prefix ends
        // the search.
        if (!within) break;
        if (d4deleted(m_table)) continue;
        LookupKey key;
        key.setIds(found[0], found[1], found[2], levelUses(kReach) ? found[3] : -1,
                   levelUses(kCategory) ? value(kCategory) : -1);
        key.setFunctionId(value(kFunction));
        keys.push_back(key);
    }
    d4tagSelect(m_table, selected);
    static_cast<void>(positionAt(kept));
    return keys;
}

// Selects the "FUNCTION ID" tag and leaves it selected, which findNextByFunctionId depends on. The
// navigator follows the table's position even on a miss, when the result is -1.
int DbfFileZbLookupManager::findFirstByFunctionId(int functionId)
{
    if (!m_table) return -1;
    if (selectTagByDescription("FUNCTION ID") != 0) return -1;
    const int rc = d4seekDouble(m_table, static_cast<double>(functionId));
    const int recordNo = refreshCurrentRecordNo();
    if (m_navigator) m_navigator->goToRecord(recordNo);
    return rc == 0 ? recordNo : -1;
}

int DbfFileZbLookupManager::findNextByFunctionId(int functionId)
{
    if (!m_table) return -1;
    // Continues from the current record in the selected tag. A seekKey between the two calls
    // selects another tag and breaks the sequence.
    const int rc = d4seekNextDouble(m_table, static_cast<double>(functionId));
    const int recordNo = refreshCurrentRecordNo();
    if (m_navigator) m_navigator->goToRecord(recordNo);
    return rc == 0 ? recordNo : -1;
}

// Tests the function id first, then plan to category, and returns the code of the first negative
// one. Zero passes as present, and with an unknown level nothing is tested.
int DbfFileZbLookupManager::checkKey(const LookupKey& key) const
{
    if (!knownLevel(m_level)) return 0;
    if (key.getFunctionId() < 0) return kStatusNoDataIdField;
    const int ids[5] = {key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), key.getCategoryId()};
    for (int i = 0; i < 5; ++i) {
        if (levelUses(static_cast<KeyField>(i)) && ids[i] < 0) return kMissingCode[i];
    }
    return 0;
}

// Passes the same flag to the append state and to the write: 1 adds a record, 0 rewrites the
// current one.
int DbfFileZbLookupManager::writeRecordFlagged(int flag)
{
    setAppendFlag(flag);
    return writeRecord(flag);
}

int DbfFileZbLookupManager::appendKey(const LookupKey& key)
{
    // Checked before putKeyFields, so a refused key leaves the field values as they were.
    if (const int rc = checkKey(key)) return failWith(rc);
    putKeyFields(key);
    return failWith(writeRecordFlagged(1));
}

int DbfFileZbLookupManager::replaceKeyAt(int recordNo, const LookupKey& key)
{
    // The write with flag 0 goes to the current record, so the table has to stand on the wanted
    // one first.
    if (const int rc = positionAt(recordNo)) return failWith(rc);
    if (const int rc = checkKey(key)) return failWith(rc);
    putKeyFields(key);
    return failWith(writeRecordFlagged(0));
}

// Writes all of m_key's bound ids, not just the function id, so m_key must already hold the
// current record's key, as it does after a successful seekKey.
int DbfFileZbLookupManager::setFunctionIdAndWrite(int functionId)
{
    m_key.setFunctionId(functionId);
    putKeyFields(m_key);
    return failWith(writeRecordFlagged(0));
}

int DbfFileZbLookupManager::deleteRecord(int recordNo)
{
    int record = recordNo;
    return DbfFileManager::deleteRecord(record);
}
