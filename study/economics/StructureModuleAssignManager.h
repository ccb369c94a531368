#pragma once
// The structure modules of a study with their assignments to plan and analysis year: the module
// table SgrpData.dbf and the lookup table SgrpLook.dbf (level Y), the base module every study
// has, and the marking out of date of the aggregated stage-damage functions when the modules
// of a plan and year change or a module is deleted.

#include "DbfFileZbAssignedManager.h"
#include "StoreOutcome.h"
#include "StructureModule.h"
#include "StructureModuleData.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StructureModuleAssignManager : public DbfFileZbAssignedManager {
public:
    static constexpr const char* kLookupTableName = "SgrpLook";
    static constexpr const char* kBaseName = "Base";

    explicit StructureModuleAssignManager(const std::string& folder = {});
    ~StructureModuleAssignManager() override = default;

    void setFolder(const std::string& folder);
    StructureModuleData* getModuleData() const { return static_cast<StructureModuleData*>(getDataManager()); }

    // The base module: the first module (in id order) of sort class 0, else the module named
    // "Base", else the module of the smallest id (0 for an empty table). Determined once.
    int getBaseModuleId();
    // "Base" for the base module's id; else the module's name (43 when absent).
    [[nodiscard]] int getModuleName(int id, std::string& name);

    // The modules assigned to a plan and year, walking the lookup table in its current order:
    // 0 with the module id; 1 (module id -1) when no further record matches; 11 or 13.
    [[nodiscard]] int firstModuleOf(int& moduleId, int planId, int yearId);
    [[nodiscard]] int nextModuleOf(int& moduleId, int planId, int yearId);
    [[nodiscard]] int countModulesOf(int planId, int yearId);
    [[nodiscard]] int countModulesByNames(std::string_view planName, std::string_view yearName);

    // 0 when the module is assigned to the plan and year (the lookup table then stands on the
    // record), else 43.
    [[nodiscard]] int findAssignment(int moduleId, int planId, int yearId);
    [[nodiscard]] int findAssignmentByNames(std::string_view moduleName, std::string_view planName,
                                            std::string_view yearName);

    // Assigns a module to a plan and year: 49 for a module not in the table, 0 when assigned
    // already; a refused write before the lookup append (the commit) takes the count back and
    // returns its code.
    [[nodiscard]] int assignByIds(int moduleId, int planId, int yearId);
    [[nodiscard]] int assignByNames(std::string_view moduleName, std::string_view planName, std::string_view yearName);
    // Assigns the module at every plan and year of the two lists that lack it: the pairs assigned
    // are added to `made`, and a refused assignment ends the walk with its code (the caller takes
    // back those made, takeBackAssignments).
    [[nodiscard]] int assignAtEvery(int moduleId, std::span<const int> planIds, std::span<const int> yearIds,
                                    std::vector<std::pair<int, int>>& made);
    // Takes back assignments of the module made for a plan or year whose own record was not
    // stored (plan and year ids): each lookup record deleted, then the module's count lowered.
    // No key of them was ever stored, so nothing computed there is marked, and the rule that keeps
    // a plan and year's last module does not hold. The first refused delete's code.
    [[nodiscard]] int takeBackAssignments(int moduleId, const std::vector<std::pair<int, int>>& made);
    // 5 for the last module of a plan and year, 43 when not assigned, the code of a refused delete
    // of the lookup record (nothing changed but the marks); 0 once that delete is written.
    [[nodiscard]] int unassignById(int moduleId, int planId, int yearId);

    // Marks out of date every aggregated stage-damage function of the plan and year.
    [[nodiscard]] int invalidatePlanYear(int planId, int yearId);

    // Deletes the module of the module table's record (the module editor's delete): the aggregated
    // stage-damage functions its structures count in, at every plan and year it is assigned to,
    // are marked out of date first, each once, with the results computed from them; a failed mark
    // stops the marks and the delete. Its structures and its assignments stay. The status, and for a failure
    // whether its marks reached the study and the cause.
    [[nodiscard]] StoreOutcome deleteModuleAt(int recordNo);

    // 1 when at least one module is assigned to the plan and year.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    [[nodiscard]] int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                  std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view reachName, std::string_view categoryName) override;
    [[nodiscard]] int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId,
                                int streamId, int reachId, int categoryId) override;
    [[nodiscard]] int saveAtKey(ZbObjectDataLook& object) override;

private:
    [[nodiscard]] int walkModules(int& moduleId, int planId, int yearId, bool fromTop);
    bool moduleHasStructures(int moduleId);

    int m_baseModuleId = -1;
};

// The module manager of the open study; none when no study is open.
StructureModuleAssignManager* studyStructureModuleManager();

// Marks the aggregated stage-damage function at the key out of date through the study's
// assignment manager of those functions (the study links when it is not there).
[[nodiscard]] int markAggregatedFunctionOutOfDate(int planId, int yearId, int streamId, int reachId, int categoryId);
