/*
 * Keeps which structure modules each pair of plan and analysis year uses, as one lookup record per
 * plan, year and module. The name-based calls turn names into ids and pass them to the id-based
 * ones, which find a record by its key or by walking the lookup table. Assigning and unassigning
 * fill a FunctionStore plan with the marks, the lookup write and the module's count, and run it.
 * Both the walks and the key search move the lookup table's one current record, so a record number
 * must be taken right after the search that found it. Changes that affect structures also mark
 * aggregated stage-damage functions out of date.
 */
#include "StructureModuleAssignManager.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "FunctionStore.h"
#include "LookupTables.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StructureList.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "YearList.h"

#include <cstdio>
#include <vector>

namespace {

// Answers -1 for a missing or closed list and for a name that is blank after trimming, so the
// callers can pass the result straight on as an id that matches no real plan, year or module.
int idOfName(DbfFileZbDataManager* list, std::string_view name)
{
    if (!list || !list->isOpen()) return -1;
    std::string wanted(name);
    trimBlanks(wanted);
    return wanted.empty() ? -1 : list->findIdByName(wanted);
}

}  // namespace

// Null when the study's manager of that kind is absent or of another type, so the result needs a
// check before use.
StructureModuleAssignManager* studyStructureModuleManager()
{
    return dynamic_cast<StructureModuleAssignManager*>(studyLinks().assignManager(AssignKind::StructureModule));
}

StructureModuleAssignManager::StructureModuleAssignManager(const std::string& folder)
{
    // The tables come first: the selection and the folder set below both go through the managers
    // this call hands over. With an empty folder the tables stay unset until setFolder is called.
    setTables(std::make_unique<StructureModuleData>(), std::make_unique<StructureModuleLookup>());
    setLevel('Y');
    setSelection(&getDataManager()->getSelection());
    if (!folder.empty()) setFolder(folder);
}

void StructureModuleAssignManager::setFolder(const std::string& folder)
{
    getDataManager()->set(folder, StructureModuleData::kTableName);
    getLookupManager()->set(folder, kLookupTableName);
}

// ---- Base module and names -------------------------------------------------------------------

int StructureModuleAssignManager::getBaseModuleId()
{
    // The id is looked up once and kept; -1 stands for not looked up yet. A closed table answers
    // -1 without keeping anything, so a later call tries again.
    if (m_baseModuleId != -1) return m_baseModuleId;
    StructureModuleData* data = getModuleData();
    if (!data->isOpen()) return -1;
    data->savePosition();
    const std::vector<ZbObjectDataIndexed> modules = data->getRecordList(DbfFileZbDataManager::kOrderId);
    int base = -1;
    int firstId = 0;
    for (const ZbObjectDataIndexed& entry : modules) {
        // Positioning moves the table's current record, which is why the position is saved before
        // the loop. Entries without a positive id, or whose record cannot be reached, can be
        // neither the base nor the fallback.
        if (entry.getId() < 1 || data->positionAt(entry.getRecordNo()) != 0) continue;
        ZbObjectData module;
        data->readListColumns(module);
        if (firstId == 0) firstId = module.getId();
        // Sort class 0 decides the base and ends the search. With modules 3 (class 2) and 5 (class
        // 0) the answer is 5; if neither had class 0 it would be the module named kBaseName, and
        // failing that 3, the first one read. A table without modules gives 0.
        if (module.getSortClass() == 0) {
            base = module.getId();
            break;
        }
    }
    if (base < 0) {
        const int named = data->findIdByName(kBaseName);
        base = named > 0 ? named : firstId;
    }
    // The position saved above is taken back.
    static_cast<void>(data->restorePosition());
    m_baseModuleId = base;
    return base;
}

int StructureModuleAssignManager::getModuleName(int id, std::string& name)
{
    // The known base module is answered with the fixed name, without reading the table, so this
    // works while the table is closed and whatever name its record holds.
    if (id == m_baseModuleId) {
        name = kBaseName;
        return 0;
    }
    if (!getDataManager()->isOpen()) {
        name.clear();
        return failWith(kStatusNotFound);
    }
    return getDataManager()->findNameById(id, name);
}

// ---- Assignments of a plan and year ----------------------------------------------------------

