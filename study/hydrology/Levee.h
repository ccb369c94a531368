#pragma once
// The levee of one damage reach: the elevation of its top, the exterior-interior stage relation,
// the probability of geotechnical failure by elevation, and the data of wave overtopping (wave
// height by stillwater elevation with its uncertainty, the wave shape, and the interior stage
// by depth of overtopping).

#include "ZbObjectDataLook.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

class Levee : public ZbObjectDataLook {
public:
    static constexpr double kUnset = -901.0;
    enum ErrorType { kNoError = 0, kNormal = 1, kLogNormal = 2, kTriangular = 3, kUniform = 4 };

    Levee() = default;

    // The base clear, top -901, every table empty, wave-height error type 0, no error-limit arrays.
    void clear() override;
    // The base validation, the geotechnical and wave-height tables (checkTables), then the
    // interior-exterior table: both columns present (36), neither stage falling nor below 0
    // (36), and the top not above the last exterior stage (25).
    [[nodiscard]] int validate() override;
    // 28 when a probability of geotechnical failure lies outside 0 to 1 (one not given among
    // them) or a wave-height standard deviation below 0; 25 when a wave-height row leaves
    // unset (-901) the deviation or limit its error type needs; else 0.
    [[nodiscard]] int checkTables() const;
    // The first geotechnical row whose probability lies outside 0 to 1; -1 when none does.
    int firstGeotechRowOutOfRange() const;
    // The first wave-height row without the deviation (normal, log-normal) or the two limits
    // (triangular) of the table's error type; -1 when every row has them, or the table has none.
    int firstWaveHeightRowWithoutError() const;
    // What checkTables finds, in words ("its geotechnical failure probability 1.5 of row 5 lies
    // outside 0 to 1"); empty when it finds nothing.
    std::string describeTableFault() const;

    // A top below the last stage of the geotechnical failure function (where failure becomes
    // certain), in words: the computation then fails the levee by that function's probabilities up
    // to that stage, water over the top included, and takes the top as the target stage only. A
    // levee with wave heights, whose top the computation does use, a top unset and a top at or
    // above that stage give nothing. A note, not a fault: such a levee may be meant to survive
    // some overtopping.
    std::string describeTopBelowCertainFailure() const;

    double getTopOfLevee() const { return m_top; }
    // A top never set (-901), which only a damaged file leaves, in words. Validation passes such a
    // levee; the expected-annual-damage computation refuses it, for its numerics would take it
    // for no levee at all.
    static constexpr const char* kUnsetTopText = "its top of levee is not set";
    void setTopOfLevee(double top) { m_top = top; }

    // ---- Shaping (a negative count: 27; a new count: new columns) -------------------------
    [[nodiscard]] int setGeotechRowCount(int rows);
    [[nodiscard]] int setInteriorExteriorRowCount(int rows);
    // Also the only way to set the wave-height error type; new columns are 0 throughout.
    [[nodiscard]] int setWaveHeightRowCount(int rows, int errorType);
    [[nodiscard]] int setWaveShapeRowCount(int rows);
    [[nodiscard]] int setWaveInteriorExteriorRowCount(int rows);
    int getGeotechRowCount() const { return m_geoRows; }
    int getInteriorExteriorRowCount() const { return m_intExtRows; }
    int getWaveHeightRowCount() const { return m_waveRows; }
    int getWaveHeightErrorType() const { return m_waveErrorType; }
    int getWaveShapeRowCount() const { return m_shapeRows; }
    int getWaveInteriorExteriorRowCount() const { return m_waveIntExtRows; }

    // ---- Rows (0-based; a bad index: the notice and 27) -----------------------------------
    [[nodiscard]] int getGeotechRow(int row, double& elevation, double& probability) const;
    [[nodiscard]] int setGeotechRow(int row, double elevation, double probability);
    [[nodiscard]] int getInteriorExteriorRow(int row, double& exterior, double& interior) const;
    [[nodiscard]] int setInteriorExteriorRow(int row, double exterior, double interior);
    [[nodiscard]] int getWaveShapeRow(int row, double& shapeFactor, double& overtoppingFactor) const;
    [[nodiscard]] int setWaveShapeRow(int row, double shapeFactor, double overtoppingFactor);
    [[nodiscard]] int getWaveInteriorExteriorRow(int row, double& depth, double& interior) const;
    [[nodiscard]] int setWaveInteriorExteriorRow(int row, double depth, double interior);
    [[nodiscard]] int getWaveHeightRow(int row, double& stillwater, double& height) const;
    // Normal (1) or log-normal (2) deviation; other types 33.
    [[nodiscard]] int getWaveHeightRowWithStdDev(int row, double& stillwater, double& height, double& stdDev) const;
    // Triangular (3) only: the low and the high limit; other types 33.
    [[nodiscard]] int getWaveHeightRowWithBounds(int row, double& stillwater, double& height, double& low,
                                                 double& high) const;
    // A second error other than -901 is refused (33) unless the type is triangular; a uniform
    // table stores stillwater and height, then gives the notice and 36.
    [[nodiscard]] int setWaveHeightRowWithErrors(int row, double stillwater, double height, double firstError,
                                                 double secondError);

