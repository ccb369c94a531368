/*
 * Holds a stage-discharge curve as parallel columns of stage, flow and error values and derives
 * look-ups, error limits and checks from them. The error is either kept row by row or given once
 * at a single stage (m_useGlobal), and applyGlobalError() spreads the latter over the rows.
 * allocate() sets the row count and error type and must come before the row and column setters,
 * which rely on m_rows. Error limits are computed through callErrorLimits() in single precision.
 * validate() returns the first fault as a code, and describeFault() searches the curve again to
 * put it into words.
 */
#include "RatingCurve.h"

#include "ComputationOptionsSource.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "ErrorLimits.h"
#include "HostServices.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "StudySelection.h"
#include "TextUtil.h"
#include "UnsetValue.h"
#include "Wsp.h"
#include "WspAssignManager.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* kBadRowNotice = "Your program has referenced an invalid row index in a stage-discharge function.";
constexpr const char* kErrorTypeNotice =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";
constexpr const char* kUniformNotice = "Uniform distribution is not available.  Please call KOV.";
constexpr const char* kNoGlobalNotice =
    "Attempt to set global error parameters for stage/discharge curve that does not use a global error";
// Code of a profile set that has no discharges (or none assigned).
constexpr int kStatusProfilesWithoutDischarge = 65;

// The error-limit routine over caller-allocated single-precision arrays: 0, or 6 when it raised
// its flag. The values come back as they went in; the errors of a global type come back derived.
int callErrorLimits(int type, float level, float upper, float lower, std::vector<float>& values,
                    std::vector<float>& first, std::vector<float>& second, std::array<std::vector<float>, 4>& curves)
{
    // An empty curve still hands over one element, because data() of an empty vector may be null.
    // ERRBND gets the real count n, and the extra element is cut off again below.
    const int n = static_cast<int>(values.size());
    const std::size_t size = static_cast<std::size_t>(std::max(n, 1));
    values.resize(size, 0.0f);
    first.resize(size, 0.0f);
    second.resize(size, 0.0f);
    // ERRBND needs these two arrays as well, but nothing reads them afterwards.
    std::vector<float> width(size, 0.0f), mode(size, 0.0f);
    for (auto& curve : curves) curve.assign(size, 0.0f);
    int flag = 0;
    const int trace = currentComputationOptions().eadTraceLevel;
    ERRBND(flag, trace, type, n, n, level, upper, lower, values.data(), first.data(), second.data(), width.data(),
           mode.data(), curves[0].data(), curves[1].data(), curves[2].data(), curves[3].data());
    // Trimmed before the flag is looked at, so the vectors have one entry per row after a failure
    // too.
    const auto count = static_cast<std::size_t>(n);
    values.resize(count);
    first.resize(count);
    second.resize(count);
    for (auto& curve : curves) curve.resize(count);
    return flag != 0 ? failWith(kStatusNumericsError) : 0;
}

}  // namespace

// Copies the rows, the errors and the global values but not m_limits, which holds only results of
// computeErrorLimitCurves() and starts empty in the copy.
RatingCurve::RatingCurve(const RatingCurve& other) : ZbObjectDataLook(other)
{
    m_rows = other.m_rows;
    m_errorType = other.m_errorType;
    m_stage = other.m_stage;
    m_flow = other.m_flow;
    const auto n = static_cast<std::size_t>(m_rows);
    if (m_errorType != kNoError) {
        m_normal = other.m_normal;
        m_logNormal = other.m_logNormal;
        m_low = other.m_low;
        m_high = other.m_high;
        if (m_errorType == kUniform)
            for (int row = 0; row < m_rows; ++row) showNotice(kUniformNotice);
    } else {
        // Without an error type the columns are filled with kUnset instead of copied, so errors
        // left from an earlier type do not travel along. allocate() can leave such values in place
        // when the row count stays the same.
        m_normal.assign(n, kUnset);
        m_logNormal.assign(n, kUnset);
        m_low.assign(n, kUnset);
        m_high.assign(n, kUnset);
    }
    m_useGlobal = other.m_useGlobal;
    m_globalStage = other.m_globalStage;
    m_globalNormal = other.m_globalNormal;
    m_globalLogNormal = other.m_globalLogNormal;
    m_globalLow = other.m_globalLow;
    m_globalHigh = other.m_globalHigh;
}

