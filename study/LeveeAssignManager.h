#pragma once
// The assignment manager of levees: LevData.dbf and the lookup table LevLook.dbf, at level R
// (plan, analysis year, stream and damage reach), and the keyword records of the levees in the
// study's ASCII export.

#include "AssignedFunctionManager.h"
#include "Levee.h"
#include "LeveeData.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class LeveeAssignManager : public AssignedFunctionManager {
public:
    // The two tables, named in the given folder (none: names only).
    explicit LeveeAssignManager(const std::string& folder = {});
    ~LeveeAssignManager() override = default;

    LeveeData* getLeveeData() const { return static_cast<LeveeData*>(getDataManager()); }
    // Names the two tables in the folder.
    void setFolder(const std::string& folder);

    // 1 when every damage reach has, for the plan, the year and the reach's stream, an assigned
    // levee that reads and validates (or there is no reach); else 0.
    int checkName(std::string_view planName, std::string_view yearName) override;
    int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag, std::string_view planName,
                    std::string_view yearName, std::string_view streamName, std::string_view reachName,
                    std::string_view categoryName) override;

    // 61 when the key is assigned already.
    int addAtKey(Levee& levee);
    int addAtIds(Levee& levee, int planId, int yearId, int streamId, int reachId);
    int readAssignedByIds(Levee& levee, int planId, int yearId, int streamId, int reachId, int categoryId);
    int readAssignedByNames(Levee& levee, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName, std::string_view categoryName);
    int readCurrentAssigned(Levee& levee);
    // Rewrites the levee assigned at the key: 0, 8 (the name of another levee), 31, 13 or a
    // validation or write code; a key without an assignment gets the levee added.
    int saveAssignedByIds(Levee& levee, int planId, int yearId, int streamId, int reachId, int categoryId);
    int saveAssignedByNames(Levee& levee, std::string_view planName, std::string_view yearName,
                            std::string_view streamName, std::string_view reachName);
    // Stores the levee and assigns it at the key: 0, 8 or a write code. The stored levee takes
    // the key's ids, also when it was read at another key.
    int storeAndAssignByIds(Levee& levee, int planId, int yearId, int streamId, int reachId, int categoryId);
    int storeAndAssignByNames(Levee& levee, std::string_view planName, std::string_view yearName,
                              std::string_view streamName, std::string_view reachName);
    // Assigns the stored levee of that name at the key: 0, or 43 when there is none.
    int assignByIds(std::string_view leveeName, int planId, int yearId, int streamId, int reachId);
    int assignByNames(std::string_view leveeName, std::string_view planName, std::string_view yearName,
                      std::string_view streamName, std::string_view reachName);
    int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                        std::string_view reachName);

    // The "Levee_Name" records of every assigned levee that reads and validates: the first
    // assignment in full, further ones as "ASSIGN" lines. With the blank flag nothing is
    // written. Returns the data records visited.
    int writeAsciiExport(std::ostream& out, int blankFlag, char separator);

protected:
    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<Levee>(); }
    bool marksResults() const override { return true; }
    int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId) override;
};
