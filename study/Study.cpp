/*
 * Opens, holds and closes one study: its parameter record, its tables and its logs. open() checks
 * the files and the database version, runs the converter and hands on to openCurrentDatabase,
 * which has allocateLists build and name the managers and openTables open them. close() goes from
 * the parameters to the tables, managers, links and logs. Links and OptionsSource answer the model
 * from the managers that exist at the moment of the call. The engine context is process-wide and
 * counted per Study, so tables must be closed before it is released. A single table that fails to
 * open is noted and left out; unreadable parameters stop the opening.
 */
#include "Study.h"
#include "StudyOpenMessages.h"

#include "AggDamgFuncAssignManager.h"
#include "ComputationOptionsSource.h"
#include "DamagedFiles.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentResultsStorage.h"
#include "FileOps.h"
#include "OwnFile.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "NumericsFrame.h"
#include "LeveeAssignManager.h"
#include "ListTables.h"
#include "LookupKey.h"
#include "NextIdMgr.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StudyListLinks.h"
#include "StudyParameters.h"
#include "StudyPrograms.h"
#include "TableHandle.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "YearList.h"
#include "xbase.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>

namespace fs = std::filesystem;

namespace {

// The slot does not own its study. setStudy only stores the pointer, and the destructor empties
// the slot only when it still points at the Study being destroyed.
Study* g_study = nullptr;

// The engine context of the process, set up with the Study and released with it. A program
// that replaces its study may build the new Study before the old one goes: the context lives
// while any Study does.
CODE4 g_engineContext;
// Null while no engine is set up. The code below tests this pointer, not g_studyCount, before it
// touches the engine.
CODE4* g_engineContextPointer = nullptr;
// The number of living Study objects. Going from 0 to 1 sets the engine up and going back to 0
// releases it, so replacing a study by building the new one first (1, 2, 1) keeps the context in
// place throughout.
int g_studyCount = 0;

constexpr const char* kIndent = "             ";

// Managers get the context through the setter on DbfFileManager, not from Study, so the last line
// is needed before a table can be opened.
void setUpEngine()
{
    g_engineContextPointer = &g_engineContext;
    // A context that could not be set up makes every create and open of a table fail with its
    // own code.
    static_cast<void>(code4initLow(g_engineContextPointer, nullptr, 6200));
    DbfFileManager::setEngineContext(g_engineContextPointer);
}

void releaseEngine()
{
    // A second call finds no context and does nothing. Table handles still held by a manager are
    // worthless after this, which is why open() closes the managers and the parameters before it
    // replaces the engine.
    if (!g_engineContextPointer) return;
    // The managers closed their tables first and answered for their writes; what the engine
    // still holds was only read.
    static_cast<void>(code4initUndo(g_engineContextPointer));
    DbfFileManager::setEngineContext(nullptr);
    g_engineContextPointer = nullptr;
}

// Creates a manager without letting a failed allocation escape the model.
template <class Manager>
std::unique_ptr<Manager> makeManager()
{
    // Null is the sign of failure here. allocateLists makes its managers first and then tests them
    // together, so a caller must not use the result untested.
    return std::unique_ptr<Manager>(new (std::nothrow) Manager());
}

} // namespace

namespace {

// Fills the values from an options holder's EconParm manager: false, the values untouched, when
// there is none.
bool readOptions(const EconCalcParameters* options, ComputationOptionValues& values)
{
    // A missing holder and a missing EconParm manager are treated alike. Whether the table is open
    // is not asked: the values are the ones the manager holds, which openTables loads with
    // loadRecord.
    const EconGlobalParameters* parm = options ? options->getEconParm() : nullptr;
    if (!parm) return false;
    values.econSdNumSim = parm->getEconSdNumSim();
    values.minSdOrds = parm->getMinSdOrds();
    values.maxSdOrds = parm->getMaxSdOrds();
    values.econTraceLevel = parm->getEconTraceLevel();
    values.econStrucDetails = parm->getEconStrucDetails();
    values.appendStrucDetail = parm->getAppendStrucDetail();
    values.econTraceStdDev = parm->getEconTraceStdDev();
    values.econTraceStageDamage = parm->getEconTraceStageDamage();
    values.separators = parm->getSeparators();
    values.eadTraceLevel = parm->getEadTraceLevel();
    values.eadUseNewOrder = parm->getEadUseNewOrder();
    values.eadUseMatch = parm->getEadUseMatch();
    values.eadProbMatchLo = parm->getEadProbMatchLo();
    values.eadProbMatchHi = parm->getEadProbMatchHi();
    return true;
}

// The computation options of the program's open study (getStudy), whichever it is when they are
// read: what the model reads while no other source is installed.
class OpenStudyOptions : public ComputationOptionsSource {
public:
    bool read(ComputationOptionValues& values) override
    {
        // The slot is read again on each call, so this one source can stay installed while studies
        // come and go. Without a study the values stay as the caller set them and the answer is
        // false.
        Study* study = getStudy();
        return readOptions(study ? study->getEconCalcParams() : nullptr, values);
    }
    int readPlanYearSwitches(std::string_view planName, std::string_view yearName, int& useReachName,
                             int& useReferenceFlood, int& useRisk) override
    {
        // The three switches are set before anything can fail, so a caller that gets
        // kStatusNotFound still has usable values: no reach name, no reference flood, risk on (0,
        // 0, 1).
        useReachName = 0;
        useReferenceFlood = 0;
        useRisk = 1;
        Study* study = getStudy();
        EconCalcParameters* options = study ? study->getEconCalcParams() : nullptr;
        EconPyParameters* py = options ? options->getEconPy() : nullptr;
        if (!py) return kStatusNotFound;
        return py->readByNames(planName, yearName, useReachName, useReferenceFlood, useRisk);
    }
    std::string studyFolder() override
    {
        Study* study = getStudy();
        return study ? study->getDirectory() : std::string();
    }
};

OpenStudyOptions& openStudyOptions()
{
    // Built at the first call and kept until the program ends, so the pointer that setStudy hands
    // out does not die with a study.
    static OpenStudyOptions source;
    return source;
}

} // namespace

Study* getStudy() { return g_study; }

void setStudy(Study* study)
{
    // The study that was in the slot is neither closed nor deleted here; that stays with the
    // caller, as in OpenStudy::close, which deletes the study and then empties the slot.
    // Installing the options source again on each call just sets the same object.
    g_study = study;
    setOpenStudyOptionsSource(&openStudyOptions());
}

// ---- What the model reaches of this study -----------------------------------------------------

class Study::Links : public StudyListLinks {
public:
    // Keeps the Study and not its managers: each method fetches the manager it needs when called.
    // Managers replaced by a second allocateLists are therefore found without installing the links
    // again, and before the first one or after destroyManagers the accessors answer null.
    explicit Links(Study& study) : m_study(study) {}

