#pragma once
// The assignment manager of frequency functions: ProbData.dbf and the lookup table ProbLook.dbf,
// at level R (plan, analysis year, stream and damage reach), and the keyword records of the
// frequency functions in the study's ASCII export.

#include "AssignedFunctionManager.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"

#include <ostream>
#include <string>
#include <string_view>

class FreqFuncAssignManager : public AssignedFunctionManager {
public:
    explicit FreqFuncAssignManager(const std::string& folder = {});
    ~FreqFuncAssignManager() override = default;

    FrequencyFunctionData* getFunctionData() const { return static_cast<FrequencyFunctionData*>(getDataManager()); }
    void setFolder(const std::string& folder);

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // function that validates; else 0.
    int checkName(std::string_view planName, std::string_view yearName) override;
    int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag, std::string_view planName,
                    std::string_view yearName, std::string_view streamName, std::string_view reachName,
                    std::string_view categoryName) override;

    // 61 when the key is assigned already.
    int addAtKey(FrequencyFunction& function);
    int addAtIds(FrequencyFunction& function, int planId, int yearId, int streamId, int reachId);
    int readAssignedByIds(FrequencyFunction& function, int planId, int yearId, int streamId, int reachId,
                          int categoryId);
    int readAssignedByNames(FrequencyFunction& function, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName, std::string_view categoryName);
    int readCurrentAssigned(FrequencyFunction& function);
    int saveAssignedByIds(FrequencyFunction& function, int planId, int yearId, int streamId, int reachId,
                          int categoryId);
    int saveAssignedByNames(FrequencyFunction& function, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName);
    int storeAndAssignByIds(FrequencyFunction& function, int planId, int yearId, int streamId, int reachId,
                            int categoryId);
    int storeAndAssignByNames(FrequencyFunction& function, std::string_view planName, std::string_view yearName,
                              std::string_view streamName, std::string_view reachName);
    int assignByIds(std::string_view functionName, int planId, int yearId, int streamId, int reachId);
    int assignByNames(std::string_view functionName, std::string_view planName, std::string_view yearName,
                      std::string_view streamName, std::string_view reachName);
    int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                        std::string_view reachName);

    // The keyword records of every assigned function: the first assignment in full, further ones
    // as "ASSIGN". With the fixed-column flag nothing is written. Returns the functions visited.
    int writeAsciiExport(std::ostream& out, int fixedColumns, char separator);

protected:
    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<FrequencyFunction>(); }
    bool marksResults() const override { return true; }
    int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId) override;
};
