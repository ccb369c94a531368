/*
 * Keeps two tables in step: one of stored functions, each with a count of its uses, and one of
 * lookup records that tie a plan, year, stream, reach and category to a function id. Methods find
 * or read the function at a key, decide how a save must go, and hand the writes to FunctionStore
 * as a plan. A flagged save runs prepareSave, which calls decideSave and analyzeKey, and then
 * storeBySaveFlags. They share the lookup manager's working key, the record numbers last found and
 * the save flags, so a search made between two steps can undo the first. The tables and the level
 * come before opening.
 */
#include "DbfFileZbAssignedManager.h"

#include "DamagedFiles.h"
#include "DeleteSteps.h"
#include "FunctionStore.h"
#include "ListTables.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

// Cuts the text at kNameWidth and fills it up with blanks, so names that differ only in trailing
// blanks, or only beyond that width, come out equal.
std::string padded32(std::string_view text)
{
    std::string out(text.substr(0, std::min<std::size_t>(text.size(), DbfFileZbAssignedManager::kNameWidth)));
    out.resize(DbfFileZbAssignedManager::kNameWidth, ' ');
    return out;
}

// Gives the form in which decideSave compares two names regardless of letter case. The cast to
// unsigned char is needed because toupper is undefined for a negative char, which accented letters
// can be.
std::string upperPadded32(std::string_view text)
{
    std::string out = padded32(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Removes blanks at both ends but no tabs or other white space. Text of blanks alone, like empty
// text, gives an empty string, which the saves take as having no name.
std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

// The ids a level uses, the others -1.
void levelIds(char level, const LookupKey& key, int ids[5])
{
    using L = DbfFileZbLookupManager;
    // The order plan, year, stream, reach, category is the argument order of setLookupIds,
    // readAssignedAt and assignAtKey. Callers pass the five values on by position, so a changed
    // order here would silently mix up the ids.
    ids[0] = L::levelUses(level, L::kPlan) ? key.getPlanId() : -1;
    ids[1] = L::levelUses(level, L::kYear) ? key.getYearId() : -1;
    ids[2] = L::levelUses(level, L::kStream) ? key.getStreamId() : -1;
    ids[3] = L::levelUses(level, L::kReach) ? key.getReachId() : -1;
    ids[4] = L::levelUses(level, L::kCategory) ? key.getCategoryId() : -1;
}


}  // namespace

DbfFileZbAssignedManager::DbfFileZbAssignedManager()
{
    m_saveName.clear();
    m_wantedName.clear();
}

DbfFileZbAssignedManager::~DbfFileZbAssignedManager() = default;

// Takes ownership of both managers and destroys those held before. The selection is borrowed
// through the data manager, so its pointer is taken anew here and becomes null without a data
// manager; the methods that use it test for that.
void DbfFileZbAssignedManager::setTables(std::unique_ptr<DbfFileZbDataLookManager> data,
                                         std::unique_ptr<DbfFileZbLookupManager> lookup)
{
    mp_data = std::move(data);
    mp_lookup = std::move(lookup);
    mp_selection = mp_data ? &mp_data->getSelection() : nullptr;
}

// ---- Set-up and plumbing ---------------------------------------------------------------------

int DbfFileZbAssignedManager::openFiles()
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    studyLinks().trace("Open the DbfFileZbAssigned Files for: " + mp_data->getPath());
    const int dataRc = mp_data->open();
    studyLinks().trace("Open the DbfFileZbAssigned Files for: " + mp_lookup->getPath());
    int lookupRc = mp_lookup->open();
    // The key fields can be bound only in a table that opened, and for the level held at this
    // moment. The lookup table is tried even when the data table failed, but the data table's code
    // is the one returned.
    if (lookupRc == 0) lookupRc = mp_lookup->bindKeyFieldPointers(m_level);
    return dataRc != 0 ? dataRc : lookupRc;
}

// Closes the lookup table even when closing the data table failed, so that one failure does not
// leave both open. When both fail, the data table's code is returned.
int DbfFileZbAssignedManager::closeFiles()
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    const int dataRc = mp_data->close();
    const int lookupRc = mp_lookup->close();
    return dataRc != 0 ? dataRc : lookupRc;
}

// Accepts P, Y, S, R and C in either case; any other character becomes 'U'. The level decides
// which of the five key parts count, so both managers must be given the same one, and the data
// fields are bound again for it.
void DbfFileZbAssignedManager::setLevel(char level)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(level)));
    m_level = (upper == 'P' || upper == 'Y' || upper == 'S' || upper == 'R' || upper == 'C') ? upper : 'U';
    if (mp_data) {
        mp_data->setLevel(m_level);
        mp_data->bindFields();
    }
    if (mp_lookup) mp_lookup->setLevel(m_level);
}

// Returns the index of the type code, 0 to 7, or -1 with the stored code emptied. The name is cut
// to six characters, upper-cased and filled with blanks before the comparison, so "ab" is looked
// for as "AB" and four blanks. Leading blanks are not removed and prevent a match.
int DbfFileZbAssignedManager::setFunctionType(std::string_view name)
{
    std::string code(name.substr(0, std::min<std::size_t>(name.size(), 6)));
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    code.resize(6, ' ');
    for (int i = 0; i < 8; ++i) {
        if (code == kTypeCodes[i]) {
            m_typeCode = kTypeCodes[i];
            return i;
        }
    }
    m_typeCode.clear();
    return -1;
}

// Holds the key twice on purpose. The lookup manager's copy is the working key that searches use
// and other methods change; m_key keeps the ids as given, and prepareSave and storeBySaveFlags go
// back to it for the final search and the write.
void DbfFileZbAssignedManager::setKeyIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    m_key[0] = planId;
    m_key[1] = yearId;
    m_key[2] = streamId;
    m_key[3] = reachId;
    m_key[4] = categoryId;
    if (mp_lookup) mp_lookup->getKey().setIds(planId, yearId, streamId, reachId, categoryId);
}

void DbfFileZbAssignedManager::setKeyFromNames(std::string_view planName, std::string_view yearName,
                                               std::string_view streamName, std::string_view reachName,
                                               std::string_view categoryName)
{
    const int planId = studyIdByName(StudyList::Plan, trimmed(planName));
    const int yearId = studyIdByName(StudyList::Year, trimmed(yearName));
    const int streamId = studyIdByName(StudyList::Stream, trimmed(streamName));
    // Reaches are looked up within a stream, by its name and id, so the stream must be resolved
    // before this line.
    const int reachId = studyReachIdByName(trimmed(reachName), trimmed(streamName), streamId);
    const int categoryId = studyIdByName(StudyList::Category, trimmed(categoryName));
    setKeyIds(planId, yearId, streamId, reachId, categoryId);
}

// Sets the name that the next decideSave looks for. It is kept padded, and the reference returned
// is to the member itself, so its text changes with the next call.
const std::string& DbfFileZbAssignedManager::setFunctionName(std::string_view name)
{
    m_wantedName = padded32(name);
    return m_wantedName;
}

