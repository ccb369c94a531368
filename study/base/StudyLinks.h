#pragma once
// What the study objects and their managers reach of the open study: its lists,
// its assignment managers, its computation options and the operations of the
// managers that live in other modules. The `Study` installs its links when it
// allocates its managers and removes them at close; tests install their own.
// With no study open every link is empty and every operation does nothing.

#include <string>

class PlanList;
class YearList;
class StreamList;
class DamageReachList;
class DamageCategoryList;
class DbfFileZbAssignedManager;
class EconCalcParameters;
class DbfFileZbDataManager;
class NextIdMgr;
enum class NextIdCounter : int;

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
    virtual DbfFileZbAssignedManager* assignManager(AssignKind) { return nullptr; }
    virtual EconCalcParameters* econCalcParams() { return nullptr; }
    virtual NextIdMgr* nextIdManager() { return nullptr; }

    // The trace level of the computation options ("ECON TRACE LEVEL"); 0 without options.
    [[nodiscard]] virtual int econTraceLevel();

    // StudyParameters::setWithoutPlanId: makes the plan the without-project plan.
    [[nodiscard]] virtual int setWithoutPlanId(int planId);
    // The study's price index; -901 (unset) without a study.
    virtual double priceIndex() { return -901.0; }

    // StructureModuleAssignManager::getBaseModuleId and ::assignByIds.
    [[nodiscard]] virtual int baseModuleId() { return -1; }
    [[nodiscard]] virtual int assignModuleByIds(int /*moduleId*/, int /*planId*/, int /*yearId*/) { return 0; }

    // EadResultAssignManager::setResultValidity (flag, plan, year, stream, reach ids).
    [[nodiscard]] virtual int setEadResultValidity(int /*flag*/, int /*planId*/, int /*yearId*/, int /*streamId*/,
                                                   int /*reachId*/) { return 0; }
    // AggDamgFuncAssignManager::setValidityAt (value, five ids).
    [[nodiscard]] virtual int setAggDamgFuncValidityAt(int /*value*/, int /*planId*/, int /*yearId*/, int /*streamId*/,
                                                       int /*reachId*/, int /*categoryId*/) { return 0; }

    // StructureList::anyWithId and ::deleteByFilter with kind 0 (stream).
    virtual bool structuresOnStream(int /*streamId*/) { return false; }
    virtual int deleteStructuresOfStream(int /*streamId*/) { return 0; }

    // A line of the study's trace log.
    virtual void trace(const std::string& /*line*/) {}
};

// The links of the open study; never none (an empty set when no study is open).
StudyLinks& studyLinks();
// Gives a list the study's next-id counter of its kind when it has no next-id table yet.
void useStudyIdCounter(DbfFileZbDataManager& list, NextIdCounter counter);

// Installs the links of a study (none: no study); returns the links installed before.
StudyLinks* setStudyLinks(StudyLinks* links);
