#pragma once
// What the study objects and their managers reach of the open study: its lists,
// its assignment managers, its computation options and the operations of the
// managers that live in other modules. The `Study` installs its links when it
// allocates its managers and removes them at close; tests install their own.
// With no study open every link is empty and every operation does nothing.

#include "CountingReaches.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlanList;
class YearList;
class StreamList;
class DamageReachList;
class DamageCategoryList;
class DbfFileZbAssignedManager;
class EconCalcParameters;
class DbfFileZbDataManager;
class NextIdMgr;
class DeleteSteps;
struct RemovalCount;

// The five lists that key assignments.
enum class StudyList { Plan, Year, Stream, Reach, Category };

// The assignment managers of a study, by kind.
enum class AssignKind {
    StructureModule,
    Wsp,
    FreqFunc,
    RatingCurve,
    Levee,
    AggDamgFunc,
    EadResult,
};

class StudyLinks {
public:
    virtual ~StudyLinks() = default;

    virtual PlanList* planList() { return nullptr; }
    virtual YearList* yearList() { return nullptr; }
    virtual StreamList* streamList() { return nullptr; }
    virtual DamageReachList* reachList() { return nullptr; }
    virtual DamageCategoryList* categoryList() { return nullptr; }
    // One of the five lists above as a list of study objects (the same list the typed accessor
    // gives), for the names and ids of an assignment key.
    virtual DbfFileZbDataManager* list(StudyList) { return nullptr; }
    virtual DbfFileZbAssignedManager* assignManager(AssignKind) { return nullptr; }
    virtual EconCalcParameters* econCalcParams() { return nullptr; }
    virtual NextIdMgr* nextIdManager() { return nullptr; }

    // The trace level of the computation options ("ECON TRACE LEVEL"); 0 without options.
    [[nodiscard]] virtual int econTraceLevel() { return 0; }

    // DamageReachList::findIdByNameInStream: the id of the stream's reach of that name, -1 when
    // the stream has none.
    [[nodiscard]] virtual int reachIdInStream(int /*streamId*/, std::string_view /*reachName*/) { return -1; }
    // The stream id of the reach, -1 when there is no such reach.
    [[nodiscard]] virtual int streamOfReach(int /*reachId*/) { return -1; }

    // What a list asks of the assignment managers before and when one of its records goes
    // (assignKindsHolding and removeAssignmentsFrom of the assignment managers): the kinds among
    // `tested` whose tables name the id, and the removal of those assignments (the key part
    // being the list's) from each manager of `order` that is among `holders`, each kind removed
    // whole, and the one it stopped in with some removed, kept in the delete's steps.
    virtual std::vector<AssignKind> assignKindsHolding(std::span<const AssignKind> /*tested*/, int /*id*/,
                                                       std::string_view /*description*/,
                                                       std::span<const AssignKind> /*dataTableKinds*/)
    {
        return {};
    }
    [[nodiscard]] virtual int removeAssignmentsFrom(std::span<const AssignKind> /*order*/,
                                                    const std::vector<AssignKind>& /*holders*/, StudyList /*key*/,
                                                    int /*id*/, DeleteSteps& /*steps*/)
    {
        return 0;
    }
    // DbfFileZbAssignedManager::invalidateReach of the stage-damage functions' manager.
    [[nodiscard]] virtual int invalidateReachStageDamage(int /*reachId*/) { return 0; }

    // StudyParameters::setWithoutPlanId: makes the plan the without-project plan.
    [[nodiscard]] virtual int setWithoutPlanId(int planId);
    // The study's price index; -901 (unset) without a study.
    virtual double priceIndex() { return -901.0; }

    // StructureModuleAssignManager::getBaseModuleId and ::assignByIds.
    [[nodiscard]] virtual int baseModuleId() { return -1; }
    [[nodiscard]] virtual int assignModuleByIds(int /*moduleId*/, int /*planId*/, int /*yearId*/) { return 0; }
    // StructureModuleAssignManager::assignAtEvery and ::takeBackAssignments: the module at every
    // plan and year of the two lists, all or none, and those made taken back.
    [[nodiscard]] virtual int assignModuleAtEvery(int /*moduleId*/, std::span<const int> /*planIds*/,
                                                  std::span<const int> /*yearIds*/,
                                                  std::vector<std::pair<int, int>>& /*made*/)
    {
        return 0;
    }
    [[nodiscard]] virtual int takeBackModuleAssignments(int /*moduleId*/,
                                                        const std::vector<std::pair<int, int>>& /*made*/)
    {
        return 0;
    }

    // EadResultAssignManager::setResultValidity (flag, plan, year, stream, reach ids).
    [[nodiscard]] virtual int setEadResultValidity(int /*flag*/, int /*planId*/, int /*yearId*/, int /*streamId*/,
                                                   int /*reachId*/) { return 0; }
    // AggDamgFuncAssignManager::setValidityAt (value, five ids).
    [[nodiscard]] virtual int setAggDamgFuncValidityAt(int /*value*/, int /*planId*/, int /*yearId*/, int /*streamId*/,
                                                       int /*reachId*/, int /*categoryId*/) { return 0; }