RatingCurve& RatingCurve::operator=(const RatingCurve& other)
{
    if (this != &other) {
        // The full copy is made first, so running out of memory while the columns are copied
        // leaves this curve as it was. From then on the columns are only moved.
        RatingCurve copy(other);
        ZbObjectDataLook::operator=(copy);
        m_rows = copy.m_rows;
        m_errorType = copy.m_errorType;
        m_stage = std::move(copy.m_stage);
        m_flow = std::move(copy.m_flow);
        m_normal = std::move(copy.m_normal);
        m_logNormal = std::move(copy.m_logNormal);
        m_low = std::move(copy.m_low);
        m_high = std::move(copy.m_high);
        m_useGlobal = copy.m_useGlobal;
        m_globalStage = copy.m_globalStage;
        m_globalNormal = copy.m_globalNormal;
        m_globalLogNormal = copy.m_globalLogNormal;
        m_globalLow = copy.m_globalLow;
        m_globalHigh = copy.m_globalHigh;
        // The old limits were computed from the rows just replaced.
        releaseLimits();
    }
    return *this;
}

void RatingCurve::clear()
{
    ZbObjectDataLook::clear();
    m_useGlobal = 0;
    m_errorType = kNoError;
    m_globalStage = kUnset;
    m_rows = 0;
    // clear() alone keeps the capacity; shrink_to_fit() asks for the memory to be given back as
    // well.
    for (auto* column : {&m_stage, &m_flow, &m_normal, &m_logNormal, &m_low, &m_high}) {
        column->clear();
        column->shrink_to_fit();
    }
    releaseLimits();
}

// Ends the pointers computeErrorLimitCurves() gave out, so no caller may still be using them.
void RatingCurve::releaseLimits()
{
    for (auto& array : m_limits) {
        array.clear();
        array.shrink_to_fit();
    }
}

// Takes the error type in every case but replaces the columns only when the row count changes. A
// curve of 9 rows allocated again with 9 keeps its stages, flows and errors; with 10 it loses them
// all, as nothing is carried over.
int RatingCurve::allocate(int rows, int errorType)
{
    m_errorType = errorType;
    if (rows == m_rows) return 0;
    if (rows < 0) rows = 0;
    try {
        const auto n = static_cast<std::size_t>(rows);
        // All six are built before the first swap, so the columns change length together. Stage
        // and flow start unset, which firstRowNotRising() reports until they are filled, while the
        // errors start at zero.
        std::vector<double> stage(n, kUnset), flow(n, kUnset), normal(n, 0.0), logNormal(n, 0.0), low(n, 0.0),
            high(n, 0.0);
        m_stage.swap(stage);
        m_flow.swap(flow);
        m_normal.swap(normal);
        m_logNormal.swap(logNormal);
        m_low.swap(low);
        m_high.swap(high);
    } catch (const std::bad_alloc&) {
        // A failed allocation leaves an empty curve, not the earlier one. With m_rows at 0,
        // badRow() then refuses every row.
        for (auto* column : {&m_stage, &m_flow, &m_normal, &m_logNormal, &m_low, &m_high}) column->clear();
        m_rows = 0;
        return failWith(kStatusNoMemory);
    }
    m_rows = rows;
    return 0;
}

// To be called before a column is indexed by row, because operator[] of a vector checks nothing
// itself.
bool RatingCurve::badRow(int row) const
{
    if (row >= 0 && row < m_rows) return false;
    showNotice(kBadRowNotice);
    return true;
}

int RatingCurve::getRow(int row, double& stage, double& flow) const
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    const auto r = static_cast<std::size_t>(row);
    stage = m_stage[r];
    flow = m_flow[r];
    return 0;
}

