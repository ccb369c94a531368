#pragma once
// The assignment manager of the stored expected-annual-damage results: EadData.dbf assigned to
// plan, analysis year, stream and damage reach through EadLook.dbf (level R). The computation
// stores its results here, the reports and the equivalent-annual-damage computation read them
// by names. A result marked through this manager (setResultValidity with 0, markNotCurrent) or
// stored takes the plan's equivalent result of the reach with it (a result of the "Without" plan
// those of every plan). eadrun's first pass marks the results it is about to replace out of date
// through the base's setOutOfDateAt and the plan's own equivalent results directly, so a
// "Without" result marked there leaves the other plans' equivalent results as they are until its
// new result is stored; a run that stops before storing it leaves them so.

#include "DbfFileZbAssignedManager.h"
#include "EADResult.h"
#include "EadResultData.h"

class EquivalentResultsStorage;

class EadResultAssignManager : public DbfFileZbAssignedManager {
public:
    EadResultAssignManager();
    ~EadResultAssignManager() override = default;

    EadResultData* getResultData() const { return static_cast<EadResultData*>(getDataManager()); }
    void setEquivalentResults(EquivalentResultsStorage* equivalents);
    EquivalentResultsStorage* getEquivalentResults() const { return mp_equivalents; }

    // 1 when every damage reach has a stored result for the plan and year that is current
    // (ResultCurrency: valid, not out of date, a value for every damage category); 0 at the first
    // that has not.
    [[nodiscard]] int checkName(std::string_view planName, std::string_view yearName) override;
    // The "USE UNCERTAINTY" value that every result of the plan (every year, every reach)
    // shares; -1 when one is missing or two differ.
    [[nodiscard]] int checkPlanResults(std::string_view planName);
    // The validity of the result of the key, and of the plan's equivalent result for the reach (a
    // result of the "Without" plan marked not valid marks every plan's): the locate code (0, 43 or
    // 14).
    [[nodiscard]] int setResultValidity(int flag, int planId, int yearId, int streamId, int reachId);
    // The result of the key marked not valid and out of date (one write), then the plan's
    // equivalent result for the reach likewise (for the "Without" plan every plan's): what a stored
    // input does to the results computed from it. A result marked so already is not written again.
    // The locate code (0, 43 or 14; the last status code is kept for the latter two), or 13 when a
    // mark did not reach its table.
    [[nodiscard]] int markNotCurrent(int planId, int yearId, int streamId, int reachId);
    // Every stored result marked not valid and out of date (one write a result, none for one
    // marked so already), then every equivalent result likewise: what a new damage category does
    // to them. 13 when a mark did not reach its table.
    [[nodiscard]] int markEveryResultNotCurrent();
    // Whether the target stage stored in the key's result (its "TARGET STAGE" field) differs from
    // `stage` as that field would store it: true also when the key has no result, or its field
    // cannot be read. The last status code is kept.
    [[nodiscard]] bool targetStageDiffersAt(int planId, int yearId, int streamId, int reachId, double stage);

    [[nodiscard]] int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                  std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view reachName, std::string_view categoryName) override;
    // Stores the result at the key (the first computation of a key adds it, a later one writes
    // over it). 0 when appending was wanted and not allowed: nothing is written.
    [[nodiscard]] int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId,
                                int streamId, int reachId, int categoryId) override;
    // The plan's equivalent result for the reach is marked first (it was computed from the old
    // result; for the "Without" plan every plan's), then the result stored as every function is
    // (storeBySaveFlags).
    [[nodiscard]] int saveAtKey(ZbObjectDataLook& object) override;

    // The result of the names (the category plays no part): 43 or 14 when there is none.
    [[nodiscard]] int getResultByNames(EADResult& result, std::string_view planName, std::string_view yearName,
                                       std::string_view streamName, std::string_view reachName,
                                       std::string_view categoryName);
    [[nodiscard]] int getResultByNamesDirect(EADResult& result, std::string_view planName, std::string_view yearName,
                                             std::string_view streamName, std::string_view reachName,
                                             std::string_view categoryName);
    // The result of the key as far as its currency and run parameters go
    // (EadResultData::readCurrencyDirect): 43 or 14 when there is none.
    [[nodiscard]] int readCurrencyByIds(EADResult& result, int planId, int yearId, int streamId, int reachId);

protected:
    // A result's record is written with its tables.
    [[nodiscard]] int appendFunctionRecord(ZbObjectDataLook& object) override;
    [[nodiscard]] int writeFunctionRecordAt(int recordNo, ZbObjectDataLook& object) override;

private:
    // The plan's equivalent result for the reach given the validity (and the out-of-date flag,
    // at 0 or above); for the "Without" plan marked not valid, every other plan's too.
    [[nodiscard]] int markEquivalent(int flag, int outOfDate, int planId, int reachId);
    // The "Without" plan's id, -1 when the study names none.
    int withoutPlanId() const;
    // Every other plan's equivalent result for the reach marked not valid and out of date: 0, or
    // the code of the first mark that failed.
    [[nodiscard]] int markOtherPlansNotCurrent(int withoutId, int reachId);
    // The result record the data table stands at marked not valid and out of date, both flags in one
    // write (none for a record marked so already): 0, or 13 when the mark did not reach its table.
    [[nodiscard]] int markRecordNotCurrent();

    EquivalentResultsStorage* mp_equivalents = nullptr;
};