// Physically removes the records marked deleted from both tables. This renumbers what remains, so
// record numbers taken before a pack must not be used after it, and the navigators' lists are
// marked invalid. The data table is packed even when the lookup table's pack failed; the lookup's
// kStatusFileError then takes precedence over the data table's kStatusIntegrity.
int DbfFileZbAssignedManager::pack()
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    int rc = 0;
    if (DATA4* lookup = mp_lookup->getTable()) {
        if (writeChecked(mp_lookup->getPath(), [lookup]() { return d4pack(lookup); }) != 0) rc = kStatusFileError;
        d4unlock(lookup);
    }
    if (DATA4* data = mp_data->getTable()) {
        // The memo file is compressed only after the record pack succeeded, since the second call
        // is not reached otherwise. The table is unlocked below in either case.
        if (writeChecked(mp_data->getPath(), [data]() { return d4pack(data); }) != 0 ||
            writeChecked(mp_data->getPath(), [data]() { return d4memoCompress(data); }) != 0) {
            if (rc == 0) rc = kStatusIntegrity;
        }
        d4unlock(data);
    }
    if (RecordNavigatorManager* navigator = mp_lookup->getRecordNavigator()) navigator->setListValid(0);
    if (RecordNavigatorDataManager* navigator = mp_data->getNavigator()) navigator->setListValid(0);
    mp_lookup->refreshRecordCount();
    mp_data->refreshRecordCount();
    return failWith(rc);
}

void DbfFileZbAssignedManager::packAfterDelete()
{
    if (!tablesReady()) return;
    mp_lookup->packAfterDelete();
    mp_data->packAfterDelete();
}

int DbfFileZbAssignedManager::appendFunctionRecord(ZbObjectDataLook& object)
{
    return mp_data->appendLookObject(object);
}

int DbfFileZbAssignedManager::writeFunctionRecordAt(int recordNo, ZbObjectDataLook& object)
{
    return mp_data->replaceLookObjectAt(recordNo, object);
}

// Trusts whichever number is higher. With a stored count of 1 and three lookup records naming the
// function the answer is 3, so it is not written over as if one key used it. When the lookup table
// cannot be walked the count there is -1 and the stored count stands.
int DbfFileZbAssignedManager::usesOf(int functionId, int storedCount)
{
    return std::max(storedCount, countLookupsNaming(functionId));
}

// ---- Finding assignments ---------------------------------------------------------------------

int DbfFileZbAssignedManager::locateAssignment()
{
    // Everything an earlier search found is cleared first, so a failure cannot leave another key's
    // records in place. The save flags go too: a call between prepareSave and storeBySaveFlags
    // would throw the decision away.
    m_lookupRecord = -1;
    m_assignedFunctionRecord = -1;
    m_confirmedFunctionId = -1;
    m_referenceCount = 0;
    m_flags = SaveFlags{};
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    const int lookupRecord = mp_lookup->seekKey();
    if (lookupRecord < 0) return failWith(kStatusNotFound);
    m_lookupRecord = lookupRecord;
    m_confirmedFunctionId = mp_lookup->getKey().getFunctionId();
    // The lookup record exists but its function does not. m_lookupRecord stays set with this code,
    // unlike with kStatusNotFound, and assignAtKey relies on that to rewrite the record in place
    // of adding a second one.
    if (mp_data->seekId(m_confirmedFunctionId) != 0) return failWith(kStatusIntegrity);
    m_assignedFunctionRecord = mp_data->currentRecordNo();
    return 0;
}

// Sets the plan at every level but the other parts only where the level uses them. A part that is
// not used keeps its former value in the working key.
void DbfFileZbAssignedManager::setLevelIdsInKey(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    LookupKey& key = mp_lookup->getKey();
    using L = DbfFileZbLookupManager;
    key.setPlanId(planId);
    if (L::levelUses(m_level, L::kYear)) key.setYearId(yearId);
    if (L::levelUses(m_level, L::kStream)) key.setStreamId(streamId);
    if (L::levelUses(m_level, L::kReach)) key.setReachId(reachId);
    if (L::levelUses(m_level, L::kCategory)) key.setCategoryId(categoryId);
}

// A plan id of 0 or less means the key as it stands: the other ids are then ignored too.
// findAssigned depends on this, because it passes -1 for the plan at a level that does not use
// plans.
int DbfFileZbAssignedManager::locateAssignmentByIds(int planId, int yearId, int streamId, int reachId,
                                                    int categoryId)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (planId > 0) setLevelIdsInKey(planId, yearId, streamId, reachId, categoryId);
    return locateAssignment();
}

// Differs from locateAssignmentByIds in also filling the key's names from the new ids, for callers
// that go on to show or use the names.
int DbfFileZbAssignedManager::selectByIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (planId > 0) {
        setLevelIdsInKey(planId, yearId, streamId, reachId, categoryId);
        mp_lookup->getKey().fillNamesFromIds();
    }
    return locateAssignment();
}

// Resolves the names into the working key and then searches. At a level that does not use plans
// all names are ignored and the plan is set to -1. The stream must be set before the reach,
// because the reach is sought within the key's stream.
int DbfFileZbAssignedManager::selectByNames(std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName,
                                            std::string_view categoryName)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    LookupKey& key = mp_lookup->getKey();
    using L = DbfFileZbLookupManager;
    if (!L::levelUses(m_level, L::kPlan)) {
        key.setPlanId(-1);
        return locateAssignment();
    }
    key.setPlanName(planName);
    if (L::levelUses(m_level, L::kYear)) key.setYearName(yearName);
    if (L::levelUses(m_level, L::kStream)) key.setStreamName(streamName);
    if (L::levelUses(m_level, L::kReach)) key.setReachName(reachName);  // within the key's stream
    if (L::levelUses(m_level, L::kCategory)) key.setCategoryName(categoryName);
    return locateAssignment();
}

// The record numbers are handed back along with a failure code as well. With kStatusIntegrity the
// lookup record is valid while the data record is -1, so a caller must test both.
int DbfFileZbAssignedManager::locateByNames(std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName,
                                            std::string_view categoryName, int& lookupRecord, int& dataRecord)
{
    const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName);
    lookupRecord = m_lookupRecord;
    dataRecord = m_assignedFunctionRecord;
    return rc;
}

