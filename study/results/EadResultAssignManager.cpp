/*
 * Finds, reads, stores and marks damage results kept under a plan, year, stream and reach. The
 * base class first turns names or ids into a located record, and the result table then reads or
 * writes at that record, so locating has to come first. Marking a result stale is carried on to
 * the equivalent results, a separate storage handed in by setEquivalentResults; until that is set
 * and open, this step is skipped and counts as success. The calls share lastStatusCode, which
 * several marking methods save and put back.
 */
#include "EadResultAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "EquivalentResultsStorage.h"
#include "ListTables.h"
#include "LookupTables.h"
#include "NumberText.h"
#include "ResultCurrency.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "StudyLinks.h"
#include "StudySelection.h"
#include "TextUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kLookupTableName = "EadLook";

// Plan, year, stream and reach names of every damage reach of the study (every stream), the
// reach list's filter and position kept.
struct ReachKey {
    std::string stream;
    std::string reach;
};

std::vector<ReachKey> everyReach()
{
    std::vector<ReachKey> keys;
    DamageReachList* reaches = studyLinks().reachList();
    if (!reaches || !reaches->isOpen()) return keys;
    const int filter = reaches->getStreamFilter();
    // Saved under the caller's filter and restored only after that filter is back, so both steps
    // see the same set of reaches.
    reaches->savePosition();
    // No stream filter, and the caller's afterwards: filters a list always takes.
    static_cast<void>(reaches->setStreamFilter(0));
    for (int id : listedIds(reaches)) {
        DamageReach reach;
        if (reaches->readById(id, reach) != 0) continue;
        keys.push_back({studyNameById(StudyList::Stream, reach.getStreamId()), reach.getName()});
    }
    static_cast<void>(reaches->setStreamFilter(filter));
    // The position saved above is taken back.
    static_cast<void>(reaches->restorePosition());
    return keys;
}

} // namespace

EadResultAssignManager::EadResultAssignManager()
{
    // The lookup gets its file name before std::move hands it over; after that the local pointer
    // is null.
    auto lookup = std::make_unique<EadResultLookup>();
    lookup->setFileName(kLookupTableName);
    setTables(std::make_unique<EadResultData>(), std::move(lookup));
    setLevel('R');
}

// The storage is not owned here. The result table gets the same pointer, so its invalidateAll and
// invalidateByReach reach the same equivalent results.
void EadResultAssignManager::setEquivalentResults(EquivalentResultsStorage* equivalents)
{
    mp_equivalents = equivalents;
    if (EadResultData* data = getResultData()) data->setEquivalentResults(equivalents);
}

// flag is the validity to write, and a negative outOfDate leaves that other flag as it is. Only
// flag 0 on the "Without" plan spreads to the other plans.
int EadResultAssignManager::markEquivalent(int flag, int outOfDate, int planId, int reachId)
{
    if (!mp_equivalents || !mp_equivalents->isOpen()) return 0;
    // A plan and reach never computed have no equivalent result to mark (43); a mark that did
    // not reach the table is passed on.
    const int kept = lastStatusCode;
    int rc = mp_equivalents->markPlanReach(flag, planId, reachId);
    if (rc == kStatusNotFound) rc = 0;
    if (rc == 0 && outOfDate >= 0) {
        rc = mp_equivalents->setOutOfDate(outOfDate, planId, reachId);
        if (rc == kStatusNotFound) rc = 0;
    }
    // Every other plan's equivalent result measures its damage reduced against the "Without"
    // plan's results of the reach: one of them no longer current takes them with it. A result
    // given back as valid proves nothing of the others.
    if (rc == 0 && flag == 0 && planId == withoutPlanId())
        rc = markOtherPlansNotCurrent(planId, reachId);
    lastStatusCode = kept;
    return rc == 0 ? 0 : failWith(rc);
}

int EadResultAssignManager::withoutPlanId() const
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? study->mp_studyParameters->getWithoutPlanId() : -1;
}

int EadResultAssignManager::markOtherPlansNotCurrent(int withoutId, int reachId)
{
    for (const int planId : listedIds(studyList(StudyList::Plan))) {
        // A plan with no equivalent result for the reach is passed over, not reported as a
        // failure.
        if (planId == withoutId || mp_equivalents->seekPlanReach(planId, reachId) != 0) continue;
        // A result marked so already is not written again.
        if (mp_equivalents->isInvalid(planId, reachId) && mp_equivalents->isOutOfDate(planId, reachId)) continue;
        int rc = mp_equivalents->markPlanReach(0, planId, reachId);
        if (rc == 0) rc = mp_equivalents->setOutOfDate(1, planId, reachId);
        if (rc != 0) return rc;
    }
    return 0;
}

