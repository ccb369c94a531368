#pragma once
// The assignment manager of levees: LevData.dbf and the lookup table LevLook.dbf, at level R
// (plan, analysis year, stream and damage reach), and the keyword records of the levees in the
// study's ASCII export.

#include "Levee.h"
#include "LeveeData.h"
#include "ReachAssignManager.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class LeveeAssignManager : public ReachAssignManager<Levee> {
public:
    // The two tables, named in the given folder (none: names only).
    explicit LeveeAssignManager(const std::string& folder = {});
    ~LeveeAssignManager() override = default;

    LeveeData* getLeveeData() const { return static_cast<LeveeData*>(getDataManager()); }

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // levee that reads and validates (or there is no reach); else 0.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;

    // The "Levee_Name" records of every assigned levee that reads and validates: the first
    // assignment in full, further ones as "ASSIGN" lines. With the blank flag nothing is
    // written. Each assignment of a levee left out is told to leftOut, with why: the fault its
    // tables' check describes, else the text of the validation's code. Each assignment written of
    // a levee whose top is unset (a damaged file), which the expected-annual-damage computation
    // refuses, is told to writtenAsItStands. Returns the data records visited.
    [[nodiscard]] int writeAsciiExport(std::ostream& out, int blankFlag, char separator,
                                       const LeftOutReport& leftOut = {}, const LeftOutReport& writtenAsItStands = {});

protected:
    [[nodiscard]] int readCurrentObject(Levee& object) override;
};