// Without force an object that already has a plan id above 0 keeps all its own ids. Otherwise it
// gets the working key's ids, with -1 for the parts that the level does not use.
void DbfFileZbAssignedManager::copyKeyIdsTo(ZbObjectDataLook& object, bool force)
{
    if (!mp_lookup) return;
    if (!force && object.getPlanId() > 0) return;
    int ids[5];
    levelIds(m_level, mp_lookup->getKey(), ids);
    object.setLookupIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Answers with the count stored in the function's record, not with the higher number that usesOf
// would give. No assignment, a missing function and a count that cannot be read all give 0. Both
// tables are left on the records found.
int DbfFileZbAssignedManager::getAssignedNumRefs(std::string_view planName, std::string_view yearName,
                                                 std::string_view streamName, std::string_view reachName,
                                                 std::string_view categoryName)
{
    if (!tablesReady()) return 0;
    if (mp_lookup->findByNames(planName, yearName, streamName, reachName, categoryName) < 0) return 0;
    if (mp_data->seekId(mp_lookup->getKey().getFunctionId()) != 0) return 0;
    const int count = currentNumRefs();
    return count < 0 ? 0 : count;
}

// Starts a walk over the keys that name a function, to be continued with nextKeyOfFunction.
// Returns 0 with the plan and year, 1 when there is no such key, or kStatusFileError. The lookup
// table's current record is the walk's only memory, so nothing may move that table between the
// calls.
int DbfFileZbAssignedManager::firstKeyOfFunction(int functionId, int& planId, int& yearId)
{
    planId = yearId = 0;
    if (!tablesReady() || !mp_lookup->getTable()) return failWith(kStatusFileError);
    DATA4* table = mp_lookup->getTable();
    if (d4top(table) != 0) return failWith(1);
    return walkToFunction(functionId, planId, yearId);
}

// Steps off the current record before it searches; otherwise the key that was just returned would
// be found again.
int DbfFileZbAssignedManager::nextKeyOfFunction(int functionId, int& planId, int& yearId)
{
    planId = yearId = 0;
    if (!tablesReady() || !mp_lookup->getTable()) return failWith(kStatusFileError);
    DATA4* table = mp_lookup->getTable();
    if (d4skip(table, 1) != 0) {
        // The walk ends at the last record; there is no further key either way.
        static_cast<void>(d4bottom(table));
        return failWith(1);
    }
    return walkToFunction(functionId, planId, yearId);
}

// Tests the current record first and moves on only when it does not match, which is why the
// callers choose where it starts. A table without a plan or year field still matches on the
// function id and gives 0 for that part.
int DbfFileZbAssignedManager::walkToFunction(int functionId, int& planId, int& yearId)
{
    DATA4* table = mp_lookup->getTable();
    // A table whose key fields do not bind has no function field: that fails below.
    if (!mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction))
        static_cast<void>(mp_lookup->bindKeyFieldPointers(m_level));
    FIELD4* function = mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction);
    FIELD4* plan = mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kPlan);
    FIELD4* year = mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kYear);
    if (!function) return failWith(kStatusFileError);
    for (;;) {
        if (d4eof(table)) {
            // The walk ends at the last record; there is no further key either way.
            static_cast<void>(d4bottom(table));
            return failWith(1);
        }
        if (f4long(function) == functionId) {
            planId = plan ? static_cast<int>(f4long(plan)) : 0;
            yearId = year ? static_cast<int>(f4long(year)) : 0;
            // The manager's own note of the current record is brought up to date, because the walk
            // moved the table directly through the database library.
            mp_lookup->refreshCurrentRecordNo();
            return 0;
        }
        const int rc = d4skip(table, 1);
        if (rc != 0) {
            static_cast<void>(d4bottom(table));
            return failWith(rc == r4eof ? 1 : kStatusFileError);
        }
    }
}

// Reads the count from the record the data table stands on, so a successful seek must come first.
// A missing field or a table before its first or past its last record gives -1, which keeps that
// case apart from a true count of 0.
int DbfFileZbAssignedManager::currentNumRefs()
{
    FIELD4* count = mp_data->getFieldHandleByDescription("NUM REFS");
    if (!count || !mp_data->getTable() || d4eof(mp_data->getTable()) || d4bof(mp_data->getTable())) return -1;
    return static_cast<int>(f4long(count));
}

int DbfFileZbAssignedManager::currentFunctionId()
{
    FIELD4* id = mp_data->getFieldHandleByDescription("ID");
    if (!id || !mp_data->getTable() || d4eof(mp_data->getTable()) || d4bof(mp_data->getTable())) return -1;
    return static_cast<int>(f4long(id));
}

// Changes the count field alone, leaving the rest of the stored function as it is. The positioning
// must succeed before the field is assigned, or another function's count would be changed. A
// negative count is stored as 0, and the flush makes a failed write show up here.
int DbfFileZbAssignedManager::writeNumRefsAt(int recordNo, int count)
{
    if (const int rc = mp_data->positionAt(recordNo)) return failWith(rc);
    FIELD4* field = mp_data->getFieldHandleByDescription("NUM REFS");
    if (!field) return failWith(kStatusFileError);
    if (f4assignLong(field, count < 0 ? 0 : count) != 0) return failWith(kStatusFileError);
    if (mp_data->flushTable() != 0) return failWith(kStatusFileError);
    return 0;
}

// Clears the decision and what was found for it. The wanted name and the ids in m_key are not
// touched, so they still hold the last save's values until they are set again.
void DbfFileZbAssignedManager::clearSaveState()
{
    m_saveName.clear();
    m_currentFunctionName.clear();
    m_chosenId = -1;
    m_flags = SaveFlags{};
    m_useNamedFunction = 0;
    m_keyAssigned = false;
    m_lookupRecord = -1;
    m_assignedFunctionRecord = -1;
    m_namedFunctionRecord = -1;
    m_assignedFunctionName.clear();
    m_assignedFunctionId = -1;
    m_confirmedFunctionId = -1;
    m_namedFunctionId = -1;
    m_referenceCount = 0;
}

// ---- Overridable operations ------------------------------------------------------------------

int DbfFileZbAssignedManager::checkName(std::string_view, std::string_view) { return 1; }

// Marks the damage functions of one reach out of date for every combination of listed plan, year
// and category: 2 plans, 3 years and 4 categories make 24 calls. The stream is derived from the
// reach. The working key is changed as the loops run and is left at the last combination.
int DbfFileZbAssignedManager::invalidateReach(int reachId)
{
    if (!tablesReady()) return 0;
    LookupKey& key = mp_lookup->getKey();
    key.setReachId(reachId);
    const int streamId = studyLinks().streamOfReach(reachId);
    key.setStreamId(streamId);
    const std::vector<int> plans = listedIds(studyList(StudyList::Plan));
    const std::vector<int> years = listedIds(studyList(StudyList::Year));
    const std::vector<int> categories = listedIds(studyList(StudyList::Category));
    // A key without a function has nothing to mark; the first mark that fails is passed on after
    // the others were tried.
    FirstFailure noted;
    for (int planId : plans) {
        for (int yearId : years) {
            for (int categoryId : categories) {
                key.setPlanId(planId);
                key.setYearId(yearId);
                key.setCategoryId(categoryId);
                noted(markFailure(
                    studyLinks().setAggDamgFuncValidityAt(0, planId, yearId, streamId, reachId, categoryId)));
            }
        }
    }
    return noted.code() == 0 ? 0 : failWith(noted.code());
}

// Searches at the working key but reports through its arguments, leaving m_lookupRecord and
// m_assignedFunctionRecord as they were. The lookup record is already filled in when the function
// turns out to be missing. On success the function's padded name and stored count are kept in
// members.
int DbfFileZbAssignedManager::findCurrentAssignment(int& lookupRecord, int& dataRecord)
{
    lookupRecord = dataRecord = -1;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    const int found = mp_lookup->seekKey();
    if (found < 0) return failWith(kStatusNotFound);
    lookupRecord = found;
    if (mp_data->seekId(mp_lookup->getKey().getFunctionId()) != 0) return failWith(kStatusIntegrity);
    dataRecord = mp_data->currentRecordNo();
    ZbObjectDataLook object;
    if (const int rc = mp_data->readObjectDirect(object)) return rc;
    m_currentFunctionName = padded32(object.getName());
    m_referenceCount = currentNumRefs();
    return 0;
}