// Any read code other than 0 counts as not current, so a missing result and a failed read both
// give 0. With no reach listed the answer is 1.
int EadResultAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const ResultCurrency currency(getStudy());
    for (const ReachKey& key : everyReach()) {
        EADResult result;
        if (getResultByNames(result, planName, yearName, key.stream, key.reach, "") != 0) return 0;
        if (!currency.isCurrent(result)) return 0;
    }
    return 1;
}

// The first result read sets the value the others must match: 1 throughout one year and 0 at the
// first reach of the next gives -1. It is also -1 with no year or no reach, because shared is then
// never set.
int EadResultAssignManager::checkPlanResults(std::string_view planName)
{
    int shared = -1;
    bool first = true;
    const std::vector<ReachKey> reaches = everyReach();
    for (int yearId : listedIds(studyList(StudyList::Year))) {
        const std::string yearName = studyNameById(StudyList::Year, yearId);
        for (const ReachKey& key : reaches) {
            EADResult result;
            if (getResultByNamesDirect(result, planName, yearName, key.stream, key.reach, "") != 0) return -1;
            if (first) {
                shared = result.getUseUncertainty();
                first = false;
            } else if (result.getUseUncertainty() != shared) {
                return -1;
            }
        }
    }
    return shared;
}

int EadResultAssignManager::setResultValidity(int flag, int planId, int yearId, int streamId, int reachId)
{
    const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, -1);
    if (rc == 0) {
        if (FIELD4* validity = getDataManager()->getFieldHandleByDescription("VALIDITY")) {
            if (f4assignLong(validity, flag) != 0 || getDataManager()->flushTable() != 0)
                return failWith(kStatusFileError);
        }
        // The -1 keeps the out-of-date flag of the plan's own equivalent result; only its validity
        // changes.
        if (const int markRc = markEquivalent(flag, -1, planId, reachId)) return markRc;
    }
    lastStatusCode = rc;
    return rc;
}

// A record that is marked already still goes on to markEquivalent, since the equivalent result has
// flags of its own that may need the mark.
int EadResultAssignManager::markNotCurrent(int planId, int yearId, int streamId, int reachId)
{
    const int kept = lastStatusCode;
    const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, -1);
    if (rc != 0) {
        lastStatusCode = kept;
        return rc;
    }
    if (const int marked = markRecordNotCurrent()) return marked;
    return markEquivalent(0, 1, planId, reachId);
}

// Works on whatever record the table stands at, so the caller must place it first: markNotCurrent
// by key, markEveryResultNotCurrent by record number.
int EadResultAssignManager::markRecordNotCurrent()
{
    DbfFileZbDataLookManager& data = *getDataManager();
    FIELD4* validity = data.getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data.getFieldHandleByDescription("OUT OF DATE");
    if (!validity || !outOfDate) return failWith(kStatusFileError);
    if (f4long(validity) == 0 && f4long(outOfDate) == 1) return 0;
    // Both flags go in one write of the record.
    if (f4assignLong(validity, 0) != 0 || f4assignLong(outOfDate, 1) != 0 || data.flushTable() != 0)
        return failWith(kStatusFileError);
    return 0;
}

int EadResultAssignManager::markEveryResultNotCurrent()
{
    DATA4* table = getDataManager()->getTable();
    const auto markEquivalents = [this] {
        return mp_equivalents && mp_equivalents->isOpen() ? mp_equivalents->markEveryResultNotCurrent() : 0;
    };
    if (!table) return markEquivalents();
    // By record number: the table keeps its order.
    const long count = d4recCountDo(table);
    for (long record = 1; record <= count; ++record) {
        if (d4go(table, record) != 0) return failWith(kStatusFileError);
        if (d4deleted(table)) continue;
        if (const int marked = markRecordNotCurrent()) return marked;
    }
    return markEquivalents();
}