int StructureModuleAssignManager::walkModules(int& moduleId, int planId, int yearId, bool fromTop)
{
    // Set before anything can fail, so the caller sees -1 whenever no module is answered.
    moduleId = -1;
    DbfFileZbLookupManager* lookup = getLookupManager();
    DATA4* table = lookup->getTable();
    if (!table) return failWith(kStatusFileError);
    FIELD4* plan = lookup->getKeyFieldHandle(DbfFileZbLookupManager::kPlan);
    FIELD4* year = lookup->getKeyFieldHandle(DbfFileZbLookupManager::kYear);
    FIELD4* function = lookup->getKeyFieldHandle(DbfFileZbLookupManager::kFunction);
    if (!plan || !year || !function) return failWith(kStatusFileError);
    // A continued walk starts one past the current record of the lookup table. Nothing may move
    // that table between firstModuleOf and nextModuleOf, or modules are passed over or answered
    // twice.
    int rc = fromTop ? d4top(table) : d4skip(table, 1);
    for (; rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
        // A deleted record stays in the table, flagged, until a pack, so it has to be passed over
        // here.
        if (d4deleted(table)) continue;
        if (f4long(plan) == planId && f4long(year) == yearId) {
            moduleId = static_cast<int>(f4long(function));
            return 0;
        }
    }
    // CodeBase answers the end of the table with a positive code and an error with a negative one.
    // Only the error becomes a file error; the end gives kStatusNoSuchRecord, the normal finish of
    // a walk.
    if (rc < 0) return failWith(kStatusFileError);
    return kStatusNoSuchRecord;
}

int StructureModuleAssignManager::firstModuleOf(int& moduleId, int planId, int yearId)
{
    return walkModules(moduleId, planId, yearId, true);
}

int StructureModuleAssignManager::nextModuleOf(int& moduleId, int planId, int yearId)
{
    return walkModules(moduleId, planId, yearId, false);
}

int StructureModuleAssignManager::countModulesOf(int planId, int yearId)
{
    // Counting walks the lookup table and leaves it at another record, so a caller that needs a
    // particular assignment must search for it after the count.
    int count = 0;
    int moduleId = -1;
    for (int rc = firstModuleOf(moduleId, planId, yearId); rc == 0; rc = nextModuleOf(moduleId, planId, yearId))
        ++count;
    return count;
}

int StructureModuleAssignManager::countModulesByNames(std::string_view planName, std::string_view yearName)
{
    return countModulesOf(idOfName(studyLinks().planList(), planName), idOfName(studyLinks().yearList(), yearName));
}

// Success leaves the lookup table on the assignment's record, and the callers read its number from
// there with d4recNo.
int StructureModuleAssignManager::findAssignment(int moduleId, int planId, int yearId)
{
    DbfFileZbLookupManager* lookup = getLookupManager();
    DATA4* table = lookup->getTable();
    if (!table) return failWith(kStatusNotFound);
    char key[40];
    // The key holds plan, year, module in that order, unlike the parameters, each right-aligned in
    // ten characters. Plan 2, year 1 and module 14 give nine blanks and 2, nine blanks and 1,
    // eight blanks and 14: 30 characters in all.
    std::snprintf(key, sizeof key, "%10i%10i%10i", planId, yearId, moduleId);
    if (lookup->selectTagByDescription("LOOKUP ID") != 0) return failWith(kStatusNotFound);
    // Only an exact hit answers 0; a seek that stops at the next higher key counts as not found.
    if (d4seek(table, key) != 0) return failWith(kStatusNotFound);
    return 0;
}

int StructureModuleAssignManager::findAssignmentByNames(std::string_view moduleName, std::string_view planName,
                                                        std::string_view yearName)
{
    return findAssignment(idOfName(getDataManager(), moduleName), idOfName(studyLinks().planList(), planName),
                          idOfName(studyLinks().yearList(), yearName));
}

StoreOutcome StructureModuleAssignManager::deleteModuleAt(int recordNo)
{
    const StoreFailureNotes notes;
    // The marks stop at one that failed: the module stays.
    MarkedFunctionKeys marked(MarkedFunctionKeys::AfterRefusal::StopMarking);
    StructureModuleData* modules = getModuleData();
    StructureModule module;
    // The module is read first because its id, not its record number, is what the structures hold.
    int rc = recordNo > 0 ? modules->readAtRecord(recordNo, module) : kStatusNoCurrentRecord;
    // What the module's structures counted in goes out of date before the module goes (its
    // assignments, which name the plans and years, stay), so that a delete stopped after its
    // record's write leaves none of it current.
    StructureList* structures = studyStructureList();
    if (rc == 0 && module.getId() > 0 && structures && structures->isOpen())
        rc = structures->invalidateStructuresWith(StructureList::kFilterModule, module.getId(), false, marked);
    if (rc == 0) rc = modules->deleteRecordAt(recordNo);
    // The outcome also takes whether marks were written, since those stay in the study even when
    // the delete itself fails.
    return notes.outcome(rc == 0 ? 0 : failWith(rc), marked.marksWritten());
}