int DbfFileZbAssignedManager::findAssignedByNames(ZbObjectDataLook& object, std::string_view planName,
                                                  std::string_view yearName, std::string_view streamName,
                                                  std::string_view reachName, std::string_view categoryName)
{
    // The names set the key; what is found there is read by findAssigned, which answers for it.
    int lookupRecord = -1, dataRecord = -1;
    static_cast<void>(locateByNames(planName, yearName, streamName, reachName, categoryName, lookupRecord, dataRecord));
    return findAssigned(object);
}

int DbfFileZbAssignedManager::readAssignedAt(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                             int reachId, int categoryId)
{
    int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId);
    if (rc != 0) return rc;
    if (const int readRc = mp_data->readRecord()) return failWith(readRc);
    if (const int convertRc = mp_data->recordToLookObject(object)) return failWith(convertRc);
    // Reads the key back from the assignment's own record, so that the working key matches what is
    // stored there after the function was read.
    if (mp_lookup->positionAt(m_lookupRecord) == 0) rc = mp_lookup->readRecordKey();
    return failWith(rc);
}

// Gives the object the ids of the working key, limited to those the level uses, before reading
// what is assigned there. The ids are set even when nothing is found afterwards.
int DbfFileZbAssignedManager::findAssigned(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    int ids[5];
    levelIds(m_level, mp_lookup->getKey(), ids);
    object.setLookupIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    return readAssignedAt(object, ids[0], ids[1], ids[2], ids[3], ids[4]);
}

int DbfFileZbAssignedManager::readAssignedByIds(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                                int reachId, int categoryId)
{
    if (const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId)) return rc;
    return failWith(mp_data->readObjectDirect(object));
}

// Removes the assignment that an earlier locateAssignment, or removeAssignmentsOf, left in
// m_lookupRecord and m_assignedFunctionRecord. Without a lookup record number the table's current
// record is taken, so the caller must know where the table stands.
int DbfFileZbAssignedManager::unassignCurrent()
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    const int lookupRecord = m_lookupRecord > 0 ? m_lookupRecord : mp_lookup->refreshCurrentRecordNo();
    if (m_assignedFunctionRecord > 0 && mp_data->positionAt(m_assignedFunctionRecord) != 0)
        return failWith(kStatusNoCurrentRecord);
    FunctionStore::Plan plan;
    plan.lookup = FunctionStore::LookupWrite::remove;
    plan.lookupRecord = lookupRecord;
    // The id comes from the data table's current record, so the positioning above has to come
    // first. The last use deletes the function as well as its assignment.
    plan.releasedId = currentFunctionId();
    plan.deleteAtLastUse = true;
    FunctionStore store(*this);
    const int rc = store.run(plan);
    if (rc != 0) return failWith(rc == 1 ? kStatusNoCurrentRecord : rc);
    // A removal takes the object with its last assignment: a plan, stream or reach deleted after it
    // must not leave an object keyed at it.
    return store.releaseRefused() ? failWith(kStatusFileError) : 0;
}

// Returns the number of lookup records that name the function, or -1 when they cannot be counted.
// Callers must not take -1 for zero, since zero lets a function be deleted.
int DbfFileZbAssignedManager::countLookupsNaming(int functionId)
{
    DATA4* table = mp_lookup->getTable();
    if (!mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction))
        static_cast<void>(mp_lookup->bindKeyFieldPointers(m_level));
    FIELD4* function = mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction);
    if (!table || !function) return -1;
    // The current record and the selected order are remembered here and restored after the count,
    // so a caller in the middle of its own walk or save does not notice it.
    const int kept = mp_lookup->refreshCurrentRecordNo();
    TAG4* selected = d4tagSelected(table);
    // The records of the id follow each other in the function id's tag; without the tag every
    // record is read. A record just marked deleted is not counted, whether or not the tag left it
    // out yet.
    TAG4* byFunction = mp_lookup->getTagByDescription("FUNCTION ID");
    d4tagSelect(table, byFunction);
    int count = 0;
    int rc = byFunction ? d4seekDouble(table, static_cast<double>(functionId)) : d4top(table);
    for (; rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
        const bool names = f4long(function) == functionId;
        if (byFunction && !names) break;
        if (names && !d4deleted(table)) ++count;
    }
    // Running off the end and a seek that finds no such id (r4after) are proper answers, the
    // latter with a count of 0. Any other code means that the walk broke off, and a partial count
    // would be too low.
    const bool walked = rc == 0 || rc == r4eof || rc == r4after;
    d4tagSelect(table, selected);
    static_cast<void>(mp_lookup->positionAt(kept));
    return walked ? count : -1;
}

// Gives the count a function has once an assignment is gone. The remaining records are not reduced
// by one, so the assignment's own lookup record must already be deleted or rewritten. A count of 3
// with one record left gives 2; a count of 1 with two records left gives 2, which keeps the
// function; a count of 1 with none left gives 0.
int DbfFileZbAssignedManager::countAfterUnassign(int functionId, int count)
{
    const int named = countLookupsNaming(functionId);
    // A lookup table that cannot be walked tells nothing: the count is not lowered, and the function
    // stays.
    if (named < 0) return std::max(count, 1);
    return std::max(count - 1, named);
}

// Resolves the names to ids and passes on to saveAtKey, which derived classes override, so the
// save carried out is the one of the kind. The two flags are kept in members because saveAtKey has
// no arguments for them.
int DbfFileZbAssignedManager::saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                          std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName,
                                          std::string_view categoryName)
{
    m_appendAllowed = appendAllowed;
    m_secondFlag = secondFlag;
    setKeyFromNames(planName, yearName, streamName, reachName, categoryName);
    return saveAtKey(object);
}

int DbfFileZbAssignedManager::saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                        int yearId, int streamId, int reachId, int categoryId)
{
    m_appendAllowed = appendAllowed;
    m_secondFlag = secondFlag;
    setKeyIds(planId, yearId, streamId, reachId, categoryId);
    return saveAtKey(object);
}

// The base form decides the save, gives the object the chosen id and an empty name, and moves it
// into the data record. It appends only when the decision adds a function, and it writes no lookup
// record.
int DbfFileZbAssignedManager::saveAtKey(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    decideSave();
    object.setId(m_chosenId);
    // An empty name is always taken.
    static_cast<void>(object.setName(""));
    if (const int rc = mp_data->lookObjectToRecord(object)) return rc;
    if (m_flags.addFunction) return mp_data->appendLookObject(object);
    return 0;
}

// Does more than its name says: after giving the object the working key's ids it calls
// assignObject, which writes to the tables.
int DbfFileZbAssignedManager::getCurrentKeyIds(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    int ids[5];
    levelIds(m_level, mp_lookup->getKey(), ids);
    object.setLookupIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    return assignObject(object, ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Ends in a write as well, by way of getCurrentKeyIds. The ids set on the object here are replaced
// there by those of the level, with -1 for the parts not used.
int DbfFileZbAssignedManager::setKeyNames(ZbObjectDataLook& object, std::string_view planName,
                                          std::string_view yearName, std::string_view streamName,
                                          std::string_view reachName, std::string_view categoryName)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    LookupKey& key = mp_lookup->getKey();
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    object.setLookupIds(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), key.getCategoryId());
    return getCurrentKeyIds(object);
}

