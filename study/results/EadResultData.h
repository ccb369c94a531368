#pragma once
// The stored expected-annual-damage results of a study (EadData.dbf, level R): one record per
// result with its tables kept as memo grids. It turns an EADResult into a record and back.

#include "DbfFileZbDataLookManager.h"
#include "EADResult.h"

class EquivalentResultsStorage;

class EadResultData : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "EadData";
    static constexpr int kFieldCount = 46;
    // The number fields that keep a result's event probability ("PTARG") and residual
    // ("FDMTRG"): their widths and decimals.
    static constexpr int kEventWidth = 10;
    static constexpr int kEventDecimals = 5;
    static constexpr int kResidualWidth = 10;
    static constexpr int kResidualDecimals = 3;

    EadResultData();
    ~EadResultData() override = default;

    void defineStructure() override;
    void bindFields() override;
    // The engine handles of every field, by name.
    void bindExtraFields() override;

    // Ids from the study's EAD result counter.

    // Every result, and every equivalent result, not valid: the first failure's code.
    [[nodiscard]] int invalidateAll() override;
    // The results of one reach, and the equivalent results of the reach, not valid.
    [[nodiscard]] int invalidateByReach(int reachId) override;

    // The equivalent results that follow these results' validity (none: nothing follows).
    void setEquivalentResults(EquivalentResultsStorage* equivalents) { mp_equivalents = equivalents; }
    EquivalentResultsStorage* getEquivalentResults() const { return mp_equivalents; }

    // Which results write their target-event table ("PP EVENT TABLE TARG"): a computed result
    // only beside its conditional values; a result converted from an older study whenever it has
    // events, since its old record kept them apart.
    enum class TargetEvents { withConditionalValues, withEvents };
    [[nodiscard]] int resultToRecord(EADResult& result, TargetEvents targetEvents = TargetEvents::withConditionalValues);
    [[nodiscard]] int recordToResult(EADResult& result);
    [[nodiscard]] int readResultAt(int recordNo, EADResult& result);
    [[nodiscard]] int readResultAtCurrent(EADResult& result);
    // The current record straight from the engine's fields; also the fixed parameters.
    [[nodiscard]] int readResultDirect(EADResult& result);
    // As readResultDirect, of the tables only the expected annual damage by damage category: what
    // the result's currency (ResultCurrency) and its run parameters take, without reading the rest.
    [[nodiscard]] int readCurrencyDirect(EADResult& result);
    // A new result (new id, default name, count 1, the current date) or the record of its name.
    [[nodiscard]] int appendResult(EADResult& result);
    // As appendResult; with keep not 0 the result's own date and validity stay.
    [[nodiscard]] int appendResultKeepingDate(EADResult& result, int keep);
    // Over the record the result resolves to (appended only when neither its id nor its name is
    // in the table).
    [[nodiscard]] int replaceResultAt(int recordNo, EADResult& result);

    int getFieldIndex(int field) const { return field >= 0 && field < kFieldCount ? m_index[field] : -1; }

private:
    // The current record straight from the engine's fields, with every table or that of the
    // damage categories alone.
    [[nodiscard]] int readDirect(EADResult& result, bool everyTable);

    int m_index[kFieldCount];
    FIELD4* mh_field[kFieldCount] = {};
    EquivalentResultsStorage* mp_equivalents = nullptr;
};
