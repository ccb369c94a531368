/*
 * Holds a levee's paired tables (geotechnical failure, interior-exterior, wave height, wave shape,
 * wave overtopping), checks them and computes error limits for the wave heights. A table's row
 * count has to be set before its rows, since the row methods refuse an index outside that count
 * and a changed count discards the rows already there. The wave-height error type decides which
 * deviation or bound columns are used, in the setters as in the checks. The limit curves live in
 * arrays shared through m_limits, whose addresses go out to the caller. Validation runs the field
 * checks first, then the table checks, then the order of the interior-exterior rows.
 */
#include "Levee.h"

#include "ComputationOptionsSource.h"
#include "ErrorLimits.h"
#include "HostServices.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <new>

namespace {

constexpr const char* kNegativeCountNotice = "Your program has attempted to create a function with a negative row count.";
constexpr const char* kBadTableRowNotice =
    "Your program has referenced an invalid row index in a levee interior-exterior table";
constexpr const char* kBadWaveRowNotice =
    "Your program has referenced an invalid row index in a stage-discharge function.";
constexpr const char* kErrorTypeNotice =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";
constexpr const char* kUniformNotice = "Uniform distribution is not available.  Please call KOV.";

// clear() alone keeps the capacity; shrink_to_fit asks for the memory to be given back as well.
void release(std::vector<double>& column)
{
    column.clear();
    column.shrink_to_fit();
}

}  // namespace

void Levee::clear()
{
    ZbObjectDataLook::clear();
    m_top = kUnset;
    // The counts go to zero together with the columns, because the row checks rely on the counts
    // alone and do not look at the column sizes.
    m_geoRows = m_intExtRows = m_waveRows = m_shapeRows = m_waveIntExtRows = 0;
    m_waveErrorType = kNoError;
    for (auto* c : {&m_geoProbability, &m_geoElevation, &m_exterior, &m_interior, &m_stillwater, &m_waveHeight,
                    &m_waveNormal, &m_waveLogNormal, &m_waveLow, &m_waveHigh, &m_shapeFactor, &m_overtoppingFactor,
                    &m_overtoppingDepth, &m_overtoppingInterior})
        release(*c);
    releaseLimits();
}

// Pointers handed out by computeWaveHeightErrorLimits refer to these arrays and are invalid after
// this call.
void Levee::releaseLimits()
{
    for (auto& array : m_limits) {
        array.clear();
        array.shrink_to_fit();
    }
}

// Sizes the two columns of a table together. The same count leaves the table untouched; a
// different one replaces both columns with unset values, so going from 5 to 6 rows also drops the
// 5 old ones. A negative count is refused without any change.
int Levee::shapeTable(int& count, int rows, std::vector<double>& a, std::vector<double>& b)
{
    if (rows < 0) {
        showNotice(kNegativeCountNotice);
        return failWith(kStatusInvalidArgument);
    }
    if (rows == count) return 0;
    try {
        // Both new columns exist before either old one is swapped out, so the two never differ in
        // length. If memory runs out, the table ends up empty with a count of 0.
        std::vector<double> first(static_cast<std::size_t>(rows), kUnset), second(first);
        a.swap(first);
        b.swap(second);
    } catch (const std::bad_alloc&) {
        release(a);
        release(b);
        count = 0;
        return failWith(kStatusNoMemory);
    }
    count = rows;
    return 0;
}

int Levee::setGeotechRowCount(int rows) { return shapeTable(m_geoRows, rows, m_geoProbability, m_geoElevation); }

int Levee::setInteriorExteriorRowCount(int rows) { return shapeTable(m_intExtRows, rows, m_exterior, m_interior); }

int Levee::setWaveShapeRowCount(int rows) { return shapeTable(m_shapeRows, rows, m_shapeFactor, m_overtoppingFactor); }

int Levee::setWaveInteriorExteriorRowCount(int rows)
{
    return shapeTable(m_waveIntExtRows, rows, m_overtoppingDepth, m_overtoppingInterior);
}

