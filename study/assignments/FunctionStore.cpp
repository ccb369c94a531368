#include "FunctionStore.h"

#include "DamagedFiles.h"
#include "DbfFileZbAssignedManager.h"
#include "KeptRecord.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

// What the store wrote before its commit, to be put back when the commit is refused.
struct FunctionStore::Written {
    int functionRecord = -1;  // the record the function's write went to
    bool added = false;       // a new record (else one written over, kept below)
    KeptRecord over;          // the record written over, as it was
    int writtenId = -1;
    int raisedRecord = -1;
    int raisedCount = 0;
};

namespace {

// The system's reason for the refusal just met, for a warning.
std::string refusalReason()
{
    std::string reason = systemReason(errno);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

void warn(const std::string& text) { studyLinks().trace("Warning: " + text); }

// A store that failed and could not be put back leaves its tables other than they were: the note
// names the function and what was left, in the trace and among the files the run could not write.
void notLeftAsItWas(const std::string& text)
{
    studyLinks().trace(text);
    noteDamagedFile(text);
}

}  // namespace

std::string FunctionStore::dataTableFile() const { return tableFilePath(m_manager.getDataManager()->getPath()); }

std::string FunctionStore::functionName(int id)
{
    // Read from its record: the list of names may not hold a function this store added.
    DbfFileZbDataLookManager& data = *m_manager.getDataManager();
    FIELD4* field = data.getFieldHandleByDescription("NAME");
    if (!field || data.seekId(id) != 0) return "of id " + std::to_string(id);
    std::string name = f4str(field);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return "\"" + name + "\"";
}

int FunctionStore::run(const Plan& plan)
{
    m_namedId = -1;
    m_releaseRefused = false;
    if (!m_manager.tablesReady()) return failWith(kStatusInvalidRecord);
    if (plan.marks)
        if (const int rc = plan.marks()) return rc;

    Written written;
    if (const int rc = writeFunction(plan, written)) return rc;
    m_namedId = written.writtenId > 0 ? written.writtenId : plan.raisedId;
    if (const int rc = raiseCount(plan, written)) {
        putBack(written);
        return rc;
    }
    if (const int rc = writeLookup(plan)) {
        putBack(written);
        m_namedId = -1;
        return rc;
    }
    release(plan);
    if (plan.pack) m_manager.packAfterDelete();
    return 0;
}

int FunctionStore::writeFunction(const Plan& plan, Written& written)
{
    if (plan.write == FunctionWrite::none || !plan.object) return 0;
    DbfFileZbDataLookManager& data = *m_manager.getDataManager();
    ZbObjectDataLook& object = *plan.object;
    m_manager.prepareObjectForStore(object);
    int over = plan.overRecord;
    if (plan.write == FunctionWrite::append) {
        // An append writes over the stored function of the object's name, else of its id: that
        // record is kept as one written over.
        over = data.findStoredRecords(object).forAdd();
    }
    // A record that cannot be read whole (a memo outside its memo file) is written over all the
    // same, as a store mends it; it could not be put back.
    if (over > 0) written.over = KeptRecord::read(data, over);
    if (plan.write == FunctionWrite::append) {
        const int recordsBefore = data.getRecordCount();
        if (const int rc = m_manager.appendFunctionRecord(object)) return rc;
        written.functionRecord = data.currentRecordNo();
        written.added = data.getRecordCount() > recordsBefore;
    } else {
        if (const int rc = m_manager.writeFunctionRecordAt(over, object)) return rc;
        written.functionRecord = over;
    }
    written.writtenId = object.getId();
    return 0;
}

int FunctionStore::raiseCount(const Plan& plan, Written& written)
{
    if (plan.raisedId < 1 || plan.raisedId == written.writtenId) return 0;
    DbfFileZbDataLookManager& data = *m_manager.getDataManager();
    if (data.seekId(plan.raisedId) != 0) return failWith(kStatusNotFound);
    const int record = data.currentRecordNo();
    const int count = m_manager.currentNumRefs();
    // A count written low by an older store is raised from the lookup records that name it.
    if (const int rc = m_manager.writeNumRefsAt(record, std::max(m_manager.usesOf(plan.raisedId, count), 0) + 1))
        return rc;
    written.raisedRecord = record;
    written.raisedCount = count;
    return 0;
}

int FunctionStore::writeLookup(const Plan& plan)
{
    DbfFileZbLookupManager& lookup = *m_manager.getLookupManager();
    switch (plan.lookup) {
    case LookupWrite::none: return 0;
    case LookupWrite::append: {
        LookupKey key = plan.key;
        key.setFunctionId(m_namedId);
        return lookup.appendKey(key);
    }
    case LookupWrite::rewrite: {
        if (lookup.positionAt(plan.lookupRecord) != 0) return failWith(kStatusNoCurrentRecord);
        // A lookup record that names the function written already is not written again: the
        // function's own write was the commit.
        FIELD4* function = lookup.getKeyFieldHandle(DbfFileZbLookupManager::kFunction);
        if (function && f4long(function) == m_namedId) return 0;
        LookupKey key = plan.key;
        key.setFunctionId(m_namedId);
        return lookup.replaceKeyAt(plan.lookupRecord, key);
    }
    case LookupWrite::remove: {
        if (lookup.positionAt(plan.lookupRecord) != 0) return failWith(kStatusNoCurrentRecord);
        if (const int rc = lookup.markCurrentDeleted()) return rc;
        // The delete mark reaches its table here, where a refusal is told (and the mark taken back
        // by the engine), before any count is read from the lookup table.
        return lookup.writeBackCurrent();
    }
    }
    return 0;
}

void FunctionStore::putBack(const Written& written)
{
    DbfFileZbDataLookManager& data = *m_manager.getDataManager();
    if (written.raisedRecord > 0 && m_manager.writeNumRefsAt(written.raisedRecord, written.raisedCount) != 0)
        notLeftAsItWas("The count of the function " + functionName(m_namedId) + " in " + dataTableFile() +
                       " could not be put back after its store failed: it counts one use more than the lookup "
                       "records that name it.");
    if (written.functionRecord < 1) return;
    if (written.added) {
        const bool deleted = data.positionAt(written.functionRecord) == 0 && data.markCurrentDeleted() == 0 &&
                             data.writeBackCurrent() == 0;
        if (!deleted)
            notLeftAsItWas("The function " + functionName(written.writtenId) + " added to " + dataTableFile() +
                           " could not be deleted after its store failed: it stays stored, and no lookup record "
                           "names it.");
        return;
    }
    if (!written.over.isKept() || written.over.writeBack(data) != 0)
        notLeftAsItWas("The function " + functionName(written.writtenId) + " in " + dataTableFile() +
                       " could not be put back after its store failed: it holds the values of that store.");
}

void FunctionStore::release(const Plan& plan)
{
    if (plan.releasedId < 1 || plan.releasedId == m_namedId) return;
    DbfFileZbDataLookManager& data = *m_manager.getDataManager();
    if (data.seekId(plan.releasedId) != 0) return;
    const int record = data.currentRecordNo();
    const int count = m_manager.currentNumRefs();
    const int kept = m_manager.countAfterUnassign(plan.releasedId, count);
    if (plan.deleteAtLastUse && kept == 0) {
        if (data.markCurrentDeleted() != 0 || data.writeBackCurrent() != 0) {
            m_releaseRefused = true;
            warn("the function " + functionName(plan.releasedId) + " in " + dataTableFile() +
                 " could not be deleted after its last use was removed (" + refusalReason() +
                 "): it stays stored, counted " + std::to_string(count) + ", and no lookup record names it.");
        }
        return;
    }
    if (kept != count && m_manager.writeNumRefsAt(record, kept) != 0) {
        m_releaseRefused = true;
        warn("the count of the function " + functionName(plan.releasedId) + " in " + dataTableFile() +
             " could not be written after one of its uses went (" + refusalReason() + "): it stays " +
             std::to_string(count) + " where " + std::to_string(kept) + " is its count now" +
             (count == kept + 1 ? ", one use too many." : "."));
    }
}
