#include "AssignedFunctionManager.h"

#include "HostServices.h"
#include "ProgressStatus.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    const std::string x = trimmedBlanks(a), y = trimmedBlanks(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

}  // namespace

int AssignedFunctionManager::saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                       int yearId, int streamId, int reachId, int categoryId)
{
    m_failedMark = 0;
    if (getSelection() == nullptr && getDataManager()) setSelection(&getDataManager()->getSelection());
    const int rc = prepareSave(object, appendAllowed, secondFlag, planId, yearId, streamId, reachId, categoryId);
    if (rc == kStatusAppendNotAllowed) return 0;
    if (rc != 0) return rc;
    if (const int marked = markBeforeWrite(getRewrittenFunctionId(), planId, yearId, streamId, reachId)) return marked;
    return saveAtKey(object);
}

int AssignedFunctionManager::saveAtKey(ZbObjectDataLook& object) { return storeBySaveFlags(object); }

int AssignedFunctionManager::markResult(int planId, int yearId, int streamId, int reachId)
{
    if (!marksResults()) return 0;
    // A key without a stored result has no result to mark.
    return markFailure(studyLinks().setEadResultValidity(0, planId, yearId, streamId, reachId));
}

int AssignedFunctionManager::markBeforeWrite(int rewrittenId, int planId, int yearId, int streamId, int reachId)
{
    m_failedMark = 0;
    if (!marksResults()) return 0;
    // A result is kept per plan, year, stream and reach: the keys of the categories of a reach
    // share one.
    std::vector<std::array<int, 4>> keys{{planId, yearId, streamId, reachId}};
    if (rewrittenId > 0 && tablesReady()) {
        DbfFileZbLookupManager& lookup = *getLookupManager();
        const int kept = lookup.refreshCurrentRecordNo();
        for (const LookupKey& key : keysAssigning(rewrittenId)) {
            const std::array<int, 4> ids{key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()};
            if (std::find(keys.begin(), keys.end(), ids) == keys.end()) keys.push_back(ids);
        }
        // Back on the record the walk began on.
        static_cast<void>(lookup.positionAt(kept));
    }
    for (const std::array<int, 4>& ids : keys)
        if (const int rc = markResult(ids[0], ids[1], ids[2], ids[3])) {
            m_failedMark = rc;
            return failWith(rc);
        }
    return 0;
}

int AssignedFunctionManager::storeAndAssign(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                            int reachId, int categoryId, bool forceKeyIds)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    DbfFileZbLookupManager& lookup = *getLookupManager();
    data.getSelection().setIds(planId, yearId, streamId, reachId, categoryId);

    const int lookupRecord = lookup.findByIds(planId, yearId, streamId, reachId, categoryId);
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
            oldCount = std::max(old->getNumRefs(), countLookupsNaming(oldId));
        }
    }
    int namedRecord = -1;
    const std::string name = trimmedBlanks(object.getName());
    if (!name.empty() && data.seekName(name) == 0) namedRecord = data.currentRecordNo();
    object.stampDate();

    // The old function is written over when only this key uses it, else the object is added; the
    // name may be the old function's own only when the object is written over it.
    const bool overOld = lookupRecord >= 0 && oldRead && oldCount < 2;
    if (namedRecord >= 0 && (!overOld || namedRecord != oldRecord)) return failWith(kStatusDuplicateName);
    if (const int marked = markBeforeWrite(overOld ? oldId : -1, planId, yearId, streamId, reachId)) return marked;
    int objectRc = 0;
    if (overOld) {
        object.setNumRefs(1);
        if (forceKeyIds || object.getPlanId() < 1) object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
        object.setId(oldId);
        objectRc = data.replaceLookObjectAt(oldRecord, object);
    } else {
        object.setLookupIds(planId, yearId, streamId, reachId, categoryId);
        object.setNumRefs(1);
        object.setId(-1);
        objectRc = data.appendLookObject(object);
    }
    if (objectRc != 0) return failWith(objectRc);

    // The lookup write is the store's commit. A lookup record that names the function written
    // already (one written over its own record) would take the same bytes: it is not written.
    if (lookupRecord < 0 || oldId != object.getId()) {
        LookupKey key;
        key.setIds(planId, yearId, streamId, reachId, categoryId);
        key.fillNamesFromIds();
        key.setFunctionId(object.getId());
        key.setFunctionName(object.getName());
        const int lookupRc = lookupRecord >= 0 ? lookup.replaceKeyAt(lookupRecord, key) : lookup.appendKey(key);
        if (lookupRc != 0) {
            // Not stored: the function just added is named by no lookup record and goes again. A
            // deletion refused too leaves it behind, named by nothing.
            if (!overOld) {
                if (data.seekId(object.getId()) == 0) static_cast<void>(data.deleteRecordAt(data.currentRecordNo()));
                object.setId(-1);
            }
            return failWith(lookupRc);
        }
    }
    // Stored. The key's old function loses this use last: a count write refused leaves it counted
    // once more than its lookup records, never less.
    if (lookupRecord >= 0 && oldId > 0 && oldId != object.getId() && data.seekId(oldId) == 0)
        static_cast<void>(writeNumRefsAt(data.currentRecordNo(), countAfterUnassign(oldId, currentNumRefs())));
    return 0;
}