// Rebuilds all six wave-height columns when either the row count or the error type changes, so a
// new error type with the same count also loses the rows. New rows hold 0.0, not the unset value
// that shapeTable uses.
int Levee::setWaveHeightRowCount(int rows, int errorType)
{
    if (rows < 0) return failWith(kStatusInvalidArgument);
    if (rows == m_waveRows && errorType == m_waveErrorType) return 0;
    m_waveErrorType = errorType;
    try {
        const auto n = static_cast<std::size_t>(rows);
        for (auto* c : {&m_stillwater, &m_waveHeight, &m_waveNormal, &m_waveLogNormal, &m_waveLow, &m_waveHigh}) {
            std::vector<double> fresh(n, 0.0);
            c->swap(fresh);
        }
    } catch (const std::bad_alloc&) {
        // The columns are swapped one at a time, so a failure halfway leaves mixed lengths. All
        // six are released and the count is set to 0 to keep the row checks true. The new error
        // type stays.
        for (auto* c : {&m_stillwater, &m_waveHeight, &m_waveNormal, &m_waveLogNormal, &m_waveLow, &m_waveHigh})
            release(*c);
        m_waveRows = 0;
        return failWith(kStatusNoMemory);
    }
    m_waveRows = rows;
    return 0;
}

// Rows count from 0: a table of 3 rows accepts 0 to 2, and an empty table accepts none. A refused
// row shows the notice and gives the status that the caller passes on.
int Levee::checkRow(int row, int count) const
{
    if (row >= 0 && row < count) return 0;
    showNotice(kBadTableRowNotice);
    return failWith(kStatusInvalidArgument);
}

// Returns true for a bad row, the reverse of checkRow, where 0 means good. The status is raised
// here, but the caller has to return the code itself.
bool Levee::badWaveRow(int row) const
{
    if (row >= 0 && row < m_waveRows) return false;
    showNotice(kBadWaveRowNotice);
    failWith(kStatusInvalidArgument);
    return true;
}

// A refused row leaves both outputs as they were; the other row getters do the same.
int Levee::getGeotechRow(int row, double& elevation, double& probability) const
{
    if (const int rc = checkRow(row, m_geoRows)) return rc;
    elevation = m_geoElevation[static_cast<std::size_t>(row)];
    probability = m_geoProbability[static_cast<std::size_t>(row)];
    return 0;
}

int Levee::setGeotechRow(int row, double elevation, double probability)
{
    if (const int rc = checkRow(row, m_geoRows)) return rc;
    m_geoElevation[static_cast<std::size_t>(row)] = elevation;
    m_geoProbability[static_cast<std::size_t>(row)] = probability;
    return 0;
}

int Levee::getInteriorExteriorRow(int row, double& exterior, double& interior) const
{
    if (const int rc = checkRow(row, m_intExtRows)) return rc;
    exterior = m_exterior[static_cast<std::size_t>(row)];
    interior = m_interior[static_cast<std::size_t>(row)];
    return 0;
}

int Levee::setInteriorExteriorRow(int row, double exterior, double interior)
{
    if (const int rc = checkRow(row, m_intExtRows)) return rc;
    m_exterior[static_cast<std::size_t>(row)] = exterior;
    m_interior[static_cast<std::size_t>(row)] = interior;
    return 0;
}

int Levee::getWaveShapeRow(int row, double& shapeFactor, double& overtoppingFactor) const
{
    if (const int rc = checkRow(row, m_shapeRows)) return rc;
    shapeFactor = m_shapeFactor[static_cast<std::size_t>(row)];
    overtoppingFactor = m_overtoppingFactor[static_cast<std::size_t>(row)];
    return 0;
}

int Levee::setWaveShapeRow(int row, double shapeFactor, double overtoppingFactor)
{
    if (const int rc = checkRow(row, m_shapeRows)) return rc;
    m_shapeFactor[static_cast<std::size_t>(row)] = shapeFactor;
    m_overtoppingFactor[static_cast<std::size_t>(row)] = overtoppingFactor;
    return 0;
}

int Levee::getWaveInteriorExteriorRow(int row, double& depth, double& interior) const
{
    if (const int rc = checkRow(row, m_waveIntExtRows)) return rc;
    depth = m_overtoppingDepth[static_cast<std::size_t>(row)];
    interior = m_overtoppingInterior[static_cast<std::size_t>(row)];
    return 0;
}