    PlanList* planList() override { return m_study.mp_planList.get(); }
    YearList* yearList() override { return m_study.mp_yearList.get(); }
    StreamList* streamList() override { return m_study.mp_streamList.get(); }
    DamageReachList* reachList() override { return m_study.mp_damageReachList.get(); }
    DamageCategoryList* categoryList() override { return m_study.mp_damageCategoryList.get(); }
    NextIdMgr* nextIdManager() override { return m_study.mp_nextIdMgr.get(); }
    EconCalcParameters* econCalcParams() override { return m_study.mp_econCalcParams.get(); }
    std::vector<AssignKind> assignKindsHolding(std::span<const AssignKind> tested, int id, std::string_view description,
                                               std::span<const AssignKind> dataTableKinds) override
    {
        // The leading :: picks the free function of the same name. Without it the call would find
        // this method and recurse without end. The same holds for removeAssignmentsFrom below.
        return ::assignKindsHolding(tested, id, description, dataTableKinds);
    }
    int removeAssignmentsFrom(std::span<const AssignKind> order, const std::vector<AssignKind>& holders, StudyList key,
                              int id, DeleteSteps& steps) override
    {
        return ::removeAssignmentsFrom(order, holders, key, id, steps);
    }
    int invalidateReachStageDamage(int reachId) override
    {
        // No manager means no stage-damage functions to invalidate, which is success (0) and not
        // an error. Most of the marking methods below follow the same rule, so a caller can run
        // them on a partly opened study.
        DbfFileZbAssignedManager* stageDamage = m_study.mp_theAggDamageAssignedManager.get();
        return stageDamage ? stageDamage->invalidateReach(reachId) : 0;
    }
    DbfFileZbAssignedManager* assignManager(AssignKind kind) override
    {
        // The answer is null both for a kind that is not listed here and for a manager that has
        // not been built, so a caller has to test it before use.
        switch (kind) {
        case AssignKind::Wsp: return m_study.mp_theWspAssignedManager.get();
        case AssignKind::FreqFunc: return m_study.mp_theFreqFuncAssignedManager.get();
        case AssignKind::StructureModule: return m_study.mp_structureModuleAssignedManager.get();
        case AssignKind::RatingCurve: return m_study.mp_theRatingCurveAssignedManager.get();
        case AssignKind::Levee: return m_study.mp_theLeveeAssignedManager.get();
        case AssignKind::AggDamgFunc: return m_study.mp_theAggDamageAssignedManager.get();
        case AssignKind::EadResult: return m_study.mp_theEadResultsAssignedManager.get();
        default: return nullptr;
        }
    }
    int setWithoutPlanId(int planId) override
    {
        // The parameters are made in the constructor, outlive the managers and are not replaced by
        // allocateLists. The fallback is only for a call outside that span.
        return m_study.mp_studyParameters ? m_study.mp_studyParameters->setWithoutPlanId(planId) : 0;
    }
    double priceIndex() override
    {
        return m_study.mp_studyParameters ? m_study.mp_studyParameters->getPriceIndex() : -901.0;
    }
    int setEadResultValidity(int flag, int planId, int yearId, int streamId, int reachId) override
    {
        EadResultAssignManager* results = m_study.mp_theEadResultsAssignedManager.get();
        // A table that would not open leaves its manager in place but closed. Answering 0 lets
        // edits and deletes go on in a study that was opened without its results table.
        if (!results || !results->getDataManager()->isOpen()) return 0;
        return results->setResultValidity(flag, planId, yearId, streamId, reachId);
    }
    int baseModuleId() override
    {
        StructureModuleAssignManager* modules = m_study.mp_structureModuleAssignedManager.get();
        // -1 stands for no base module, also when the module table is closed, so it must not be
        // passed on as an id.
        return modules && modules->getDataManager()->isOpen() ? modules->getBaseModuleId() : -1;
    }
    int assignModuleByIds(int moduleId, int planId, int yearId) override
    {
        StructureModuleAssignManager* modules = m_study.mp_structureModuleAssignedManager.get();
        return modules && modules->getDataManager()->isOpen() ? modules->assignByIds(moduleId, planId, yearId) : 0;
    }
    int assignModuleAtEvery(int moduleId, std::span<const int> planIds, std::span<const int> yearIds,
                            std::vector<std::pair<int, int>>& made) override
    {
        StructureModuleAssignManager* modules = m_study.mp_structureModuleAssignedManager.get();
        return modules && modules->getDataManager()->isOpen()
                   ? modules->assignAtEvery(moduleId, planIds, yearIds, made)
                   : 0;
    }
    int takeBackModuleAssignments(int moduleId, const std::vector<std::pair<int, int>>& made) override
    {
        StructureModuleAssignManager* modules = m_study.mp_structureModuleAssignedManager.get();
        return modules && modules->getDataManager()->isOpen() ? modules->takeBackAssignments(moduleId, made) : 0;
    }
    int setAggDamgFuncValidityAt(int value, int planId, int yearId, int streamId, int reachId,
                                 int categoryId) override
    {
        AggDamgFuncAssignManager* functions = m_study.mp_theAggDamageAssignedManager.get();
        // The test is on the data table. With it closed there is nothing that can be marked, and
        // the answer is the same 0 as for a key with nothing assigned.
        if (!functions || !functions->getDataManager()->isOpen()) return 0;
        // Nothing assigned at the key is nothing to mark.
        const int rc = functions->setValidityAt(value, planId, yearId, streamId, reachId, categoryId);
        return rc == kStatusNotFound ? 0 : rc;
    }
    int markComputedStageDamageOutOfDate(int planId, int yearId, int streamId, int reachId) override
    {
        AggDamgFuncAssignManager* functions = m_study.mp_theAggDamageAssignedManager.get();
        // A key without a stream has no reach whose functions were computed from it.
        if (!functions || streamId < 1) return 0;
        // The guard above makes this method unfit for a pass over a whole plan and year: a stream
        // of -1 ends there with 0. The category and year passes below call the function manager
        // directly for that reason.
        return functions->markComputedFunctionsOutOfDate(planId, yearId, streamId, reachId);
    }
    int markFunctionsBuiltFromProfiles(int planId, int yearId, int streamId) override
    {
        // Frequency functions come first, and a failure there returns before the rating curves are
        // touched. After a nonzero code the caller must reckon with some functions marked and
        // others not.
        if (FreqFuncAssignManager* frequencies = m_study.mp_theFreqFuncAssignedManager.get())
            if (const int rc = frequencies->markBuiltFromProfiles(planId, yearId, streamId)) return rc;
        RatingCurveAssignManager* ratings = m_study.mp_theRatingCurveAssignedManager.get();
        return ratings ? ratings->markBuiltFromProfiles(planId, yearId, streamId) : 0;
    }
    int markFunctionsBuiltAtReach(int reachId) override
    {
        // Same order and same early return as markFunctionsBuiltFromProfiles, but keyed by the
        // reach alone, so plan and year play no part.
        if (FreqFuncAssignManager* frequencies = m_study.mp_theFreqFuncAssignedManager.get())
            if (const int rc = frequencies->markBuiltAtReach(reachId)) return rc;
        RatingCurveAssignManager* ratings = m_study.mp_theRatingCurveAssignedManager.get();
        return ratings ? ratings->markBuiltAtReach(reachId) : 0;
    }
    int markComputedStageDamageOfCategory(int categoryId) override
    {
        AggDamgFuncAssignManager* functions = m_study.mp_theAggDamageAssignedManager.get();
        if (!functions) return 0;
        // Goes through each pair of listed plan and year with stream and reach given as -1, so
        // only the category narrows the pass. With 2 plans and 3 years that is 6 calls; the first
        // failing one ends the pass and leaves the later pairs unmarked.
        for (int planId : listedIds(m_study.mp_planList.get()))
            for (int yearId : listedIds(m_study.mp_yearList.get()))
                if (const int rc = functions->markComputedFunctionsOutOfDate(planId, yearId, -1, -1, categoryId))
                    return rc;
        return 0;
    }
    int markBeforeYearsChange(int yearId) override
    {
        // The yearId > 0 test guards only the stage-damage functions. The equivalent results below
        // are marked whatever the id is, because they do not hang on one year.
        if (AggDamgFuncAssignManager* functions = m_study.mp_theAggDamageAssignedManager.get(); functions && yearId > 0)
            for (int planId : listedIds(m_study.mp_planList.get()))
                if (const int rc = functions->markComputedFunctionsOutOfDate(planId, yearId, -1, -1)) return rc;
        EadResultAssignManager* results = m_study.mp_theEadResultsAssignedManager.get();
        // Reached through the result manager, which was given the pointer in allocateLists.
        // Without that setEquivalentResults call this step would find nothing and answer 0.
        EquivalentResultsStorage* equivalents = results ? results->getEquivalentResults() : nullptr;
        return equivalents ? equivalents->markEveryResultNotCurrent() : 0;
    }
    int markBeforeDelete(int streamId, int reachId) override
    {
        // Must run before the delete, as the keys it walks are those still in the lookup table.
        // For each plan and year it marks the EAD results under the stream and reach, then the
        // computed stage-damage functions, then, for a whole stream, the functions built from
        // profiles. markFailure turns codes that only mean there was nothing to mark into 0, so
        // they do not stop the walk.
        EadResultAssignManager* results = m_study.mp_theEadResultsAssignedManager.get();
        for (int planId : listedIds(m_study.mp_planList.get())) {
            for (int yearId : listedIds(m_study.mp_yearList.get())) {
                // Each stored key supplies its own stream and reach. A call for a whole stream,
                // with reachId below 1, therefore marks the result of each reach found under it
                // and not one single key.
                if (results && results->getDataManager()->isOpen())
                    for (const LookupKey& key :
                         results->getLookupManager()->keysBeginningWith(planId, yearId, streamId, reachId))
                        if (const int rc = markFailure(setEadResultValidity(0, planId, yearId, key.getStreamId(),
                                                                            key.getReachId())))
                            return rc;
                if (const int rc = markFailure(markComputedStageDamageOutOfDate(planId, yearId, streamId, reachId)))
                    return rc;
                // A reach id below 1 means that the stream itself is going, and functions built
                // from its profiles lose their source. When just one reach goes, the profiles stay
                // and this step is skipped.
                if (reachId < 1)
                    if (const int rc = markFailure(markFunctionsBuiltFromProfiles(planId, yearId, streamId))) return rc;
            }
        }
        return 0;
    }
    int markResultsOfCategory(int categoryId, bool* marked) override
    {
        AggDamgFuncAssignManager* functions = m_study.mp_theAggDamageAssignedManager.get();
        EadResultAssignManager* results = m_study.mp_theEadResultsAssignedManager.get();
        // The reaches are found in the functions' lookup table and marked in the results' data
        // table, so both have to be open. With either one closed nothing is marked and *marked is
        // left alone.
        if (!functions || !functions->getLookupManager()->isOpen() || !results || !results->getDataManager()->isOpen())
            return 0;
        for (int planId : listedIds(m_study.mp_planList.get())) {
            for (int yearId : listedIds(m_study.mp_yearList.get())) {
                // A result is kept per reach: the categories of a reach share it.
                std::vector<std::pair<int, int>> reaches;
                // Reads the keys of one plan and year and keeps those of the category, each reach
                // once. For category 2, the keys (stream 3, reach 7, category 2), (3, 7, 5) and
                // (4, 1, 2) give the reaches (3, 7) and (4, 1): two marks, the second key being
                // passed over.
                for (const LookupKey& key : functions->getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
                    const std::pair<int, int> reach{key.getStreamId(), key.getReachId()};
                    if (key.getCategoryId() != categoryId ||
                        std::find(reaches.begin(), reaches.end(), reach) != reaches.end())
                        continue;
                    reaches.push_back(reach);
                    // *marked becomes true after a mark that worked and also after one that truly
                    // failed, but not when the key had no result. It is not set to false here, so
                    // the caller must start it as false, and may pass null when it does not need
                    // the answer.
                    const int rc = results->markNotCurrent(planId, yearId, reach.first, reach.second);
                    // A key without a result has none to mark.
                    if (marked && (rc == 0 || markFailure(rc) != 0)) *marked = true;
                    if (markFailure(rc) != 0) return rc;
                }
            }
        }
        return 0;
    }
    int markEveryResultNotCurrent() override
    {
        EadResultAssignManager* results = m_study.mp_theEadResultsAssignedManager.get();
        return results ? results->markEveryResultNotCurrent() : 0;
    }
    int markEquivalentResultsOfPlan(int planId) override
    {
        EquivalentResultsStorage* equivalents = m_study.mp_equivalentResults.get();
        // The study's own pointer is used here, not the one held by the result manager, so this
        // works independently of the results table. A closed table has no results to mark: 0.
        return equivalents && equivalents->isOpen() ? equivalents->markPlanNotCurrent(planId) : 0;
    }
    bool planHasEquivalentResults(int planId) override
    {
        EquivalentResultsStorage* equivalents = m_study.mp_equivalentResults.get();
        // Only the answer 1 counts as yes. Any other answer, like a closed table, reads as a plan
        // without equivalent results.
        return equivalents && equivalents->isOpen() && equivalents->hasRecordWithValue(planId, "PLAN ID") == 1;
    }
    int deleteEquivalentResultsOfPlan(int planId, RemovalCount* count) override
    {
        EquivalentResultsStorage* equivalents = m_study.mp_equivalentResults.get();
        return equivalents && equivalents->isOpen() ? equivalents->deletePlanResults(planId, count) : 0;
    }
    std::vector<StructurePlace> structurePlaces(const std::vector<int>& streamIds) override
    {
        StructureList* structures = m_study.mp_structureList.get();
        // An empty list can mean that no structure is on the streams or that the table is closed.
        // A caller that must tell these apart has to ask elsewhere.
        return structures && structures->isOpen() ? structures->placesOnStreams(streamIds)
                                                  : std::vector<StructurePlace>();
    }
    bool structuresOnStream(int streamId) override
    {
        StructureList* structures = m_study.mp_structureList.get();
        // Here any nonzero answer counts as yes, unlike the == 1 test in planHasEquivalentResults.
        // A code other than 0 thus leads the caller to assume there are structures.
        return structures && structures->isOpen() && structures->anyWithId(StructureList::kFilterStream, streamId) != 0;
    }
    int deleteStructuresOfStream(int streamId, RemovalCount* count) override
    {
        StructureList* structures = m_study.mp_structureList.get();
        // With the table closed the answer is 0 and count is not touched, so the caller should
        // have set it beforehand.
        return structures && structures->isOpen()
                   ? structures->deleteByFilter(StructureList::kFilterStream, streamId, count)
                   : 0;
    }
    void trace(const std::string& line) override { m_study.trace(line); }

private:
    Study& m_study;
};

