/*
 * Holds one frequency function, either analytical (statistics or three synthetic flows) or
 * graphical (points with errors), with an optional inflow-outflow transform, and computes its
 * curve and limit curves. The tables are sets of parallel columns in which -901 marks a value not
 * given, and the error type says which error columns count. Input is set or built from water
 * surface profiles, validate checks it, and the compute methods copy it to single precision, call
 * the numerics and store what comes back in the calculation or limit table. Sizing the graph
 * empties the other tables too, so the graph has to be sized before a transform is filled or a
 * curve computed.
 */
#include "FrequencyFunction.h"

#include "ComputationOptionsSource.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FrequencyStatisticsCalls.h"
#include "GraphicalFrequency.h"
#include "HostServices.h"
#include "LogPearson3.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "UnsetValue.h"
#include "UserDefinedFrequency.h"
#include "WspAssignManager.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// -901 is a whole number that float and double both hold exactly, so it survives the trip through
// the single-precision numerics and can be compared with ==.
constexpr double kUnset = -901.0;
constexpr const char* kInvalidType =
    "Your program is attempting to create or use a frequency function with an invalid type.";
constexpr const char* kWrongKind = "Your program is treating a graphical frequency function as analytical or vice versa.";
constexpr const char* kInvalidRow = "Your program has referenced an invalid row index in a frequency function.";
constexpr const char* kWrongErrorType =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";
constexpr const char* kUniformNotAvailable = "Uniform distribution is not available.  Please call KOV.";
constexpr const char* kBadCalcAllocation = "Calculation coordinates have been allocated incorrectly.";

// A point of a computed curve that overflowed single precision (a limit curve of a flow curve
// raised to a power beyond it) has no value: it is kept as unset, not as an infinity.
double computedPoint(float value) { return std::isfinite(value) ? static_cast<double>(value) : kUnset; }

// clear alone keeps a vector's storage; shrink_to_fit asks for it to be given back. Afterwards the
// columns have size 0, which the getters turn into null pointers.
void freeColumns(auto& columns)
{
    for (auto& c : columns) {
        c.clear();
        c.shrink_to_fit();
    }
}

}  // namespace

FrequencyFunction::FrequencyFunction() = default;

FrequencyFunction::FrequencyFunction(const FrequencyFunction& other) : ZbObjectDataLook(other) { *this = other; }

FrequencyFunction& FrequencyFunction::operator=(const FrequencyFunction& other)
{
    if (this == &other) return *this;
    ZbObjectDataLook::operator=(other);
    // The date comes from a function that took it already.
    static_cast<void>(setDate(other.getDate()));
    setValidity(other.getValidity());
    setOutOfDate(other.getOutOfDate());
    m_functionType = other.m_functionType;
    m_dataType = other.m_dataType;
    m_recordLength = other.m_recordLength;
    m_statisticsSource = other.m_statisticsSource;
    std::copy(std::begin(other.m_statistics), std::end(other.m_statistics), m_statistics);
    std::copy(std::begin(other.m_synthetic), std::end(other.m_synthetic), m_synthetic);
    m_probMatchHigh = other.m_probMatchHigh;
    m_graphUncertainty = other.m_graphUncertainty;
    // The copies below depend on what the other function holds, so the old tables have to go
    // first. Without this, assigning an analytical function over a graphical one would leave the
    // old graph in place.
    clearTables();
    if (other.m_functionType == kGraphical) {
        m_graph = other.m_graph;
        m_graphRows = other.m_graphRows;
        m_graphCapacity = other.m_graphCapacity;
    }
    // A curve already computed travels with the copy, which therefore need not compute it again.
    m_calc = other.m_calc;
    m_calcRows = other.m_calcRows;
    // An error type set without transform rows is not carried over: the copy then keeps the 0 that
    // clearTables gave it. Rows and capacity go along with the columns, because the row checks
    // rely on both.
    if (other.m_transformRows > 0) {
        m_transform = other.m_transform;
        m_transformRows = other.m_transformRows;
        m_transformCapacity = other.m_transformCapacity;
        m_transformErrorType = other.m_transformErrorType;
    }
    if (other.m_limitRows > 0) {
        m_limits = other.m_limits;
        m_limitRows = other.m_limitRows;
        m_limitCapacity = other.m_limitCapacity;
    }
    return *this;
}

FrequencyFunction::~FrequencyFunction() { clearTables(); }

void FrequencyFunction::clear()
{
    ZbObjectDataLook::clear();
    // An emptied function is still incomplete: with no mean and no synthetic flow, validate
    // refuses it as analytical. The uncertainty type of -1 makes a graphical one take its limits
    // from order statistics over the record length, here 50 years.
    m_functionType = 0;
    m_dataType = 1;
    m_recordLength = 50;
    m_statisticsSource = 0;
    m_graphUncertainty = -1;
    std::fill(std::begin(m_statistics), std::end(m_statistics), kUnset);
    std::fill(std::begin(m_synthetic), std::end(m_synthetic), kUnset);
    m_probMatchHigh = kUnset;
    clearTables();
}

// Counts and capacities are reset together with the columns. The row checks compare an index with
// these numbers and not with the size of the vectors, so a count left behind would let a row of an
// empty column be read.
void FrequencyFunction::clearTables()
{
    freeColumns(m_graph);
    freeColumns(m_calc);
    freeColumns(m_transform);
    freeColumns(m_limits);
    m_graphRows = m_graphCapacity = 0;
    m_calcRows = 0;
    m_transformRows = m_transformCapacity = 0;
    m_transformErrorType = 0;
    m_limitRows = m_limitCapacity = 0;
}

int FrequencyFunction::setFunctionType(int type)
{
    if (type != kAnalytical && type != kGraphical) {
        showNotice(kInvalidType);
        return failWith(kStatusInvalidArgument);
    }
    m_functionType = type;
    return 0;
}