bool StructureModuleAssignManager::moduleHasStructures(int moduleId)
{
    StructureList* structures = studyStructureList();
    return structures && structures->isOpen() && structures->anyWithId(StructureList::kFilterModule, moduleId) != 0;
}

int StructureModuleAssignManager::assignByIds(int moduleId, int planId, int yearId)
{
    StructureModuleData* data = getModuleData();
    int recordNo = -1;
    if (!data->isOpen() || data->findRecordById(moduleId, recordNo) != 0) return failWith(kStatusUnknownModule);
    // A module already assigned is left alone, so that its reference count is not raised a second
    // time for the same plan and year.
    if (findAssignment(moduleId, planId, yearId) == 0) return 0;

    // The stage-damage functions of the plan and year are marked first, then the module counts
    // its new use and the lookup record that assigns it is appended: the commit. A refused
    // append takes the count back.
    FunctionStore::Plan plan;
    // A module without structures adds nothing to any aggregated function, so there is nothing to
    // mark.
    plan.marks = [&] { return moduleHasStructures(moduleId) ? invalidatePlanYear(planId, yearId) : 0; };
    plan.raisedId = moduleId;
    plan.lookup = FunctionStore::LookupWrite::append;
    plan.key.setIds(planId, yearId, -1, -1, -1);
    FunctionStore store(*this);
    return store.run(plan);
}

int StructureModuleAssignManager::assignByNames(std::string_view moduleName, std::string_view planName,
                                                std::string_view yearName)
{
    return assignByIds(idOfName(getDataManager(), moduleName), idOfName(studyLinks().planList(), planName),
                       idOfName(studyLinks().yearList(), yearName));
}

// Pairs already assigned are skipped and left out of made, so takeBackAssignments can undo this
// call alone. For plans 1 and 2 and years 5 and 6, with (1,6) already there, made gains (1,5),
// (2,5), (2,6). If (2,6) fails, the call stops with its code and made holds the first two.
int StructureModuleAssignManager::assignAtEvery(int moduleId, std::span<const int> planIds,
                                                std::span<const int> yearIds, std::vector<std::pair<int, int>>& made)
{
    for (int planId : planIds)
        for (int yearId : yearIds) {
            if (findAssignment(moduleId, planId, yearId) == 0) continue;
            if (const int rc = assignByIds(moduleId, planId, yearId)) return failWith(rc);
            made.emplace_back(planId, yearId);
        }
    return 0;
}

// Goes on past a failed removal and answers the first failure at the end. Unlike unassignById, it
// neither requires a module to remain for the plan and year nor marks functions.
int StructureModuleAssignManager::takeBackAssignments(int moduleId, const std::vector<std::pair<int, int>>& made)
{
    FirstFailure noted;
    bool removed = false;
    // The last made first.
    for (auto pair = made.rbegin(); pair != made.rend(); ++pair) {
        // A pair whose assignment is already gone needs no removal and does not lower the count.
        if (findAssignment(moduleId, pair->first, pair->second) != 0) continue;
        FunctionStore::Plan plan;
        plan.lookup = FunctionStore::LookupWrite::remove;
        plan.lookupRecord = static_cast<int>(d4recNo(getLookupManager()->getTable()));
        plan.releasedId = moduleId;
        FunctionStore store(*this);
        const int rc = store.run(plan);
        removed = removed || rc == 0;
        noted(rc);
    }
    // Only the lookup table lost records.
    if (removed) getLookupManager()->packAfterDelete();
    return noted.code() == 0 ? 0 : failWith(noted.code());
}