bool EadResultAssignManager::targetStageDiffersAt(int planId, int yearId, int streamId, int reachId, double stage)
{
    const int kept = lastStatusCode;
    const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, -1);
    lastStatusCode = kept;
    if (rc != 0) return true;
    FIELD4* field = getDataManager()->getFieldHandleByDescription("TARGET STAGE");
    if (!field) return true;
    const std::string stored = trimmedBlanks(f4str(field));
    const std::string wanted =
        trimmedBlanks(xb::formatNumber(stage, static_cast<int>(f4len(field)), f4decimals(field)));
    // A stored text the field could not hold (asterisks) is no stage to compare with.
    return stored.empty() || stored.find('*') != std::string::npos || stored != wanted;
}

int EadResultAssignManager::saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                        std::string_view planName, std::string_view yearName,
                                        std::string_view streamName, std::string_view reachName,
                                        std::string_view categoryName)
{
    setKeyFromNames(planName, yearName, streamName, reachName, categoryName);
    return saveByIds(object, appendAllowed, secondFlag, getKeyId(kKeyPlan), getKeyId(kKeyYear),
                     getKeyId(kKeyStream), getKeyId(kKeyReach), getKeyId(kKeyCategory));
}

int EadResultAssignManager::saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                      int yearId, int streamId, int reachId, int categoryId)
{
    // Checked before setName, so an object of another type is refused unchanged.
    if (!dynamic_cast<EADResult*>(&object)) return failWith(kStatusInvalidArgument);
    // The result is stored at its key whatever name it carries: a new one gets the default
    // name, a later computation of the key keeps the stored one. An empty name is always taken.
    static_cast<void>(object.setName(""));
    // Has to run before saveAtKey, which takes no ids and works from m_key.
    const int rc = prepareSave(object, appendAllowed, secondFlag, planId, yearId, streamId, reachId, categoryId);
    if (rc == kStatusAppendNotAllowed) return 0;
    if (rc != 0) return failWith(rc);
    return saveAtKey(object);
}

// Marking comes before storing: if the mark fails, nothing is stored. The other order could leave
// an equivalent result standing as current beside a newer damage result.
int EadResultAssignManager::saveAtKey(ZbObjectDataLook& object)
{
    if (!tablesReady()) return failWith(kStatusInvalidRecord);
    if (!dynamic_cast<EADResult*>(&object)) return failWith(kStatusInvalidArgument);
    // The plan's equivalent result for the reach was computed from the old result.
    if (const int rc = markEquivalent(0, 1, m_key[0], m_key[3])) return rc;
    return storeBySaveFlags(object);
}

// The base class deals in ZbObjectDataLook, so the type is checked here before the result table is
// touched.
int EadResultAssignManager::appendFunctionRecord(ZbObjectDataLook& object)
{
    auto* result = dynamic_cast<EADResult*>(&object);
    return result ? getResultData()->appendResult(*result) : failWith(kStatusInvalidArgument);
}

int EadResultAssignManager::writeFunctionRecordAt(int recordNo, ZbObjectDataLook& object)
{
    auto* result = dynamic_cast<EADResult*>(&object);
    return result ? getResultData()->replaceResultAt(recordNo, *result) : failWith(kStatusInvalidArgument);
}

// The first code other than 0 ends the chain of select, read and key, so result may already be
// filled when a failure is returned.
int EadResultAssignManager::getResultByNames(EADResult& result, std::string_view planName,
                                             std::string_view yearName, std::string_view streamName,
                                             std::string_view reachName, std::string_view categoryName)
{
    if (const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName)) return rc;
    if (const int rc = getResultData()->readResultAtCurrent(result)) return rc;
    return getLookupManager()->readRecordKey();
}

// Loads the run parameters, flags and table by category; the other tables of result stay empty.
int EadResultAssignManager::readCurrencyByIds(EADResult& result, int planId, int yearId, int streamId, int reachId)
{
    if (const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, -1)) return rc;
    return failWith(getResultData()->readCurrencyDirect(result));
}

// Takes the same steps as getResultByNames, but reads the tables from the engine's fields and not
// from the table's field objects.
int EadResultAssignManager::getResultByNamesDirect(EADResult& result, std::string_view planName,
                                                   std::string_view yearName, std::string_view streamName,
                                                   std::string_view reachName, std::string_view categoryName)
{
    if (const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName)) return rc;
    if (const int rc = getResultData()->readResultDirect(result)) return rc;
    return getLookupManager()->readRecordKey();
}
