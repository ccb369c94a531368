/*
 * Stores functions and the lookup records that assign them to a key of plan, year, stream, reach
 * and category. Apart from saveByIds, which goes through prepareSave and saveAtKey, the storing
 * methods find the records concerned, check them and fill a FunctionStore::Plan, which the store
 * then runs. Results computed from a function are marked through markBeforeWrite, and a failed
 * mark is tracked in m_failedMark, which these methods clear on entry. They share the data and
 * lookup managers, whose current record and key move with each search, so values are copied out
 * before the next search. The rest lists assignments for reports and formats text for export.
 */
#include "AssignedFunctionManager.h"

#include "FunctionStore.h"
#include "HostServices.h"
#include "ProgressStatus.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>
#include <string>

// The lengths are compared first because std::equal reads as many characters of y as x has. The
// casts are needed since toupper is undefined for negative char values. "Rating " and "RATING" are
// the same name here.
bool AssignedFunctionManager::sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    const std::string x = trimmedBlanks(a), y = trimmedBlanks(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

int AssignedFunctionManager::saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                       int yearId, int streamId, int reachId, int categoryId)
{
    m_failedMark = 0;
    if (getSelection() == nullptr && getDataManager()) setSelection(&getDataManager()->getSelection());
    const int rc = prepareSave(object, appendAllowed, secondFlag, planId, yearId, streamId, reachId, categoryId);
    // An object that would have to be added when adding is not allowed counts as nothing to do, so
    // an answer of 0 does not prove that something was written.
    if (rc == kStatusAppendNotAllowed) return 0;
    if (rc != 0) return rc;
    // A refused mark ends the save before saveAtKey, so the stored function is not changed while
    // results computed from it still look current.
    if (const int marked = markBeforeWrite(getRewrittenFunctionId(), planId, yearId, streamId, reachId)) return marked;
    return saveAtKey(object);
}

int AssignedFunctionManager::saveAtKey(ZbObjectDataLook& object) { return storeBySaveFlags(object); }

