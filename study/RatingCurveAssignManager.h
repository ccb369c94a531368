#pragma once
// The assignment manager of stage-discharge functions: RatData.dbf and the lookup table
// RatLook.dbf, at level R (plan, analysis year, stream and damage reach), and the keyword
// records of the functions in the study's ASCII export.

#include "AssignedFunctionManager.h"
#include "RatingCurve.h"
#include "RatingCurveData.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class RatingCurveAssignManager : public AssignedFunctionManager {
public:
    // The two tables, named in the given folder (none: names only).
    explicit RatingCurveAssignManager(const std::string& folder = {});
    ~RatingCurveAssignManager() override = default;

    RatingCurveData* getCurveData() const { return static_cast<RatingCurveData*>(getDataManager()); }
    // Names the two tables in the folder.
    void setFolder(const std::string& folder);

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // function that reads and validates, or, without one, an assigned stage-frequency function;
    // else 0. No reaches: 1.
    int checkName(std::string_view planName, std::string_view yearName) override;
    int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag, std::string_view planName,
                    std::string_view yearName, std::string_view streamName, std::string_view reachName,
                    std::string_view categoryName) override;

    // 61 when the key is assigned already.
    int addAtKey(RatingCurve& curve);
    int addAtIds(RatingCurve& curve, int planId, int yearId, int streamId, int reachId);
    int readAssignedByIds(RatingCurve& curve, int planId, int yearId, int streamId, int reachId, int categoryId);
    int readAssignedByNames(RatingCurve& curve, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName, std::string_view categoryName);
    int readCurrentAssigned(RatingCurve& curve);
    // Rewrites the function assigned at the key: 0, 8 (the name of another function), 31, 13 or a
    // validation or write code; a key without an assignment gets the function added.
    int saveAssignedByIds(RatingCurve& curve, int planId, int yearId, int streamId, int reachId, int categoryId);
    int saveAssignedByNames(RatingCurve& curve, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName);
    // Stores the function and assigns it at the key: 0, 8 or a write code. The stored function
    // takes the key's ids, also when it was read at another key.
    int storeAndAssignByIds(RatingCurve& curve, int planId, int yearId, int streamId, int reachId, int categoryId);
    int storeAndAssignByNames(RatingCurve& curve, std::string_view planName, std::string_view yearName,
                              std::string_view streamName, std::string_view reachName);
    // Assigns the stored function of that name at the key: 0, or 43 when there is none.
    int assignByIds(std::string_view curveName, int planId, int yearId, int streamId, int reachId);
    int assignByNames(std::string_view curveName, std::string_view planName, std::string_view yearName,
                      std::string_view streamName, std::string_view reachName);
    int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                        std::string_view reachName);

    // The "Rate_Name" records of every assigned function: the first assignment in full, further
    // ones as "ASSIGN" lines. With the blank flag nothing is written. Returns the data records
    // visited.
    int writeAsciiExport(std::ostream& out, int blankFlag, char separator);

protected:
    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<RatingCurve>(); }
    bool marksResults() const override { return true; }
    int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId) override;
};
