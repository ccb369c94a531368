#pragma once
// The study's next ids (NextId.dbf, one record): one counter per kind of study object, each
// holding the last id handed out. While the write-through flag is set every change of a
// counter rewrites the record at once, so an id is in the table before the caller uses it.

#include "DbfFileSingleRecord.h"

#include <array>

// The counters in field order.
enum class NextIdCounter : int {
    General = 0,  // STY_NEXTID: the lists without a counter of their own
    Plan,
    Year,
    Stream,
    Reach,
    Category,
    OccType,
    Module,
    Structure,
    Wsp,
    FreqFunc,
    RateFunc,
    Levee,
    AggDmgFunc,
    Ead,
};

class NextIdMgr : public DbfFileSingleRecord {
public:
    static constexpr int kCounterCount = 15;
    static constexpr const char* kTableName = "NextId";

    NextIdMgr();
    ~NextIdMgr() override = default;

    void defineStructure() override;
    void bindFields() override;

    // ---- By counter -----------------------------------------------------------------------
    // Adds 1 to the counter, rewrites the record (write-through) and returns the new id.
    int nextIdOf(NextIdCounter counter);
    // Stores the value as the last id handed out; returns it.
    int setCounter(NextIdCounter counter, int value);
    // Subtracts n; returns the new counter value.
    int releaseIdsOf(NextIdCounter counter, int n);
    int getCounter(NextIdCounter counter) const { return m_counters[static_cast<int>(counter)]; }

    // ---- Next id --------------------------------------------------------------------------
    int nextPlanId() { return nextIdOf(NextIdCounter::Plan); }
    int nextYearId() { return nextIdOf(NextIdCounter::Year); }
    int nextStreamId() { return nextIdOf(NextIdCounter::Stream); }
    int nextReachId() { return nextIdOf(NextIdCounter::Reach); }
    int nextCategoryId() { return nextIdOf(NextIdCounter::Category); }
    int nextOccTypeId() { return nextIdOf(NextIdCounter::OccType); }
    int nextModuleId() { return nextIdOf(NextIdCounter::Module); }
    int nextStructureId() { return nextIdOf(NextIdCounter::Structure); }
    int nextWspId() { return nextIdOf(NextIdCounter::Wsp); }
    int nextFreqFuncId() { return nextIdOf(NextIdCounter::FreqFunc); }
    int nextRateFuncId() { return nextIdOf(NextIdCounter::RateFunc); }
    int nextLeveeId() { return nextIdOf(NextIdCounter::Levee); }
    int nextAggDmgFuncId() { return nextIdOf(NextIdCounter::AggDmgFunc); }
    int nextEadId() { return nextIdOf(NextIdCounter::Ead); }

    // ---- Set ------------------------------------------------------------------------------
    int setNextId(int value) { return setCounter(NextIdCounter::General, value); }
    int setNextPlanId(int value) { return setCounter(NextIdCounter::Plan, value); }
    int setNextYearId(int value) { return setCounter(NextIdCounter::Year, value); }
    int setNextStreamId(int value) { return setCounter(NextIdCounter::Stream, value); }
    int setNextReachId(int value) { return setCounter(NextIdCounter::Reach, value); }
    int setNextCategoryId(int value) { return setCounter(NextIdCounter::Category, value); }
    int setNextOccTypeId(int value) { return setCounter(NextIdCounter::OccType, value); }
    int setNextModuleId(int value) { return setCounter(NextIdCounter::Module, value); }
    int setNextStructureId(int value) { return setCounter(NextIdCounter::Structure, value); }
    int setNextWspId(int value) { return setCounter(NextIdCounter::Wsp, value); }
    int setNextFreqFuncId(int value) { return setCounter(NextIdCounter::FreqFunc, value); }
    int setNextRateFuncId(int value) { return setCounter(NextIdCounter::RateFunc, value); }
    int setNextLeveeId(int value) { return setCounter(NextIdCounter::Levee, value); }
    int setNextAggDmgFuncId(int value) { return setCounter(NextIdCounter::AggDmgFunc, value); }
    int setNextEadId(int value) { return setCounter(NextIdCounter::Ead, value); }

    // ---- Give back ------------------------------------------------------------------------
    int releaseIds(int n) { return releaseIdsOf(NextIdCounter::General, n); }
    int releasePlanIds(int n) { return releaseIdsOf(NextIdCounter::Plan, n); }
    int releaseYearIds(int n) { return releaseIdsOf(NextIdCounter::Year, n); }
    int releaseStreamIds(int n) { return releaseIdsOf(NextIdCounter::Stream, n); }
    int releaseReachIds(int n) { return releaseIdsOf(NextIdCounter::Reach, n); }
    int releaseCategoryIds(int n) { return releaseIdsOf(NextIdCounter::Category, n); }
    int releaseOccTypeIds(int n) { return releaseIdsOf(NextIdCounter::OccType, n); }
    int releaseModuleIds(int n) { return releaseIdsOf(NextIdCounter::Module, n); }
    int releaseStructureIds(int n) { return releaseIdsOf(NextIdCounter::Structure, n); }
    int releaseWspIds(int n) { return releaseIdsOf(NextIdCounter::Wsp, n); }
    int releaseFreqFuncIds(int n) { return releaseIdsOf(NextIdCounter::FreqFunc, n); }
    int releaseRateFuncIds(int n) { return releaseIdsOf(NextIdCounter::RateFunc, n); }
    int releaseLeveeIds(int n) { return releaseIdsOf(NextIdCounter::Levee, n); }
    int releaseAggDmgFuncIds(int n) { return releaseIdsOf(NextIdCounter::AggDmgFunc, n); }
    int releaseEadIds(int n) { return releaseIdsOf(NextIdCounter::Ead, n); }

    // ---- Counter of a conversion step -------------------------------------------------------
    // Makes the counter of an older database's table kind the one nextSelectedId draws from:
    // the kind's own counter for the kinds 0 to 13 (plan, analysis year, stream, reach, category,
    // occupancy type, module, structure, profile, frequency function, stage-discharge function,
    // levee, aggregated function, expected-annual-damage result), the general counter for any
    // other kind. Answers the counter chosen.
    NextIdCounter selectCounter(int type);
    NextIdCounter getSelectedCounter() const { return m_selected; }
    int nextSelectedId() { return nextIdOf(m_selected); }

    // ---- Record ---------------------------------------------------------------------------
    // Reads the current record and sets each counter from its field.
    [[nodiscard]] int readRecord();
    // While the write-through flag is set: the counters into record 1 (added when missing).
    [[nodiscard]] int writeRecord();
    void getValues();
    void putValues();

    int getWriteThrough() const { return m_writeThrough; }
    void setWriteThrough(int flag) { m_writeThrough = flag; }

private:
    std::array<int, kCounterCount> m_counters;
    std::array<int, kCounterCount> m_fieldIndex;
    int m_writeThrough = 0;
    NextIdCounter m_selected = NextIdCounter::General;
};
