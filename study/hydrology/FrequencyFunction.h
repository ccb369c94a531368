#pragma once
// study/hydrology: frequency functions, water surface profiles and their probabilities,
// stage-discharge functions, levees, the uncertain paired data and error distributions they
// carry (with the uniform generator and the error-band settings), and their data and
// assignment managers.
//
// The exceedance-probability function of one plan, analysis year, stream and damage reach:
// analytical (log-Pearson type III from the mean, standard deviation and skew of the base-10
// logarithms of the discharges, or from three synthetic discharges) or graphical (exceedance
// probabilities against discharges or stages, with optional uncertainty per row), with an
// optional inflow-outflow transform. It computes its curve with confidence limits through the
// numerics into a calculation table and the error limits of its transform.

#include "ZbObjectDataLook.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class FrequencyFunction : public ZbObjectDataLook {
public:
    enum FunctionType { kAnalytical = 1, kGraphical = 2 };
    // The code of an analytical curve the log-Pearson computation could not draw.
    static constexpr int kCurveNotComputed = 68;
    enum DataType { kStage = 0, kDischarge = 1 };
    static constexpr int kAnalyticalOrdinates = 44;
    static constexpr int kGraphicalWorkingSize = 301;
    static constexpr int kOrderStatsUnit = 26;

    FrequencyFunction();
    FrequencyFunction(const FrequencyFunction& other);
    FrequencyFunction& operator=(const FrequencyFunction& other);
    ~FrequencyFunction() override;

    // The base clear, then function type 0, data type 1, record length 50, statistics source 0,
    // graph uncertainty -1, statistics, synthetic discharges and match probability unset, and
    // every table cleared.
    void clear() override;
    [[nodiscard]] int validate() override;
    // 28 when a standard deviation the function uses is negative (the log-Pearson one, the
    // normal or log-normal ones of the graph rows, those of the inflow-outflow transform);
    // unset ones pass.
    [[nodiscard]] int checkSpreads() const;
    // The first graph row (from 0) of a graphical function that leaves unset (-901) the
    // deviation (normal, log-normal) or a limit (triangular) its uncertainty type needs; -1 when
    // every row has them or the type needs none. The same for the inflow-outflow rows and the
    // transform's error type. The validation refuses such a function (25).
    int firstGraphRowWithoutError() const;
    int firstTransformRowWithoutError() const;

    // ---- Type and scalars ------------------------------------------------------------------
    [[nodiscard]] int setFunctionType(int type);
    int getFunctionType() const { return m_functionType; }
    // 27 for a value other than 0 or 1; 58 (value kept) for stage data on an analytical function.
    [[nodiscard]] int setDataType(int type);
    int getDataType() const { return m_dataType; }
    // Analytical functions with discharge data only (else 33).
    [[nodiscard]] int getStatistics(double& mean, double& stdDev, double& skew) const;
    int getStatisticsArray(double* values) const;
    [[nodiscard]] int setStatistics(double mean, double stdDev, double skew);
    [[nodiscard]] int setStatisticsArray(const double* values);
    void setLogMean(double v) { m_statistics[0] = v; }
    void setStdDev(double v) { m_statistics[1] = v; }
    void setSkew(double v) { m_statistics[2] = v; }
    double getLogMean() const { return m_statistics[0]; }
    double getStdDev() const { return m_statistics[1]; }
    double getSkew() const { return m_statistics[2]; }
    // An analytical function whose standard deviation is not above 0 (or, from statistics, not
    // set), from which the numerics can draw no curve, in words ("a log-Pearson type III function
    // whose standard deviation 0 is not above 0"); empty for any other function.
    std::string describeStatisticsFault() const;
    // An analytical function whose record length is below 2 years, from which no confidence
    // limits and so no curve can be computed, in words ("it lacks its record length (Yrs is empty
    // or 0), which ..."); empty for any other function.
    std::string describeRecordLengthFault() const;
    // Why a function whose validation or curve computation answered the code cannot be used, in
    // words without a closing full stop: the graph or inflow-outflow row that lacks the error its
    // type needs, the record length an analytical function lacks, else the code's text.
    std::string describeFault(int code) const;
    // 2-year, 10-year, 100-year; analytical functions only (else 33).
    int getSyntheticFlows(double* values) const;
    [[nodiscard]] int setSyntheticFlows(const double* values);
    void setSyntheticFlow2Yr(double v) { m_synthetic[0] = v; }
    void setSyntheticFlow10Yr(double v) { m_synthetic[1] = v; }
    void setSyntheticFlow100Yr(double v) { m_synthetic[2] = v; }
    double getSyntheticFlow2Yr() const { return m_synthetic[0]; }
    double getSyntheticFlow10Yr() const { return m_synthetic[1]; }
    double getSyntheticFlow100Yr() const { return m_synthetic[2]; }
    [[nodiscard]] int setEquivalentRecordLength(int years)
    {
        m_recordLength = years;
        return 0;
    }
    int getEquivalentRecordLength() const { return m_recordLength; }
    void setStatisticsSource(int source) { m_statisticsSource = source; }
    int getStatisticsSource() const { return m_statisticsSource; }
    void setProbMatchHigh(double p) { m_probMatchHigh = p; }
    double getProbMatchHigh() const { return m_probMatchHigh; }
    void setGraphUncertaintyType(int type) { m_graphUncertainty = type; }
    int getGraphUncertaintyType() const { return m_graphUncertainty; }

    // ---- Graph ---------------------------------------------------------------------------
    [[nodiscard]] int allocateGraph(int dataType, int rows);
    [[nodiscard]] int resizeGraph(int rows);
    void setGraphRowCount(int rows);
    int getGraphRowCount() const { return m_graphRows; }
    int getGraphCapacity() const { return m_graphCapacity; }
    void setGraphProbabilities(int n, const double* values);
    void setGraphValues(int n, const double* values);
    void setGraphNormalStdDevs(int n, const double* values);
    void setGraphLogNormalStdDevs(int n, const double* values);
    void setGraphTriangularHighs(int n, const double* values);
    void setGraphTriangularLows(int n, const double* values);
    void zeroGraphNormalStdDevs(int n);
    [[nodiscard]] int setGraphRow(int row, double probability, double value);
    [[nodiscard]] int getGraphRow(int row, double& probability, double& value) const;
    // Probability, value, normal, log-normal, triangular high, triangular low; the row count.
    int getGraphColumns(int& rows, const double*& probabilities, const double*& values,
                                      const double*& normal, const double*& logNormal, const double*& highs,
                                      const double*& lows) const;

    // ---- Calculation table ---------------------------------------------------------------
    [[nodiscard]] int allocateCalcTable(int rows);
    // The first six columns: probability, value and the four limit curves.
    int getCalcTable(int& rows, std::array<const double*, 6>& columns) const;
    [[nodiscard]] int setCalcTable(int rows, const std::array<const double*, 6>& columns);
    int getCalcRowCount() const { return m_calcRows; }
    // Column 0 to 6 (6: the curve kept in memory only).
    const std::vector<double>& calcColumn(int column) const { return m_calc[static_cast<std::size_t>(column)]; }

    // ---- Computations --------------------------------------------------------------------
    // LPIII from the statistics, or from three synthetic discharges when given: 0, 33 or 68.
    [[nodiscard]] int computeAnalytical(const double* syntheticFlows = nullptr);
    // LIMCL (no uncertainty entered) or LIMCLUSERDEF: 0, 6, 17, 27, 33 or 40.
    [[nodiscard]] int computeGraphical(int recordLength = 0);

    // ---- Transform -----------------------------------------------------------------------
    void allocateTransform(int rows, int errorType);
    void resizeTransform(int rows) { allocateTransform(rows, 1); }
    int getTransformRowCount() const { return m_transformRows; }
    int getTransformErrorType() const { return m_transformErrorType; }
    void setTransformRowCount(int rows) { m_transformRows = rows; }
    void setTransformErrorType(int type) { m_transformErrorType = type; }
    void setTransformInflows(int n, const double* values);
    void setTransformOutflows(int n, const double* values);
    void setTransformNormalStdDevs(int n, const double* values);
    void setTransformLogNormalStdDevs(int n, const double* values);
    void setTransformTriangularLows(int n, const double* values);
    void setTransformTriangularHighs(int n, const double* values);
    [[nodiscard]] int setTransformRow(int row, double inflow, double outflow, double first, double second);
    [[nodiscard]] int getTransformRow(int row, double& inflow, double& outflow) const;
    [[nodiscard]] int getTransformRowWithStdDev(int row, double& inflow, double& outflow, double& stdDev) const;
    [[nodiscard]] int getTransformRowWithBounds(int row, double& inflow, double& outflow, double& low,
                                                double& high) const;
    // Inflow, outflow, normal, log-normal, triangular low, triangular high.
    const std::vector<double>& transformColumn(int column) const { return m_transform[static_cast<std::size_t>(column)]; }
    [[nodiscard]] int allocateTransformErrorLimits(int rows);
    [[nodiscard]] int computeTransformErrorLimits();
    int getTransformErrorLimits(int& rows, std::array<const double*, 6>& columns) const;

    void clearTables();

    // ---- From the water surface profiles of a reach ----------------------------------------
    [[nodiscard]] int buildSyntheticFromWsp(std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName);
    [[nodiscard]] int buildGraphicalFromWsp(std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName);

private:
    bool badGraphRow(int row) const;
    bool badTransformRow(int row) const;
    void ensureGraphCapacity(int n);
    void ensureTransformCapacity(int n);
    void setColumn(std::vector<double>& column, int n, const double* values);

    int m_functionType = 0;
    int m_dataType = -1;
    int m_recordLength = 50;
    int m_statisticsSource = 0;
    double m_statistics[3] = {-901.0, -901.0, -901.0};
    double m_synthetic[3] = {-901.0, -901.0, -901.0};
    double m_probMatchHigh = -901.0;

    int m_graphRows = 0;
    int m_graphCapacity = 0;
    int m_graphUncertainty = -1;
    // Probability, value, normal, log-normal, triangular high, triangular low.
    std::array<std::vector<double>, 6> m_graph;

    int m_calcRows = 0;
    std::array<std::vector<double>, 7> m_calc;

    int m_transformErrorType = 0;
    int m_transformRows = 0;
    int m_transformCapacity = 0;
    // Inflow, outflow, normal, log-normal, triangular low, triangular high.
    std::array<std::vector<double>, 6> m_transform;

    int m_limitRows = 0;
    int m_limitCapacity = 0;
    std::array<std::vector<double>, 6> m_limits;
};