// The outputs are written only after both tests have passed, so after a failure the caller's
// variables keep their values.
int RatingCurve::getRowWithStdDev(int row, double& stage, double& flow, double& stdDev) const
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    const auto r = static_cast<std::size_t>(row);
    if (m_errorType != kNormal && m_errorType != kLogNormal) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    stage = m_stage[r];
    flow = m_flow[r];
    stdDev = m_errorType == kNormal ? m_normal[r] : m_logNormal[r];
    return 0;
}

// The limits are stages themselves, not distances from the stage: a row at 100 may have 98.5 and
// 102.
int RatingCurve::getRowWithBounds(int row, double& stage, double& flow, double& low, double& high) const
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    if (m_errorType != kTriangular) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    const auto r = static_cast<std::size_t>(row);
    stage = m_stage[r];
    flow = m_flow[r];
    low = m_low[r];
    high = m_high[r];
    return 0;
}

// firstError is the deviation of a normal or log-normal curve but the lower limit of a triangular
// one. Only the triangular type may bring a secondError; the others must get kUnset there, since
// even 0.0 counts as a value and is refused. Without an error type firstError is dropped.
int RatingCurve::setRowWithErrors(int row, double stage, double flow, double firstError, double secondError)
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    if (secondError != kUnset && m_errorType != kTriangular) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    const auto r = static_cast<std::size_t>(row);
    m_stage[r] = stage;
    m_flow[r] = flow;
    switch (m_errorType) {
    case kNormal: m_normal[r] = firstError; break;
    case kLogNormal: m_logNormal[r] = firstError; break;
    case kTriangular:
        m_low[r] = firstError;
        m_high[r] = secondError;
        break;
    default: break;
    }
    return 0;
}

// values must hold m_rows entries, as no length comes with the pointer, and must not point into
// the column itself, which assign() does not allow. A null pointer sets every row to fill.
void RatingCurve::setColumn(std::vector<double>& column, const double* values, double fill)
{
    const auto n = static_cast<std::size_t>(m_rows);
    if (values)
        column.assign(values, values + n);
    else
        column.assign(n, fill);
}

void RatingCurve::setStageColumn(const double* values)
{
    // Null leaves the column alone here and in setFlowColumn(), whereas the four error setters
    // below take null to mean that every row is unset.
    if (values) setColumn(m_stage, values, kUnset);
}
void RatingCurve::setFlowColumn(const double* values)
{
    if (values) setColumn(m_flow, values, kUnset);
}
void RatingCurve::setNormalColumn(const double* values) { setColumn(m_normal, values, kUnset); }
void RatingCurve::setLogNormalColumn(const double* values) { setColumn(m_logNormal, values, kUnset); }
void RatingCurve::setLowColumn(const double* values) { setColumn(m_low, values, kUnset); }
void RatingCurve::setHighColumn(const double* values) { setColumn(m_high, values, kUnset); }

// The row count goes out twice, in rows and as the result, so the result is not a status code.
int RatingCurve::getColumns(int& rows, const double*& stage, const double*& flow, const double*& normal,
                            const double*& logNormal, const double*& low, const double*& high) const
{
    rows = m_rows;
    stage = getStageColumn();
    flow = getFlowColumn();
    normal = getNormalColumn();
    logNormal = getLogNormalColumn();
    low = getLowColumn();
    high = getHighColumn();
    return m_rows;
}

// Stores the five values and nothing else. m_useGlobal and the error type stay as they are and
// still decide whether and how the values are used.
void RatingCurve::setGlobalValues(double stage, double normal, double logNormal, double low, double high)
{
    m_globalStage = stage;
    m_globalNormal = normal;
    m_globalLogNormal = logNormal;
    m_globalLow = low;
    m_globalHigh = high;
}