// Stores the object and makes the key name it. A name already stored is written over in its own
// record; with a new name the key's old function is written over if no other key uses it, and
// otherwise a function is added and the old one loses a use. The key's old function id must be
// read before the later searches, and all refusals come before the first write.
int DbfFileZbAssignedManager::assignObject(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                           int reachId, int categoryId)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (mp_selection) mp_selection->setIds(planId, yearId, streamId, reachId, categoryId);
    const int lookupRecord = mp_lookup->findByIds(planId, yearId, streamId, reachId, categoryId);
    const int oldFunctionId = lookupRecord >= 0 ? mp_lookup->getKey().getFunctionId() : -1;

    // An object of the same name used by more than one assignment cannot take this one's
    // place: refuse before anything is written.
    int namedRecord = -1;
    int namedCount = 0;
    int namedId = -1;
    const std::string wanted = trimmed(object.getName());
    if (!wanted.empty() && mp_data->seekName(wanted) == 0) {
        namedRecord = mp_data->currentRecordNo();
        namedId = currentFunctionId();
        namedCount = usesOf(namedId, currentNumRefs());
        // This holds for the key's own function too: if it bears the name and two keys use it,
        // writing over it would change the other key's data.
        if (namedCount > 1) return failWith(kStatusDuplicateName);
    }
    // The old object is written over when only this key uses it; else it loses this use after the
    // lookup record names the object.
    int oldRecord = -1;
    // This seek moves the data table away from the named function, which is why that function's
    // record, id and count were saved above.
    if (oldFunctionId > 0 && mp_data->seekId(oldFunctionId) == 0 && usesOf(oldFunctionId, currentNumRefs()) <= 1)
        oldRecord = mp_data->currentRecordNo();

    object.stampDate();
    object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
    FunctionStore::Plan plan;
    plan.object = &object;
    if (namedRecord < 0) {
        object.setNumRefs(1);
        if (oldRecord > 0) {
            object.setId(oldFunctionId);
            plan.write = FunctionStore::FunctionWrite::over;
            plan.overRecord = oldRecord;
        } else {
            plan.write = FunctionStore::FunctionWrite::append;
        }
    } else {
        // The key's own function keeps its one use; another key's takes one more.
        object.setId(namedId);
        // If another key uses the named function once, the count becomes 2; a named function
        // without uses gets 1; the key's own function stays at 1 because the key named it already.
        object.setNumRefs(namedId > 0 && namedId == oldFunctionId ? 1 : std::max(namedCount, 0) + 1);
        plan.write = FunctionStore::FunctionWrite::over;
        plan.overRecord = namedRecord;
    }
    // What the key used and what every key of the function written over uses is marked first.
    const int rewrittenId = namedRecord >= 0 ? namedId : oldRecord > 0 ? oldFunctionId : -1;
    // The marks run inside the store's run. They refer to local variables of this method, so the
    // plan must be carried out before the method returns.
    plan.marks = [&] { return markBeforeWrite(rewrittenId, planId, yearId, streamId, reachId); };
    plan.key.setIds(planId, yearId, streamId, reachId, categoryId);
    plan.key.setFunctionName(object.getName());
    if (lookupRecord >= 0) {
        plan.lookup = FunctionStore::LookupWrite::rewrite;
        plan.lookupRecord = lookupRecord;
    } else {
        plan.lookup = FunctionStore::LookupWrite::append;
    }
    plan.releasedId = oldFunctionId;
    FunctionStore store(*this);
    return store.run(plan);
}

// Reads the function of a data record number. When the record cannot be reached the object is
// emptied, with no ids and a count of 0, so that the caller does not go on with what it held
// before.
int DbfFileZbAssignedManager::readFunctionAt(int recordNo, ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (const int rc = mp_data->positionAt(recordNo)) {
        ZbObjectDataLook blank;
        object = blank;
        object.clearLookupIds();
        object.setNumRefs(0);
        return failWith(rc);
    }
    // A record that cannot be read, or does not convert, is no object: the code is passed on.
    if (const int rc = mp_data->readRecord()) return failWith(rc);
    if (const int rc = mp_data->recordToLookObject(object)) return failWith(rc);
    return 0;
}

// ---- Saving ----------------------------------------------------------------------------------

void DbfFileZbAssignedManager::analyzeKey()
{
    // Finds two functions that may be the same: the one the key names and the one stored under the
    // wanted name. decideSave works from these members, so all are reset first. m_referenceCount
    // ends up as the named function's count when there is one, and otherwise as the assigned
    // function's.
    m_keyAssigned = false;
    m_lookupRecord = -1;
    m_assignedFunctionRecord = -1;
    m_namedFunctionRecord = -1;
    m_assignedFunctionName.clear();
    m_assignedFunctionId = -1;
    m_confirmedFunctionId = -1;
    m_namedFunctionId = -1;
    m_referenceCount = 0;
    if (!tablesReady()) return;

    LookupKey& key = mp_lookup->getKey();
    // The selection replaces the ids in the working key, so setting the working key alone does not
    // decide which key is examined. prepareSave sets the selection first for this reason.
    if (mp_selection) key.copyIdsFrom(*mp_selection);
    const int lookupRecord = mp_lookup->seekKey();
    if (lookupRecord >= 0) {
        m_lookupRecord = lookupRecord;
        m_assignedFunctionId = key.getFunctionId();
        if (m_assignedFunctionId > 0 && mp_data->seekId(m_assignedFunctionId) == 0) {
            m_assignedFunctionRecord = mp_data->currentRecordNo();
            m_confirmedFunctionId = m_assignedFunctionId;
            // A function record that cannot be read leaves the name blank: the key counts as not
            // assigned, and a save adds a function rather than write over one it cannot read.
            ZbObjectDataLook assigned;
            if (mp_data->readObjectDirect(assigned) != 0) assigned = ZbObjectDataLook();
            m_assignedFunctionName = padded32(assigned.getName());
            // A count written low by an older store lets no shared function be written over.
            m_referenceCount = usesOf(m_assignedFunctionId, currentNumRefs());
            m_keyAssigned = true;
            if (isBlank(m_assignedFunctionName)) {
                m_keyAssigned = false;
                m_assignedFunctionId = -1;
                m_assignedFunctionRecord = -1;
                m_assignedFunctionName.clear();
            }
        }
    }

    const std::string wanted = trimmed(m_wantedName);
    if (!wanted.empty()) {
        m_saveName = padded32(wanted);
        ZbObjectDataLook named;
        // A record of that name that cannot be read is no named function to use.
        if (mp_data->seekName(wanted) == 0 && mp_data->readObjectDirect(named) == 0) {
            m_namedFunctionRecord = mp_data->currentRecordNo();
            m_namedFunctionId = named.getId();
            m_referenceCount = usesOf(m_namedFunctionId, currentNumRefs());
        } else {
            // A name that is not stored yet makes the key count as not assigned. If the key names
            // "A" and the object is saved as "B", decideSave then adds a function "B"; it does not
            // rename "A".
            m_keyAssigned = false;
        }
    } else if (m_keyAssigned) {
        m_saveName = m_assignedFunctionName;
    }
}