    // ---- Columns: a set copies count values; a get returns the column (none when empty) ---
    void setGeotechProbabilityColumn(const double* values) { copyInto(m_geoProbability, values); }
    void setGeotechElevationColumn(const double* values) { copyInto(m_geoElevation, values); }
    void setExteriorColumn(const double* values) { copyInto(m_exterior, values); }
    void setInteriorColumn(const double* values) { copyInto(m_interior, values); }
    void setStillwaterColumn(const double* values) { copyInto(m_stillwater, values); }
    void setWaveHeightColumn(const double* values) { copyInto(m_waveHeight, values); }
    void setWaveNormalColumn(const double* values) { copyInto(m_waveNormal, values); }
    // The storage keeps the log-normal deviations beside the stored grid of the table.
    void setWaveLogNormalColumn(const double* values) { copyInto(m_waveLogNormal, values); }
    void setWaveLowColumn(const double* values) { copyInto(m_waveLow, values); }
    void setWaveHighColumn(const double* values) { copyInto(m_waveHigh, values); }
    void setShapeFactorColumn(const double* values) { copyInto(m_shapeFactor, values); }
    void setOvertoppingFactorColumn(const double* values) { copyInto(m_overtoppingFactor, values); }
    void setOvertoppingDepthColumn(const double* values) { copyInto(m_overtoppingDepth, values); }
    void setOvertoppingInteriorColumn(const double* values) { copyInto(m_overtoppingInterior, values); }
    const double* getGeotechProbabilityColumn() const { return column(m_geoProbability); }
    const double* getGeotechElevationColumn() const { return column(m_geoElevation); }
    const double* getExteriorColumn() const { return column(m_exterior); }
    const double* getInteriorColumn() const { return column(m_interior); }
    const double* getStillwaterColumn() const { return column(m_stillwater); }
    const double* getWaveHeightColumn() const { return column(m_waveHeight); }
    const double* getWaveNormalColumn() const { return column(m_waveNormal); }
    const double* getWaveLogNormalColumn() const { return column(m_waveLogNormal); }
    const double* getWaveLowColumn() const { return column(m_waveLow); }
    const double* getWaveHighColumn() const { return column(m_waveHigh); }
    const double* getShapeFactorColumn() const { return column(m_shapeFactor); }
    const double* getOvertoppingFactorColumn() const { return column(m_overtoppingFactor); }
    const double* getOvertoppingDepthColumn() const { return column(m_overtoppingDepth); }
    const double* getOvertoppingInteriorColumn() const { return column(m_overtoppingInterior); }

    // ---- Wave-height error limits ---------------------------------------------------------
    // 0; 53 without uncertainty (stillwater and wave height given, no curves); 6 when the
    // numerics fail (every output empty); 36 for a uniform error. The arrays stay the levee's
    // until the next computation, clear or destruction.
    [[nodiscard]] int computeWaveHeightErrorLimits(int& count, const float*& stillwater, const float*& waveHeight,
                                                   const float*& curve1, const float*& curve2, const float*& curve3,
                                                   const float*& curve4);

private:
    static const double* column(const std::vector<double>& values)
    {
        return values.empty() ? nullptr : values.data();
    }
    static void copyInto(std::vector<double>& column, const double* values)
    {
        if (values && !column.empty()) std::copy(values, values + column.size(), column.begin());
    }
    // Resizes a two-column table: the same count keeps everything.
    [[nodiscard]] int shapeTable(int& count, int rows, std::vector<double>& a, std::vector<double>& b);
    [[nodiscard]] int checkRow(int row, int count) const;
    bool badWaveRow(int row) const;
    // The deviation column of a normal or log-normal wave-height table; none for other types.
    const std::vector<double>* waveDeviations() const;
    void releaseLimits();

    double m_top = kUnset;
    int m_geoRows = 0;
    std::vector<double> m_geoProbability;
    std::vector<double> m_geoElevation;
    int m_intExtRows = 0;
    std::vector<double> m_exterior;
    std::vector<double> m_interior;
    int m_waveRows = 0;
    int m_waveErrorType = 0;
    std::vector<double> m_stillwater;
    std::vector<double> m_waveHeight;
    std::vector<double> m_waveNormal;
    std::vector<double> m_waveLogNormal;
    std::vector<double> m_waveLow;
    std::vector<double> m_waveHigh;
    // Stillwater, wave height and the four error-limit curves of the last computation.
    std::array<std::vector<float>, 6> m_limits;
    int m_shapeRows = 0;
    std::vector<double> m_shapeFactor;
    std::vector<double> m_overtoppingFactor;
    int m_waveIntExtRows = 0;
    std::vector<double> m_overtoppingDepth;
    std::vector<double> m_overtoppingInterior;
};