int FrequencyFunction::setDataType(int type)
{
    if (type != kStage && type != kDischarge) {
        showNotice(kInvalidType);
        return failWith(kStatusInvalidArgument);
    }
    // The type is stored before the clash is tested, so a call that fails because the function is
    // analytical still leaves stage set, while a call with an invalid type changes nothing.
    m_dataType = type;
    if (type == kStage && m_functionType == kAnalytical) return failWith(kStatusStageFrequencyNotGraphical);
    return 0;
}

int FrequencyFunction::getStatistics(double& mean, double& stdDev, double& skew) const
{
    if (m_dataType != kDischarge) {
        showNotice(kWrongKind);
        return failWith(kStatusNotAppropriate);
    }
    mean = m_statistics[0];
    stdDev = m_statistics[1];
    skew = m_statistics[2];
    return 0;
}

int FrequencyFunction::getStatisticsArray(double* values) const
{
    return getStatistics(values[0], values[1], values[2]);
}

// Statistics given directly also settle the data type as discharge and the source as 1, which is
// what makes computeFrequencyCurve compute from them and not from the synthetic flows.
int FrequencyFunction::setStatistics(double mean, double stdDev, double skew)
{
    if (m_functionType != kAnalytical) {
        showNotice(kWrongKind);
        return failWith(kStatusNotAppropriate);
    }
    m_statistics[0] = mean;
    m_statistics[1] = stdDev;
    m_statistics[2] = skew;
    m_dataType = kDischarge;
    m_statisticsSource = 1;
    return 0;
}

int FrequencyFunction::setStatisticsArray(const double* values) { return setStatistics(values[0], values[1], values[2]); }

// An empty text means no fault. A deviation of 0 is described here as a fault, although
// checkSpreads, which looks for negative spreads alone, lets it pass.
std::string FrequencyFunction::describeStatisticsFault() const
{
    if (m_functionType != kAnalytical) return {};
    const double deviation = m_statistics[1];
    // Statistics from synthetic flows are the numerics' to derive; unset, they say nothing.
    if (isMissing(deviation))
        return m_statisticsSource == 1 ? "a log-Pearson type III function whose standard deviation is not set"
                                       : std::string();
    if (deviation > 0.0) return {};
    return "a log-Pearson type III function whose standard deviation " + numconv::shortest(deviation) +
           " is not above 0";
}

std::string FrequencyFunction::describeRecordLengthFault() const
{
    if (m_functionType != kAnalytical || m_recordLength >= 2) return {};
    if (m_recordLength < 1)
        return "it lacks its record length (Yrs is empty or 0), which an analytical curve needs, of 2 years or more, "
               "for its confidence limits";
    return "its record length (Yrs) is " + std::to_string(m_recordLength) +
           ", and an analytical curve needs one of 2 years or more for its confidence limits";
}

// Turns a status code into words. One code covers several faults, so the function is examined
// again in a fixed order: a graph row without its error, then a transform row without one, then
// the record length. The general text of the code is used when none of these applies.
std::string FrequencyFunction::describeFault(int code) const
{
    if (code == kStatusRecordIncomplete) {
        if (const int row = firstGraphRowWithoutError(); row >= 0)
            return unsetErrorText(m_graphUncertainty, row, "graph row");
        if (const int row = firstTransformRowWithoutError(); row >= 0)
            return unsetErrorText(m_transformErrorType, row, "inflow-outflow row");
    }
    // The validation refuses an analytical function without a record length (25), the
    // log-Pearson computation one of a single year as well (68).
    if (code == kStatusRecordIncomplete || code == kCurveNotComputed)
        if (std::string fault = describeRecordLengthFault(); !fault.empty()) return fault;
    std::string text(statusCodeText(code));
    // The full stop is dropped because the caller builds the text into a sentence of its own and
    // ends it there.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int FrequencyFunction::getSyntheticFlows(double* values) const
{
    if (m_functionType != kAnalytical) {
        showNotice(kWrongKind);
        return failWith(kStatusNotAppropriate);
    }
    std::copy(std::begin(m_synthetic), std::end(m_synthetic), values);
    return 0;
}

int FrequencyFunction::setSyntheticFlows(const double* values)
{
    if (m_functionType != kAnalytical) {
        showNotice(kWrongKind);
        return failWith(kStatusNotAppropriate);
    }
    // Reads three values, in the order of the 2-, 10- and 100-year events. The statistics source
    // stays as it is; computeAnalytical sets it to 2 once it is given the flows.
    std::copy(values, values + 3, m_synthetic);
    return 0;
}

// ---- Graph ------------------------------------------------------------------------------------

int FrequencyFunction::allocateGraph(int dataType, int rows)
{
    if (dataType != kStage && dataType != kDischarge) {
        showNotice(kInvalidType);
        return failWith(kStatusInvalidArgument);
    }
    // Type and kind are set before the sizing, so they stay changed even if the memory for the
    // rows cannot be had.
    m_dataType = dataType;
    m_functionType = kGraphical;
    return resizeGraph(rows);
}

// Starts the graph afresh: the calculation table, the transform and its limits are dropped as
// well. All six columns are allocated whatever the uncertainty type, since validate expects each
// to hold every row. Fewer than one row leaves an empty graph and counts as success.
int FrequencyFunction::resizeGraph(int rows)
{
    clearTables();
    if (rows < 1) return 0;
    try {
        for (auto& c : m_graph) c.assign(static_cast<std::size_t>(rows), kUnset);
    } catch (const std::bad_alloc&) {
        // The allocation may have failed after some columns were filled, so all are emptied to
        // keep them the same length.
        clearTables();
        return failWith(kStatusNoMemory);
    }
    m_graphRows = m_graphCapacity = rows;
    return 0;
}

// Changes the row count but keeps the values, unlike resizeGraph. Lowering the count only hides
// rows: going from 8 rows to 5 and then to 7 brings back rows 5 and 6 with their old contents.
// Rows added beyond the capacity start as unset.
void FrequencyFunction::setGraphRowCount(int rows)
{
    if (rows > m_graphCapacity) {
        for (auto& c : m_graph) c.resize(static_cast<std::size_t>(rows), kUnset);
        m_graphCapacity = rows;
    }
    m_graphRows = std::max(rows, 0);
}

// Growing goes through resizeGraph and so empties every column. With room for 5 rows, setting 5
// probabilities and then 8 values would lose the probabilities; size the graph for the largest
// count before setting its columns.
void FrequencyFunction::ensureGraphCapacity(int n)
{
    // Without room a column takes what fits (setColumn keeps to its size).
    if (n > m_graphCapacity) static_cast<void>(resizeGraph(n));
}

// A null source leaves the column as it is. The count is also held to the column's size, so a
// failed allocation cannot lead to writing past its end.
void FrequencyFunction::setColumn(std::vector<double>& column, int n, const double* values)
{
    if (!values) return;
    const int count = std::min<int>(n, static_cast<int>(column.size()));
    for (int i = 0; i < count; ++i) column[static_cast<std::size_t>(i)] = values[i];
}

void FrequencyFunction::setGraphProbabilities(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[0], n, v); }
void FrequencyFunction::setGraphValues(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[1], n, v); }
void FrequencyFunction::setGraphNormalStdDevs(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[2], n, v); }
void FrequencyFunction::setGraphLogNormalStdDevs(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[3], n, v); }
// In the graph column 4 holds the highs and column 5 the lows. The transform table has them the
// other way round, lows in 4 and highs in 5, so an index must not be carried from one table to the
// other.
void FrequencyFunction::setGraphTriangularHighs(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[4], n, v); }
void FrequencyFunction::setGraphTriangularLows(int n, const double* v) { ensureGraphCapacity(n); setColumn(m_graph[5], n, v); }