// ---- The computation options the model reads ----------------------------------------------------

class Study::OptionsSource : public ComputationOptionsSource {
public:
    // Bound to one Study, whereas OpenStudyOptions follows the slot. A Study that is being read
    // without standing in the slot still gets its own options through this source.
    explicit OptionsSource(Study& study) : m_study(study) {}

    bool read(ComputationOptionValues& values) override
    {
        return readOptions(m_study.mp_econCalcParams.get(), values);
    }
    int readPlanYearSwitches(std::string_view planName, std::string_view yearName, int& useReachName,
                             int& useReferenceFlood, int& useRisk) override
    {
        EconCalcParameters* options = m_study.mp_econCalcParams.get();
        EconPyParameters* py = options ? options->getEconPy() : nullptr;
        // When this study's plan and year table is missing or closed, the question goes to the
        // study in the slot. That path sets the switches to 0, 0 and 1 before it looks, so the
        // outputs are filled in either case.
        if (!py || !py->isOpen())
            return openStudyOptions().readPlanYearSwitches(planName, yearName, useReachName, useReferenceFlood,
                                                           useRisk);
        return py->readByNames(planName, yearName, useReachName, useReferenceFlood, useRisk);
    }
    std::string studyFolder() override { return m_study.getDirectory(); }

private:
    Study& m_study;
};

// ---- Life ------------------------------------------------------------------------------------