// Ends in one of three writes: over an unused function of the same name, over the key's old
// function when no other key uses it, or as a new function. For example, when the key names
// function 7 and 7 has two uses, the object is added, the lookup record is rewritten to name it,
// and 7 is handed to the store as the function released.
int AssignedFunctionManager::storeAndAssign(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                            int reachId, int categoryId, bool forceKeyIds)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    DbfFileZbLookupManager& lookup = *getLookupManager();
    data.getSelection().setIds(planId, yearId, streamId, reachId, categoryId);

    const int lookupRecord = lookup.findByIds(planId, yearId, streamId, reachId, categoryId);
    // These values stay as they are when the key has no assignment or its function cannot be read.
    // oldRead then keeps overOld false, so nothing is written over a record that was not read.
    int oldId = -1, oldCount = 0, oldRecord = -1;
    bool oldRead = false;
    if (lookupRecord >= 0) {
        oldId = lookup.getKey().getFunctionId();
        auto old = newObject();
        if (oldId > 0 && data.readLookObjectById(oldId, *old) == 0) {
            oldRead = true;
            oldRecord = data.currentRecordNo();
            // A count written low by an older store must not let another key's function be
            // written over: the lookup records that name it count too.
            oldCount = usesOf(oldId, old->getNumRefs());
        }
    }
    // The search by name moves the table's current record, so oldRecord had to be taken before it.
    // An empty name is not searched for and cannot clash here.
    int namedRecord = -1;
    const std::string name = trimmedBlanks(object.getName());
    if (!name.empty() && data.seekName(name) == 0) namedRecord = data.currentRecordNo();
    object.stampDate();

    // The old function is written over when only this key uses it, else the object is added; the
    // name may be the old function's own only when the object is written over it, or that of a
    // stored function no key uses that the kind lets the store take (its own, left by an earlier
    // store of the kind).
    const bool overOld = lookupRecord >= 0 && oldRead && oldCount < 2;
    // A match with the old function's own record is a clash too unless that record is written
    // over. If function 7 is named "A" and two keys use it, storing another "A" for one of them is
    // refused, since lookup records still name 7.
    int unusedNamedId = -1;
    if (namedRecord >= 0 && (!overOld || namedRecord != oldRecord)) {
        auto named = newObject();
        // No lookup record names it: a stored count left high by an older save does not make it used.
        if (data.readLookObjectAt(namedRecord, *named) != 0 || countLookupsNaming(named->getId()) != 0 ||
            !mayTakeUnusedNamed(*named))
            return failWith(kStatusDuplicateName);
        unusedNamedId = named->getId();
    }
    FunctionStore::Plan plan;
    // Gives the id of the stored function that is written over, or -1 when one is added. It
    // captures local variables by reference, so the plan must be run before this method returns.
    plan.marks = [&] {
        return markBeforeWrite(unusedNamedId > 0 ? unusedNamedId : overOld ? oldId : -1, planId, yearId, streamId,
                               reachId);
    };
    plan.object = &object;
    // One use is right in all three cases: the old function was used by this key alone, the unused
    // one by none, and an added one starts with this key.
    object.setNumRefs(1);
    if (unusedNamedId > 0) {
        object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
        object.setId(unusedNamedId);
        plan.write = FunctionStore::FunctionWrite::over;
        plan.overRecord = namedRecord;
    } else if (overOld) {
        // An object written over the old function keeps the key ids it carries, unless the caller
        // forces this key's ids or the object has no plan id.
        if (forceKeyIds || object.getPlanId() < 1) object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
        object.setId(oldId);
        plan.write = FunctionStore::FunctionWrite::over;
        plan.overRecord = oldRecord;
    } else {
        object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
        object.setId(-1);
        plan.write = FunctionStore::FunctionWrite::append;
    }
    plan.key.setIds(planId, yearId, streamId, reachId, categoryId);
    // The names are looked up from the ids, so the ids must be set first.
    plan.key.fillNamesFromIds();
    plan.key.setFunctionName(object.getName());
    plan.lookup = lookupRecord >= 0 ? FunctionStore::LookupWrite::rewrite : FunctionStore::LookupWrite::append;
    plan.lookupRecord = lookupRecord;
    plan.releasedId = oldId;
    FunctionStore store(*this);
    const int rc = store.run(plan);
    // Not stored: a function added for it went again.
    if (rc != 0 && !overOld && unusedNamedId < 1) object.setId(-1);
    return rc;
}

// Changes which function the key names without writing the function's contents, so the plan has no
// object. If the key names 7 and the name belongs to 9, then 9 gains a use, the lookup record
// names 9, and 7 loses a use.
int AssignedFunctionManager::assignStoredByName(std::string_view name, int planId, int yearId, int streamId,
                                                int reachId, int categoryId, bool takeOver)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    DbfFileZbLookupManager& lookup = *getLookupManager();
    const int lookupRecord = lookup.findByIds(planId, yearId, streamId, reachId, categoryId);
    const int oldId = lookupRecord >= 0 ? lookup.getKey().getFunctionId() : -1;

    auto named = newObject();
    if (data.readLookObjectByName(trimmedBlanks(name), *named) != 0) return failWith(kStatusNotFound);
    // The key already names this function. Going on would raise and release the use count of the
    // same record.
    if (named->getId() == oldId) return 0;

    // The named function counts its new use, then the lookup record names it (the commit), then
    // the old function loses its use: deleted at its last use when it is taken over.
    FunctionStore::Plan plan;
    // The -1 says that no stored function's contents change, only what this key is assigned to.
    plan.marks = [&] { return markBeforeWrite(-1, planId, yearId, streamId, reachId); };
    plan.raisedId = named->getId();
    plan.key.setIds(planId, yearId, streamId, reachId, categoryId);
    plan.key.fillNamesFromIds();
    plan.key.setFunctionName(named->getName());
    plan.lookup = lookupRecord >= 0 ? FunctionStore::LookupWrite::rewrite : FunctionStore::LookupWrite::append;
    plan.lookupRecord = lookupRecord;
    plan.releasedId = oldId;
    plan.deleteAtLastUse = takeOver;
    plan.pack = takeOver;
    FunctionStore store(*this);
    return store.run(plan);
}