void FrequencyFunction::zeroGraphNormalStdDevs(int n)
{
    ensureGraphCapacity(n);
    for (int i = 0; i < std::min<int>(n, static_cast<int>(m_graph[2].size())); ++i) m_graph[2][static_cast<std::size_t>(i)] = 0.0;
}

bool FrequencyFunction::badGraphRow(int row) const
{
    if (row >= 0 && row < m_graphRows) return false;
    showNotice(kInvalidRow);
    return true;
}

// Stores a point only if it fits its neighbours: the probability has to fall strictly from the row
// before, while the value may stay level. validate is stricter. After (0.5, 100) the point (0.1,
// 100) is accepted here, but validate then refuses the graph as not monotonic. Neighbours still
// unset are not compared, which lets the rows be filled from 0 upward.
int FrequencyFunction::setGraphRow(int row, double probability, double value)
{
    if (badGraphRow(row)) return failWith(kStatusInvalidArgument);
    const auto i = static_cast<std::size_t>(row);
    auto& p = m_graph[0];
    auto& v = m_graph[1];
    if (row >= 1 && p[i - 1] != kUnset) {
        if (!(p[i - 1] > probability && v[i - 1] <= value)) return failWith(kStatusNotMonotonic);
        if (row + 1 < m_graphRows && p[i + 1] != kUnset && (!(p[i + 1] < probability) || v[i + 1] < value)) {
            showNotice("Invalid frequency function: exceedances should be decreasing, and discharges or stages should be "
                       "increasing.");
            return failWith(kStatusNotMonotonic);
        }
    }
    p[i] = probability;
    v[i] = value;
    return 0;
}

int FrequencyFunction::getGraphRow(int row, double& probability, double& value) const
{
    if (badGraphRow(row)) return failWith(kStatusInvalidArgument);
    probability = m_graph[0][static_cast<std::size_t>(row)];
    value = m_graph[1][static_cast<std::size_t>(row)];
    return 0;
}

// The pointers lead into the function's own columns, so they hold only until the graph is resized,
// cleared or assigned. The return value is the row count, not a status code.
int FrequencyFunction::getGraphColumns(int& rows, const double*& probabilities, const double*& values,
                                       const double*& normal, const double*& logNormal, const double*& highs,
                                       const double*& lows) const
{
    auto ptr = [](const std::vector<double>& c) { return c.empty() ? nullptr : c.data(); };
    rows = m_graphRows;
    probabilities = ptr(m_graph[0]);
    values = ptr(m_graph[1]);
    normal = ptr(m_graph[2]);
    logNormal = ptr(m_graph[3]);
    highs = ptr(m_graph[4]);
    lows = ptr(m_graph[5]);
    return m_graphRows;
}

// ---- Calculation table ------------------------------------------------------------------------

int FrequencyFunction::allocateCalcTable(int rows)
{
    if (m_calcRows > 0) {
        // Columns shorter than the old row count only raise a notice; the table is rebuilt below
        // in any case.
        const bool missing = std::any_of(m_calc.begin(), m_calc.end(), [&](const auto& c) {
            return static_cast<int>(c.size()) < m_calcRows;
        });
        if (missing) showNotice(kBadCalcAllocation);
    }
    freeColumns(m_calc);
    m_calcRows = std::max(rows, 0);
    if (rows > 0) {
        try {
            for (auto& c : m_calc) c.assign(static_cast<std::size_t>(rows), kUnset);
        } catch (const std::bad_alloc&) {
            freeColumns(m_calc);
            m_calcRows = 0;
            return failWith(kStatusNoMemory);
        }
    }
    return 0;
}

int FrequencyFunction::getCalcTable(int& rows, std::array<const double*, 6>& columns) const
{
    rows = m_calcRows;
    // Six columns are handed out, while the table has a seventh, index 6, where computeGraphical
    // keeps the error of each point. The pointers hold until the table is next allocated or
    // cleared.
    for (std::size_t c = 0; c < 6; ++c) columns[c] = m_calc[c].empty() ? nullptr : m_calc[c].data();
    return 0;
}