Study::Study() : mp_links(std::make_unique<Links>(*this)), mp_optionsSource(std::make_unique<OptionsSource>(*this))
{
    // The count is tested before it is raised: the first Study sees 0 and sets the engine up, a
    // second one sees 1 and shares it. This comes before the parameters are made, as they are a
    // table manager too. The links and options source exist from the start but are installed only
    // by allocateLists.
    if (g_studyCount++ == 0 || !g_engineContextPointer) setUpEngine();
    mp_studyParameters = std::make_unique<StudyParameters>(StudyParameters::kTableName);
}

// Also finishes a close() that returned early because the parameters could not be closed: close()
// is run once more. After a complete close the remaining steps find little to do, as removeLinks
// and destroyManagers can be run twice.
Study::~Study()
{
    // A destructor passes no code on: a program that needs it closes the study itself first.
    if (g_engineContextPointer) static_cast<void>(close());
    // Only the last living Study releases the engine; an earlier release would cut off the open
    // tables of the others.
    if (--g_studyCount == 0) releaseEngine();
    removeLinks();
    destroyManagers();
    mp_studyParameters.reset();
    // A program may already have put its next Study in the slot before deleting this one. That
    // pointer must survive, so the slot is emptied only when it is still this object.
    if (g_study == this) g_study = nullptr;
}

const std::string& Study::getDirectory() const { return mp_studyParameters->getDirectory(); }

std::string Study::makeResultLabel(double value) { return mp_studyParameters->getVersionInfo().makeResultLabel(value); }

// ---- Logs ------------------------------------------------------------------------------------

void Study::openLogFiles()
{
    // Open logs make the study live again: the next close() announces itself. create, open and
    // allocateLists clear the flag for the same reason.
    m_closed = false;
    m_logs.openLogFiles(getDirectory());
}

void Study::closeLogFiles() { m_logs.closeLogFiles(); }

void Study::trace(const std::string& line)
{
    // While the trace is held the line is only counted; its text is dropped, not queued. Lines
    // that must reach a trace that is not open yet go through m_pendingTrace instead, because a
    // line traced while the file is closed is lost without a sign.
    if (m_traceHeld) {
        ++m_heldTraceLines;
        return;
    }
    // Flushed at once: the trace tells what happened even when the program stops.
    if (m_logs.trace().isOpen()) {
        m_logs.trace().writeLine(line);
        m_logs.trace().flush();
    }
}

std::string Study::numericsFilesFolder() const
{
    // The numerics write their files in their own folder when a program gave them one: the
    // separator lines go into the same files.
    const fs::path& numerics = eadlib::numericsFolder();
    // An empty numerics folder means that no program set one; the files then go beside the study
    // file.
    return numerics.empty() ? mp_studyParameters->getStyFile().getDirectory() : numerics.string();
}

FileOutStream* Study::openNumericsLog() { return m_logs.openNumericsLog(numericsFilesFolder()); }

void Study::closeNumericsLog() { m_logs.closeNumericsLog(); }

FileOutStream* Study::openOrderStatsFile() { return m_logs.openOrderStatsFile(numericsFilesFolder()); }

void Study::closeOrderStatsFile() { m_logs.closeOrderStatsFile(); }

// ---- Create and open -------------------------------------------------------------------------

int Study::createAt(const std::string& studyFolder, const std::string& styPath)
{
    StudyParameters& parameters = *mp_studyParameters;
    // Write-through stays off while the defaults and the new path are set, so none of these
    // changes is written to a table on the way. It is turned on just before create().
    parameters.setWriteThrough(0);
    parameters.resetToDefaults();
    // Set again after the reset so that the steps below do not depend on what resetToDefaults
    // leaves behind.
    parameters.setWriteThrough(0);
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile(studyFolder, styPath);
    // Builds the path from the table name and study folder set just before, so it must follow
    // both. getDirectory, and with it create(), relies on this.
    parameters.buildPath();
    parameters.setWriteThrough(1);
    return create();
}

int Study::openAt(const std::string& studyFolder, const std::string& styPath)
{
    StudyParameters& parameters = *mp_studyParameters;
    // Unlike createAt, the parameters are not reset: their values come from the stored record,
    // which openTables reads. Write-through is off meanwhile, so naming the files changes nothing
    // on disk.
    parameters.setWriteThrough(0);
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile(studyFolder, styPath);
    parameters.buildPath();
    const int rc = open();
    // Opening reads the record and writes nothing back: a program that only reads the study
    // leaves its table as it was. Changes from here on are written at once.
    if (rc == 0) parameters.setWriteThrough(1);
    return rc;
}

int Study::create()
{
    m_closed = false;
    if (g_engineContextPointer) g_engineContextPointer->errDefaultUnique = 20;
    StudyParameters& parameters = *mp_studyParameters;
    // An existing study is not overwritten. The user is asked whether to open it, and a refusal
    // (0) ends with kStatusFileNotCreated and the files as they were.
    m_studyExists = parameters.checkStudyFiles();
    if (m_studyExists) {
        const std::string question = std::string("ZEB Warning, Study already exists at this location.\n") + kIndent +
                                     getDirectory() + "\n\nDo you want to open this existing study?";
        if (showCaution(question) == 0) return failWith(kStatusFileNotCreated);
        return open();
    }
    // One attempt: when the creating program leaves no study behind, the open fails. The
    // program gets the study folder's whole path, so the study is made where it was asked for
    // and not in this program's working folder.
    if (m_hold.giveBack) m_hold.giveBack();
    // The hold on the study is given back just before this, and open() takes it again through
    // m_hold.take once the files are there. A failing create program ends the attempt without an
    // open.
    if (const int rc = runCreateProgram(getDirectory())) return failWith(rc);
    // Breaks a possible circle: open() calls create() when the study is missing, and create()
    // calls open(). With the flag set, an open that still finds no study shows a notice and fails.
    // It is cleared straight after, so a later open can offer to create again.
    m_creating = true;
    const int rc = open();
    m_creating = false;
    return rc;
}

// True means that the database needs converting. Without an engine nothing can be looked up and
// the answer is true; a table that opens but has no fields also counts as lacking the field.
bool Study::tableLacksField(const char* table, const char* field)
{
    CODE4* context = g_engineContextPointer;
    if (!context) return true;
    // errOpen is turned off for this one open, so a table that is not there gives a null handle
    // without the engine's own error message. The kept value is put back at once, before the early
    // return, or later opens would fail silently.
    const int keptErrOpen = context->errOpen;
    context->errOpen = 0;
    const TableHandle data(d4open(context, (fs::path(getDirectory()) / table).string().c_str()));
    context->errOpen = keptErrOpen;
    // A table that does not open is damaged, not of an older layout: the opening of the
    // tables reports it by name.
    if (!data) return false;
    return d4numFields(data.get()) < 1 || d4field(data.get(), field) == nullptr;
}

int Study::runUpgrade(bool conversionNeeded)
{
    const std::string& name = mp_studyParameters->getStudyFileName();
    // A current database needs nothing of the converter: its absence is only traced.
    const int rc = runUpgradeProgram(name, conversionNeeded);
    // The line is queued, not traced, since for an older database the trace is not open at this
    // point. openCurrentDatabase writes the queue once the logs are open. The code goes back to
    // open(), which decides whether the failure matters.
    if (rc != 0)
        m_pendingTrace.push_back("The database converter dbupgrade did not run on the study " + name + ": " +
                                 std::string(statusCodeText(rc)));
    return rc;
}