int AssignedFunctionManager::assignStoredByName(std::string_view name, int planId, int yearId, int streamId,
                                                int reachId, int categoryId)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    DbfFileZbLookupManager& lookup = *getLookupManager();
    const int lookupRecord = lookup.findByIds(planId, yearId, streamId, reachId, categoryId);
    const int oldId = lookupRecord >= 0 ? lookup.getKey().getFunctionId() : -1;

    auto named = newObject();
    if (data.readLookObjectByName(trimmedBlanks(name), *named) != 0) return failWith(kStatusNotFound);
    const int namedRecord = data.currentRecordNo();
    if (named->getId() == oldId) return 0;
    if (const int marked = markBeforeWrite(-1, planId, yearId, streamId, reachId)) return marked;

    // The named function counts its new use before the lookup write that commits it, and the old
    // function loses its use after it: a write refused or cut short leaves a count one high, never
    // one low.
    if (const int rc = writeNumRefsAt(namedRecord, named->getNumRefs() + 1)) return failWith(rc);
    LookupKey key;
    key.setIds(planId, yearId, streamId, reachId, categoryId);
    key.fillNamesFromIds();
    key.setFunctionId(named->getId());
    key.setFunctionName(named->getName());
    if (const int rc = lookupRecord >= 0 ? lookup.replaceKeyAt(lookupRecord, key) : lookup.appendKey(key)) {
        // Not assigned: the count goes back (refused too, it stays one high).
        static_cast<void>(writeNumRefsAt(namedRecord, named->getNumRefs()));
        return failWith(rc);
    }
    if (oldId > 0 && data.seekId(oldId) == 0)
        static_cast<void>(writeNumRefsAt(data.currentRecordNo(), countAfterUnassign(oldId, currentNumRefs())));
    return 0;
}

int AssignedFunctionManager::unassign(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    DbfFileZbLookupManager& lookup = *getLookupManager();
    int result = 0;
    int lookupRecord = -1;
    int functionId = -1;
    if (planId > 0) {
        result = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId);
        lookupRecord = getLookupRecord();
        if (lookupRecord > 0) functionId = lookup.getKey().getFunctionId();
    }
    if (const int marked = markBeforeWrite(-1, planId, yearId, streamId, reachId)) return marked;
    int lookupRc = 0;
    if (lookupRecord > 0) lookupRc = lookup.deleteRecord(lookupRecord);
    int dataRc = 0;
    if (getAssignedFunctionRecord() > 0 && functionId > 0 && data.seekId(functionId) == 0) {
        const int recordNo = data.currentRecordNo();
        const int count = currentNumRefs();
        const int kept = countAfterUnassign(functionId, count);
        if (kept == 0)
            dataRc = data.deleteRecordAt(recordNo);
        else if (kept != count)
            dataRc = writeNumRefsAt(recordNo, kept);
    }
    if (lookupRc != 0) return failWith(lookupRc);
    if (dataRc != 0) return failWith(dataRc);
    return result;
}

