#pragma once
// The table RatData.dbf: one record per stage-discharge function, its rows kept as a memo grid
// of six columns (stage, flow, normal deviation, log-normal deviation, low, high) and its global
// error in plain fields.

#include "LookDataTable.h"
#include "RatingCurve.h"

#include <string_view>

class RatingCurveData : public LookDataTable<RatingCurve, NextIdCounter::RateFunc> {
public:
    static constexpr const char* kTableName = "RatData";

    RatingCurveData();
    ~RatingCurveData() override = default;

    void defineStructure() override;
    void bindFields() override;


    // The rows are those of the stored grid; a function with a global error has its row errors
    // derived again (a failure of that derivation keeps the stored row errors).
    // The untyped conversions of the base stay callable beside the typed ones.
    using LookDataTable<RatingCurve, NextIdCounter::RateFunc>::objectToRecord;
    using LookDataTable<RatingCurve, NextIdCounter::RateFunc>::recordToObject;
    [[nodiscard]] int recordToObject(RatingCurve& curve) override;
    [[nodiscard]] int objectToRecord(RatingCurve& curve) override;
    // Reads the current record into the function: 0, or the failed read's code.
    [[nodiscard]] int readCurrentCurve(RatingCurve& curve) { return readCurrentObject(curve); }
    [[nodiscard]] int readCurrent(RatingCurve& curve) { return readCurrentCurve(curve); }
    [[nodiscard]] int readCurveAtRecord(int recordNo, RatingCurve& curve) { return readObjectAt(recordNo, curve); }
    // 43 when absent.
    [[nodiscard]] int readRatingCurveByName(std::string_view name,
                                            RatingCurve& curve) { return readObjectByName(name, curve); }
    [[nodiscard]] int readRatingCurveById(int id, RatingCurve& curve) { return readObjectById(id, curve); }
    [[nodiscard]] int appendCurve(RatingCurve& curve) { return appendLookObject(curve); }
    [[nodiscard]] int replaceCurveAt(int recordNo, RatingCurve& curve) { return replaceLookObjectAt(recordNo, curve); }

private:
    int m_typeField = -1;
    int m_rowsField = -1;
    int m_useGlobalField = -1;
    int m_globalStageField = -1;
    int m_globalNormalField = -1;
    int m_globalLogNormalField = -1;
    int m_globalLowField = -1;
    int m_globalHighField = -1;
    int m_tableField = -1;
};