    // AggDamgFuncAssignManager::markComputedFunctionsOutOfDate (plan, year, stream ids; reach id,
    // below 1 for every reach of the stream).
    [[nodiscard]] virtual int markComputedStageDamageOutOfDate(int /*planId*/, int /*yearId*/, int /*streamId*/,
                                                               int /*reachId*/) { return 0; }

    // The functions wspget built from the profile set of the plan, year and stream (their note
    // names them), frequency and stage-discharge functions wherever they are assigned, marked not
    // valid and out of date, after what is computed from them (ReachAssignManager::markBuiltFromProfiles).
    [[nodiscard]] virtual int markFunctionsBuiltFromProfiles(int /*planId*/, int /*yearId*/, int /*streamId*/)
    {
        return 0;
    }
    // The frequency and stage-discharge functions wspget built that are assigned at the damage
    // reach, at every plan and year, marked as markFunctionsBuiltFromProfiles marks them
    // (ReachAssignManager::markBuiltAtReach): what a move of the reach's index station changes.
    [[nodiscard]] virtual int markFunctionsBuiltAtReach(int /*reachId*/) { return 0; }
    // The engine's stage-damage functions of the damage category at every plan, year and reach,
    // with the results computed from them, marked not valid and out of date
    // (AggDamgFuncAssignManager::markComputedFunctionsOutOfDate): what a change of the
    // category's effective price factor changes. The first failed mark's code.
    [[nodiscard]] virtual int markComputedStageDamageOfCategory(int /*categoryId*/) { return 0; }
    // The analysis year's engine stage-damage functions at every plan, with their results, marked
    // as above (yearId above 0; a change of the year's value); then, for any change of the years,
    // every equivalent-annual-damage result marked not valid and out of date: they were
    // discounted over the old years. The first failed mark's code.
    [[nodiscard]] virtual int markBeforeYearsChange(int /*yearId*/) { return 0; }
    // Before a delete of a damage reach (reachId above 0) or a stream (reachId below 1) removes what
    // is assigned there: the results, the engine's stage-damage functions and (for a stream) the
    // functions wspget built from its profile sets, at every plan and year of the reach or of
    // every reach of the stream, marked not valid and out of date, so that a delete stopped at any
    // step leaves nothing computed current over an input it removed. The first failed mark's code.
    [[nodiscard]] virtual int markBeforeDelete(int /*streamId*/, int /*reachId*/) { return 0; }
    // Before a delete of the damage category: the expected-annual-damage results (with the plans'
    // equivalent results, EadResultAssignManager::markNotCurrent) of every plan, year and reach at
    // which a stage-damage function of the category is assigned, marked not valid and out of date,
    // for the category's damage goes out of them. `marked`, when given, is set once a key of the
    // walk held a result to mark. The first failed mark's code.
    [[nodiscard]] virtual int markResultsOfCategory(int /*categoryId*/, bool* /*marked*/) { return 0; }
    // Before a new damage category is stored: every stored expected-annual-damage result, at every
    // plan, year and reach, and every equivalent result, marked not valid and out of date
    // (EadResultAssignManager::markEveryResultNotCurrent). A computation from scratch gives the
    // category a function at every reach and a value in every result, so none of them holds what
    // the study now computes; the stage-damage functions of the other categories stay as they are.
    // Nothing to mark without results. The first failed mark's code.
    [[nodiscard]] virtual int markEveryResultNotCurrent() { return 0; }
    // Whether the plan has stored equivalent-annual-damage results; those results marked not valid
    // and out of date (EquivalentResultsStorage::markPlanNotCurrent), and deleted
    // (::deletePlanResults, `count` taking those found and those that went): the code of the step.
    virtual bool planHasEquivalentResults(int /*planId*/) { return false; }
    [[nodiscard]] virtual int markEquivalentResultsOfPlan(int /*planId*/) { return 0; }
    [[nodiscard]] virtual int deleteEquivalentResultsOfPlan(int /*planId*/, RemovalCount* /*count*/) { return 0; }
    // StructureList::placesOnStreams: what decides the reach of every structure of the streams.
    virtual std::vector<StructurePlace> structurePlaces(const std::vector<int>& /*streamIds*/) { return {}; }
    // StructureList::anyWithId and ::deleteByFilter with kind 0 (stream), `count` taking the
    // structures found and those that went.
    virtual bool structuresOnStream(int /*streamId*/) { return false; }
    virtual int deleteStructuresOfStream(int /*streamId*/, RemovalCount* /*count*/) { return 0; }

    // A line of the study's trace log.
    virtual void trace(const std::string& /*line*/) {}
};

// The links of the open study; never none (an empty set when no study is open).
StudyLinks& studyLinks();

// Installs the links of a study (none: no study); returns the links installed before.
StudyLinks* setStudyLinks(StudyLinks* links);
