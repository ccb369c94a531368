#pragma once
// The equivalent-annual-damage results of a study (EquivBen.dbf): one record per plan and
// damage reach, found by the tag "LOOKUP" over the two ids, with the category values and the
// quantiles kept as memo grids. It also answers whether a stored result is valid and current.

#include "DbfFileZbDataLookManager.h"
#include "EquivalentResults.h"

#include <string>

struct RemovalCount;

class EquivalentResultsStorage : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "EquivBen";

    EquivalentResultsStorage();
    ~EquivalentResultsStorage() override = default;

    void defineStructure() override;
    void bindFields() override;
    void bindExtraFields() override;

    // Seeks the key "%10i%10i" (plan, reach): 43 when absent, else the read's code.
    [[nodiscard]] int seekPlanReach(int planId, int reachId);
    // seekPlanReach, its code also kept as the last status code.
    [[nodiscard]] int locate(int planId, int reachId);
    // The record into the result (which is not cleared first): the seek's code, else the
    // read's code.
    [[nodiscard]] int readResults(int planId, int reachId, EquivalentResults& result);
    // The date of the stored result, up to the first control character, at most 80 characters,
    // trailing blanks cut.
    [[nodiscard]] int getResultDate(int planId, int reachId, std::string& date);
    // The result into the field values, then a new record (append) or the current record
    // rewritten (replace).
    [[nodiscard]] int appendResults(EquivalentResults& result);
    [[nodiscard]] int replaceResults(EquivalentResults& result);
    // VALIDITY of the stored result: 43 when absent, else the flush's code.
    [[nodiscard]] int markPlanReach(int flag, int planId, int reachId);
    [[nodiscard]] int setOutOfDate(int flag, int planId, int reachId);
    // 1 when the record is missing or not valid.
    int isInvalid(int planId, int reachId);
    // 1 when the record is missing, unreadable or the table has no "OUT OF DATE" field; else
    // that field.
    int isOutOfDate(int planId, int reachId);
    // Every stored result not marked yet marked not valid and out of date, one write each: 0, or
    // 13 at the first write refused (the results after it keep their marks as they were).
    [[nodiscard]] int markEveryResultNotCurrent();
    // The same for the stored results of the plan alone (none for a plan id below 1).
    [[nodiscard]] int markPlanNotCurrent(int planId);
    // Every record marked deleted, one write each, then the table flushed and packed: 0, or 13
    // at the first mark, the flush or the pack refused (the table noted with the system's
    // reason). The records marked before a refusal are deleted (no seek finds them; the next
    // pack drops them), the others keep what they held.
    [[nodiscard]] int deleteAll();
    // Every record of the plan marked deleted, one write each, then the table packed: 0 once every
    // mark is written (a pack refused after them is noted in the trace and fails nothing), or 13 at
    // the first mark refused (the table noted with the system's reason): the records marked
    // before it are deleted, the others keep what they held. `count`, when given, takes the records
    // found and those whose delete mark was written.
    [[nodiscard]] int deletePlanResults(int planId, RemovalCount* count = nullptr);

    [[nodiscard]] int resultsToRecord(EquivalentResults& result);
    [[nodiscard]] int recordToResults(EquivalentResults& result);

    // The two working results.
    EquivalentResults& workResult() { return m_work[0]; }

private:
    // Every stored result (of the plan, for a plan id above 0) not marked yet marked not valid and
    // out of date, one write each.
    [[nodiscard]] int markResultsNotCurrent(int planId);

    EquivalentResults m_work[2];
    int m_equivRowsField = -1;
    int m_equivTableField = -1;
    int m_benefitRowsField = -1;
    int m_benefitTableField = -1;
    FIELD4* mh_fields[9] = {};
};
