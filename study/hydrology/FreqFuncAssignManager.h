#pragma once
// The assignment manager of frequency functions: ProbData.dbf and the lookup table ProbLook.dbf,
// at level R (plan, analysis year, stream and damage reach), and the keyword records of the
// frequency functions in the study's ASCII export.

#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "ReachAssignManager.h"

#include <ostream>
#include <string>
#include <string_view>

class FreqFuncAssignManager : public ReachAssignManager<FrequencyFunction> {
public:
    explicit FreqFuncAssignManager(const std::string& folder = {});
    ~FreqFuncAssignManager() override = default;

    FrequencyFunctionData* getFunctionData() const { return static_cast<FrequencyFunctionData*>(getDataManager()); }

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // function that validates; else 0.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    // The keyword records of every assigned function: the first assignment in full, further ones
    // as "ASSIGN". With the fixed-column flag nothing is written. Each assignment of a function
    // that cannot be read is told to leftOut, with why. Returns the functions read.
    [[nodiscard]] int writeAsciiExport(std::ostream& out, int fixedColumns, char separator,
                                       const LeftOutReport& leftOut = {});

protected:
    [[nodiscard]] int readCurrentObject(FrequencyFunction& object) override;
};