int Study::refuseConversion()
{
    // The outside converter is not there (or failed): the study-creation program converts a
    // study in process.
    m_openRefusal = "The study " + getDirectory() +
                    " has a database of an older version and must be converted: run mkstudy on it, which "
                    "converts it.";
    showNoticeOverMain("ZEB Error, " + m_openRefusal + "\n");
    closeLogFiles();
    // The caller gets the version code whatever the converter answered; the converter's own code
    // is in the queued trace line. m_openRefusal keeps the readable reason for programs that show
    // their own message.
    return failWith(kStatusUnknownDatabaseVersion);
}

// Goes from cheap checks to costly steps: do the files exist, is the hold free, is the study file
// readable, is the version current. Tables are opened for good only in openCurrentDatabase, so a
// refusal before that leaves no new managers behind.
int Study::open()
{
    m_closed = false;
    StudyParameters& parameters = *mp_studyParameters;
    VersionInfo& version = parameters.getVersionInfo();
    // Results of an earlier open of this object are cleared first, so that a program reading them
    // after a failure sees only what belongs to this attempt.
    m_tablesNotOpened.clear();
    m_tablesOpened.clear();
    m_pendingTrace.clear();
    m_openRefusal.clear();

    if (g_engineContextPointer) g_engineContextPointer->errDefaultUnique = 20;
    m_studyExists = parameters.checkStudyFiles();
    if (!m_studyExists) {
        // Only create() sets this flag. The create program has run and there is still no study, so
        // asking to create it once more would lead nowhere.
        if (m_creating) {
            showNotice("ZEB Error, No study was created at this location.\n" + std::string(kIndent) + getDirectory());
            return failWith(kStatusFileNotCreated);
        }
        // A program that did not allow creation gets the code without a question; otherwise the
        // user decides. create() then calls open() itself, so its code is already that of the
        // whole opening.
        if (!m_createWhenMissing) return failWith(kStatusFileNotCreated);
        if (showCaution(noStudyQuestion(getDirectory())) == 0) return failWith(kStatusFileNotCreated);
        return create();
    }
    // Taken only once the study is known to exist, and before a table is touched. When it is
    // refused, its code is the answer and the files have not been opened.
    if (m_hold.take)
        if (const int rc = m_hold.take()) return failWith(rc);

    // autoOpen is 0 for now, so tableLacksField can look at a table's fields without its index
    // file. openCurrentDatabase sets it to 1 before the real opening, when the indexes are needed.
    if (g_engineContextPointer) {
        g_engineContextPointer->errOpen = 1;
        g_engineContextPointer->safety = 1;
        g_engineContextPointer->autoOpen = 0;
    }

    if (version.isCorruptMark()) {
        const std::string& styPath = parameters.getStyFile().getPath();
        // styFolderRefusal may name a particular reason. If it has none, m_openRefusal stays empty
        // and the user gets the general notice about a corrupt study file instead.
        m_openRefusal = styFolderRefusal(styPath);
        showNoticeOverMain(m_openRefusal.empty() ? corruptStudyFileNotice(styPath)
                                                 : "ZEB Error, " + m_openRefusal + "\n");
        return failWith(kStatusUnknownDatabaseVersion);
    }

    if (version.isOlderThanCurrent()) {
        // Three cases for an older database: below 8 it is refused outright, 8 is converted and
        // then opened with a fresh engine, and a higher number that is still older is converted
        // and opened with the engine as it is. Version 7 therefore gets no question, and version 8
        // does.
        const int number = version.getVersionNumber();
        if (number < 8) {
            showNoticeOverMain(kOlderDatabaseRefusal);
            return failWith(kStatusUnknownDatabaseVersion);
        }
        if (showCaution(kOlderDatabaseQuestion) == 0) {
            closeLogFiles();
            return failWith(kStatusUnknownDatabaseVersion);
        }
        conversionStatusMessage("ZEB Study Conversion start...\n");
        conversionStatusPercent(0.0f);
        const int upgradeRc = runUpgrade(true);
        conversionStatusMessage("\nZEB Study Conversion complete...");
        conversionStatusPercent(100.0f);
        // The database was not converted: opening it as it stands would misread it.
        if (upgradeRc != 0) return refuseConversion();
        // Managers first, then the parameters, then the engine: each table must be closed while
        // the context that opened it still exists. A failed close returns here with the old engine
        // in place.
        if (number == 8) {
            // Tables of an earlier open of this Study would be left with handles the released
            // engine no longer knows.
            if (const int rc = closeManagers()) return rc;
            if (parameters.isOpen())
                if (const int rc = parameters.close()) return rc;
            releaseEngine();
            setUpEngine();
        }
    } else {
        m_logs.openTrace(getDirectory());
        // The version number can be current while a table still has an older layout. One missing
        // field is enough: WspData.dbf without FU_STAGES already needs the conversion, and
        // ProbData.dbf is then not looked at.
        const bool conversionNeeded =
            tableLacksField("WspData.dbf", "FU_STAGES") || tableLacksField("ProbData.dbf", "PROBMATHI");
        if (conversionNeeded && showCaution(kOlderDatabaseQuestion) == 0) {
            closeLogFiles();
            return failWith(kStatusUnknownDatabaseVersion);
        }
        conversionStatusPercent(0.0f);
        // The converter runs even when both fields are there, but then its failure only goes to
        // the trace. When the conversion was needed, a failure stops the opening, and the user has
        // been asked beforehand.
        const int upgradeRc = runUpgrade(conversionNeeded);
        conversionStatusPercent(100.0f);
        if (upgradeRc != 0 && conversionNeeded) return refuseConversion();
    }

    return openCurrentDatabase();
}

// Works on a database already known to be current. The steps depend on each other: logs, managers,
// tables, parameters, and last the check for the "Without" plan. The table lists are cleared again
// because create() or a converter run may have come between.
int Study::openCurrentDatabase()
{
    StudyParameters& parameters = *mp_studyParameters;
    m_tablesNotOpened.clear();
    m_tablesOpened.clear();
    // The numerics log of an earlier run in the numerics folder (the working folder unless the
    // program set one) goes; anything else there (a link, another user's file, a FIFO) stays,
    // and the log's open names it.
    const fs::path numericsLog = eadlib::numericsFolder().empty()
                                     ? fs::path(StudyLogs::kNumericsLogName)
                                     : eadlib::numericsFolder() / StudyLogs::kNumericsLogName;
    const int eraseError = zebos::removeOwnFile(numericsLog);
    // The message is queued like the ones from the converter and written right after openLogFiles.
    // Failing to remove the old log does not stop the opening.
    if (eraseError != 0 && eraseError != zebos::kNotOwnFile)
        m_pendingTrace.push_back("The numerics log " + numericsLog.string() +
                                 " could not be removed: " + zebos::fileErrorText(eraseError));

    // The queue is written only after this call, because trace() drops lines while the file is
    // closed. It is then emptied so that a second opening does not repeat them.
    openLogFiles();
    for (const std::string& line : m_pendingTrace) trace(line);
    m_pendingTrace.clear();

    trace("Allocate the lists.");
    // A failed allocation closes the logs again, as no managers are left that could use them.
    if (const int rc = allocateLists()) {
        closeLogFiles();
        return failWith(rc);
    }
    trace("Return to Study::open from allocateLists");

    if (g_engineContextPointer) g_engineContextPointer->autoOpen = 1;
    openTables();

    // Without its parameters the study would be read with another discount rate, period and
    // price index than it holds: it does not open.
    if (!parameters.isOpen() || !m_parametersRead) {
        const std::string file = tableFilePath(parameters.getPath());
        trace("The study parameters could not be read: " + file);
        // Only a table that opened but could not be read is noted here. One that did not open was
        // already noted by openTable, and would otherwise be reported twice.
        if (parameters.isOpen()) noteDamagedFile("The table " + file + " could not be read.");
        showNotice("ZEB Error, The study parameters could not be read; the study is not opened.\n" +
                   std::string(kIndent) + file);
        // The other tables stay open after this return. The caller still has to call close() or
        // delete the Study to have them closed and written back.
        return failWith(kStatusFileNotOpened);
    }

    trace("Get ready to flush the StudyParameters.");
    // openTables turned write-through off to read the record. From here on a change to the
    // parameters goes to the table at once.
    parameters.setWriteThrough(1);
    // An answer below 1 is no plan id, so the opening ends with kStatusUnknownPlan. As with the
    // parameters above, the tables remain open until the study is closed.
    const int result = parameters.checkWithoutPlan() < 1 ? kStatusUnknownPlan : 0;
    // Said once here for every program: the code's own text speaks of a plan referenced.
    if (result != 0) m_openRefusal = "The study has no \"Without\" plan.";
    trace("\nLeaving Study::open");
    return result == 0 ? 0 : failWith(result);
}