// Turns what analyzeKey found into flags, and writes nothing. The cases are tried in order: a key
// with a usable function, a key with a lookup record alone, a stored function of the wanted name
// for a key without a record, and neither. prepareSave may still change the outcome.
void DbfFileZbAssignedManager::decideSave()
{
    m_saveName.clear();
    m_currentFunctionName.clear();
    m_chosenId = -1;
    m_flags = SaveFlags{};
    m_useNamedFunction = 0;
    analyzeKey();

    if (m_keyAssigned) {
        if (upperPadded32(m_assignedFunctionName) == upperPadded32(m_wantedName)) {
            m_flags.replaceFunction = 1;
            m_chosenId = m_assignedFunctionId;
            m_saveName = m_assignedFunctionName;
        } else if (m_referenceCount == 1) {
            // With one use no other key sees the change. If the wanted name belongs to another
            // stored function the count tested is that function's, and saveOverNamedFunction
            // replaces this choice afterwards.
            m_flags.replaceFunction = 1;
            m_chosenId = m_assignedFunctionId;
        } else {
            // The function is shared and must not change for the others. With a count of 3 this
            // key gets a function of its own, the old one loses one use and the other two keys
            // keep it.
            m_flags.addFunction = 1;
            m_flags.rewriteLookup = 1;
            m_flags.releaseOldFunction = 1;
            m_flags.countNewReference = 1;
        }
        return;
    }
    // The key has a lookup record but no function to write over: its function is missing or
    // unreadable, or the wanted name is not stored yet. The record stays in use, and prepareSave
    // sets it to be rewritten.
    if (m_lookupRecord >= 0) {
        m_flags.addFunction = 1;
        m_flags.countNewReference = 1;
        if (mp_lookup && mp_lookup->getKey().getFunctionId() <= 0) m_flags.rewriteLookup = 1;
        return;
    }
    // A new key takes up a function that is already stored under the wanted name: one function is
    // written over, one lookup record is added and the count rises by one.
    if (m_namedFunctionId > 0) {
        m_flags.replaceFunction = 1;
        m_useNamedFunction = 1;
        m_flags.addLookup = 1;
        m_flags.countNewReference = 1;
        m_assignedFunctionRecord = m_namedFunctionRecord;
        m_saveName = padded32(trimmed(m_wantedName));
        return;
    }
    m_flags.addFunction = 1;
    m_flags.addLookup = 1;
    m_flags.countNewReference = 1;
}

// Sets the key, the selection and the wanted name, decides the save and fits the object's id, name
// and count to it. No table is written here, so a caller can still mark results or give up before
// storeBySaveFlags. Returns 0, the code of a key that is not complete, or kStatusAppendNotAllowed.
int DbfFileZbAssignedManager::prepareSave(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                          int yearId, int streamId, int reachId, int categoryId)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    // A key without an id its level needs names no record: nothing is decided or written, where
    // the selection would otherwise keep the id of an earlier key.
    {
        LookupKey key;
        key.setIds(planId, yearId, streamId, reachId, categoryId);
        key.setFunctionId(0);
        if (const int rc = mp_lookup->checkKey(key)) return failWith(rc);
    }
    m_appendAllowed = appendAllowed;
    m_secondFlag = secondFlag;
    // The selection and the wanted name must both be set before decideSave, which takes the key
    // from the one and compares against the other.
    if (mp_selection) mp_selection->setIds(planId, yearId, streamId, reachId, categoryId);
    object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
    setKeyIds(planId, yearId, streamId, reachId, categoryId);
    setFunctionName(trimmed(object.getName()));

    decideSave();
    saveOverNamedFunction();

    if (m_flags.addFunction) {
        if (!m_appendAllowed) return kStatusAppendNotAllowed;
        if (m_chosenId > 0) object.setId(m_chosenId);
        if (object.getName() == " " || trimmed(object.getName()).empty()) {
            // An empty name is always taken.
            static_cast<void>(object.setName(""));
            m_saveName.clear();
        } else {
            m_saveName = padded32(object.getName());
        }
    }
    if (m_flags.replaceFunction) {
        // The assigned function's stored name fits.
        if (isBlank(object.getName())) static_cast<void>(object.setName(trimmed(m_assignedFunctionName)));
        // Replacing the key's own function with one use keeps the count at 1; joining a stored
        // function that has one use gives 2.
        object.setNumRefs(m_referenceCount + (m_flags.countNewReference ? 1 : 0));
    }

    // The working key is set again from m_key because the decision may have changed it. This last
    // search settles whether the lookup record is added or rewritten, whatever decideSave chose,
    // so that a key which has a record is not given a second.
    mp_lookup->getKey().setIds(m_key[0], m_key[1], m_key[2], m_key[3], m_key[4]);
    const int lookupRecord = mp_lookup->seekKey();
    if (lookupRecord >= 0) {
        m_lookupRecord = lookupRecord;
        m_flags.rewriteLookup = 1;
        m_flags.addLookup = 0;
    } else {
        m_flags.addLookup = 1;
        m_flags.rewriteLookup = 0;
    }
    return 0;
}

void DbfFileZbAssignedManager::saveOverNamedFunction()
{
    // A name is one stored function's. A save under the name of a function other than the key's
    // own writes over that function whatever the decision counted (an added function would find it
    // by its name): the key then names it, one more count, and releases its own.
    if (m_useNamedFunction || m_namedFunctionId < 1 || m_namedFunctionRecord < 0) return;
    // The name is that of the key's own function, so the decision stands. Otherwise, say the key
    // uses function 5 and the name belongs to function 9 with a count of 2: function 9 is written
    // over and gets a count of 3, the key then names it, and function 5 loses a use.
    if (m_namedFunctionId == m_confirmedFunctionId) return;
    m_flags.addFunction = 0;
    m_flags.replaceFunction = 1;
    m_flags.countNewReference = 1;
    m_flags.releaseOldFunction = m_keyAssigned && m_assignedFunctionRecord > 0 ? 1 : 0;
    m_useNamedFunction = 1;
    m_chosenId = -1;
    m_saveName = padded32(trimmed(m_wantedName));
}

// Translates the flags into one plan and runs it. It needs the flags, record numbers and ids that
// prepareSave left, with no locateAssignment in between. The plan carries no marks, so results
// that the save changes have to be marked by the caller beforehand.
int DbfFileZbAssignedManager::storeBySaveFlags(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    FunctionStore::Plan plan;
    plan.object = &object;
    if (m_flags.addFunction) {
        plan.write = FunctionStore::FunctionWrite::append;
    } else if (m_flags.replaceFunction) {
        plan.write = FunctionStore::FunctionWrite::over;
        if (m_useNamedFunction) {
            object.setId(m_namedFunctionId);
            object.setNumRefs(m_referenceCount + 1);
            plan.overRecord = m_namedFunctionRecord;
        } else {
            // The object takes the id of the function it replaces, so that every lookup record
            // naming this id still finds it. Its count was set in prepareSave.
            object.setId(m_confirmedFunctionId);
            plan.overRecord = m_assignedFunctionRecord;
        }
    }
    plan.key.setIds(m_key[0], m_key[1], m_key[2], m_key[3], m_key[4]);
    if (m_flags.addLookup) {
        plan.lookup = FunctionStore::LookupWrite::append;
    } else if (m_flags.rewriteLookup && m_lookupRecord >= 0) {
        plan.lookup = FunctionStore::LookupWrite::rewrite;
        plan.lookupRecord = m_lookupRecord;
    }
    if (m_flags.releaseOldFunction && m_assignedFunctionRecord > 0) plan.releasedId = m_assignedFunctionId;
    FunctionStore store(*this);
    const int rc = store.run(plan);
    // An appended function gets its id during the store, so the id is known only now. After a
    // failure m_chosenId keeps its earlier value.
    if (rc == 0) m_chosenId = store.namedId();
    return rc;
}

