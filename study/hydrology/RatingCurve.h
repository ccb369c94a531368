#pragma once
// The stage-discharge function of one damage reach: stages against discharges at the reach's
// index station, with the uncertainty of the stage given per row (normal, log-normal or
// triangular) or by one global error that is constant from a global stage upwards and shrinks
// towards 0 at the first row. The error-limit curves of plots and reports come from the
// numerics; the function keeps the single-precision arrays of its last computation.

#include "ZbObjectDataLook.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class RatingCurve : public ZbObjectDataLook {
public:
    static constexpr double kUnset = -901.0;
    enum ErrorType { kNoError = 0, kNormal = 1, kLogNormal = 2, kTriangular = 3, kUniform = 4 };

    RatingCurve() = default;
    // Copies the base part, the rows, the use-global flag and the global values; the four error
    // columns only for an error type other than 0 (else they are -901). The copy has no
    // error-limit arrays.
    RatingCurve(const RatingCurve& other);
    RatingCurve& operator=(const RatingCurve& other);
    ~RatingCurve() override = default;

    // The base clear, use-global 0, error type 0, global stage -901, no rows and no error-limit
    // arrays. The other four global values stay.
    void clear() override;
    // The base validation, then completeness (25, 40), the error type (36 for uniform), the
    // standard deviations (28, checkSpreads), the row errors (25, firstRowWithoutError),
    // strictly rising stages and flows (36) and the stages within their triangular limits (94,
    // firstRowOutsideLimits).
    [[nodiscard]] int validate() override;
    // 28 when a normal or log-normal curve holds a standard deviation below 0 that is not the
    // unset -901 (one not given), in a row or in its global error; else 0.
    [[nodiscard]] int checkSpreads() const;
    // The first row (from 0) that leaves unset (-901) the deviation (normal, log-normal) or a
    // limit (triangular) of the curve's error type; -1 when every row has them, when the type
    // needs none, and when the rows take their errors from the global error.
    int firstRowWithoutError() const;
    // The first row (from 0) of a triangular curve whose stage lies outside its own lower and
    // upper limit, which the numerics would take as they stand; -1 when none does, for the other
    // types and when the rows take their errors from the global error.
    int firstRowOutsideLimits() const;
    // In words, what firstRowOutsideLimits finds at the row: "its stage 99.32 of row 4 lies
    // outside its triangular limits 90 to 90.5".
    std::string describeRowOutsideLimits(int row) const;
    // The first row (from 0) whose stage or flow does not rise above the row before it (row 0 when
    // it gives no stage or flow); -1 when both rise strictly from row to row. byStage tells
    // whether the stage is at fault (else the flow).
    int firstRowNotRising(bool* byStage = nullptr) const;
    // In words, what firstRowNotRising finds at the row: "its flow 900 of row 3 is not above the
    // flow 1000 of row 2, and its flows must rise from row to row".
    std::string describeRowNotRising(int row) const;
    // Why validate refused the curve with the code, in words where its rows tell it (a row without
    // its error, flows or stages that do not rise, a stage outside its limits), else the code's text;
    // without a full stop at its end.
    std::string describeFault(int code) const;

    // ---- Table shape and rows ------------------------------------------------------------
    // Stores the error type; a new row count gives new columns: stage and flow -901, the four
    // error columns 0.
    [[nodiscard]] int allocate(int rows, int errorType);
    int getRowCount() const { return m_rows; }
    int getErrorType() const { return m_errorType; }
    [[nodiscard]] int getRow(int row, double& stage, double& flow) const;
    // Normal (type 1) or log-normal (type 2) deviation; other types 33.
    [[nodiscard]] int getRowWithStdDev(int row, double& stage, double& flow, double& stdDev) const;
    // Triangular (type 3) only; other types 33.
    [[nodiscard]] int getRowWithBounds(int row, double& stage, double& flow, double& low, double& high) const;
    // A second error other than -901 is refused (33) unless the type is triangular.
    [[nodiscard]] int setRowWithErrors(int row, double stage, double flow, double firstError, double secondError);

    // ---- Columns: row-count values copied; an error column without values becomes -901 ----
    void setStageColumn(const double* values);
    void setFlowColumn(const double* values);
    void setNormalColumn(const double* values);
    void setLogNormalColumn(const double* values);
    void setLowColumn(const double* values);
    void setHighColumn(const double* values);
    // None while the curve has no rows.
    const double* getStageColumn() const { return column(m_stage); }
    const double* getFlowColumn() const { return column(m_flow); }
    const double* getNormalColumn() const { return column(m_normal); }
    const double* getLogNormalColumn() const { return column(m_logNormal); }
    const double* getLowColumn() const { return column(m_low); }
    const double* getHighColumn() const { return column(m_high); }
    // The six columns (stage, flow, normal, log-normal, low, high); returns the row count.
    int getColumns(int& rows, const double*& stage, const double*& flow, const double*& normal,
                                 const double*& logNormal, const double*& low, const double*& high) const;

    // ---- Global error --------------------------------------------------------------------
    void setUseGlobalError(int flag) { m_useGlobal = flag; }
    int getUseGlobalError() const { return m_useGlobal; }
    // Sets the flag, the error type and the global stage; the four values -901, then by type:
    // 1 the first error into the normal deviation and the low, 2 into the log-normal deviation
    // and the low, 3 the first into the low and the second into the high; 4 the notice and 28.
    [[nodiscard]] int setGlobalError(int errorType, double stage, double firstError, double secondError);
    // Sets the flag, the error type, the global stage and only the values of that type (the
    // deviation of types 1 and 2 also into the global low, as setGlobalError does).
    [[nodiscard]] int setAll(int errorType, double stage, double normal, double logNormal, double low, double high);
    // Without the use-global flag each gives the notice and 18.
    [[nodiscard]] int getGlobalStdDev(double& stage, double& stdDev) const;
    [[nodiscard]] int getGlobalBounds(double& stage, double& low, double& high) const;
    [[nodiscard]] int getGlobalError(double& stage, double& normal, double& logNormal, double& low, double& high) const;
    double getGlobalStage() const { return m_globalStage; }
    double getGlobalNormal() const { return m_globalNormal; }
    double getGlobalLogNormal() const { return m_globalLogNormal; }
    double getGlobalLow() const { return m_globalLow; }
    double getGlobalHigh() const { return m_globalHigh; }
    // The stored values as a table holds them (no type rule).
    void setGlobalValues(double stage, double normal, double logNormal, double low, double high);

    // ---- Computations --------------------------------------------------------------------
    // Fills the row errors of the error type from the global error through the numerics: 0, 6
    // when the numerics fail (the curve unchanged), 28 for a uniform error. The stages keep their
    // full precision.
    [[nodiscard]] int applyGlobalError();
    // The error-limit curves of the stage: 0, 53 without uncertainty (the four curves are the
    // stages), 6 when the numerics fail (the curves -901), 28 for a uniform error. The arrays
    // stay the curve's until the next computation, clear or destruction.
    [[nodiscard]] int computeErrorLimitCurves(int& count, const float*& flow, const float*& stage, const float*& curve1,
                                              const float*& curve2, const float*& curve3, const float*& curve4);
    // The stage at a flow, interpolated on the flow column (end values outside it). Always 0;
    // with fewer than two rows the stage is -901.
    int stageAtFlow(double flow, double& stage) const;
    // 0, or -1 with -901 when the table has fewer than two rows.
    [[nodiscard]] int stageAtFlowChecked(double flow, double& stage) const;
    [[nodiscard]] int flowAtStage(double stage, double& flow) const;
    // Rows from the discharge-frequency profiles of the plan, year and stream at the reach's
    // index station, the first at the invert with flow 0: 0, 65 for a set without discharges,
    // 51 for an unknown reach, or the profile read's code.
    [[nodiscard]] int buildFromProfiles(std::string_view planName, std::string_view yearName,
                                        std::string_view streamName, std::string_view reachName);

private:
    static const double* column(const std::vector<double>& values)
    {
        return values.empty() ? nullptr : values.data();
    }
    bool badRow(int row) const;
    void setColumn(std::vector<double>& column, const double* values, double fill);
    void releaseLimits();

    int m_rows = 0;
    int m_useGlobal = 0;
    std::vector<double> m_stage;
    std::vector<double> m_flow;
    std::vector<double> m_normal;
    std::vector<double> m_logNormal;
    std::vector<double> m_low;
    std::vector<double> m_high;
    double m_globalStage = kUnset;
    double m_globalNormal = kUnset;
    double m_globalLogNormal = kUnset;
    double m_globalLow = kUnset;
    double m_globalHigh = kUnset;
    // Stage, flow and the four error-limit curves of the last computation.
    std::array<std::vector<float>, 6> m_limits;
    int m_errorType = 0;
};