int AssignedFunctionManager::saveAssigned(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                          int reachId, int categoryId, bool showNameNotice)
{
    m_failedMark = 0;
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    DbfFileZbDataLookManager& data = *getDataManager();
    int rc = planId < 1 ? locateAssignment() : locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId);
    if (rc == kStatusNotFound) return addWhenMissing(object, planId, yearId, streamId, reachId);
    if (rc != 0) return failWith(rc);

    const int record = getAssignedFunctionRecord();
    auto stored = newObject();
    if (const int readRc = data.readLookObjectAt(record, *stored)) return failWith(readRc);
    object.setId(stored->getId());
    // The count is the lookup records', which this rewrite leaves as they are: the object may
    // carry an older one (read before a take-over added a use).
    object.setNumRefs(stored->getNumRefs());
    if (!sameNameIgnoringCase(object.getName(), stored->getName())) {
        const std::string name = trimmedBlanks(object.getName());
        if (!name.empty() && data.seekName(name) == 0 && data.currentRecordNo() != record) {
            if (showNameNotice)
                showNotice("The function name matches an existing function name. You must enter a unique name.");
            return failWith(kStatusDuplicateName);
        }
    }
    if (data.positionAt(record) != 0) {
        showNotice("The program attempted to go to a record which does not exist.");
        return failWith(kStatusNoCurrentRecord);
    }
    if (const int fieldsRc = object.validateFields()) return failWith(fieldsRc);
    copyKeyIdsTo(object, false);
    // Every key the function is assigned to uses what is written.
    const LookupKey& key = getLookupManager()->getKey();
    if (const int marked =
            markBeforeWrite(object.getId(), key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()))
        return marked;
    if (const int writeRc = data.replaceLookObjectAt(record, object)) return failWith(writeRc);
    if (data.flushTable() != 0) return failWith(kStatusFileError);
    return 0;
}

std::vector<int> AssignedFunctionManager::storedIdsInIdOrder()
{
    std::vector<int> ids;
    for (const ZbObjectDataIndexed& entry : getDataManager()->getRecordList(DbfFileZbDataManager::kOrderId))
        if (entry.getId() > 0) ids.push_back(entry.getId());
    return ids;
}

std::vector<LookupKey> AssignedFunctionManager::keysAssigning(int functionId)
{
    DbfFileZbLookupManager& lookup = *getLookupManager();
    std::vector<LookupKey> keys;
    for (int record = lookup.findFirstByFunctionId(functionId); record >= 0;
         record = lookup.findNextByFunctionId(functionId)) {
        LookupKey key;
        lookup.readKeyFromTable(key);
        keys.push_back(key);
    }
    return keys;
}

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
    if (getDataManager()->findNameById(functionId, name) != 0) name.clear();
    reportLeftOut(functionId, name, "it cannot be read: " + std::string(statusCodeText(code)), report);
}

std::vector<LookupKey> AssignedFunctionManager::keysAssigningName(std::string_view name)
{
    if (!tablesReady()) return {};
    const int id = getDataManager()->findIdByName(name);
    if (id < 1) return {};
    DbfFileZbLookupManager& lookup = *getLookupManager();
    const int kept = lookup.refreshCurrentRecordNo();
    std::vector<LookupKey> keys = keysAssigning(id);
    // Back on the record the walk began on.
    static_cast<void>(lookup.positionAt(kept));
    return keys;
}

AssignedFunctionManager::ExportProgress::ExportProgress(const char* label, int total)
{
    if (!label) return;
    m_status = std::make_unique<ProgressStatus>();
    m_status->setInterval(10);
    m_status->setTotal(total, label);
    m_status->start();
}

AssignedFunctionManager::ExportProgress::~ExportProgress() = default;

void AssignedFunctionManager::ExportProgress::at(int index)
{
    if (!m_status) return;
    m_status->setCurrent(index);
    m_status->reportToExport();
}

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

std::string AssignedFunctionManager::exportNumber(double value, bool fixedColumns)
{
    std::ostringstream text;
    if (fixedColumns)
        text << std::fixed << std::left << value;
    else
        text << std::defaultfloat << std::setprecision(14) << value;
    return text.str();
}