// Assigns the object at a key that has no function yet; a key that already has one is refused with
// kStatusRecordExists and nothing is written. Unlike assignObject, it accepts a name whose stored
// function is shared, and then changes that function for all its keys.
int DbfFileZbAssignedManager::assignAtKey(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                          int reachId, int categoryId)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    mp_lookup->getKey().setIds(planId, yearId, streamId, reachId, categoryId);
    object.setLookupIds(planId, yearId, streamId, reachId, categoryId);

    const int located = locateAssignment();
    if (located == 0) return failWith(kStatusRecordExists);
    const int existingLookup = m_lookupRecord;

    // An append writes over the stored function of the object's name (else of its id): the key
    // then names that function too, one more use.
    const std::string name = trimmed(object.getName());
    // The name is tried before the id, and the test stops at the first hit. The data table is then
    // on the matching function, which the next two lines read from.
    const bool stored = (!name.empty() && mp_data->seekName(name) == 0) ||
                        (object.getId() > 0 && mp_data->seekId(object.getId()) == 0);
    const int rewrittenId = stored ? currentFunctionId() : -1;
    // The key becomes one more user: a stored function with 2 uses is written back with 3.
    if (stored) object.setNumRefs(usesOf(rewrittenId, std::max(currentNumRefs(), 0)) + 1);
    FunctionStore::Plan plan;
    // What the key now gets, and what every key of the stored function written over uses, is
    // marked first.
    plan.marks = [&] { return markBeforeWrite(rewrittenId, planId, yearId, streamId, reachId); };
    plan.object = &object;
    plan.write = FunctionStore::FunctionWrite::append;
    plan.key.setIds(planId, yearId, streamId, reachId, categoryId);
    // A lookup record whose function is missing is pointed at the new function. Adding a record
    // here would leave two for the same key.
    if (located == kStatusIntegrity && existingLookup >= 0) {
        plan.lookup = FunctionStore::LookupWrite::rewrite;
        plan.lookupRecord = existingLookup;
    } else {
        plan.lookup = FunctionStore::LookupWrite::append;
    }
    FunctionStore store(*this);
    return store.run(plan);
}

int DbfFileZbAssignedManager::assignAtCurrentKey(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    int ids[5];
    levelIds(m_level, mp_lookup->getKey(), ids);
    return assignAtKey(object, ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Removes all assignments that name one plan, year, stream, reach or category, chosen by kind, and
// the functions left without a use. It returns the code of the first removal that failed, or 0,
// also when nothing named the id. The count, if asked for, tells how many were found and removed.
int DbfFileZbAssignedManager::removeAssignmentsOf(int kind, int id, RemovalCount* count)
{
    if (count) *count = {};
    if (kind < kKeyPlan || kind > kKeyCategory) return failWith(kStatusInvalidArgument);
    if (!tablesReady() || !mp_lookup->getTable()) return failWith(kStatusFileError);
    // A table whose key fields do not bind has no key field: nothing is found below.
    if (!mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction))
        static_cast<void>(mp_lookup->bindKeyFieldPointers(m_level));
    FIELD4* keyField = mp_lookup->getKeyFieldHandle(static_cast<DbfFileZbLookupManager::KeyField>(kind));
    FIELD4* functionField = mp_lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction);

    // Collect first: marking records deleted while walking a filtered order could skip some. The
    // removals stop at the first that fails, and its code is passed on: a delete told failed keeps
    // every assignment after it.
    int failed = 0;
    // The lookup records naming the id (record, function id).
    auto naming = [&] {
        std::vector<std::pair<int, int>> records;
        if (!keyField || !functionField) return records;
        DATA4* table = mp_lookup->getTable();
        // Selecting no tag walks the table in plain record order, so an index cannot hide or
        // reorder records.
        d4tagSelect(table, nullptr);
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            if (d4deleted(table)) continue;
            if (f4long(keyField) == id)
                records.emplace_back(static_cast<int>(d4recNo(table)), static_cast<int>(f4long(functionField)));
        }
        return records;
    };
    const std::vector<std::pair<int, int>> found = naming();
    // The record numbers collected above hold only until a pack, so packAfterDelete waits until
    // this loop has ended.
    for (const auto& [lookupRecord, functionId] : found) {
        if (mp_data->seekId(functionId) != 0) {
            // Its object is missing: the record names nothing, and it must not go on naming a
            // plan, stream or reach that is being deleted.
            FunctionStore::Plan plan;
            plan.lookup = FunctionStore::LookupWrite::remove;
            plan.lookupRecord = lookupRecord;
            FunctionStore store(*this);
            failed = store.run(plan);
        } else {
            // These two members are the input of unassignCurrent, which stands in here for a
            // search by key.
            m_assignedFunctionRecord = mp_data->currentRecordNo();
            m_lookupRecord = lookupRecord;
            failed = unassignCurrent();
        }
        if (failed != 0) break;
    }
    if (count) {
        // A removal refused after its lookup record's delete was written (its function's release)
        // is made all the same: what went is read from the table, before the pack renumbers it.
        count->found = static_cast<int>(found.size());
        // After a failure the records still naming the id are counted again. With 5 found and the
        // third refused outright, 3 remain and 2 were removed; if the third's lookup record went
        // before its function's release failed, 2 remain and 3 were removed.
        count->removed = count->found - (failed != 0 ? static_cast<int>(naming().size()) : 0);
    }
    // Each removal made is done once its lookup record's delete is written: the pack after them
    // fails none of them.
    packAfterDelete();
    // Both lists start again at their first record; an empty table has none.
    static_cast<void>(mp_lookup->goFirst());
    static_cast<void>(mp_data->goFirst());
    // The pack may have renumbered both tables, so the numbers of the last removal are dropped; a
    // later unassignCurrent would otherwise delete some other record.
    m_lookupRecord = -1;
    m_assignedFunctionRecord = -1;
    return failed;
}

// A kind whose functions do not enter the computed stage-damage functions answers 0 without
// touching anything.
int DbfFileZbAssignedManager::markComputedStageDamageAt(int planId, int yearId, int streamId, int reachId)
{
    if (!marksComputedStageDamage()) return 0;
    return markFailure(studyLinks().markComputedStageDamageOutOfDate(planId, yearId, streamId, reachId));
}

int DbfFileZbAssignedManager::markResult(int planId, int yearId, int streamId, int reachId)
{
    if (!marksResults()) return 0;
    // A key without a stored result has no result to mark.
    return markFailure(studyLinks().setEadResultValidity(0, planId, yearId, streamId, reachId));
}