int FrequencyFunction::setCalcTable(int rows, const std::array<const double*, 6>& columns)
{
    const int rc = allocateCalcTable(rows);
    if (rc != 0) {
        m_calcRows = 0;
        return rc;
    }
    // A null source column stays unset, and so does the seventh column, which has no counterpart
    // in the argument.
    for (std::size_t c = 0; c < 6; ++c) setColumn(m_calc[c], rows, columns[c]);
    return 0;
}

// ---- Computations -----------------------------------------------------------------------------

int FrequencyFunction::computeAnalytical(const double* syntheticFlows)
{
    if (m_functionType != kAnalytical || m_dataType != kDischarge) {
        showNotice("A calculation was called which is incompatible with the frequency function type.");
        return failWith(kStatusNotAppropriate);
    }
    const int trace = currentComputationOptions().eadTraceLevel;
    // Mode 0 hands the numerics the stored statistics; mode 1 hands them the three flows and has
    // them derive the statistics.
    int mode = 0;
    float flows[3] = {0.0f, 0.0f, 0.0f};
    float statistics[3] = {0.0f, 0.0f, 0.0f};
    if (syntheticFlows) {
        // The source and the flows are stored before the numerics run, so they stay changed even
        // if the computation then fails.
        m_statisticsSource = 2;
        mode = 1;
        for (int k = 0; k < 3; ++k) {
            m_synthetic[k] = syntheticFlows[k];
            flows[k] = static_cast<float>(syntheticFlows[k]);
        }
    } else {
        // One unset value out of the three is enough to stop, because -901 would otherwise enter
        // the computation as a real mean, deviation or skew.
        if (std::any_of(std::begin(m_statistics), std::end(m_statistics), [](double v) { return v == kUnset; })) {
            showNotice("Analytical frequency function statistics not set correctly");
            return failWith(kStatusNotAppropriate);
        }
        for (int k = 0; k < 3; ++k) statistics[k] = static_cast<float>(m_statistics[k]);
    }
    int errorFlag = 0;
    int count = kAnalyticalOrdinates;
    const int dimension = kAnalyticalOrdinates;
    const int recordLength = m_recordLength;
    std::array<std::vector<float>, 6> out;
    for (auto& c : out) c.assign(kAnalyticalOrdinates, 0.0f);
    LPIII(errorFlag, trace, mode, recordLength, count, dimension, flows, statistics, out[0].data(), out[1].data(),
          out[2].data(), out[3].data(), out[4].data(), out[5].data());
    // The calculation table is allocated only after this test, so a failed computation leaves the
    // earlier curve in place.
    if (errorFlag != 0) return failWith(kCurveNotComputed);
    // The statistics derived from the flows are kept, so that getStatistics can return them after
    // a synthetic computation.
    if (m_statisticsSource == 2 && mode == 1)
        for (int k = 0; k < 3; ++k) m_statistics[k] = statistics[k];
    // count goes in as the room available and comes back as the points computed; the clamp keeps
    // the loop within the buffers.
    count = std::clamp(count, 0, kAnalyticalOrdinates);
    const int rc = allocateCalcTable(count);
    if (rc != 0) return rc;
    for (int i = 0; i < count; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // The numerics return the values first and the probabilities second, while the table has
        // the probability in column 0, hence the crossed indexes. The analytical curve has no
        // error per point, so column 6 stays unset.
        m_calc[0][r] = computedPoint(out[1][r]);
        m_calc[1][r] = computedPoint(out[0][r]);
        for (std::size_t c = 2; c < 6; ++c) m_calc[c][r] = computedPoint(out[c][r]);
        m_calc[6][r] = kUnset;
    }
    return 0;
}