// Unsets the errors first, so nothing of an earlier type remains. A normal error of 0.5 ends up in
// both the normal and the low member, because validate() tests the low one for every type.
// secondError counts only for a triangular curve.
int RatingCurve::setGlobalError(int errorType, double stage, double firstError, double secondError)
{
    m_useGlobal = 1;
    m_errorType = errorType;
    m_globalStage = stage;
    m_globalNormal = m_globalLogNormal = m_globalLow = m_globalHigh = kUnset;
    switch (errorType) {
    case kNormal:
        m_globalNormal = firstError;
        m_globalLow = firstError;
        break;
    case kLogNormal:
        m_globalLogNormal = firstError;
        m_globalLow = firstError;
        break;
    case kTriangular:
        m_globalLow = firstError;
        m_globalHigh = secondError;
        break;
    // By now the curve has taken the uniform type and lost its global errors, so a caller that
    // carries on after this code holds a curve that validate() refuses.
    case kUniform: showNotice(kUniformNotice); return failWith(kStatusBadDistribution);
    default: break;
    }
    return 0;
}

// Takes the values of all types and keeps those of the given one. Unlike setGlobalError(), it
// leaves the members of the other types as they were.
int RatingCurve::setAll(int errorType, double stage, double normal, double logNormal, double low, double high)
{
    m_useGlobal = 1;
    m_errorType = errorType;
    m_globalStage = stage;
    // As with setGlobalError, the global low also holds the deviation of types 1 and 2, which is
    // what validation looks for: a curve read back or imported validates as it was saved.
    switch (errorType) {
    case kNormal:
        m_globalNormal = normal;
        m_globalLow = normal;
        break;
    case kLogNormal:
        m_globalLogNormal = logNormal;
        m_globalLow = logNormal;
        break;
    case kTriangular:
        m_globalLow = low;
        m_globalHigh = high;
        break;
    case kUniform: showNotice(kUniformNotice); return failWith(kStatusBadDistribution);
    default: break;
    }
    return 0;
}

int RatingCurve::getGlobalStdDev(double& stage, double& stdDev) const
{
    if (!m_useGlobal) {
        showNotice(kNoGlobalNotice);
        return failWith(kStatusGlobalErrorOnCoordinate);
    }
    if (m_errorType != kNormal && m_errorType != kLogNormal) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    stage = m_globalStage;
    stdDev = m_errorType == kNormal ? m_globalNormal : m_globalLogNormal;
    return 0;
}

// The error type is not looked at. After setGlobalError() with a normal or log-normal type, low
// brings back the deviation and high is kUnset.
int RatingCurve::getGlobalBounds(double& stage, double& low, double& high) const
{
    if (!m_useGlobal) {
        showNotice(kNoGlobalNotice);
        return failWith(kStatusGlobalErrorOnCoordinate);
    }
    stage = m_globalStage;
    low = m_globalLow;
    high = m_globalHigh;
    return 0;
}

// Writes only the outputs that belong to the curve's error type. A caller must give the others a
// value of its own before reading them.
int RatingCurve::getGlobalError(double& stage, double& normal, double& logNormal, double& low, double& high) const
{
    if (!m_useGlobal) {
        showNotice(kNoGlobalNotice);
        return failWith(kStatusGlobalErrorOnCoordinate);
    }
    stage = m_globalStage;
    switch (m_errorType) {
    case kNormal: normal = m_globalNormal; return 0;
    case kLogNormal: logNormal = m_globalLogNormal; return 0;
    case kTriangular:
        low = m_globalLow;
        high = m_globalHigh;
        return 0;
    default: showNotice(kErrorTypeNotice); return failWith(kStatusNotAppropriate);
    }
}

