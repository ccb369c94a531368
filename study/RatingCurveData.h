#pragma once
// The table RatData.dbf: one record per stage-discharge function, its rows kept as a memo grid
// of six columns (stage, flow, normal deviation, log-normal deviation, low, high) and its global
// error in plain fields.

#include "DbfFileZbDataLookManager.h"
#include "RatingCurve.h"

#include <string_view>

class RatingCurveData : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "RatData";

    RatingCurveData();
    ~RatingCurveData() override = default;

    void defineStructure() override;
    void bindFields() override;
    int setNextId(int value) override;
    int newId() override;
    int releaseIds(int n) override;

    // The whole function travels with the record conversions when the object is a function.
    int recordToLookObject(ZbObjectDataLook& object) override;
    int lookObjectToRecord(ZbObjectDataLook& object) override;

    // The rows are those of the stored grid; a function with a global error has its row errors
    // derived again (a failure of that derivation keeps the stored row errors).
    int recordToCurve(RatingCurve& curve);
    int curveToRecord(RatingCurve& curve);
    // Reads the current record into the function: 0, or the failed read's code.
    int readCurrentCurve(RatingCurve& curve);
    int readCurrent(RatingCurve& curve) { return readCurrentCurve(curve); }
    int readCurveAtRecord(int recordNo, RatingCurve& curve);
    // 43 when absent.
    int readRatingCurveByName(std::string_view name, RatingCurve& curve);
    int readRatingCurveById(int id, RatingCurve& curve);
    int appendCurve(RatingCurve& curve) { return appendLookObject(curve); }
    int replaceCurveAt(int recordNo, RatingCurve& curve) { return replaceLookObjectAt(recordNo, curve); }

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