int FrequencyFunction::computeGraphical(int recordLength)
{
    if (m_functionType != kGraphical) {
        showNotice(kWrongKind);
        return failWith(kStatusNotAppropriate);
    }
    int flag = 0;
    if (m_dataType == kDischarge) {
        flag = 0;
    } else if (m_dataType == kStage) {
        flag = 1;
    } else {
        showNotice("The program has detected a frequency function with an invalid data type.");
        return failWith(kStatusBadFrequencyFunction);
    }
    // A length above 0 replaces the stored one for good; 0 or less means that the stored one is
    // used. With 50 stored, computeGraphical(0) computes with 50, while computeGraphical(30)
    // computes with 30 and leaves 30 behind.
    if (recordLength > 0) {
        m_recordLength = recordLength;
    } else if (m_recordLength < 1) {
        showNotice("Equivalent record length has not been set.");
        return failWith(kStatusInvalidArgument);
    }

    // The numerics can return more points than they were given, so the buffers have a working size
    // of their own, raised if the graph is longer. The same size is passed to them as the
    // dimension, so every buffer has to be this long.
    const int size = std::max(kGraphicalWorkingSize, m_graphRows);
    const auto n = static_cast<std::size_t>(m_graphRows);
    std::vector<float> probabilities, values, normal, logNormal, highs, lows;
    try {
        probabilities.assign(static_cast<std::size_t>(size), 0.0f);
        values.assign(static_cast<std::size_t>(size), 0.0f);
        normal.assign(static_cast<std::size_t>(size), -901.0f);
        logNormal.assign(static_cast<std::size_t>(size), -901.0f);
        highs.assign(static_cast<std::size_t>(size), -901.0f);
        lows.assign(static_cast<std::size_t>(size), -901.0f);
    } catch (const std::bad_alloc&) {
        return failWith(kStatusNoMemory);
    }
    for (std::size_t i = 0; i < n; ++i) {
        probabilities[i] = static_cast<float>(m_graph[0][i]);
        values[i] = static_cast<float>(m_graph[1][i]);
        // Just the error column that belongs to the type is filled. The others keep -901, which is
        // also what the user-defined routine is given as its unset mark. Type 0 means a known
        // error of zero, which is why it writes 0 and not -901.
        switch (m_graphUncertainty) {
        case 0:
            normal[i] = 0.0f;
            break;
        case 1:
        case 4:
            normal[i] = static_cast<float>(m_graph[2][i]);
            break;
        case 2:
            logNormal[i] = static_cast<float>(m_graph[3][i]);
            break;
        case 3:
            highs[i] = static_cast<float>(m_graph[4][i]);
            lows[i] = static_cast<float>(m_graph[5][i]);
            break;
        default:
            break;
        }
    }

    const ComputationOptionValues options = currentComputationOptions();
    const int method = options.eadUseNewOrder;
    const float lowerMatch = static_cast<float>(options.eadProbMatchLo);
    float upperMatch = static_cast<float>(options.eadProbMatchHi);
    // The function's own upper matching probability goes before the program's option; the lower
    // one always comes from the options.
    if (!isMissing(m_probMatchHigh)) upperMatch = static_cast<float>(m_probMatchHigh);
    int trace = options.eadTraceLevel;

    const std::size_t working = static_cast<std::size_t>(size);
    std::vector<float> pcalc(working, 0.0f), qdam(working, 0.0f), qldam(working, 0.0f), qferr(working, 0.0f),
        sdam(working, 0.0f), sferr(working, 0.0f), pdam(working, 0.0f), sc1(working, 0.0f), sc2(working, 0.0f),
        sc3(working, 0.0f), sc4(working, 0.0f);
    std::vector<int> ordinals(working, 0);
    int errorFlag = 0;
    int outputCount = 0;
    const int inputCount = m_graphRows;
    // Type -1 has no error values, so the limits come from order statistics over the record
    // length. The other types take the error the user gave, through the second routine.
    const bool orderStatistics = m_graphUncertainty == -1;
    if (orderStatistics) {
        int partial = 0;
        int nflow = 0, nstage = 0;
        const int uncertainty = -1;
        const int years = m_recordLength;
        const int ordUnit = kOrderStatsUnit;
        const int ordDebug = 0;
        LIMCL(errorFlag, trace, partial, flag, uncertainty, method, years, inputCount, outputCount, nflow, nstage, size,
              size, ordUnit, ordDebug, ordinals.data(), values.data(), probabilities.data(), normal.data(), pcalc.data(),
              qdam.data(), qldam.data(), qferr.data(), sdam.data(), sferr.data(), pdam.data(), sc1.data(), sc2.data(),
              sc3.data(), sc4.data(), lowerMatch, upperMatch);
    } else {
        const int logUnit = 6, warnUnit = 7;
        const float unset = -901.0f;
        int secondCount = 0;
        // Type 4 is computed like type 1 from the normal standard deviations; the routine itself
        // knows only the types 0 to 3.
        const int uncertainty = m_graphUncertainty == 4 ? 1 : m_graphUncertainty;
        LIMCLUSERDEF(logUnit, warnUnit, errorFlag, trace, flag, uncertainty, unset, inputCount, probabilities.data(),
                     values.data(), normal.data(), logNormal.data(), highs.data(), lows.data(), size, outputCount,
                     secondCount, pdam.data(), qdam.data(), qldam.data(), qferr.data(), sdam.data(), sferr.data(),
                     sc1.data(), sc2.data(), sc3.data(), sc4.data());
    }
    // Tested before the table is allocated, so the earlier curve survives a failure here; the
    // record length set above does not go back.
    if (errorFlag != 0) return failWith(kStatusNumericsError);

    outputCount = std::clamp(outputCount, 0, size);
    const int rc = allocateCalcTable(outputCount);
    if (rc != 0) return rc;
    const bool discharge = m_dataType == kDischarge;
    for (int i = 0; i < outputCount; ++i) {
        // The order-statistics routine lists the points to use by numbers counted from 1: an
        // ordinal of 12 in place 0 puts array element 11 in row 0. An entry left at 0 gives -1 and
        // is skipped, and its row stays unset. The user-defined routine returns its points in
        // order, so there the row is the index.
        const int k = orderStatistics ? ordinals[static_cast<std::size_t>(i)] - 1 : i;
        if (k < 0 || k >= size) continue;
        const auto r = static_cast<std::size_t>(i), s = static_cast<std::size_t>(k);
        m_calc[0][r] = computedPoint(pdam[s]);
        // The numerics fill separate arrays for flow and stage; the data type decides which pair
        // of value and error belongs to this function.
        m_calc[1][r] = computedPoint(discharge ? qdam[s] : sdam[s]);
        m_calc[2][r] = computedPoint(sc1[s]);
        m_calc[3][r] = computedPoint(sc2[s]);
        m_calc[4][r] = computedPoint(sc3[s]);
        m_calc[5][r] = computedPoint(sc4[s]);
        m_calc[6][r] = computedPoint(discharge ? qferr[s] : sferr[s]);
    }
    return 0;
}

// ---- Transform --------------------------------------------------------------------------------

void FrequencyFunction::allocateTransform(int rows, int errorType)
{
    // Room that is already large enough is kept with its contents, so after a smaller or equal
    // request the rows still show old values until they are set. Only growing replaces the columns
    // with unset ones.
    m_transformRows = rows;
    m_transformErrorType = errorType;
    if (m_transformCapacity < rows) {
        freeColumns(m_transform);
        for (auto& c : m_transform) c.assign(static_cast<std::size_t>(rows), kUnset);
        m_transformCapacity = rows;
    }
}

void FrequencyFunction::ensureTransformCapacity(int n)
{
    if (n > m_transformCapacity) resizeTransform(n);
}