// ---- Managers --------------------------------------------------------------------------------

int Study::allocateLists()
{
    // Builds a complete set of managers: close and destroy the old ones, make the new ones, check
    // them, name their tables, then connect them. No table is opened here; that is left to
    // openTables. A failed close returns before the old managers are destroyed.
    m_closed = false;
    trace("\n" + std::string(80, '=') + "\nallocateLists ");
    // Managers replaced while their tables are open write them back first.
    if (const int rc = closeManagers()) return failWith(rc);
    destroyManagers();
    trace("Allocate NextIdMgr");
    mp_nextIdMgr = makeManager<NextIdMgr>();
    trace("AllocateLists, EconCalcParameters");
    mp_econCalcParams = makeManager<EconCalcParameters>();
    trace("AllocateLists, DamageCategoryList");
    mp_damageCategoryList = makeManager<DamageCategoryList>();
    trace("AllocateLists, PlanPort");
    mp_planList = makeManager<PlanList>();
    trace("AllocateLists, StreamList");
    mp_streamList = makeManager<StreamList>();
    trace("AllocateLists, YearList");
    mp_yearList = makeManager<YearList>();
    trace("AllocateLists, DamageReachList");
    mp_damageReachList = makeManager<DamageReachList>();
    trace("AllocateLists, DamageFunctionList");
    mp_damageFunctionList = makeManager<DamageFunctionList>();
    trace("AllocateLists, StructureModuleAssignManager");
    mp_structureModuleAssignedManager = makeManager<StructureModuleAssignManager>();
    trace("AllocateLists, StructureList");
    mp_structureList = makeManager<StructureList>();
    trace("AllocateLists, WspStandardProbabilities");
    mp_wspStandardProbabilities = makeManager<WspStandardProbabilities>();
    trace("AllocateLists, WspProbabilities");
    mp_wspProbabilities = makeManager<WspProbabilities>();
    trace("AllocateLists, WspAssignManager");
    mp_theWspAssignedManager = makeManager<WspAssignManager>();
    trace("AllocateLists, FreqFuncAssignManager");
    mp_theFreqFuncAssignedManager = makeManager<FreqFuncAssignManager>();
    trace("AllocateLists, AggDamgFuncAssignManager");
    mp_theAggDamageAssignedManager = makeManager<AggDamgFuncAssignManager>();
    trace("AllocateLists, RatingCurveAssignManager");
    mp_theRatingCurveAssignedManager = makeManager<RatingCurveAssignManager>();
    trace("AllocateLists, LeveeAssignManager");
    mp_theLeveeAssignedManager = makeManager<LeveeAssignManager>();
    trace("AllocateLists, EadResultAssignManager");
    mp_theEadResultsAssignedManager = makeManager<EadResultAssignManager>();
    trace("AllocateLists, EquivalentResultsStorage");
    mp_equivalentResults = makeManager<EquivalentResultsStorage>();

    // The test comes after the last manager is made, so one test covers the whole set. On failure
    // destroyManagers also removes those that were made, and no later code meets a half-built
    // study.
    if (!mp_nextIdMgr || !mp_econCalcParams || !mp_damageCategoryList || !mp_planList || !mp_streamList || !mp_yearList ||
        !mp_damageReachList || !mp_wspStandardProbabilities || !mp_wspProbabilities || !mp_theWspAssignedManager ||
        !mp_theFreqFuncAssignedManager || !mp_damageFunctionList || !mp_structureModuleAssignedManager ||
        !mp_structureList || !mp_theRatingCurveAssignedManager || !mp_theLeveeAssignedManager || !mp_theAggDamageAssignedManager ||
        !mp_theEadResultsAssignedManager || !mp_equivalentResults) {
        trace("Failure to allocate lists");
        showNotice("The study could not be opened.  One of the study list objects could not be created.");
        destroyManagers();
        return failWith(kStatusNoMemory);
    }

    // Only names and paths are set from here on. Each manager has to know its folder before
    // openTables runs, or it would open in the wrong place.
    const std::string& folder = getDirectory();
    trace("Begin simple and Filtered list filename setting.\n\tDirectory: " + folder);
    mp_nextIdMgr->set(folder, NextIdMgr::kTableName);
    mp_damageCategoryList->set(folder, DamageCategoryList::kTableName);
    mp_planList->set(folder, PlanList::kTableName);
    mp_streamList->set(folder, StreamList::kTableName);
    mp_yearList->set(folder, YearList::kTableName);
    mp_damageReachList->set(folder, DamageReachList::kTableName);
    mp_damageFunctionList->set(folder, DamageFunctionList::kTableName);
    mp_structureList->set(folder, StructureList::kTableName);
    trace("Begin assigned list filename setting.");
    trace("mp_structureModuleAssignedManager List");
    mp_structureModuleAssignedManager->setFolder(folder);
    trace("Probability List");
    mp_wspStandardProbabilities->set(folder, "WspProbs");
    mp_wspProbabilities->set(folder, "WspProbV");
    trace("mp_theWspAssignedManager List");
    mp_theWspAssignedManager->setFolder(folder);
    trace("mp_theFreqFuncAssignedManager List");
    mp_theFreqFuncAssignedManager->setFolder(folder);
    trace("mp_theRatingCurveAssignedManager List");
    mp_theRatingCurveAssignedManager->setFolder(folder);
    trace("mp_theLeveeAssignedManager List");
    mp_theLeveeAssignedManager->setFolder(folder);
    trace("mp_theAggDamageAssignedManager List");
    mp_theAggDamageAssignedManager->setFolder(folder);
    trace("mp_theEadResultsAssignedManager List");
    // The result manager's two tables are named one by one here, whereas the other assignment
    // managers name theirs in setFolder.
    mp_theEadResultsAssignedManager->getDataManager()->set(folder, EadResultData::kTableName);
    mp_theEadResultsAssignedManager->getLookupManager()->set(folder, "EadLook");
    trace("mp_equivalentResults List");
    mp_equivalentResults->set(folder, EquivalentResultsStorage::kTableName);
    // Hands over a plain pointer; the Study keeps ownership. destroyManagers resets the result
    // manager before the equivalent results, so the pointer does not outlive its target there.
    mp_theEadResultsAssignedManager->setEquivalentResults(mp_equivalentResults.get());
    trace("mp_econCalcParams List");
    mp_econCalcParams->setDirectory(folder);

    // Comes after the managers are built and named, so the model finds them through the links, and
    // before bindStudyLists below, which runs with the links in place.
    installLinks();
    // This and the next two calls register plain process-wide pointers to objects the Study owns.
    // destroyManagers must take them back before it deletes the objects.
    setStudyStandardProbabilities(mp_wspStandardProbabilities.get());
    setStudyDamageFunctionList(mp_damageFunctionList.get());
    setStudyStructureList(mp_structureList.get());
    trace("Assign the PYSRC names to individual nameManagers.");
    for (DbfFileZbAssignedManager* manager : assignmentManagers())
        manager->getDataManager()->getSelection().bindStudyLists();
    mp_equivalentResults->getSelection().bindStudyLists();
    trace("Lists are complete, exiting allocateLists()");
    return 0;
}

