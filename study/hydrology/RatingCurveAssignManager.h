#pragma once
// The assignment manager of stage-discharge functions: RatData.dbf and the lookup table
// RatLook.dbf, at level R (plan, analysis year, stream and damage reach), and the keyword
// records of the functions in the study's ASCII export.

#include "RatingCurve.h"
#include "RatingCurveData.h"
#include "ReachAssignManager.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class RatingCurveAssignManager : public ReachAssignManager<RatingCurve> {
public:
    // The two tables, named in the given folder (none: names only).
    explicit RatingCurveAssignManager(const std::string& folder = {});
    ~RatingCurveAssignManager() override = default;

    RatingCurveData* getCurveData() const { return static_cast<RatingCurveData*>(getDataManager()); }

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // function that reads and validates, or, without one, an assigned stage-frequency function;
    // else 0. No reaches: 1.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    // The "Rate_Name" records of every assigned function: the first assignment in full, further
    // ones as "ASSIGN" lines. With the blank flag nothing is written. Each assignment of a
    // function that cannot be read is told to leftOut, with why. Returns the data records
    // visited.
    [[nodiscard]] int writeAsciiExport(std::ostream& out, int blankFlag, char separator,
                                       const LeftOutReport& leftOut = {});

protected:
    [[nodiscard]] int readCurrentObject(RatingCurve& object) override;
};