void FrequencyFunction::setTransformInflows(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[0], n, v); }
void FrequencyFunction::setTransformOutflows(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[1], n, v); }
void FrequencyFunction::setTransformNormalStdDevs(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[2], n, v); }
void FrequencyFunction::setTransformLogNormalStdDevs(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[3], n, v); }
void FrequencyFunction::setTransformTriangularLows(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[4], n, v); }
void FrequencyFunction::setTransformTriangularHighs(int n, const double* v) { ensureTransformCapacity(n); setColumn(m_transform[5], n, v); }

bool FrequencyFunction::badTransformRow(int row) const
{
    // The capacity is tested beside the count because it is the number of rows the columns were
    // allocated for.
    if (row >= 0 && row < m_transformRows && row < m_transformCapacity) return false;
    showNotice(kInvalidRow);
    return true;
}

int FrequencyFunction::setTransformRow(int row, double inflow, double outflow, double first, double second)
{
    if (badTransformRow(row)) return failWith(kStatusInvalidArgument);
    const auto i = static_cast<std::size_t>(row);
    m_transform[0][i] = inflow;
    m_transform[1][i] = outflow;
    // The meaning of first and second follows the error type: a standard deviation in first for 1
    // and 2, the low and high outflow for 3, and nothing for 0. With type 3, a row of 500, 420,
    // 400, 450 has outflow 420 between 400 and 450. Order between rows is not looked at here;
    // validate does that.
    switch (m_transformErrorType) {
    case 1:
        m_transform[2][i] = first;
        break;
    case 2:
        m_transform[3][i] = first;
        break;
    case 3:
        m_transform[4][i] = first;
        m_transform[5][i] = second;
        break;
    case 4:
        showNotice(kUniformNotAvailable);
        return failWith(kStatusInvalidArgument);
    default:
        break;
    }
    return 0;
}

