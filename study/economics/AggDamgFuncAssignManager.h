#pragma once
// The aggregated stage-damage functions of a study with their assignments: SdmgData.dbf and the
// lookup table SdmgLook.dbf at level C (plan, analysis year, stream, damage reach, category).
// Storing, assigning or marking a function makes the expected-annual-damage result (and the
// plan's equivalent result) of its plan, year, stream and reach not valid. Writes the functions
// as "SD_Name" records of the ASCII export.

#include "AggDamgFuncDataMgr.h"
#include "AggregateDamageFunction.h"
#include "AssignedFunctionManager.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class AggDamgFuncAssignManager : public AssignedFunctionManager {
public:
    static constexpr const char* kLookupTableName = "SdmgLook";

    explicit AggDamgFuncAssignManager(const std::string& folder = {});
    ~AggDamgFuncAssignManager() override = default;

    void setFolder(const std::string& folder);
    AggDamgFuncDataMgr* getFunctionData() const { return static_cast<AggDamgFuncDataMgr*>(getDataManager()); }

    // 1 when every damage reach and category has, for the plan and year, an assigned function
    // that reads, validates and has total damage rows (also without categories); else 0.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    // After a check that answered 0, describeFailedCheck names the reach and category too (and the
    // function). Whether that function is missing or not computed, which computing the stage-damage
    // functions of the plan and year mends; not so for one whose rows cannot be used.
    bool failedCheckWantsComputation() const { return m_failedForComputation; }
    // Whose results setValidityAt marks with a function: those of every key the function is
    // assigned at (a function shared by several plans, years or reaches gave each its result), or
    // those of the key it is called for alone.
    enum class ResultsMarked { EveryKeyUsingIt, ThisKeyOnly };
    // The validity of the results that depend on the function assigned at the key (the key's own
    // first), then of the function (marked out of date): the locate code (43 when nothing is
    // assigned), a failed mark's code (nothing marked after it), else 0. A mark (value 0) of every
    // key using the function first marks, as markComputedFunctionsOutOfDate does, the functions the
    // engine computed for the key that the key no longer holds, also when it holds none.
    // `value` is the validity written into the results (the plan's equivalent results with them)
    // and into the function; every caller passes 0 (not valid). Another value is written as it
    // stands: the results, flagged out of date all the same, still read not current, but the
    // equivalent results take the value without that flag, and a "Without" result's leaves the
    // other plans' alone; the function, flagged out of date too, validates (a validity of 0 alone
    // makes it want computing again); and the functions the engine computed for the key that it
    // no longer holds are left as they are.
    [[nodiscard]] int setValidityAt(int value, int planId, int yearId, int streamId, int reachId, int categoryId,
                                    ResultsMarked results = ResultsMarked::EveryKeyUsingIt);
    // Marks, as setValidityAt does, the functions the stage-damage engine computed of every
    // category (or of the category of categoryId, above 0) at the plan, year, stream and reach, at
    // every reach of the stream when reachId is below 1, or at every stream when streamId is below
    // 1: the first failed mark's code (nothing marked after it), else 0. A function marked already
    // keeps its flags, and the results of every key that uses it are marked all the same. A
    // function typed or imported is left as it is. Every function the engine computed for a key of
    // the walk that the key no longer holds (its record names the key, another key holds it now) is
    // marked too, after the results of every key that holds it (markComputedFunctionsLeftAt); one
    // no key holds any more is left alone.
    [[nodiscard]] int markComputedFunctionsOutOfDate(int planId, int yearId, int streamId, int reachId,
                                                     int categoryId = -1);
    // A stage-damage function the engine did not compute (typed in the window program, imported from
    // an "SD_Name" record, or from a converted study), with the key it is assigned at (names filled)
    // and, by its ids, the key its record names: the one it was stored for before other keys were
    // given it.
    struct UserFunction {
        std::string name;
        LookupKey key;
        LookupKey storedFor;
    };
    // Every such function assigned at the plan and year, in key order: those a computation of the
    // plan and year replaces.
    std::vector<UserFunction> userFunctionsOf(int planId, int yearId);
    // A stage-damage function the engine computed, with the key it is assigned at and the key its
    // record names, the one it was computed for (names filled in both). Assigned at another key than
    // that (by an "SD_Name" record with ASSIGN, the window's assignment or Take Over) it is a share
    // the user chose, which a computation of the key it is assigned at replaces as it replaces a
    // typed function.
    struct ComputedFunction {
        int functionId = -1;
        std::string name;
        LookupKey key;
        LookupKey computedFor;
        // A record that names no plan tells nothing of where it was computed: taken as this key's.
        bool sharedFromAnotherKey() const
        {
            return computedFor.getPlanId() > 0 && !key.atSameKey(computedFor);
        }
    };
    // Every function the engine computed that is assigned at the plan and year, in key order.
    std::vector<ComputedFunction> computedFunctionsOf(int planId, int yearId);
    // Every function the engine computed for a key of the plan and year that the key no longer
    // holds (computedFunctionsLeftAt), with the key it was computed for and, as `key`, the first
    // key that holds it (ids -1 where none does), names filled.
    std::vector<ComputedFunction> computedCopiesOf(int planId, int yearId);
    // Whether the function assigned at the key is one the engine computed.
    bool computedByEngineAt(const LookupKey& key);
    // How many functions assigned at the plan and year are marked not valid (out of date).
    int countNotValid(int planId, int yearId);
    // The flags setValidityAt changes in a function, as stored, with its id and name.
    struct FunctionMarks {
        int functionId = -1;
        std::string name;
        long validity = 0;
        long outOfDate = 0;
    };
    // The marks of the function assigned at the key: the locate code (43 when nothing is
    // assigned), 13 when its flags cannot be read, else 0.
    [[nodiscard]] int readMarksAt(int planId, int yearId, int streamId, int reachId, int categoryId,
                                  FunctionMarks& marks);
    // Writes the flags back into the stored function of the marks' id: 43 when there is none, 13
    // when the write did not reach the table (the function keeps the flags it has), else 0.
    [[nodiscard]] int putBackMarks(const FunctionMarks& marks);
    // The results of every key the function of the id is assigned at (the expected-annual-damage
    // results with the plans' equivalent ones) marked not valid and out of date, as setValidityAt
    // marks them, the function left as it is: the first failed mark's code (nothing marked after
    // it), else 0. A function assigned nowhere has none to mark; held, when given, tells whether a
    // key uses it.
    [[nodiscard]] int markResultsOfEveryKeyUsing(int functionId, bool* held = nullptr);

    // The save of the assignment managers (saveByIds): the results it changes marked out of date
    // first; nothing written (0) when appending is refused.
    [[nodiscard]] int storeFunctionByIds(AggregateDamageFunction& function, int appendAllowed, int secondFlag,
                                         int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int storeFunctionByNames(AggregateDamageFunction& function, int appendAllowed, int secondFlag,
                                           std::string_view planName, std::string_view yearName,
                                           std::string_view streamName, std::string_view reachName,
                                           std::string_view categoryName);

    // The typed read stands beside the base's read of an object of any kind.
    using AssignedFunctionManager::readAssignedByIds;
    [[nodiscard]] int readAssignedByIds(AggregateDamageFunction& function, int planId, int yearId, int streamId,
                                        int reachId, int categoryId);
    [[nodiscard]] int readAssignedByNames(AggregateDamageFunction& function, std::string_view planName,
                                          std::string_view yearName, std::string_view streamName,
                                          std::string_view reachName, std::string_view categoryName);
    [[nodiscard]] int readAssignedCurrent(AggregateDamageFunction& function);
    // Rewrites the function assigned at the key (assigns it when nothing is): 8 for a name another
    // function has, 31, 13.
    [[nodiscard]] int saveAssignedByIds(AggregateDamageFunction& function, int planId, int yearId, int streamId,
                                        int reachId, int categoryId);
    [[nodiscard]] int saveAssignedByNames(AggregateDamageFunction& function, std::string_view planName,
                                          std::string_view yearName, std::string_view streamName,
                                          std::string_view reachName, std::string_view categoryName);
    // Dates the function, stores it and assigns it at the key: 8 for a name another function
    // has (nothing written).
    [[nodiscard]] int storeAndAssignByIds(AggregateDamageFunction& function, int planId, int yearId, int streamId,
                                          int reachId, int categoryId);
    [[nodiscard]] int storeAndAssignByNames(AggregateDamageFunction& function, std::string_view planName,
                                            std::string_view yearName, std::string_view streamName,
                                            std::string_view reachName, std::string_view categoryName);
    // Assigns the stored function of that name at the key: 43 when there is none.
    [[nodiscard]] int assignByIds(std::string_view functionName, int planId, int yearId, int streamId, int reachId,
                                  int categoryId);
    [[nodiscard]] int assignByNames(std::string_view functionName, std::string_view planName, std::string_view yearName,
                                    std::string_view streamName, std::string_view reachName,
                                    std::string_view categoryName);
    // Takes the stored function of that name over at the key: assigned first, then the key's own
    // function released, deleted at its last use. 0, or 43 when there is none.
    [[nodiscard]] int takeOverByNames(std::string_view functionName, std::string_view planName,
                                      std::string_view yearName, std::string_view streamName,
                                      std::string_view reachName, std::string_view categoryName);
    // Removes the assignment at the key; a function losing its last assignment is deleted.
    [[nodiscard]] int unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    [[nodiscard]] int unassignByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                      std::string_view reachName, std::string_view categoryName);
    [[nodiscard]] int assignAtCategoryKey(AggregateDamageFunction& function, int planId, int yearId, int streamId,
                                          int reachId, int categoryId);

    // Every function with its assignments as ASCII export records; the number of functions
    // visited. With the count-only flag nothing is written. Each assignment of a function left
    // out is told to leftOut, with why: a function the engine computed that is out of date, the
    // total damage row without the error its error type needs, or the text of the validation's
    // code. A function the engine did not compute that is marked out of date is written when its
    // rows can be used, each assignment told to writtenOutOfDate.
    [[nodiscard]] int writeAsciiExport(std::ostream& out, int countOnly, char separator,
                                       const LeftOutReport& leftOut = {}, const LeftOutReport& writtenOutOfDate = {});