int AssignedFunctionManager::unassign(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbLookupManager& lookup = *getLookupManager();
    int result = 0;
    int lookupRecord = -1;
    int functionId = -1;
    // Without a plan id nothing is located, so the plan below removes no lookup record and
    // releases no function.
    if (planId > 0) {
        // The status is held back instead of returned at once, so that a lookup record whose
        // function cannot be found is still removed. The caller gets it at the end, once the store
        // has succeeded.
        result = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId);
        lookupRecord = getLookupRecord();
        if (lookupRecord > 0) functionId = lookup.getKey().getFunctionId();
    }
    // The lookup record's delete is the commit; the function goes at its last use, then the
    // tables are packed.
    FunctionStore::Plan plan;
    plan.marks = [&] { return markBeforeWrite(-1, planId, yearId, streamId, reachId); };
    if (lookupRecord > 0) {
        plan.lookup = FunctionStore::LookupWrite::remove;
        plan.lookupRecord = lookupRecord;
        // A function is released only when its record was found; otherwise there is no use count
        // to lower.
        if (getAssignedFunctionRecord() > 0) plan.releasedId = functionId;
        plan.deleteAtLastUse = true;
        plan.pack = true;
    }
    FunctionStore store(*this);
    if (const int rc = store.run(plan)) return failWith(rc);
    return result;
}

// Rewrites the function assigned to the key in its own record. Other keys that name it see the new
// contents too, unlike storeAndAssign, which adds a separate function when the old one is shared.
int AssignedFunctionManager::saveAssigned(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                          int reachId, int categoryId, bool showNameNotice)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    int rc = planId < 1 ? locateAssignment() : locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId);
    // A key without an assignment is not yet an error: addWhenMissing decides the answer.
    if (rc == kStatusNotFound) return addWhenMissing(object, planId, yearId, streamId, reachId);
    if (rc != 0) return failWith(rc);

    const int record = getAssignedFunctionRecord();
    auto stored = newObject();
    if (const int readRc = data.readLookObjectAt(record, *stored)) return failWith(readRc);
    // The lookup records refer to the function by this id, so the stored one replaces whatever the
    // object carries.
    object.setId(stored->getId());
    // The count is the lookup records', which this rewrite leaves as they are: the object may
    // carry an older one (read before a take-over added a use).
    object.setNumRefs(stored->getNumRefs());
    // A change of case alone, such as "Rating" to "RATING", needs no search. A new name may be
    // found in this same record, but not in another.
    if (!sameNameIgnoringCase(object.getName(), stored->getName())) {
        const std::string name = trimmedBlanks(object.getName());
        if (!name.empty() && data.seekName(name) == 0 && data.currentRecordNo() != record) {
            if (showNameNotice)
                showNotice("The function name matches an existing function name. You must enter a unique name.");
            return failWith(kStatusDuplicateName);
        }
    }
    // The name search may have moved the current record, so the table is put back on the record to
    // be written.
    if (data.positionAt(record) != 0) {
        showNotice("The program attempted to go to a record which does not exist.");
        return failWith(kStatusNoCurrentRecord);
    }
    if (const int fieldsRc = object.validateFields()) return failWith(fieldsRc);
    copyKeyIdsTo(object, false);
    // Every key the function is assigned to uses what is written; no lookup record changes, so the
    // function's own write is the commit.
    const LookupKey& key = getLookupManager()->getKey();
    FunctionStore::Plan plan;
    // The ids come from the located lookup key and not from the parameters, which name no key when
    // planId is below 1.
    plan.marks = [&] {
        return markBeforeWrite(object.getId(), key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId());
    };
    plan.object = &object;
    plan.write = FunctionStore::FunctionWrite::over;
    plan.overRecord = record;
    FunctionStore store(*this);
    return store.run(plan);
}

// Returns plain ids, so the caller can read other records while going through them. Entries with
// an id below 1 are left out.
std::vector<int> AssignedFunctionManager::storedIdsInIdOrder()
{
    std::vector<int> ids;
    for (const ZbObjectDataIndexed& entry : getDataManager()->getRecordList(DbfFileZbDataManager::kOrderId))
        if (entry.getId() > 0) ids.push_back(entry.getId());
    return ids;
}