int FrequencyFunction::getTransformRow(int row, double& inflow, double& outflow) const
{
    if (badTransformRow(row)) return failWith(kStatusInvalidArgument);
    // The three row getters divide the error types among them: this one takes 0, the next 1 and 2,
    // the last 3. A caller has to choose by the type, and on a refusal its variables are left
    // untouched.
    if (m_transformErrorType != 0) {
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
    inflow = m_transform[0][static_cast<std::size_t>(row)];
    outflow = m_transform[1][static_cast<std::size_t>(row)];
    return 0;
}

int FrequencyFunction::getTransformRowWithStdDev(int row, double& inflow, double& outflow, double& stdDev) const
{
    if (badTransformRow(row)) return failWith(kStatusInvalidArgument);
    if (m_transformErrorType != 1 && m_transformErrorType != 2) {
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
    const auto i = static_cast<std::size_t>(row);
    inflow = m_transform[0][i];
    outflow = m_transform[1][i];
    stdDev = m_transformErrorType == 1 ? m_transform[2][i] : m_transform[3][i];
    return 0;
}

int FrequencyFunction::getTransformRowWithBounds(int row, double& inflow, double& outflow, double& low,
                                                 double& high) const
{
    if (badTransformRow(row)) return failWith(kStatusInvalidArgument);
    if (m_transformErrorType != 3) {
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
    const auto i = static_cast<std::size_t>(row);
    inflow = m_transform[0][i];
    outflow = m_transform[1][i];
    low = m_transform[4][i];
    high = m_transform[5][i];
    return 0;
}

int FrequencyFunction::allocateTransformErrorLimits(int rows)
{
    freeColumns(m_limits);
    m_limitRows = m_limitCapacity = std::max(rows, 0);
    if (rows > 0) {
        try {
            for (auto& c : m_limits) c.assign(static_cast<std::size_t>(rows), 0.0);
        } catch (const std::bad_alloc&) {
            freeColumns(m_limits);
            m_limitRows = m_limitCapacity = 0;
            showNotice(kBadCalcAllocation);
            return failWith(kStatusNoMemory);
        }
    }
    return 0;
}

int FrequencyFunction::computeTransformErrorLimits()
{
    // The old limits go first, so that a failure further down cannot leave limits that belong to
    // an earlier transform.
    freeColumns(m_limits);
    m_limitRows = m_limitCapacity = 0;
    const int n = std::min(m_transformRows, m_transformCapacity);
    if (m_transformErrorType == 0) {
        if (const int rc = allocateTransformErrorLimits(n)) return rc;
        for (int i = 0; i < n; ++i) {
            const auto r = static_cast<std::size_t>(i);
            m_limits[0][r] = m_transform[0][r];
            // Without an error the limit curves all lie on the outflow itself.
            for (std::size_t c = 1; c < 6; ++c) m_limits[c][r] = m_transform[1][r];
        }
        // The table is filled even though a code other than 0 comes back. It tells the caller that
        // there is no uncertainty, not that the limits are missing.
        return failWith(kStatusNoUncertainty);
    }
    if (m_transformErrorType < 1 || m_transformErrorType > 3) {
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
    std::vector<float> outflows(static_cast<std::size_t>(n)), first(static_cast<std::size_t>(n), 0.0f),
        second(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(i);
        outflows[r] = static_cast<float>(m_transform[1][r]);
        if (m_transformErrorType == 1) first[r] = static_cast<float>(m_transform[2][r]);
        if (m_transformErrorType == 2) first[r] = static_cast<float>(m_transform[3][r]);
        if (m_transformErrorType == 3) {
            // The error-band call takes the high bound first and the low bound second, the reverse
            // of their order in the transform table.
            first[r] = static_cast<float>(m_transform[5][r]);
            second[r] = static_cast<float>(m_transform[4][r]);
        }
    }
    std::array<std::vector<float>, 4> curves;
    const int rc = callErrorBand(currentComputationOptions().eadTraceLevel, m_transformErrorType, outflows, first,
                                 second, curves);
    if (rc != 0) return rc;
    const int arc = allocateTransformErrorLimits(n);
    if (arc != 0) return arc;
    for (int i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Column 0 is the inflow, column 1 the outflow, and columns 2 to 5 are the four curves of
        // the error band, the same layout as the calculation table with inflow in place of
        // probability.
        m_limits[0][r] = m_transform[0][r];
        m_limits[1][r] = m_transform[1][r];
        for (std::size_t c = 0; c < 4; ++c) m_limits[c + 2][r] = curves[c][r];
    }
    return 0;
}

int FrequencyFunction::getTransformErrorLimits(int& rows, std::array<const double*, 6>& columns) const
{
    rows = m_limitRows;
    for (std::size_t c = 0; c < 6; ++c) columns[c] = m_limits[c].empty() ? nullptr : m_limits[c].data();
    return 0;
}

// ---- Validation -------------------------------------------------------------------------------

int FrequencyFunction::validate()
{
    int rc = ZbObjectData::validate();
    if (rc != 0) return failWith(rc);
    // An analytical function needs a mean or a first synthetic flow; either one will do, since the
    // statistics can be derived from the flows. The graph and transform checks below test the
    // column sizes before they read any row.
    if ((m_functionType != kAnalytical && m_functionType != kGraphical) ||
        (m_dataType != kStage && m_dataType != kDischarge) || m_recordLength < 1 ||
        (m_functionType == kAnalytical && m_statistics[0] == kUnset && m_synthetic[0] == kUnset))
        return failWith(kStatusRecordIncomplete);

    if (m_functionType == kGraphical) {
        const bool missing = std::any_of(m_graph.begin(), m_graph.end(), [&](const auto& c) {
            return static_cast<int>(c.size()) < m_graphRows;
        });
        if (missing) {
            showNotice("Your program has an improperly allocated graphical frequency function");
            return failWith(kStatusInvalidRecord);
        }
        // Tested before the order of the rows, so that a missing error is reported as incomplete
        // data, for which describeFault can name the row.
        if (firstGraphRowWithoutError() >= 0) return failWith(kStatusRecordIncomplete);
        const auto& p = m_graph[0];
        const auto& v = m_graph[1];
        for (int i = 1; i < m_graphRows; ++i) {
            const auto r = static_cast<std::size_t>(i);
            // Both columns have to move strictly, probability down and value up. The conditions
            // are written as negations so that a value that is not a number fails as well.
            if (!(p[r] < p[r - 1]) || !(v[r] > v[r - 1])) return failWith(kStatusNotMonotonic);
        }
        if (m_graphUncertainty == 3 && m_graphRows >= 2) {
            for (int i = 1; i < m_graphRows; ++i) {
                const auto r = static_cast<std::size_t>(i);
                const double high = m_graph[4][r];
                const double low = m_graph[5][r];
                double reference = v[r];
                // In a discharge graph the triangular bounds are base-10 logarithms, so the flow
                // is converted before comparing: a flow of 1000 becomes 3, which lies within
                // bounds of 2.8 and 3.3, whereas bounds of 900 and 1100 would be refused. Flows
                // near zero have no usable logarithm and count as 0. Stages are compared as they
                // are.
                if (m_dataType == kDischarge) reference = v[r] <= 1.0e-7 ? 0.0 : std::log10(v[r]);
                if (low > reference || high < reference) return failWith(kStatusTriangularModeOutside);
                if (high < low) return failWith(kStatusTriangularMaxBelowMin);
            }
        }
    }

    if (m_transformRows > 0) {
        const auto n = static_cast<std::size_t>(m_transformRows);
        if (m_transform[0].size() < n || m_transform[1].size() < n) {
            showNotice("Your program has an improperly allocated frequency function transform table");
            return failWith(kStatusInvalidRecord);
        }
        // Only the columns of the error type in use have to be there, unlike the graph, where all
        // six are required.
        const bool typeColumnMissing = (m_transformErrorType == 1 && m_transform[2].size() < n) ||
                                       (m_transformErrorType == 2 && m_transform[3].size() < n) ||
                                       (m_transformErrorType == 3 && (m_transform[4].size() < n || m_transform[5].size() < n));
        if (typeColumnMissing) {
            showNotice("Transform coordinates have been allocated incorrectly.");
            return failWith(kStatusInvalidRecord);
        }
        if (m_transformErrorType == 4) {
            showNotice(kUniformNotAvailable);
            return failWith(kStatusInvalidRecord);
        }
        if (firstTransformRowWithoutError() >= 0) return failWith(kStatusRecordIncomplete);
        // Level stretches are allowed here, unlike in the graph: outflows of 300, 300 and 350
        // pass, as when storage holds the outflow constant.
        for (std::size_t r = 1; r < n; ++r)
            if (m_transform[0][r] < m_transform[0][r - 1] || m_transform[1][r] < m_transform[1][r - 1])
                return failWith(kStatusNotMonotonic);
        if (m_transformErrorType == 3) {
            for (std::size_t r = 0; r < n; ++r) {
                // These bounds are in the units of the outflow, with no logarithm, in contrast to
                // the bounds of a discharge graph.
                const double low = m_transform[4][r], high = m_transform[5][r], out = m_transform[1][r];
                if (out < low || out > high) return failWith(kStatusTriangularModeOutside);
                if (low > high) return failWith(kStatusTriangularMaxBelowMin);
            }
        }
    }
    return checkSpreads();
}

// Looks for negative standard deviations in the columns that the error types make use of.
// Triangular bounds are left out because they are values, and a stage or a logarithm may well be
// negative.
int FrequencyFunction::checkSpreads() const
{
    if (m_functionType == kAnalytical && isNegativeSpread(m_statistics[1])) return failWith(kStatusBadDistribution);
    const auto negativeIn = [](const std::vector<double>& column, int rows) {
        return firstNegativeSpreadRow(column, rows) >= 0;
    };
    if (m_functionType == kGraphical) {
        if ((m_graphUncertainty == 1 || m_graphUncertainty == 4) && negativeIn(m_graph[2], m_graphRows))
            return failWith(kStatusBadDistribution);
        if (m_graphUncertainty == 2 && negativeIn(m_graph[3], m_graphRows)) return failWith(kStatusBadDistribution);
    }
    if (m_transformRows > 0) {
        if (m_transformErrorType == 1 && negativeIn(m_transform[2], m_transformRows))
            return failWith(kStatusBadDistribution);
        if (m_transformErrorType == 2 && negativeIn(m_transform[3], m_transformRows))
            return failWith(kStatusBadDistribution);
    }
    return 0;
}

// Returns the first row, counted from 0, that lacks the error its type needs, or -1 if there is
// none. validate uses it to refuse the function and describeFault to name the row, so both agree
// on what counts as missing. Types 0 and -1 need no error values.
int FrequencyFunction::firstGraphRowWithoutError() const
{
    if (m_functionType != kGraphical) return -1;
    switch (m_graphUncertainty) {
    case 1:
    case 4: return firstUnsetRow(m_graph[2], m_graphRows);
    case 2: return firstUnsetRow(m_graph[3], m_graphRows);
    case 3: return firstUnsetRow(m_graph[5], m_graph[4], m_graphRows);
    default: return -1;
    }
}

int FrequencyFunction::firstTransformRowWithoutError() const
{
    switch (m_transformErrorType) {
    case 1: return firstUnsetRow(m_transform[2], m_transformRows);
    case 2: return firstUnsetRow(m_transform[3], m_transformRows);
    case 3: return firstUnsetRow(m_transform[4], m_transform[5], m_transformRows);
    default: return -1;
    }
}

// ---- From profiles ----------------------------------------------------------------------------

namespace {

// The profile set assigned to the plan, year and stream, and the index station of the reach.
int readProfilesAndStation(std::string_view planName, std::string_view yearName, std::string_view streamName,
                           std::string_view reachName, Wsp& set, double& indexStation, bool needDischarge)
{
    // The cast yields null both when no manager is there and when it is of another type, so one
    // test covers both.
    auto* manager = dynamic_cast<WspAssignManager*>(studyLinks().assignManager(AssignKind::Wsp));
    if (!manager) return failWith(kStatusNotFound);
    int rc = manager->readAssignedByNames(set, planName, yearName, streamName, "", "");
    if (rc != 0) return failWith(rc);
    // Synthetic flows cannot be had from profiles that hold stages alone, while a graph can be
    // built from either kind.
    if (needDischarge && set.getDataType() != 1) return failWith(kStatusNoProfileDischarge);
    if (!needDischarge && set.getDataType() != 0 && set.getDataType() != 1) return failWith(kStatusBadProfile);
    DamageReachList* reaches = studyLinks().reachList();
    DamageReach reach;
    if (!reaches || reaches->readByName(reachName, reach) != 0) return failWith(kStatusUnknownReach);
    indexStation = reach.getStation(DamageReach::kIndex);
    return 0;
}

}  // namespace

int FrequencyFunction::buildSyntheticFromWsp(std::string_view planName, std::string_view yearName,
                                             std::string_view streamName, std::string_view reachName)
{
    Wsp set;
    double station = 0.0;
    int rc = readProfilesAndStation(planName, yearName, streamName, reachName, set, station, true);
    if (rc != 0) return rc;
    // Exceedance probabilities of the 2-, 10- and 100-year events (1 / 0.5, 1 / 0.1 and 1 / 0.01).
    // The search allows a small difference, since decimal fractions such as 0.1 have no exact
    // binary form.
    const double wanted[3] = {0.5, 0.1, 0.01};
    int profiles[3];
    for (int k = 0; k < 3; ++k) {
        profiles[k] = set.probabilities().findWithin(wanted[k], 0.00001);
        if (profiles[k] < 0) return failWith(kStatusProfileNeedsThreeEvents);
    }
    double flows[3];
    for (int k = 0; k < 3; ++k) {
        double stage = 0.0;
        rc = set.getStageAndDischargeAtStation(station, profiles[k], stage, flows[k]);
        if (rc != 0) return rc;
        // A rarer event may not carry less flow, though it may carry the same: 800, 1500, 1500
        // passes and 800, 1500, 1400 does not.
        if (k > 0 && flows[k] < flows[k - 1]) return failWith(kStatusNotMonotonic);
    }
    // The function is changed only once all three flows are known, so a failure above leaves it as
    // it was. The kind has to be set before setSyntheticFlows, which refuses a function that is
    // not analytical.
    m_functionType = kAnalytical;
    m_dataType = kDischarge;
    return setSyntheticFlows(flows);
}

int FrequencyFunction::buildGraphicalFromWsp(std::string_view planName, std::string_view yearName,
                                             std::string_view streamName, std::string_view reachName)
{
    Wsp set;
    double station = 0.0;
    int rc = readProfilesAndStation(planName, yearName, streamName, reachName, set, station, false);
    if (rc != 0) return rc;
    const int profiles = set.getNumProfiles();
    // From here on the old graph, curve and transform are gone, so a later failure leaves a partly
    // filled graph, unlike the synthetic build above.
    rc = allocateGraph(set.getDataType(), profiles);
    if (rc != 0) return rc;
    int result = 0;
    for (int p = 0; p < profiles; ++p) {
        // Profile p becomes row p without sorting, so the set has to run from the most frequent
        // event to the rarest for setGraphRow to accept its rows.
        const double probability = set.probabilities().getProbability(p);
        double stage = 0.0, discharge = 0.0;
        if (set.getDataType() == 1) {
            rc = set.getStageAndDischargeAtStation(station, p, stage, discharge);
            if (rc != 0) return rc;
            m_dataType = kDischarge;
            result = setGraphRow(p, probability, discharge);
            if (result == kStatusNotMonotonic) return result;
        } else {
            rc = set.getStageAtStation(station, p, stage);
            if (rc != 0) return rc;
            m_dataType = kStage;
            result = setGraphRow(p, probability, stage);
        }
    }
    return result;
}
