#pragma once
// The assignment manager of water surface profile sets: WspData.dbf and the lookup table
// WspLook.dbf, at level S (plan, analysis year and stream).

#include "AssignedFunctionManager.h"
#include "Wsp.h"
#include "WspData.h"

#include <string>
#include <string_view>

class WspAssignManager : public AssignedFunctionManager {
public:
    // The two tables, named in the given folder (none: names only).
    explicit WspAssignManager(const std::string& folder = {});
    ~WspAssignManager() override = default;

    WspData* getWspData() const { return static_cast<WspData*>(getDataManager()); }

    // 1 when every stream has, for the plan and year, an assigned set that reads and validates.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    [[nodiscard]] int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                  std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view reachName, std::string_view categoryName) override;

    [[nodiscard]] int readAssignedByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName,
                                          std::string_view categoryName);
    // The typed read stands beside the base's read of an object of any kind.
    using AssignedFunctionManager::readAssignedByIds;
    [[nodiscard]] int readAssignedByIds(Wsp& set, int planId, int yearId, int streamId);
    [[nodiscard]] int saveAssignedByIds(Wsp& set, int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int saveAssignedByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName);
    [[nodiscard]] int storeAndAssignByIds(Wsp& set, int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int storeAndAssignByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName);
    [[nodiscard]] int assignByIds(std::string_view setName, int planId, int yearId, int streamId, int reachId,
                                  int categoryId);
    [[nodiscard]] int assignByNames(std::string_view setName, std::string_view planName, std::string_view yearName,
                                    std::string_view streamName, std::string_view reachName);
    // Takes the stored set of that name over at the key: assigned first, then the key's own set
    // released, deleted at its last use. 0, or 43 when there is none.
    [[nodiscard]] int takeOverByNames(std::string_view setName, std::string_view planName, std::string_view yearName,
                                      std::string_view streamName, std::string_view reachName);
    [[nodiscard]] int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                      std::string_view reachName);
    [[nodiscard]] int assignAtStreamKey(Wsp& set, int planId, int yearId, int streamId);

    // Names the two tables in the folder.
    void setFolder(const std::string& folder);

protected:
    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<Wsp>(); }
    bool marksResults() const override { return false; }
    bool marksComputedStageDamage() const override { return true; }
    bool marksFunctionsBuiltFromIt() const override { return true; }
    [[nodiscard]] int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                     int reachId) override;
};