// Works out an error for each row from the global one and writes it into the row columns.
// m_useGlobal is left as it is, so the checks that ask for it still treat the curve as one with a
// global error.
int RatingCurve::applyGlobalError()
{
    if (m_errorType == kUniform) {
        showNotice(kUniformNotice);
        return failWith(kStatusBadDistribution);
    }
    // A curve without an error type has nothing to spread, and that counts as success.
    if (m_errorType < kNormal || m_errorType > kTriangular) return 0;
    const auto n = static_cast<std::size_t>(m_rows);
    // The numerics work in single precision on copies; the curve's own stages stay as stored.
    std::vector<float> stages(n), first(n, 0.0f), second(n, 0.0f);
    for (std::size_t r = 0; r < n; ++r) stages[r] = static_cast<float>(m_stage[r]);
    float upper = 0.0f, lower = 0.0f;
    // A single deviation travels in the upper argument with lower at zero; only the triangular
    // type fills both.
    switch (m_errorType) {
    case kNormal: upper = static_cast<float>(m_globalNormal); break;
    case kLogNormal: upper = static_cast<float>(m_globalLogNormal); break;
    case kTriangular:
        upper = static_cast<float>(m_globalHigh);
        lower = static_cast<float>(m_globalLow);
        break;
    default: break;
    }
    std::array<std::vector<float>, 4> curves;
    // Adding 4 selects the global form of the type, for which the errors of the rows come back
    // derived from the one given. computeErrorLimitCurves() passes the plain type when the errors
    // are kept by row. A failure returns before a row is changed.
    if (const int rc = callErrorLimits(m_errorType + 4, static_cast<float>(m_globalStage), upper, lower, stages, first,
                                       second, curves))
        return rc;
    for (std::size_t r = 0; r < n; ++r) {
        switch (m_errorType) {
        case kNormal: m_normal[r] = first[r]; break;
        case kLogNormal: m_logNormal[r] = first[r]; break;
        case kTriangular:
            // Triangular errors come back as distances, the upper one in first. A stage of 100
            // with 2 and 1.5 gets the limits 102 and 98.5. They are added to the stored stage, not
            // to its single-precision copy.
            m_high[r] = m_stage[r] + first[r];
            m_low[r] = m_stage[r] - second[r];
            break;
        default: break;
        }
    }
    return 0;
}

// Hands out pointers into m_limits, where element 0 holds the stages, 1 the flows and 2 to 5 the
// four curves. The curve keeps ownership, and the pointers last until the next call, clear(), an
// assignment to the curve or its end.
int RatingCurve::computeErrorLimitCurves(int& count, const float*& flow, const float*& stage, const float*& curve1,
                                         const float*& curve2, const float*& curve3, const float*& curve4)
{
    releaseLimits();
    count = m_rows;
    const auto n = static_cast<std::size_t>(m_rows);
    std::vector<float>& stages = m_limits[0];
    std::vector<float>& flows = m_limits[1];
    stages.resize(n);
    flows.resize(n);
    std::vector<float> first(n, 0.0f), second(n, 0.0f);
    for (std::size_t r = 0; r < n; ++r) {
        stages[r] = static_cast<float>(m_stage[r]);
        flows[r] = static_cast<float>(m_flow[r]);
        // With a global error first and second stay zero, since callErrorLimits() brings them back
        // derived.
        if (m_useGlobal) continue;
        switch (m_errorType) {
        case kNormal: first[r] = static_cast<float>(m_normal[r]); break;
        case kLogNormal: first[r] = static_cast<float>(m_logNormal[r]); break;
        case kTriangular:
            // Here the limits go in as stages, upper before lower, whereas applyGlobalError() gets
            // distances back.
            first[r] = static_cast<float>(m_high[r]);
            second[r] = static_cast<float>(m_low[r]);
            break;
        default: break;
        }
    }
    // An empty curve gives null pointers together with a count of 0.
    flow = flows.empty() ? nullptr : flows.data();
    stage = stages.empty() ? nullptr : stages.data();
    // Must run after the last change to m_limits, since assigning to a vector can move its memory.
    // With atStage set, all four pointers lead to the stages instead of the curves.
    auto pointCurves = [&](bool atStage) {
        for (int k = 0; k < 4; ++k) {
            std::vector<float>& curve = m_limits[static_cast<std::size_t>(2 + k)];
            const float* p = atStage ? stage : (curve.empty() ? nullptr : curve.data());
            (k == 0 ? curve1 : k == 1 ? curve2 : k == 2 ? curve3 : curve4) = p;
        }
    };
    if (m_errorType == kNoError) {
        // The limits then coincide with the curve itself, so a caller that goes on despite the
        // status still has usable pointers.
        pointCurves(true);
        return failWith(kStatusNoUncertainty);
    }
    // Filled before the calculation, so that a uniform type or a failed call leaves unset values,
    // one per row, instead of empty arrays.
    for (int k = 0; k < 4; ++k) m_limits[static_cast<std::size_t>(2 + k)].assign(n, static_cast<float>(kUnset));
    if (m_errorType == kUniform) {
        showNotice(kUniformNotice);
        pointCurves(false);
        return failWith(kStatusBadDistribution);
    }
    // A copy, because callErrorLimits() resizes the vector it is given, which could move the
    // memory that stage already points to.
    std::vector<float> values = stages;
    std::array<std::vector<float>, 4> curves;
    int rc = 0;
    if (m_useGlobal) {
        float upper = 0.0f, lower = 0.0f;
        if (m_errorType == kNormal) upper = static_cast<float>(m_globalNormal);
        if (m_errorType == kLogNormal) upper = static_cast<float>(m_globalLogNormal);
        if (m_errorType == kTriangular) {
            upper = static_cast<float>(m_globalHigh);
            lower = static_cast<float>(m_globalLow);
        }
        rc = callErrorLimits(m_errorType + 4, static_cast<float>(m_globalStage), upper, lower, values, first, second,
                             curves);
    } else {
        // Errors kept by row need no level or global limits, so these go in as zero.
        rc = callErrorLimits(m_errorType, 0.0f, 0.0f, 0.0f, values, first, second, curves);
    }
    if (rc == 0)
        for (int k = 0; k < 4; ++k) m_limits[static_cast<std::size_t>(2 + k)] = curves[static_cast<std::size_t>(k)];
    pointCurves(false);
    return rc;
}