int Levee::setWaveInteriorExteriorRow(int row, double depth, double interior)
{
    if (const int rc = checkRow(row, m_waveIntExtRows)) return rc;
    m_overtoppingDepth[static_cast<std::size_t>(row)] = depth;
    m_overtoppingInterior[static_cast<std::size_t>(row)] = interior;
    return 0;
}

int Levee::getWaveHeightRow(int row, double& stillwater, double& height) const
{
    if (badWaveRow(row)) return kStatusInvalidArgument;
    stillwater = m_stillwater[static_cast<std::size_t>(row)];
    height = m_waveHeight[static_cast<std::size_t>(row)];
    return 0;
}

int Levee::getWaveHeightRowWithStdDev(int row, double& stillwater, double& height, double& stdDev) const
{
    if (badWaveRow(row)) return kStatusInvalidArgument;
    if (m_waveErrorType != kNormal && m_waveErrorType != kLogNormal) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    const auto r = static_cast<std::size_t>(row);
    stillwater = m_stillwater[r];
    height = m_waveHeight[r];
    // One output serves both deviation types; the error type chooses the column, so the caller has
    // to know the type to interpret the number.
    stdDev = m_waveErrorType == kNormal ? m_waveNormal[r] : m_waveLogNormal[r];
    return 0;
}

int Levee::getWaveHeightRowWithBounds(int row, double& stillwater, double& height, double& low, double& high) const
{
    if (badWaveRow(row)) return kStatusInvalidArgument;
    if (m_waveErrorType != kTriangular) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    const auto r = static_cast<std::size_t>(row);
    stillwater = m_stillwater[r];
    height = m_waveHeight[r];
    low = m_waveLow[r];
    high = m_waveHigh[r];
    return 0;
}

// The meaning of the error arguments depends on the error type: the deviation in firstError for
// normal and log-normal, the lower bound and then the upper bound for triangular. Without an error
// type firstError is not stored.
int Levee::setWaveHeightRowWithErrors(int row, double stillwater, double height, double firstError,
                                      double secondError)
{
    if (badWaveRow(row)) return kStatusInvalidArgument;
    // A second error makes sense only for the triangular type, so others must pass kUnset. The
    // test comes before the first assignment, so a refused call changes nothing in the row.
    if (secondError != kUnset && m_waveErrorType != kTriangular) {
        showNotice(kErrorTypeNotice);
        return failWith(kStatusNotAppropriate);
    }
    const auto r = static_cast<std::size_t>(row);
    m_stillwater[r] = stillwater;
    m_waveHeight[r] = height;
    switch (m_waveErrorType) {
    case kNormal: m_waveNormal[r] = firstError; break;
    case kLogNormal: m_waveLogNormal[r] = firstError; break;
    case kTriangular:
        m_waveLow[r] = firstError;
        m_waveHigh[r] = secondError;
        break;
    case kUniform: showNotice(kUniformNotice); return failWith(kStatusInvalidRecord);
    default: break;
    }
    return 0;
}