// Gathers plain pointers to the managers that exist at this moment; they are valid only until
// destroyManagers. With a full set there are 12 single tables, 7 assignment managers with 2 tables
// each and 2 option tables: 28 in all. Tables that failed to open are included, so a caller must
// ask isOpen.
std::vector<DbfFileManager*> Study::tableManagers() const
{
    std::vector<DbfFileManager*> tables = {mp_studyParameters.get(),        mp_nextIdMgr.get(),
                                           mp_damageCategoryList.get(),     mp_planList.get(),
                                           mp_streamList.get(),             mp_yearList.get(),
                                           mp_damageReachList.get(),        mp_damageFunctionList.get(),
                                           mp_structureList.get(),          mp_wspStandardProbabilities.get(),
                                           mp_wspProbabilities.get(),       mp_equivalentResults.get()};
    for (DbfFileZbAssignedManager* manager : assignmentManagers()) {
        tables.push_back(manager->getDataManager());
        tables.push_back(manager->getLookupManager());
    }
    if (mp_econCalcParams) {
        tables.push_back(mp_econCalcParams->getEconParm());
        tables.push_back(mp_econCalcParams->getEconPy());
    }
    std::erase(tables, nullptr);
    return tables;
}

std::vector<DbfFileZbAssignedManager*> Study::assignmentManagers() const
{
    // The casts give the braced list one element type; pointers to the different manager classes
    // would not form a list. Managers not built yet are left out, so callers need no null test.
    std::vector<DbfFileZbAssignedManager*> managers;
    for (DbfFileZbAssignedManager* manager :
         {static_cast<DbfFileZbAssignedManager*>(mp_structureModuleAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theWspAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theFreqFuncAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theRatingCurveAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theLeveeAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theAggDamageAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(mp_theEadResultsAssignedManager.get())})
        if (manager) managers.push_back(manager);
    return managers;
}

void Study::openAssigned(DbfFileZbAssignedManager* manager)
{
    if (!manager) return;
    // Data table first, then its lookup table. Each is noted by itself, so one can be open while
    // the other is not, and users of a manager should test the table they need.
    openTable(manager->getDataManager());
    openTable(manager->getLookupManager());
    // A lookup table without its key fields is no usable table: it is told as one not opened.
    DbfFileManager* lookup = manager->getLookupManager();
    // The level decides which key fields the lookup table must have. Binding is tried only on an
    // open table, since a closed one has already been noted.
    if (lookup->isOpen() && manager->getLookupManager()->bindKeyFieldPointers(manager->getLevel()) != 0)
        noteTableUnusable(lookup);
}

// For a table that opened but cannot be used. Its path is by then in m_tablesOpened and is added
// to m_tablesNotOpened as well, so the second list is the one that tells whether a table can be
// relied on.
void Study::noteTableUnusable(DbfFileManager* table)
{
    m_tablesNotOpened.push_back(table->getPath());
    noteTableNotOpened(table->getPath());
    trace("Failure to read the table: " + table->getPath());
}

void Study::openTable(DbfFileManager* table)
{
    if (!table) return;
    // A failure is recorded in the list, in the damage notes and in the trace, but not returned:
    // one bad table does not keep the rest from opening.
    if (table->open() == 0) {
        m_tablesOpened.push_back(table->getPath());
        return;
    }
    m_tablesNotOpened.push_back(table->getPath());
    noteTableNotOpened(table->getPath());
    trace("Failure to open the table: " + table->getPath());
}

// The answer is 0 whatever happens. Whether the opening succeeded is read from m_tablesNotOpened
// and m_parametersRead, and openCurrentDatabase stops only on the parameters.
int Study::openTables()
{
    if (mp_nextIdMgr) {
        openTable(mp_nextIdMgr.get());
        // Its record is read before write-through goes on, so the stored next ids are in the
        // manager before a change can be written back over them.
        if (mp_nextIdMgr->isOpen() && mp_nextIdMgr->readRecord() != 0) noteTableUnusable(mp_nextIdMgr.get());
        mp_nextIdMgr->setWriteThrough(1);
    }
    trace("Begin to open all of the files.");
    openTable(mp_damageCategoryList.get());
    openTable(mp_planList.get());
    // The table's own order, which it has.
    if (mp_planList && mp_planList->isOpen()) static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    openTable(mp_streamList.get());
    openTable(mp_yearList.get());
    openTable(mp_damageReachList.get());
    openTable(mp_damageFunctionList.get());
    trace("Begin to open the probability list.");
    openTable(mp_wspStandardProbabilities.get());
    openTable(mp_wspProbabilities.get());
    // Opening is not enough for the probabilities: the table has to be read through as well. A
    // failed read is noted as an unusable table, and the study still opens.
    if (mp_wspStandardProbabilities && mp_wspStandardProbabilities->isOpen() && mp_wspStandardProbabilities->readTable() != 0)
        noteTableUnusable(mp_wspStandardProbabilities.get());
    if (mp_wspProbabilities && mp_wspProbabilities->isOpen() && mp_wspProbabilities->readTable() != 0)
        noteTableUnusable(mp_wspProbabilities.get());
    trace("Begin to open the WspAssignedManager");
    openAssigned(mp_theWspAssignedManager.get());
    trace("Begin to open the FreqFuncAssignedManager.");
    openAssigned(mp_theFreqFuncAssignedManager.get());
    trace("Begin to open the RatingCurveAssignedManager.");
    openAssigned(mp_theRatingCurveAssignedManager.get());
    openAssigned(mp_theLeveeAssignedManager.get());
    openAssigned(mp_theEadResultsAssignedManager.get());
    trace("Begin to open the EquivResults.");
    openTable(mp_equivalentResults.get());

    StudyParameters& parameters = *mp_studyParameters;
    // Off before the table is opened and its record read, so that filling the fields does not
    // write them back. openCurrentDatabase turns it on again after the record has been read.
    parameters.setWriteThrough(0);
    openTable(&parameters);
    // A failed read is only remembered here. openCurrentDatabase tests the flag and, unlike for
    // other tables, gives up the opening.
    m_parametersRead = parameters.isOpen() && parameters.readRecord() == 0;

    if (mp_econCalcParams) {
        // Each of its two tables is checked below, by name.
        static_cast<void>(mp_econCalcParams->open());
        for (DbfFileManager* table : {static_cast<DbfFileManager*>(mp_econCalcParams->getEconParm()),
                                      static_cast<DbfFileManager*>(mp_econCalcParams->getEconPy())}) {
            // The holder opens its two tables itself, so openTable's records are made here by
            // hand: an open one goes into the first list, a closed one is noted and traced.
            if (table && table->isOpen()) m_tablesOpened.push_back(table->getPath());
            if (table && !table->isOpen()) {
                m_tablesNotOpened.push_back(table->getPath());
                noteTableNotOpened(table->getPath());
                trace("Failure to open the table: " + table->getPath());
            }
        }
        // Loads the values that readOptions later passes to the model. If the load fails, the
        // table is noted as unusable although it is open.
        if (EconGlobalParameters* parm = mp_econCalcParams->getEconParm(); parm && parm->isOpen() && parm->loadRecord() != 0)
            noteTableUnusable(parm);
    }

    openAssigned(mp_structureModuleAssignedManager.get());
    openTable(mp_structureList.get());
    openAssigned(mp_theAggDamageAssignedManager.get());

    // One box for the whole opening, not one per table: with two tables missing the user sees a
    // single notice with two indented paths.
    if (!m_tablesNotOpened.empty()) {
        std::string notice = "ZEB Warning, these tables of the study could not be opened:\n";
        for (const std::string& path : m_tablesNotOpened) notice += kIndent + path + "\n";
        notice += "The study is open without them.";
        showNotice(notice);
    }
    return 0;
}

int Study::closeManagers()
{
    // Every table is closed; the first close that failed (a table not written back) is passed on.
    FirstFailure noted;
    // Tables that are not open are passed over, so closeManagers can run before the first opening
    // or twice. The path goes into m_tablesClosed even when the close returned a code; that code
    // is kept in noted.
    auto closeTable = [this, &noted](DbfFileManager* table) {
        if (!table || !table->isOpen()) return;
        noted(table->close());
        m_tablesClosed.push_back(table->getPath());
    };
    if (mp_nextIdMgr) {
        // Flushed before it is closed, and both codes count. A failed flush does not keep the
        // table from being closed.
        if (mp_nextIdMgr->isOpen()) noted(mp_nextIdMgr->flush());
        closeTable(mp_nextIdMgr.get());
    }
    closeTable(mp_damageCategoryList.get());
    closeTable(mp_planList.get());
    closeTable(mp_streamList.get());
    closeTable(mp_yearList.get());
    closeTable(mp_damageReachList.get());
    closeTable(mp_damageFunctionList.get());
    auto closeAssigned = [&closeTable](DbfFileZbAssignedManager* manager) {
        if (!manager) return;
        closeTable(manager->getDataManager());
        closeTable(manager->getLookupManager());
    };
    closeAssigned(mp_structureModuleAssignedManager.get());
    closeTable(mp_structureList.get());
    closeTable(mp_wspStandardProbabilities.get());
    closeTable(mp_wspProbabilities.get());
    for (DbfFileZbAssignedManager* manager : {static_cast<DbfFileZbAssignedManager*>(mp_theWspAssignedManager.get()),
                                              static_cast<DbfFileZbAssignedManager*>(mp_theFreqFuncAssignedManager.get()),
                                              static_cast<DbfFileZbAssignedManager*>(mp_theAggDamageAssignedManager.get()),
                                              static_cast<DbfFileZbAssignedManager*>(mp_theRatingCurveAssignedManager.get()),
                                              static_cast<DbfFileZbAssignedManager*>(mp_theLeveeAssignedManager.get()),
                                              static_cast<DbfFileZbAssignedManager*>(mp_theEadResultsAssignedManager.get())})
        closeAssigned(manager);
    closeTable(mp_equivalentResults.get());
    if (mp_econCalcParams) {
        EconGlobalParameters* parm = mp_econCalcParams->getEconParm();
        EconPyParameters* py = mp_econCalcParams->getEconPy();
        // Asked before the close, because afterwards both tables read as closed and it could no
        // longer be told which of them had been open.
        const bool parmOpen = parm && parm->isOpen();
        const bool pyOpen = py && py->isOpen();
        if (parmOpen || pyOpen) noted(mp_econCalcParams->close());
        if (parmOpen) m_tablesClosed.push_back(parm->getPath());
        if (pyOpen) m_tablesClosed.push_back(py->getPath());
    }
    // If three closes answer 0, 13 and 31, the code passed on is 13: the earliest failure, with
    // the later tables closed all the same.
    return noted.code();
}

void Study::destroyManagers()
{
    // The links stay installed while a manager lives: the lists reach each other through them.
    mp_damageCategoryList.reset();
    // Deletes without looking at codes, so a caller that needs to know about failed writes runs
    // closeManagers first, as close() and allocateLists do. Resetting an empty pointer does
    // nothing, which lets this run again.
    mp_planList.reset();
    mp_streamList.reset();
    mp_yearList.reset();
    mp_damageReachList.reset();
    // The registered list is cleared only if it is this Study's own. When a program builds the
    // next Study before deleting this one, the pointer already belongs to the new one and must
    // stay. The structure list and standard probabilities below follow the same rule.
    if (mp_damageFunctionList && studyDamageFunctionList() == mp_damageFunctionList.get())
        setStudyDamageFunctionList(nullptr);
    mp_damageFunctionList.reset();
    mp_structureModuleAssignedManager.reset();
    if (mp_structureList && studyStructureList() == mp_structureList.get()) setStudyStructureList(nullptr);
    mp_structureList.reset();
    if (mp_wspStandardProbabilities && studyStandardProbabilities() == mp_wspStandardProbabilities.get())
        setStudyStandardProbabilities(nullptr);
    mp_wspStandardProbabilities.reset();
    mp_wspProbabilities.reset();
    mp_theWspAssignedManager.reset();
    mp_theFreqFuncAssignedManager.reset();
    mp_theAggDamageAssignedManager.reset();
    mp_theRatingCurveAssignedManager.reset();
    mp_theLeveeAssignedManager.reset();
    // Goes before the equivalent results, to which it holds a plain pointer.
    mp_theEadResultsAssignedManager.reset();
    mp_equivalentResults.reset();
    mp_econCalcParams.reset();
    mp_nextIdMgr.reset();
}

void Study::installLinks()
{
    // Without the flag a second allocateLists would save this Study's own links as the previous
    // ones, and removeLinks would then put them back instead of taking them out.
    if (!m_linksInstalled) {
        mp_previousLinks = setStudyLinks(mp_links.get());
        m_linksInstalled = true;
    }
    // The study answers the computation options unless a program installed its own source.
    if (!m_optionsSourceInstalled) {
        // The setter answers the source that was installed before. If there was one it is put
        // straight back and the flag stays false, so removeLinks leaves it alone and a later
        // allocateLists tries again.
        if (ComputationOptionsSource* other = setComputationOptionsSource(mp_optionsSource.get()))
            setComputationOptionsSource(other);
        else
            m_optionsSourceInstalled = true;
    }
}

void Study::removeLinks()
{
    if (m_optionsSourceInstalled) {
        // Taken out only while it is still the current source; one that a program installed
        // afterwards is kept.
        if (&computationOptionsSource() == mp_optionsSource.get()) setComputationOptionsSource(nullptr);
        m_optionsSourceInstalled = false;
    }
    if (!m_linksInstalled) return;
    // Puts back what was there before, but only if these links are still the current ones. If
    // Study B was opened over Study A, B's close brings back A's links.
    if (&studyLinks() == mp_links.get()) setStudyLinks(mp_previousLinks);
    mp_previousLinks = nullptr;
    m_linksInstalled = false;
}

// The parameters are closed first, and a failure there returns at once with the managers, links
// and logs untouched and m_closed still false, so close() can be called again. A failure in
// another table does not stop the rest: the work is finished and the code returned at the end.
int Study::close()
{
    // A second close (the destructor's after the program's own) does not announce itself again.
    if (!m_closed) {
        const std::string closing = "\nClosing Study " + mp_studyParameters->getStudyFileName();
        trace(closing);
        std::cout << closing << std::endl;
    }

    StudyParameters& parameters = *mp_studyParameters;
    // Cleared only when there is something to close. The destructor's second call therefore leaves
    // the list of the first one as it was.
    if (parameters.isOpen() || mp_nextIdMgr) m_tablesClosed.clear();
    if (parameters.isOpen()) {
        if (const int rc = parameters.close()) {
            lastStatusCode = rc;
            return rc;
        }
        m_tablesClosed.push_back(parameters.getPath());
    }
    // The code is kept until the end, because the managers must be destroyed, the links removed
    // and the logs closed whether or not each table could be written back.
    const int closed = closeManagers();
    destroyManagers();
    removeLinks();
    // The logs go last, so that lines traced while the tables and managers are being closed still
    // reach the file.
    closeLogFiles();
    m_closed = true;
    return closed == 0 ? 0 : failWith(closed);
}