// Reports once for each key that assigns the function: three keys give three reports, and a
// function no key uses gives none.
void AssignedFunctionManager::reportLeftOut(int functionId, std::string_view name, std::string_view why,
                                            const LeftOutReport& report)
{
    if (!report) return;
    for (const LookupKey& key : keysAssigning(functionId)) report(name, key, why);
}

void AssignedFunctionManager::reportUnreadable(int functionId, int code, const LeftOutReport& report)
{
    if (!report) return;
    std::string name;
    // The function itself could not be read, so its name is looked up by id. A failed lookup
    // leaves the name empty, not half filled.
    if (getDataManager()->findNameById(functionId, name) != 0) name.clear();
    reportLeftOut(functionId, name, "it cannot be read: " + std::string(statusCodeText(code)), report);
}

// A part with an id but a blank name is taken as deleted from the study; an id below 1 means the
// key does not use that part. The first such part in the order below gives the text: stream id 4
// without a name gives "the study no longer holds its stream (id 4), and it counts nowhere".
std::optional<std::string> AssignedFunctionManager::keyNamesWhatIsGone(const LookupKey& key)
{
    const struct {
        int id;
        const std::string& name;
        const char* what;
    } parts[] = {{key.getPlanId(), key.getPlanName(), "plan"},
                 {key.getYearId(), key.getYearName(), "analysis year"},
                 {key.getStreamId(), key.getStreamName(), "stream"},
                 {key.getReachId(), key.getReachName(), "damage reach"},
                 {key.getCategoryId(), key.getCategoryName(), "damage category"}};
    for (const auto& part : parts)
        if (part.id > 0 && trimmedBlanks(part.name).empty())
            return "the study no longer holds its " + std::string(part.what) + " (id " + std::to_string(part.id) +
                   "), and it counts nowhere";
    return std::nullopt;
}

// The empty list has several causes: tables not ready, an unknown name, or a function no key uses.
// The caller cannot tell them apart.
std::vector<LookupKey> AssignedFunctionManager::keysAssigningName(std::string_view name)
{
    if (!tablesReady()) return {};
    const int id = getDataManager()->findIdByName(name);
    if (id < 1) return {};
    return keysAssigning(id);
}

AssignedFunctionManager::ExportProgress::ExportProgress(const char* label, int total)
{
    // Without a label no status object is made, and at() then does nothing, so callers need no
    // test of their own.
    if (!label) return;
    m_status = std::make_unique<ProgressStatus>();
    m_status->setInterval(10);
    m_status->setTotal(total, label);
    m_status->start();
}

// Defined here because unique_ptr needs the complete ProgressStatus type to delete it.
AssignedFunctionManager::ExportProgress::~ExportProgress() = default;

void AssignedFunctionManager::ExportProgress::at(int index)
{
    if (!m_status) return;
    m_status->setCurrent(index);
    m_status->reportToExport();
}

// The separator follows each value, the last one included, and no line end is written, so the
// caller can go on in the same line. The keywords must match withCategory, or the headings and
// values no longer line up.
void AssignedFunctionManager::writeRecordHead(std::ostream& out, std::initializer_list<const char*> keywords,
                                              std::string_view after, std::string_view name, const LookupKey& key,
                                              bool withCategory)
{
    out << "\n";
    for (const char* word : keywords) out << word << after;
    out << "\n";
    out << trimmedTrailingBlanks(std::string(name)) << after << trimmedTrailingBlanks(key.getPlanName()) << after
        << trimmedTrailingBlanks(key.getYearName()) << after << trimmedTrailingBlanks(key.getStreamName()) << after
        << trimmedTrailingBlanks(key.getReachName()) << after;
    if (withCategory) out << trimmedTrailingBlanks(key.getCategoryName()) << after;
}

// With fixed columns 1.5 becomes "1.500000", the stream's default of six decimals. Otherwise it
// stays "1.5", with up to 14 significant digits, and large values turn to exponent form: 1e15
// gives "1e+15".
std::string AssignedFunctionManager::exportNumber(double value, bool fixedColumns)
{
    std::ostringstream text;
    if (fixedColumns)
        text << std::fixed << std::left << value;
    else
        text << std::defaultfloat << std::setprecision(14) << value;
    return text.str();
}