int RatingCurve::stageAtFlow(double flow, double& stage) const
{
    // Too few rows count as success here, with an unset stage. A caller that has to tell the two
    // apart uses stageAtFlowChecked(), which returns -1.
    if (m_rows < 2) {
        stage = kUnset;
        return 0;
    }
    TextUtil util;
    // Two rows or more, checked above: the look-up fails only for fewer (outside the table it
    // holds the end value).
    static_cast<void>(util.interpolate(flow, m_rows, m_flow.data(), m_stage.data(), stage));
    return 0;
}

int RatingCurve::stageAtFlowChecked(double flow, double& stage) const
{
    if (m_rows < 2) {
        stage = kUnset;
        return -1;
    }
    return stageAtFlow(flow, stage);
}

// The same look-up as stageAtFlow() with the two columns exchanged, but with -1 for a curve of
// fewer than two rows.
int RatingCurve::flowAtStage(double stage, double& flow) const
{
    if (m_rows < 2) {
        flow = kUnset;
        return -1;
    }
    TextUtil util;
    // Two rows or more, checked above: the look-up fails only for fewer (outside the table it
    // holds the end value).
    static_cast<void>(util.interpolate(stage, m_rows, m_stage.data(), m_flow.data(), flow));
    return 0;
}

// The order of the tests matters: column lengths are settled before rows are read, and the first
// fault decides the code. A curve with both a missing error and a falling flow reports only the
// missing error.
int RatingCurve::validate()
{
    const int base = validateFields();
    if (base != 0) return base;
    if (m_rows < 1) return failWith(kStatusRecordIncomplete);
    const auto n = static_cast<std::size_t>(m_rows);
    if (m_stage.size() < n || m_flow.size() < n) return failWith(kStatusNoMemory);
    if (m_useGlobal) {
        // One test of the low member covers all three types, because setGlobalError() and setAll()
        // store a deviation there too. Only the triangular type needs the high one as well.
        if (m_globalStage == kUnset || m_globalLow == kUnset) return failWith(kStatusRecordIncomplete);
        if (m_errorType == kTriangular && m_globalHigh == kUnset) return failWith(kStatusRecordIncomplete);
    } else {
        // Only the columns of the curve's own error type have to be full length.
        if ((m_errorType == kNormal && m_normal.size() < n) || (m_errorType == kLogNormal && m_logNormal.size() < n) ||
            (m_errorType == kTriangular && (m_low.size() < n || m_high.size() < n)))
            return failWith(kStatusNoMemory);
    }
    if (m_errorType == kUniform) {
        showNotice(kUniformNotice);
        return failWith(kStatusInvalidRecord);
    }
    if (const int rc = checkSpreads()) return rc;
    if (firstRowWithoutError() >= 0) return failWith(kStatusRecordIncomplete);
    if (firstRowNotRising() >= 0) return failWith(kStatusInvalidRecord);
    if (firstRowOutsideLimits() >= 0) return failWith(kStatusTriangularModeOutside);
    return 0;
}