// Copies the wave table to single precision, has ERRBND compute four limit curves and hands out
// pointers into m_limits. The levee keeps ownership: the pointers hold until the next call of this
// method or of clear. The count is set even when the call fails and the pointers are null, so the
// status has to be checked first.
int Levee::computeWaveHeightErrorLimits(int& count, const float*& stillwater, const float*& waveHeight,
                                        const float*& curve1, const float*& curve2, const float*& curve3,
                                        const float*& curve4)
{
    count = m_waveRows;
    releaseLimits();
    const auto n = static_cast<std::size_t>(m_waveRows);
    // At least one element, so that ERRBND gets valid addresses for an empty table too.
    const std::size_t size = n > 0 ? n : 1;
    for (auto& array : m_limits) array.assign(size, 0.0f);
    std::vector<float> first(size, 0.0f), second(size, 0.0f), width(size, 0.0f), mode(size, 0.0f);
    for (std::size_t r = 0; r < n; ++r) {
        m_limits[0][r] = static_cast<float>(m_stillwater[r]);
        m_limits[1][r] = static_cast<float>(m_waveHeight[r]);
        switch (m_waveErrorType) {
        case kNormal: first[r] = static_cast<float>(m_waveNormal[r]); break;
        case kLogNormal: first[r] = static_cast<float>(m_waveLogNormal[r]); break;
        case kTriangular:
            // ERRBND takes the upper limits first, the reverse of the order in
            // setWaveHeightRowWithErrors: a row with low 2 and high 5 gives first 5 and second 2.
            first[r] = static_cast<float>(m_waveHigh[r]);
            second[r] = static_cast<float>(m_waveLow[r]);
            break;
        default: break;
        }
    }
    // Cleared before the early returns, so a failed call leaves no pointer to the arrays released
    // above.
    curve1 = curve2 = curve3 = curve4 = nullptr;
    stillwater = waveHeight = nullptr;
    // Without uncertainty the status is a failure code, yet the stillwater and wave-height columns
    // are still handed out if there are rows, so the plain function remains usable. The curves
    // stay null.
    if (m_waveErrorType == kNoError) {
        if (n > 0) {
            stillwater = m_limits[0].data();
            waveHeight = m_limits[1].data();
        }
        return failWith(kStatusNoUncertainty);
    }
    if (m_waveErrorType == kUniform) {
        showNotice(kUniformNotice);
        releaseLimits();
        return failWith(kStatusInvalidRecord);
    }
    int flag = 0;
    const int trace = currentComputationOptions().eadTraceLevel;
    const int type = m_waveErrorType;
    const int rows = m_waveRows;
    const float zero = 0.0f;
    // The wave heights in m_limits[1] are passed directly, so the heights the caller receives are
    // as the routine leaves them. The table's own doubles are not touched.
    ERRBND(flag, trace, type, rows, rows, zero, zero, zero, m_limits[1].data(), first.data(), second.data(),
           width.data(), mode.data(), m_limits[2].data(), m_limits[3].data(), m_limits[4].data(), m_limits[5].data());
    if (flag != 0) {
        releaseLimits();
        return failWith(kStatusNumericsError);
    }
    // Matters for an empty table, where it removes the one placeholder element.
    for (auto& array : m_limits) array.resize(n);
    if (n > 0) {
        stillwater = m_limits[0].data();
        waveHeight = m_limits[1].data();
        curve1 = m_limits[2].data();
        curve2 = m_limits[3].data();
        curve3 = m_limits[4].data();
        curve4 = m_limits[5].data();
    }
    return 0;
}

int Levee::firstGeotechRowOutOfRange() const
{
    // Written as a negated range test so that NaN, for which both comparisons are false, counts as
    // out of range too. Exactly 0 and exactly 1 are accepted.
    return firstRowWhere(m_geoProbability, m_geoRows, [](double p) { return !(p >= 0.0 && p <= 1.0); });
}

// Looks only at the columns the error type uses; a triangular row is tested on both of its bounds.
// The types without such columns give -1, which means that no row was found.
int Levee::firstWaveHeightRowWithoutError() const
{
    switch (m_waveErrorType) {
    case kNormal: return firstUnsetRow(m_waveNormal, m_waveRows);
    case kLogNormal: return firstUnsetRow(m_waveLogNormal, m_waveRows);
    case kTriangular: return firstUnsetRow(m_waveLow, m_waveHigh, m_waveRows);
    default: return -1;
    }
}

// Null for error types that have no deviation column, which lets callers skip the test for
// negative deviations.
const std::vector<double>* Levee::waveDeviations() const
{
    return m_waveErrorType == kNormal ? &m_waveNormal : m_waveErrorType == kLogNormal ? &m_waveLogNormal : nullptr;
}

// Runs its tests in the same order as describeTableFault, so the text describes the fault behind
// the returned status. A new test belongs at the same place in both.
int Levee::checkTables() const
{
    if (firstGeotechRowOutOfRange() >= 0) return failWith(kStatusBadDistribution);
    if (waveDeviations() && firstNegativeSpreadRow(*waveDeviations(), m_waveRows) >= 0)
        return failWith(kStatusBadDistribution);
    if (firstWaveHeightRowWithoutError() >= 0) return failWith(kStatusRecordIncomplete);
    return 0;
}