// Marks out of date what a coming write will change: the results of the key and of every key that
// shares the function being written over. A rewritten id of 0 or less means that no stored
// function is replaced. It stops at the first failure and keeps its code in m_failedMark, which
// stays 0 when no mark failed.
int DbfFileZbAssignedManager::markBeforeWrite(int rewrittenId, int planId, int yearId, int streamId, int reachId)
{
    m_failedMark = 0;
    if (!marksResults() && !marksComputedStageDamage() && !marksFunctionsBuiltFromIt()) return 0;
    // A result is kept per plan, year, stream and reach: the keys of the categories of a reach
    // share one; so are the stage-damage functions the engine computed from what the key uses.
    std::vector<std::array<int, 4>> keys{{planId, yearId, streamId, reachId}};
    if (rewrittenId > 0) {
        for (const LookupKey& key : keysAssigning(rewrittenId)) {
            // The category is left out of the comparison, so a function assigned to two categories
            // of one reach leads to a single mark.
            const std::array<int, 4> ids{key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()};
            if (std::find(keys.begin(), keys.end(), ids) == keys.end()) keys.push_back(ids);
        }
    }
    for (const std::array<int, 4>& ids : keys) {
        int rc = markComputedAt(ids[0], ids[1], ids[2], ids[3]);
        // Goes by plan, year and stream alone; keys that differ only in their reach repeat the
        // same mark.
        if (rc == 0 && marksFunctionsBuiltFromIt())
            rc = markFailure(studyLinks().markFunctionsBuiltFromProfiles(ids[0], ids[1], ids[2]));
        if (rc != 0) {
            m_failedMark = rc;
            return failWith(rc);
        }
    }
    return 0;
}

int DbfFileZbAssignedManager::markComputedAt(int planId, int yearId, int streamId, int reachId)
{
    if (const int rc = markResult(planId, yearId, streamId, reachId)) return rc;
    return markComputedStageDamageAt(planId, yearId, streamId, reachId);
}

// Returns copies of the keys, in the order the lookup table gives them, so a caller may move the
// table while it goes through the list. The list is empty when no key names the function or the
// tables are not set.
std::vector<LookupKey> DbfFileZbAssignedManager::keysAssigning(int functionId)
{
    std::vector<LookupKey> keys;
    if (!tablesReady()) return keys;
    const int kept = mp_lookup->refreshCurrentRecordNo();
    for (int record = mp_lookup->findFirstByFunctionId(functionId); record >= 0;
         record = mp_lookup->findNextByFunctionId(functionId)) {
        LookupKey key;
        mp_lookup->readKeyFromTable(key);
        keys.push_back(key);
    }
    // Back on the record the walk began on.
    static_cast<void>(mp_lookup->positionAt(kept));
    return keys;
}

// Does nothing and answers 0 at levels other than 'R' and 'C'. The keys are collected before the
// first mark, so the walk over the lookup table is finished by then. Unlike markBeforeWrite it
// goes on after a failure.
int DbfFileZbAssignedManager::invalidateEadResultsOf(int functionId)
{
    if (m_level != 'R' && m_level != 'C') return 0;
    if (!tablesReady() || !mp_lookup->getTable()) return 0;
    const std::vector<LookupKey> keys = keysAssigning(functionId);
    // Every key's result is marked (a key without a stored result has none to mark); the first
    // mark that failed is passed on.
    FirstFailure noted;
    for (const LookupKey& key : keys) {
        const int rc =
            studyLinks().setEadResultValidity(0, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId());
        noted(markFailure(rc));
    }
    return noted.code();
}

// Sets the flag in the record of the function assigned at the working key. The flag belongs to the
// function, so every key that shares it is affected. The search must come first, because it puts
// the data table on the record that is read, changed and stored.
int DbfFileZbAssignedManager::setOutOfDate(int flag)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (const int rc = locateAssignment()) return rc;
    if (mp_data->readRecord() != 0) return 0;
    const int field = mp_data->findFieldByDescription("OUT OF DATE");
    if (DbfFieldValue* value = mp_data->getField(field)) value->setInt(flag);
    return mp_data->storeRecord(0);
}

int DbfFileZbAssignedManager::setOutOfDateAt(int flag, int planId, int yearId, int streamId, int reachId,
                                             int categoryId)
{
    setKeyIds(planId, yearId, streamId, reachId, categoryId);
    return setOutOfDate(flag);
}

// Returns those of the tested kinds whose tables name the id, in the order tested. A kind without
// a manager, or whose tables are not open, counts as not holding it. The data table is searched
// only for the kinds listed in dataTableKinds.
std::vector<AssignKind> assignKindsHolding(std::span<const AssignKind> tested, int id, std::string_view description,
                                           std::span<const AssignKind> dataTableKinds)
{
    std::vector<AssignKind> holders;
    for (AssignKind kind : tested) {
        DbfFileZbAssignedManager* manager = studyLinks().assignManager(kind);
        if (!manager) continue;
        const bool inData = std::find(dataTableKinds.begin(), dataTableKinds.end(), kind) != dataTableKinds.end();
        auto holds = [&](DbfFileManager* table) {
            return table && table->isOpen() && table->hasRecordWithValue(id, description) == 1;
        };
        // A kind tested on its data table also counts when only its lookup table names the id,
        // so that no lookup record is left naming a deleted key.
        if ((inData && holds(manager->getDataManager())) || holds(manager->getLookupManager()))
            holders.push_back(kind);
    }
    return holders;
}

// The key parts of the lists are the key kinds of removeAssignmentsOf.
static_assert(DbfFileZbAssignedManager::kKeyPlan == static_cast<int>(StudyList::Plan) &&
              DbfFileZbAssignedManager::kKeyYear == static_cast<int>(StudyList::Year) &&
              DbfFileZbAssignedManager::kKeyStream == static_cast<int>(StudyList::Stream) &&
              DbfFileZbAssignedManager::kKeyReach == static_cast<int>(StudyList::Reach) &&
              DbfFileZbAssignedManager::kKeyCategory == static_cast<int>(StudyList::Category));

// The order argument decides the sequence, and holders merely picks from it, so a holder that is
// not in the order is not removed. The list's number is passed on as the key kind, which the
// assertion above makes valid.
int removeAssignmentsFrom(std::span<const AssignKind> order, const std::vector<AssignKind>& holders, StudyList key,
                          int id, DeleteSteps& steps)
{
    // The managers remove their assignments in the order given, up to the first that fails: what
    // follows it stays, so that a delete told failed keeps all it had not reached.
    for (AssignKind kind : order) {
        if (std::find(holders.begin(), holders.end(), kind) == holders.end()) continue;
        DbfFileZbAssignedManager* manager = studyLinks().assignManager(kind);
        RemovalCount count;
        // A kind without a manager is reported to the steps as a removal of nothing that
        // succeeded, so the sequence goes on.
        const int rc = manager ? manager->removeAssignmentsOf(static_cast<int>(key), id, &count) : 0;
        if (steps.afterRemoval(deletePartOf(kind), rc, count)) return rc;
    }
    return 0;
}
