#pragma once
// A table of paired ordinates with uncertainty about each y value: x and y columns, the error
// type of the table (0 none, 1 normal, 2 log-normal, 3 triangular, 4 uniform, which is not
// available) and one column per error parameter. It answers row reads and writes by error type,
// interpolates, draws Monte Carlo samples through its error distribution, computes error-limit
// curves through the numerics, and writes itself as the
// stored stage-damage table of the stage-damage engine's outputs.

#include "ColumnWidth.h"
#include "ErrorDistribution.h"
#include "TextUtil.h"

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

class UncertainPairedData {
public:
    // Limits of every drawn value.
    static constexpr double kLowerLimit = 0.0;
    static constexpr double kUpperLimit = 999999999.0;

    // 0 rows, error type 1 (normal).
    UncertainPairedData();
    UncertainPairedData(const UncertainPairedData& other);
    UncertainPairedData& operator=(const UncertainPairedData& other);
    ~UncertainPairedData() = default;

    // Frees the columns; row count 0 and error type 0.
    void clear();
    [[nodiscard]] int resize(int rows, int errorType) { return allocate(rows, errorType); }
    // allocate with the current error type (a type outside 0-4 taken as 1).
    [[nodiscard]] int setNumRows(int rows);
    [[nodiscard]] int reallocate(int rows) { return setNumRows(rows); }
    // Sets the error type, then (re)creates rows initialised to x -901, y 0, normal 0 and the
    // other columns -901. 0, 27 for a negative count, 40 without memory.
    [[nodiscard]] int allocate(int rows, int errorType);

    int getNumRows() const { return m_rows; }
    int getErrorType() const { return m_errorType; }

    // The columns themselves; none while the table has no rows allocated.
    double* getXValues() { return column(m_x); }
    double* getYValues() { return column(m_y); }
    double* getNormalStdDevs() { return column(m_normal); }
    double* getLogNormalStdDevs() { return column(m_logNormal); }
    double* getTriangularLows() { return column(m_low); }
    double* getTriangularHighs() { return column(m_high); }
    const double* getXValues() const { return column(m_x); }
    const double* getYValues() const { return column(m_y); }
    const double* getNormalStdDevs() const { return column(m_normal); }
    const double* getLogNormalStdDevs() const { return column(m_logNormal); }
    const double* getTriangularLows() const { return column(m_low); }
    const double* getTriangularHighs() const { return column(m_high); }

    // Copies row-count values; with no array (or no rows) the row count becomes 0.
    void setXValues(const double* values);
    void setYValues(const double* values);
    // Copies row-count values; with no array every entry becomes -901.
    void setNormalStdDevs(const double* values);
    void setLogNormalStdDevs(const double* values);
    void setTriangularLows(const double* values);
    void setTriangularHighs(const double* values);
    void setTable(int rows, int errorType, const double* x, const double* y, const double* normal,
                  const double* logNormal, const double* lows, const double* highs);

    // 0 for 0-3 and for 4 (after the notice; the table keeps type 4); 28 for any other value.
    [[nodiscard]] int setErrorType(int errorType);

    [[nodiscard]] int getRow(int row, double& x, double& y) const;
    [[nodiscard]] int getRowWithStdDev(int row, double& x, double& y, double& stdDev) const;
    [[nodiscard]] int getRowWithBounds(int row, double& x, double& y, double& low, double& high) const;
    [[nodiscard]] int setRow(int row, double x, double y);
    [[nodiscard]] int setRowWithStdDev(int row, double x, double y, double stdDev);
    [[nodiscard]] int setRowWithErrors(int row, double x, double y, double first, double second);

    // 0; -1 with y -901 for fewer than two rows.
    [[nodiscard]] int interpolate(double x, double& y) const;
    int interpolateWithStdDev(double x, double& y, double& stdDev) const;
    int interpolateWithBounds(double x, double& y, double& low, double& high) const;
    // The routine of the error type at x: y and the type's two parameters.
    void interpolateByType(double x, double& y, double& first, double& second) const;

    // One Monte Carlo value at x: the routine of the error type, then a draw of the embedded
    // distribution around y with the two parameters, within 0 and 999999999.
    double sampleValue(double x);
    const ErrorDistribution& getErrorDistribution() const { return m_distribution; }

    // 0, 28 (uniform, or a standard deviation below 0), 25 (a row without its x or y value,
    // firstRowWithoutValues, or without the error its type needs, firstRowWithoutError), 36
    // (columns missing) or 60 (x not rising or y falling).
    [[nodiscard]] int checkTable() const;
    // 28 when a normal or log-normal table holds a standard deviation below 0 that is not the
    // unset -901 (one not given); else 0.
    [[nodiscard]] int checkSpreads() const;
    // The first row (from 0) that leaves unset (-901) the standard deviation (normal, log-normal)
    // or a limit (triangular) of the table's error type; -1 when every row has them or the type
    // needs none.
    int firstRowWithoutError() const;
    // The first row (from 0) whose x or y value is unset (-901); -1 when every row has both.
    int firstRowWithoutValues() const;

    // The four error-limit curves at the rows (types 1, 2 at non-exceedance 0.97725, 0.8413,
    // 0.1587, 0.02275; type 3 at 0.95, 0.75, 0.25, 0.05). 0; 53 without uncertainty (the y copy
    // as median and as every curve); 6 when the numerics fail (everything emptied).
    [[nodiscard]] int computeErrorLimitCurves(int& count, std::vector<float>& x, std::vector<float>& median,
                                              std::array<std::vector<float>, 4>& curves) const;

    // The "Stored Stage-Damage-Uncertainty Function In Data Base" table; probabilities and flows
    // hold one value per row. 0.
    int writeStageDamageTable(std::ostream& out, std::string_view plan, std::string_view year,
                              std::string_view stream, std::string_view reach, std::string_view category,
                              std::string_view component, const double* probabilities, const double* flows);

private:
    static double* column(std::vector<double>& c) { return c.empty() ? nullptr : c.data(); }
    static const double* column(const std::vector<double>& c) { return c.empty() ? nullptr : c.data(); }
    bool badRow(int row) const;
    void copyColumn(std::vector<double>& column, const double* values, double fill);

    int m_rows = 0;
    int m_errorType = 1;
    int m_routine = 1;  // the interpolation routine: the error type it serves (0-3)
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_normal;
    std::vector<double> m_logNormal;
    std::vector<double> m_low;
    std::vector<double> m_high;
    TextUtil m_text;
    TextUtilRef m_sharedText;
    ColumnWidth m_columnWidth;
    ErrorDistribution m_distribution;
};