std::string Levee::describeTableFault() const
{
    // Row numbers in the text start at 1, so index 0 is reported as row 1. An empty text means
    // that no fault was found.
    if (const int row = firstGeotechRowOutOfRange(); row >= 0) {
        const double probability = m_geoProbability[static_cast<std::size_t>(row)];
        // A missing probability also fails the range test, so it is singled out here; otherwise
        // the text would quote the marker as if it were a real probability.
        if (isMissing(probability))
            return "its geotechnical failure function gives no probability in row " + std::to_string(row + 1);
        return "its geotechnical failure probability " + numconv::shortest(probability) + " of row " +
               std::to_string(row + 1) + " lies outside 0 to 1";
    }
    if (waveDeviations())
        if (const int row = firstNegativeSpreadRow(*waveDeviations(), m_waveRows); row >= 0)
            return "its wave-height row " + std::to_string(row + 1) + " holds a standard deviation below 0";
    if (const int row = firstWaveHeightRowWithoutError(); row >= 0)
        return unsetErrorText(m_waveErrorType, row, "wave-height row");
    return {};
}

// Gives a text only for a levee that has a geotechnical function, a known top and no wave-height
// rows; in any other case the text is empty. It is a description only and sets no status.
std::string Levee::describeTopBelowCertainFailure() const
{
    if (m_geoRows < 1 || m_waveRows > 0 || isMissing(m_top)) return {};
    const auto n = static_cast<std::size_t>(m_geoRows);
    if (m_geoElevation.size() < n || m_geoProbability.size() < n) return {};
    const double certain = m_geoElevation[n - 1];
    // A top equal to the last stage gives no text, and neither does a top that is NaN.
    if (!(m_top < certain)) return {};
    // The function's probability at the top: linear between its rows, held before the first.
    double atTop = m_geoProbability[0];
    // With stages 10 and 20 at probabilities 0 and 1, a top of 15 gives 0.5. A single row leaves
    // nothing to interpolate between, so its own probability stands.
    if (n > 1)
        static_cast<void>(TextUtil().interpolate(m_top, static_cast<int>(n), m_geoElevation.data(),
                                                 m_geoProbability.data(), atTop));
    const std::string stage = numconv::shortest(certain);
    return "its top " + numconv::shortest(m_top) + " lies below " + stage +
           ", the last stage of its geotechnical failure function, from which failure is certain: up to " + stage +
           " the expected-annual-damage computation fails the levee with that function's probabilities (" +
           numconv::general(atTop, 4) + " at the top), also where the water stands over the top, and takes the top "
           "only as the target stage";
}

int Levee::validate()
{
    if (const int rc = validateFields()) return rc;
    if (const int rc = checkTables()) return rc;
    // The interior-exterior table is optional: without rows the levee is valid once the field and
    // table checks have passed.
    if (m_intExtRows < 1) return 0;
    const auto n = static_cast<std::size_t>(m_intExtRows);
    if (m_exterior.size() < n || m_interior.size() < n) return failWith(kStatusInvalidRecord);
    // Starting from 0 means the first row is tested as well, so a negative stage there is refused.
    // Equal neighbours are allowed: exterior stages 10, 12, 12 pass, while 10, 12, 11 fail at the
    // third row.
    double previousExterior = 0.0, previousInterior = 0.0;
    for (std::size_t r = 0; r < n; ++r) {
        if (m_exterior[r] < previousExterior || m_interior[r] < previousInterior) return failWith(kStatusInvalidRecord);
        previousExterior = m_exterior[r];
        previousInterior = m_interior[r];
    }
    // The table has to reach the top of the levee: with a last exterior stage of 20, a top of 20
    // passes and a top of 25 does not. The last row holds the highest stage, as the loop has just
    // established.
    if (m_top > m_exterior[n - 1]) return failWith(kStatusRecordIncomplete);
    return 0;
}