int RatingCurve::checkSpreads() const
{
    if (m_errorType != kNormal && m_errorType != kLogNormal) return 0;
    // The global low holds the deviation of a curve read back; the typed member that of one set.
    const double global = m_errorType == kNormal ? m_globalNormal : m_globalLogNormal;
    if (m_useGlobal && (isNegativeSpread(m_globalLow) || isNegativeSpread(global)))
        return failWith(kStatusBadDistribution);
    // The row column is tested for a global curve too, as applyGlobalError() may have filled it.
    const std::vector<double>& spreads = m_errorType == kNormal ? m_normal : m_logNormal;
    if (firstNegativeSpreadRow(spreads, m_rows) >= 0) return failWith(kStatusBadDistribution);
    return 0;
}

int RatingCurve::firstRowWithoutError() const
{
    // A global error needs no values in the rows; validate() tests its members instead.
    if (m_useGlobal) return -1;
    switch (m_errorType) {
    case kNormal: return firstUnsetRow(m_normal, m_rows);
    case kLogNormal: return firstUnsetRow(m_logNormal, m_rows);
    case kTriangular: return firstUnsetRow(m_low, m_high, m_rows);
    default: return -1;
    }
}

int RatingCurve::firstRowOutsideLimits() const
{
    if (m_useGlobal || m_errorType != kTriangular) return -1;
    // The leading :: picks the free function of the same name. Without it the name would mean this
    // member, which takes no arguments.
    return ::firstRowOutsideLimits(m_stage, m_low, m_high, m_rows);
}

std::string RatingCurve::describeRowOutsideLimits(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    // A row outside the curve or its columns gives an empty text. Rows count from 0 in the code
    // and from 1 in the text.
    if (row < 0 || row >= m_rows || std::min({m_stage.size(), m_low.size(), m_high.size()}) <= r) return {};
    return "its stage " + numconv::shortest(m_stage[r]) + " of row " + std::to_string(row + 1) +
           " lies outside its triangular limits " + numconv::shortest(m_low[r]) + " to " +
           numconv::shortest(m_high[r]);
}

// Row 0 is compared with kUnset and each later row with the one before, so the same test finds a
// value that is unset and one that does not rise. Stages 10, 12, 13 with flows 0, 500, 400 give
// row 2 and byStage false. When every row rises the result is -1 and byStage is not written.
int RatingCurve::firstRowNotRising(bool* byStage) const
{
    // The shortest column bounds the loop, so the check can run before the lengths are known to
    // match.
    const std::size_t n = std::min({m_stage.size(), m_flow.size(), static_cast<std::size_t>(std::max(m_rows, 0))});
    for (std::size_t r = 0; r < n; ++r) {
        const double stageBefore = r == 0 ? kUnset : m_stage[r - 1];
        const double flowBefore = r == 0 ? kUnset : m_flow[r - 1];
        const bool stageRises = m_stage[r] > stageBefore;
        if (stageRises && m_flow[r] > flowBefore) continue;
        // Where both columns fail in the same row, the stage is the one named.
        if (byStage) *byStage = !stageRises;
        return static_cast<int>(r);
    }
    return -1;
}

