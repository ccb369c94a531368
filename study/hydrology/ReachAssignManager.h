#pragma once
// The assignment managers whose functions are assigned at level R (plan, analysis year, stream
// and damage reach): frequency functions, stage-discharge functions and levees. The typed
// operations are the same for each kind; a kind names its tables, its function type and how
// the data table reads its current object.

#include "AssignedFunctionManager.h"
#include "LookupKey.h"
#include "ProfileBuildNote.h"

class DamageReach;

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template <class Object>
class ReachAssignManager : public AssignedFunctionManager {
public:
    // Names the two tables in the folder.
    void setFolder(const std::string& folder);

    [[nodiscard]] int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                  std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view reachName, std::string_view categoryName) override;

    // 61 when the key is assigned already.
    [[nodiscard]] int addAtKey(Object& object);
    [[nodiscard]] int addAtIds(Object& object, int planId, int yearId, int streamId, int reachId);
    // The typed read stands beside the base's read of an object of any kind.
    using AssignedFunctionManager::readAssignedByIds;
    [[nodiscard]] int readAssignedByIds(Object& object, int planId, int yearId, int streamId, int reachId,
                                        int categoryId);
    [[nodiscard]] int readAssignedByNames(Object& object, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName,
                                          std::string_view categoryName);
    [[nodiscard]] int readCurrentAssigned(Object& object);
    // Rewrites the object assigned at the key: 0, 8 (the name of another object), 31, 13 or a
    // validation or write code; a key without an assignment gets the object added.
    [[nodiscard]] int saveAssignedByIds(Object& object, int planId, int yearId, int streamId, int reachId,
                                        int categoryId);
    [[nodiscard]] int saveAssignedByNames(Object& object, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName);
    // Stores the object and assigns it at the key: 0, 8 or a write code. The stored object takes
    // the key's ids, also when it was read at another key.
    [[nodiscard]] int storeAndAssignByIds(Object& object, int planId, int yearId, int streamId, int reachId,
                                          int categoryId);
    [[nodiscard]] int storeAndAssignByNames(Object& object, std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName);
    // Assigns the stored object of that name at the key: 0, or 43 when there is none.
    [[nodiscard]] int assignByIds(std::string_view objectName, int planId, int yearId, int streamId, int reachId);
    [[nodiscard]] int assignByNames(std::string_view objectName, std::string_view planName, std::string_view yearName,
                                    std::string_view streamName, std::string_view reachName);
    // Takes the stored object of that name over at the key: assigned first, then the key's own
    // object released, deleted at its last use. 0, or 43 when there is none.
    [[nodiscard]] int takeOverByNames(std::string_view objectName, std::string_view planName,
                                      std::string_view yearName, std::string_view streamName,
                                      std::string_view reachName);
    [[nodiscard]] int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                      std::string_view reachName);

    // wspget's store: the object built from a profile set, with its note (ProfileBuildNote) in its
    // meta data, stored and assigned at the key as storeAndAssignByNames does, its note kept. Every
    // other store of the kind clears such a note: the object is then the user's own. Where the
    // key's function is one wspget built there from the same profile set under the object's name
    // and other keys share it, the object is written over it for every use (saveAssigned: its id
    // and assignments kept, every key's results and computed functions marked first); those
    // other keys, with their names, go to sharedWith (none when the store was not so).
    [[nodiscard]] int storeAndAssignBuiltFromProfiles(Object& object, std::string_view planName,
                                                      std::string_view yearName, std::string_view streamName,
                                                      std::string_view reachName,
                                                      std::vector<LookupKey>* sharedWith = nullptr);
    // The keys other than the key that share its function, when wspget built that function there
    // from the profile set of the key's plan, year and stream (its note's ids) under the object's
    // name; none otherwise, or when no other key uses it.
    std::vector<LookupKey> keysSharingBuiltFunction(const Object& object, const LookupKey& key);
    // The functions wspget built from the profile set of the plan, year and stream (their note names
    // them) that are not marked yet, marked not valid and out of date, each after the results and
    // the engine's stage-damage functions at every key it is assigned to: the first failed mark's
    // code (nothing marked after it), else 0.
    [[nodiscard]] int markBuiltFromProfiles(int planId, int yearId, int streamId);
    // The same for the functions wspget built that are assigned at the damage reach, at any plan
    // and year: they were built from the profiles at its index station.
    [[nodiscard]] int markBuiltAtReach(int reachId);
    // After a check of a plan and year's functions (checkName) that failed on a function wspget built
    // and a change of its profile set marked out of date: that function, where the check met it.
    const std::optional<OutOfDateBuiltFunction>& failedBuiltFunction() const { return m_failedBuilt; }
    // After a check that failed on a damage reach where no function of the kind is assigned: that
    // reach's id; -1 after any other check.
    int failedUnassignedReachId() const { return m_failedUnassignedReach; }
    // The function assigned at the plan, year and reach when wspget built it and it is out of date;
    // none when it is not, or nothing is assigned there.
    std::optional<OutOfDateBuiltFunction> builtOutOfDateAt(int planId, int yearId, const DamageReach& reach,
                                                           std::string_view planName, std::string_view yearName);