int StructureModuleAssignManager::unassignById(int moduleId, int planId, int yearId)
{
    // A plan and year keep at least one module. The check comes before the search, so with module
    // 3 alone assigned, unassigning module 8 also answers kStatusLastModuleAssignment. It must
    // stay ahead of findAssignment, because the count moves the lookup table.
    if (countModulesOf(planId, yearId) == 1) return failWith(kStatusLastModuleAssignment);
    if (findAssignment(moduleId, planId, yearId) != 0) return failWith(kStatusNotFound);

    // The marks, then the lookup record's delete (the commit), then the module's lower count: a
    // refused delete leaves the count as it was, never below the plans and years that use it. A
    // module whose count falls to 0 stays in the table.
    FunctionStore::Plan plan;
    plan.marks = [&] { return moduleHasStructures(moduleId) ? invalidatePlanYear(planId, yearId) : 0; };
    plan.lookup = FunctionStore::LookupWrite::remove;
    // Taken while the table still stands on the record findAssignment found; the plan then no
    // longer depends on the table's position.
    plan.lookupRecord = static_cast<int>(d4recNo(getLookupManager()->getTable()));
    plan.releasedId = moduleId;
    FunctionStore store(*this);
    if (const int rc = store.run(plan)) return rc;
    // Only the lookup table lost a record.
    getLookupManager()->packAfterDelete();
    return 0;
}

// ---- Marking out of date ---------------------------------------------------------------------

int StructureModuleAssignManager::invalidatePlanYear(int planId, int yearId)
{
    DamageReachList* reaches = studyLinks().reachList();
    DamageCategoryList* categories = studyLinks().categoryList();
    if (!reaches || !reaches->isOpen() || !categories || !categories->isOpen()) return 0;
    const int keptFilter = reaches->getStreamFilter();
    std::unique_ptr<DamageReachCache> all = reaches->loadAllReaches();
    // The caller's filter again, one the list took before.
    static_cast<void>(reaches->setStreamFilter(keptFilter));
    const std::vector<int> categoryIds = categories->getIdArray();
    // Every key is marked; the first mark that failed is passed on.
    FirstFailure noted;
    for (const DamageReach& reach : all->reaches()) {
        if (reach.getId() < 1) continue;
        for (int categoryId : categoryIds) {
            // An id below 1 ends the category list instead of being skipped: from 1, 4, -1 the
            // categories 1 and 4 are marked. A reach without a positive id, by contrast, is just
            // passed over.
            if (categoryId < 1) break;
            noted(markAggregatedFunctionOutOfDate(planId, yearId, reach.getStreamId(), reach.getId(), categoryId));
        }
    }
    return noted.code() == 0 ? 0 : failWith(noted.code());
}

// ---- Overridden slots ------------------------------------------------------------------------

int StructureModuleAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    return countModulesByNames(planName, yearName) > 0 ? 1 : 0;
}

// The three unnamed parameters are ignored and their ids passed as -1, as an assignment is keyed
// by plan and year alone.
int StructureModuleAssignManager::saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                              std::string_view planName, std::string_view yearName, std::string_view,
                                              std::string_view, std::string_view)
{
    return saveByIds(object, appendAllowed, secondFlag, idOfName(studyLinks().planList(), planName),
                     idOfName(studyLinks().yearList(), yearName), -1, -1, -1);
}

int StructureModuleAssignManager::saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId,
                                            int yearId, int, int, int)
{
    setFunctionName(object.getName());
    // A refused append writes nothing and answers 0; a key without its plan or year fails.
    const int rc = prepareSave(object, appendAllowed, secondFlag, planId, yearId, -1, -1, -1);
    // The caller gets 0 here although nothing was stored, so 0 does not prove that a record was
    // written.
    if (rc == kStatusAppendNotAllowed) return 0;
    if (rc != 0) return rc;
    return saveAtKey(object);
}

int StructureModuleAssignManager::saveAtKey(ZbObjectDataLook& object) { return storeBySaveFlags(object); }

// Sets the validity of the function at the key to 0. The study's own manager is used when it is
// there, with a closed table counting as nothing to mark; otherwise the call goes through the
// study links.
int markAggregatedFunctionOutOfDate(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    // A combination without an assigned function is passed over (43 from the manager).
    if (auto* functions = dynamic_cast<AggDamgFuncAssignManager*>(studyLinks().assignManager(AssignKind::AggDamgFunc))) {
        if (!functions->getDataManager()->isOpen()) return 0;
        const int rc = functions->setValidityAt(0, planId, yearId, streamId, reachId, categoryId);
        // Turns the manager's code for a combination without a function into 0, so that callers
        // marking many keys keep only real failures.
        return markFailure(rc);
    }
    return studyLinks().setAggDamgFuncValidityAt(0, planId, yearId, streamId, reachId, categoryId);
}