std::string RatingCurve::describeRowNotRising(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (row < 0 || row >= m_rows || std::min(m_stage.size(), m_flow.size()) <= r) return {};
    bool byStage = false;
    // The scan runs again to learn which column failed. Only the first failing row gets a text; a
    // later one gets none, even if it does not rise either.
    if (firstRowNotRising(&byStage) != row) return {};
    const char* what = byStage ? "stage" : "flow";
    const std::vector<double>& column = byStage ? m_stage : m_flow;
    // Row 0 has no row above it, so it can fail only by a value not above kUnset. Leaving here
    // also keeps the index r - 1 below from running under 0. With the flows 0, 500, 400 the longer
    // text reads "its flow 400 of row 3 is not above the flow 500 of row 2".
    if (row == 0 || isMissing(column[r])) return "its row " + std::to_string(row + 1) + " gives no " + what;
    return std::string("its ") + what + " " + numconv::shortest(column[r]) + " of row " + std::to_string(row + 1) +
           " is not above the " + what + " " + numconv::shortest(column[r - 1]) + " of row " + std::to_string(row) +
           ", and its " + what + "s must rise from row to row";
}

// Finds the row again from the curve as it is now, so the curve must not change between validate()
// and this call. Each search counts only for its own code, and a code without a matching row gets
// the general status text.
std::string RatingCurve::describeFault(int code) const
{
    if (const int row = firstRowWithoutError(); code == kStatusRecordIncomplete && row >= 0)
        return unsetErrorText(m_errorType, row);
    // validate() gives this code for a uniform type as well, and before it compares rows, so such
    // a curve must not be blamed on a row.
    if (const int row = firstRowNotRising(); code == kStatusInvalidRecord && m_errorType != kUniform && row >= 0)
        return describeRowNotRising(row);
    if (const int row = firstRowOutsideLimits(); code == kStatusTriangularModeOutside && row >= 0)
        return describeRowOutsideLimits(row);
    // The caller ends the sentence.
    std::string text(statusCodeText(code));
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Row 0 takes the invert with flow 0 and profile p goes into row p + 1, so 8 profiles make 9 rows.
// The profile set and the reach are found before allocate(), so a failure up to there leaves the
// curve as it was, while a later one leaves it partly filled. That the rows rise is tested by
// validate(), not here.
int RatingCurve::buildFromProfiles(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                   std::string_view reachName)
{
    // The cast gives null for a missing manager and for one of another class. Both end in the same
    // code as a set that cannot be read or has a data type other than 1.
    auto* profiles = dynamic_cast<WspAssignManager*>(studyLinks().assignManager(AssignKind::Wsp));
    Wsp set;
    if (!profiles || profiles->readAssignedByNames(set, planName, yearName, streamName, "", "") != 0 ||
        set.getDataType() != 1)
        return failWith(kStatusProfilesWithoutDischarge);

    DamageReachList* reaches = studyLinks().reachList();
    const int streamId = studyIdByName(StudyList::Stream, streamName);
    const int reachId = studyReachIdByName(reachName, streamName, streamId);
    DamageReach reach;
    if (!reaches || reachId < 0 || reaches->readById(reachId, reach) != 0) return failWith(kStatusUnknownReach);
    const double station = reach.getStation(DamageReach::kIndex);

    const int count = set.getNumProfiles();
    // The curve starts without an error type, and clearing m_useGlobal below keeps an earlier
    // global error from staying in force.
    if (const int rc = allocate(count + 1, kNoError)) return rc;
    m_useGlobal = 0;
    double invert = kUnset;
    if (const int rc = set.getInvertAtStation(station, invert)) return rc;
    // The rows were made above for the invert and every profile.
    static_cast<void>(setRowWithErrors(0, invert, 0.0, kUnset, kUnset));
    for (int p = 0; p < count; ++p) {
        double stage = kUnset, discharge = kUnset;
        if (const int rc = set.getStageAndDischargeAtStation(station, p, stage, discharge)) return rc;
        static_cast<void>(setRowWithErrors(p + 1, stage, discharge, kUnset, kUnset));
    }
    return 0;
}