protected:
    // Sets up the kind's tables, names them in the folder (none: names only).
    ReachAssignManager(std::unique_ptr<DbfFileZbDataLookManager> data, std::unique_ptr<DbfFileZbLookupManager> lookup,
                       std::string_view functionType, std::string dataTableName, std::string lookupTableName,
                       const std::string& folder);

    // Reads the data table's current record into the object.
    [[nodiscard]] virtual int readCurrentObject(Object& object) = 0;

    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<Object>(); }
    bool marksResults() const override { return true; }
    bool marksComputedStageDamage() const override { return true; }
    [[nodiscard]] int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                     int reachId) override;
    void prepareObjectForStore(ZbObjectDataLook& object) override;
    // wspget's store takes the name of a function it built before that no key uses any more (the
    // user stored another at its key since).
    bool mayTakeUnusedNamed(const ZbObjectDataLook& named) const override;

    // Every damage reach of the study (every stream) in id order, the reach list's filter and
    // position kept: true when the check holds for each (and when there is no reach list); false
    // at the first reach that cannot be read or fails the check.
    static bool everyStudyReachPasses(const std::function<bool(const DamageReach&)>& check);
    // For a check: when the function read at the key is one wspget built that is out of date, it is
    // kept for failedBuiltFunction and told as the check's failure, and true is answered.
    bool failsAsBuiltOutOfDate(const Object& function, int planId, int yearId, const DamageReach& reach,
                               std::string_view planName, std::string_view yearName);
    static std::optional<OutOfDateBuiltFunction> asBuiltOutOfDate(const Object& function, int planId, int yearId,
                                                                  const DamageReach& reach, std::string_view planName,
                                                                  std::string_view yearName);

    std::optional<OutOfDateBuiltFunction> m_failedBuilt;
    int m_failedUnassignedReach = -1;

private:
    // The functions wspget built (their note) that are not marked yet and that `marked` picks (by
    // their note and id), each marked after what is computed from it at every key it is assigned
    // to: the first failed mark's code (nothing marked after it), else 0.
    [[nodiscard]] int markBuiltWhere(const std::function<bool(const ProfileBuildNote&, int functionId)>& marked);
    // The stored object of that name assigned at the key of those names (taken over: the key's own
    // object deleted at its last use).
    [[nodiscard]] int assignAtNames(std::string_view objectName, std::string_view planName, std::string_view yearName,
                                    std::string_view streamName, std::string_view reachName, bool takeOver);
    std::string m_dataTableName;
    std::string m_lookupTableName;
    // Set for the length of wspget's store alone.
    bool m_keepsBuildNote = false;
};

class FrequencyFunction;
class RatingCurve;
class Levee;
extern template class ReachAssignManager<FrequencyFunction>;
extern template class ReachAssignManager<RatingCurve>;
extern template class ReachAssignManager<Levee>;