protected:
    std::unique_ptr<ZbObjectDataLook> newObject() const override { return std::make_unique<AggregateDamageFunction>(); }
    bool marksResults() const override { return true; }
    [[nodiscard]] int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                     int reachId) override;

private:
    // The stored function of that name assigned at the key of those names (taken over: the key's
    // own function deleted at its last use).
    [[nodiscard]] int assignAtNames(std::string_view functionName, std::string_view planName,
                                    std::string_view yearName, std::string_view streamName,
                                    std::string_view reachName, std::string_view categoryName, bool takeOver);
    // The expected-annual-damage result (with the plan's equivalent result) of the plan, year,
    // stream and reach, then (every) those of the other keys the function is assigned at, each
    // result once, given the value and marked out of date: the first failed mark's code (nothing
    // marked after it), else 0. A key without a stored result has none to mark.
    [[nodiscard]] int markResultsComputedFrom(int functionId, int value, int planId, int yearId, int streamId,
                                              int reachId, ResultsMarked results);
    // The keys of the results (plan, year, stream, reach) of the assignments, each once, added to keys.
    static void addResultKeys(std::vector<std::array<int, 4>>& keys, const std::vector<LookupKey>& assigned);
    // The results of those keys given the value and marked out of date: the first failed mark's
    // code (nothing marked after it), else 0.
    [[nodiscard]] int markResultsAt(int value, const std::vector<std::array<int, 4>>& keys);
    // setValidityAt at the key alone: the results, then the function assigned there.
    [[nodiscard]] int markFunctionAt(int value, int planId, int yearId, int streamId, int reachId, int categoryId,
                                     ResultsMarked results);
    // The value and the out-of-date flag written into the function record: 13 when the write did
    // not reach the table, else 0.
    [[nodiscard]] int writeMarks(int functionRecord, int value);
    // The functions the engine computed for a key of the plan and year (of the stream, reach and
    // category where above 0; every reach of the stream when reachId is below 1, every stream when
    // streamId is below 1) that the key no longer holds, by id: a run that gave the key a function
    // of its own left the old one with another key that shares it, or the key took another
    // function. One walk over the function records of the reach (of the plan for several reaches).
    std::vector<int> computedFunctionsLeftAt(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Each of those not in markedAlready, with the results of every key that holds it first, marked
    // as a function marked at one of its keys (one marked already keeps its flags; one no key holds
    // is left alone): the first failed mark's code (nothing marked after it), else 0.
    [[nodiscard]] int markComputedFunctionsLeftAt(int planId, int yearId, int streamId, int reachId, int categoryId,
                                                  const std::vector<int>& markedAlready);
    // The category of the key a rewrite assigns at when nothing is assigned there.
    int m_saveCategory = -1;
    bool m_failedForComputation = false;
};
