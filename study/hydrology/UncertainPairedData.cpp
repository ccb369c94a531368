/*
 * Holds a paired table of stage and damage whose error columns are chosen by an error type, and
 * offers row access, interpolation, sampling, checking and printing. Rows must exist before they
 * are filled: allocate sets the type and fills the columns with starting values, and the setters
 * then copy into them. m_rows, not the length of a column, decides which entries count.
 * m_errorType holds the type as asked for and steers row access and checks, while m_routine holds
 * the type that interpolation and draws really use. The two differ for type 4 and for unknown
 * types, where m_routine is 0. A finished table should pass checkTable, since the row setters
 * accept values in any order.
 */
#include "UncertainPairedData.h"

#include "ComputationOptionsSource.h"
#include "FrequencyStatisticsCalls.h"
#include "HostServices.h"
#include "ImportExportOptions.h"
#include "IntervalLocator.h"
#include "StatusCodes.h"
#include "UnsetValue.h"

#include <algorithm>
#include <iomanip>
#include <new>
#include <sstream>
#include <string>

namespace {
constexpr const char* kInvalidRow = "Your program has referenced an invalid row index in a damage function.";
constexpr const char* kWrongErrorType =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";
constexpr const char* kUniformNotAvailable = "Uniform distribution is not available.  Please call KOV.";
}  // namespace

// Type 1 is one of the table's types.
UncertainPairedData::UncertainPairedData() { static_cast<void>(setErrorType(1)); }

// Delegates to the default constructor first, so the assignment works on a complete, empty table
// rather than on members without a state.
UncertainPairedData::UncertainPairedData(const UncertainPairedData& other) : UncertainPairedData() { *this = other; }

UncertainPairedData& UncertainPairedData::operator=(const UncertainPairedData& other)
{
    // Needed because allocate refills the columns with starting values; assigning a table to
    // itself would wipe its data before the copy loop read it.
    if (this == &other) return *this;
    // The other table's rows and type were taken by it already; a table without room is left empty.
    static_cast<void>(allocate(other.m_rows, other.m_errorType));
    // Copied after allocate, which sets the routine and resets the type and limits of the
    // distribution through setErrorType.
    m_routine = other.m_routine;
    m_distribution = other.m_distribution;
    // Bounded by this table's own row count, which is 0 when memory ran out, so no entry of an
    // unallocated column is touched. The text helpers and the column-width state are not copied.
    for (int r = 0; r < m_rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        m_x[i] = other.m_x[i];
        m_y[i] = other.m_y[i];
        m_normal[i] = other.m_normal[i];
        m_logNormal[i] = other.m_logNormal[i];
        m_low[i] = other.m_low[i];
        m_high[i] = other.m_high[i];
    }
    return *this;
}

void UncertainPairedData::clear()
{
    for (auto* c : {&m_x, &m_y, &m_normal, &m_logNormal, &m_low, &m_high}) {
        c->clear();
        // clear() on a vector keeps its capacity; shrink_to_fit asks for the memory back as well.
        c->shrink_to_fit();
    }
    m_rows = 0;
    m_errorType = 0;
}

int UncertainPairedData::setNumRows(int rows)
{
    // Types 0 to 4 are kept and anything else falls back to normal: 7 becomes 1. After clear() the
    // type is 0, so new rows then come without an error column in use.
    const int type = m_errorType < 0 || m_errorType > 4 ? 1 : m_errorType;
    return allocate(rows, type);
}

// The type is set before the count is examined, so a refused negative count leaves the old rows in
// place under the new type. Running out of memory instead empties the table through clear().
int UncertainPairedData::allocate(int rows, int errorType)
{
    // The type is kept whatever it is; setErrorType has told of one the table cannot use.
    static_cast<void>(setErrorType(errorType));
    if (rows < 0) {
        showNotice("Your program has attempted to create a function with a negative row count.");
        return failWith(kStatusInvalidArgument);
    }
    const auto n = static_cast<std::size_t>(rows);
    try {
        for (auto* c : {&m_x, &m_y, &m_normal, &m_logNormal, &m_low, &m_high}) c->resize(n);
    } catch (const std::bad_alloc&) {
        clear();
        return failWith(kStatusNoMemory);
    }
    // The count changes only once all six columns have their new length, which keeps m_rows from
    // exceeding the size of a column.
    m_rows = rows;
    // Existing rows are reset too, so resizing does not preserve data. Since x starts unset,
    // firstRowWithoutValues finds a row that was never filled; y and the normal deviation start at
    // 0 and would not reveal it.
    for (std::size_t i = 0; i < n; ++i) {
        m_x[i] = kUnsetValue;
        m_y[i] = 0.0;
        m_normal[i] = 0.0;
        m_logNormal[i] = kUnsetValue;
        m_low[i] = kUnsetValue;
        m_high[i] = kUnsetValue;
    }
    return 0;
}

// The array must hold at least m_rows values. Without one the whole table drops to zero rows, and
// the setters called afterwards copy nothing until rows are allocated again.
void UncertainPairedData::setXValues(const double* values)
{
    if (m_rows <= 0 || !values) {
        m_rows = 0;
        return;
    }
    copyColumn(m_x, values, kUnsetValue);
}

// Has the same effect on the row count as setXValues: a missing y array also discards the x values
// already stored, because they are no longer counted.
void UncertainPairedData::setYValues(const double* values)
{
    if (m_rows <= 0 || !values) {
        m_rows = 0;
        return;
    }
    copyColumn(m_y, values, kUnsetValue);
}

// Writes the first m_rows entries, from the array or, when it is null, from the fill value. A
// column is lengthened if needed but not shortened, so entries past m_rows may remain and must not
// be read as rows.
void UncertainPairedData::copyColumn(std::vector<double>& column, const double* values, double fill)
{
    if (static_cast<int>(column.size()) < m_rows) column.resize(static_cast<std::size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r) column[static_cast<std::size_t>(r)] = values ? values[r] : fill;
}

void UncertainPairedData::setNormalStdDevs(const double* values) { copyColumn(m_normal, values, kUnsetValue); }
void UncertainPairedData::setLogNormalStdDevs(const double* values) { copyColumn(m_logNormal, values, kUnsetValue); }
void UncertainPairedData::setTriangularLows(const double* values) { copyColumn(m_low, values, kUnsetValue); }
void UncertainPairedData::setTriangularHighs(const double* values) { copyColumn(m_high, values, kUnsetValue); }

// Copies only the columns that the error type uses; the others keep what allocate put there. A
// type 1 table therefore has -901 in both triangular columns. When allocate fails nothing is
// copied, and as no status is returned, the caller has to look at the table itself, for instance
// with checkTable.
void UncertainPairedData::setTable(int rows, int errorType, const double* x, const double* y, const double* normal,
                                   const double* logNormal, const double* lows, const double* highs)
{
    if (allocate(rows, errorType) != 0) return;
    setXValues(x);
    setYValues(y);
    // Follows the x and y setters on purpose: if either array was missing, m_rows is 0 by now and
    // the error setters store nothing.
    switch (errorType) {
    case 1:
        setNormalStdDevs(normal);
        break;
    case 2:
        setLogNormalStdDevs(logNormal);
        break;
    case 3:
        setTriangularLows(lows);
        setTriangularHighs(highs);
        break;
    case 4:
        showNotice(kWrongErrorType);
        break;
    default:
        break;
    }
}

// Keeps m_errorType, m_routine and the distribution in step for types 0 to 3. The type is stored
// even when it is refused, so checks on m_errorType must allow for values outside 0 to 4.
int UncertainPairedData::setErrorType(int errorType)
{
    m_errorType = errorType;
    if (errorType >= 0 && errorType <= 3) {
        m_distribution.setType(errorType);
        m_routine = errorType;
        m_distribution.setLimits(kLowerLimit, kUpperLimit);
        return 0;
    }
    // The table goes on reporting type 4, so the row methods with a standard deviation or bounds
    // refuse it, while interpolation and draws run as type 0, without error parameters. The result
    // is still 0; the notice is the only sign here.
    if (errorType == 4) {
        showNotice(kUniformNotAvailable);
        m_distribution.setType(0);
        m_routine = 0;
        m_distribution.setLimits(kLowerLimit, kUpperLimit);
        return 0;
    }
    // Interpolation yields y alone from now on; the distribution keeps its earlier type and
    // limits.
    m_routine = 0;
    return failWith(kStatusBadDistribution);
}

// Returns true for a row outside 0 to m_rows - 1, after telling the user. With 3 rows, 0 to 2 pass
// and 3 is refused; an empty table refuses every index.
bool UncertainPairedData::badRow(int row) const
{
    if (row >= 0 && row < m_rows) return false;
    showNotice(kInvalidRow);
    return true;
}

int UncertainPairedData::getRow(int row, double& x, double& y) const
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    x = m_x[static_cast<std::size_t>(row)];
    y = m_y[static_cast<std::size_t>(row)];
    return 0;
}

// x and y are filled before the type is examined, so they hold the row even when the type has no
// standard deviation and a status is returned. For type 0 the caller's stdDev is left as it was.
int UncertainPairedData::getRowWithStdDev(int row, double& x, double& y, double& stdDev) const
{
    const int rc = getRow(row, x, y);
    if (rc != 0) return rc;
    const auto i = static_cast<std::size_t>(row);
    switch (m_errorType) {
    case 0:
        return 0;
    case 1:
        stdDev = m_normal[i];
        return 0;
    case 2:
        stdDev = m_logNormal[i];
        return 0;
    default:
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
}

// Type 0 succeeds without touching low and high, so callers should give them a value beforehand,
// as writeStageDamageTable does with -901.
int UncertainPairedData::getRowWithBounds(int row, double& x, double& y, double& low, double& high) const
{
    const int rc = getRow(row, x, y);
    if (rc != 0) return rc;
    const auto i = static_cast<std::size_t>(row);
    if (m_errorType >= 1 && m_errorType <= 3) {
        low = m_low[i];
        high = m_high[i];
    } else if (m_errorType == 4) {
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
    return 0;
}

int UncertainPairedData::setRow(int row, double x, double y)
{
    if (badRow(row)) return failWith(kStatusInvalidArgument);
    m_x[static_cast<std::size_t>(row)] = x;
    m_y[static_cast<std::size_t>(row)] = y;
    return 0;
}

// Stores x and y before looking at the type; a refusal for type 3 or 4 therefore comes after the
// row has already changed.
int UncertainPairedData::setRowWithStdDev(int row, double x, double y, double stdDev)
{
    const int rc = setRow(row, x, y);
    if (rc != 0) return rc;
    switch (m_errorType) {
    case 0:
        return 0;
    case 1:
        m_normal[static_cast<std::size_t>(row)] = stdDev;
        return 0;
    case 2:
        m_logNormal[static_cast<std::size_t>(row)] = stdDev;
        return 0;
    default:
        showNotice(kWrongErrorType);
        return failWith(kStatusNotAppropriate);
    }
}

// The meaning of the two parameters depends on the type: types 1 and 2 take first as the standard
// deviation and ignore second, and type 3 takes them as low and high. Other types store x and y
// only and still return 0.
int UncertainPairedData::setRowWithErrors(int row, double x, double y, double first, double second)
{
    const int rc = setRow(row, x, y);
    if (rc != 0) return rc;
    const auto i = static_cast<std::size_t>(row);
    switch (m_errorType) {
    case 1:
        m_normal[i] = first;
        break;
    case 2:
        m_logNormal[i] = first;
        break;
    case 3:
        m_low[i] = first;
        m_high[i] = second;
        break;
    default:
        break;
    }
    return 0;
}

int UncertainPairedData::interpolate(double x, double& y) const
{
    if (m_rows < 2) {
        y = kUnsetValue;
        return -1;
    }
    // Two rows or more, checked above: the look-up fails only for fewer.
    static_cast<void>(m_sharedText->interpolate(x, m_rows, m_x.data(), m_y.data(), y));
    return 0;
}

// Finds the two rows around x once and applies the same fraction to y and to each error column, so
// the parameters belong to the same point as y. One row is enough here, whereas interpolate needs
// two. An empty table gives y -901 and both parameters 0.
void UncertainPairedData::interpolateByType(double x, double& y, double& first, double& second) const
{
    first = 0.0;
    second = 0.0;
    if (m_rows < 1) {
        y = kUnsetValue;
        return;
    }
    int lower = 0, upper = 0;
    const double f = IntervalLocator::locateIn(m_rows, m_x.data(), x, lower, upper);
    // Linear between the two rows: with damages 100 and 200 and f = 0.25 the result is 100 + 100 *
    // 0.25 = 125.
    auto at = [&](const std::vector<double>& c) {
        const double a = c[static_cast<std::size_t>(lower)];
        return a + (c[static_cast<std::size_t>(upper)] - a) * f;
    };
    y = at(m_y);
    // Switches on m_routine rather than m_errorType, so a type 4 table yields y with both
    // parameters at 0.
    switch (m_routine) {
    case 1:
        first = at(m_normal);
        break;
    case 2:
        first = at(m_logNormal);
        break;
    case 3:
        first = at(m_low);
        second = at(m_high);
        break;
    default:
        break;
    }
}

// The interpolated y and parameters go to the distribution in the order interpolateByType gives
// them: one standard deviation and 0 for types 1 and 2, low and high for type 3.
double UncertainPairedData::sampleValue(double x)
{
    double y = 0.0, first = 0.0, second = 0.0;
    interpolateByType(x, y, first, second);
    return m_distribution.sampleWithParameters(y, first, second);
}

// Returns 0 whatever happens; stdDev is written only for types 1 and 2, and an empty table shows
// itself by y being -901.
int UncertainPairedData::interpolateWithStdDev(double x, double& y, double& stdDev) const
{
    double first = 0.0, second = 0.0;
    interpolateByType(x, y, first, second);
    if (m_errorType == 1 || m_errorType == 2) stdDev = first;
    return 0;
}

int UncertainPairedData::interpolateWithBounds(double x, double& y, double& low, double& high) const
{
    double first = 0.0, second = 0.0;
    interpolateByType(x, y, first, second);
    if (m_errorType == 3) {
        low = first;
        high = second;
    }
    return 0;
}

// Tests run from structure to content: column sizes first, because the later tests index up to
// m_rows, then the type, missing values, spreads and order. The first failure decides the status.
// A table without rows passes.
int UncertainPairedData::checkTable() const
{
    if (m_rows > 0) {
        const auto n = static_cast<std::size_t>(m_rows);
        if (m_x.size() < n || m_y.size() < n || (m_errorType != 0 && m_low.size() < n) ||
            (m_errorType == 3 && m_high.size() < n)) {
            showNotice("Your program has an improperly allocated damage function");
            return failWith(kStatusInvalidRecord);
        }
        if (m_errorType == 4) {
            showNotice(kUniformNotAvailable);
            return failWith(kStatusBadDistribution);
        }
        // An unset damage (or stage) would be taken as -901 and interpolated as one.
        if (firstRowWithoutValues() >= 0) return failWith(kStatusRecordIncomplete);
        // Runs before the search for missing errors, so a table with both a negative deviation and
        // an unset one reports the bad distribution.
        if (const int rc = checkSpreads()) return rc;
        if (firstRowWithoutError() >= 0) return failWith(kStatusRecordIncomplete);
    }
    double previousX = kUnsetValue;
    double previousY = kUnsetValue;
    for (int r = 0; r < m_rows; ++r) {
        const double x = m_x[static_cast<std::size_t>(r)];
        const double y = m_y[static_cast<std::size_t>(r)];
        // x must rise strictly while y may stay level: stages 10, 11 with damages 5, 5 pass, but
        // stages 10, 10 fail. Writing the test as !(x > previousX) also refuses an x that is not a
        // number.
        if (!(x > previousX) || y < previousY) return failWith(kStatusNotMonotonic);
        previousX = x;
        previousY = y;
    }
    return 0;
}

int UncertainPairedData::checkSpreads() const
{
    if (m_errorType != 1 && m_errorType != 2) return 0;
    const std::vector<double>& spreads = m_errorType == 1 ? m_normal : m_logNormal;
    if (firstNegativeSpreadRow(spreads, m_rows) >= 0) return failWith(kStatusBadDistribution);
    return 0;
}

// Looks only at the columns the type uses, so unset entries in the others do not make a table
// incomplete. For type 3 both limits are needed in each row.
int UncertainPairedData::firstRowWithoutError() const
{
    switch (m_errorType) {
    case 1: return firstUnsetRow(m_normal, m_rows);
    case 2: return firstUnsetRow(m_logNormal, m_rows);
    case 3: return firstUnsetRow(m_low, m_high, m_rows);
    default: return -1;
    }
}

int UncertainPairedData::firstRowWithoutValues() const { return firstUnsetRow(m_x, m_y, m_rows); }

// Converts the table to float columns for the numerics, which return four curves around the
// median. The results describe the rows as stored, without interpolation.
int UncertainPairedData::computeErrorLimitCurves(int& count, std::vector<float>& x, std::vector<float>& median,
                                                 std::array<std::vector<float>, 4>& curves) const
{
    const int n = m_rows;
    count = n;
    x.assign(m_x.begin(), m_x.begin() + n);
    median.assign(m_y.begin(), m_y.begin() + n);
    // The status is not 0 here although all outputs are filled: the curves equal the median, so
    // the caller can still plot or store them.
    if (m_errorType == 0) {
        for (auto& curve : curves) curve = median;
        return failWith(kStatusNoUncertainty);
    }
    std::vector<float> first(static_cast<std::size_t>(n), 0.0f), second(static_cast<std::size_t>(n), 0.0f);
    for (int r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        switch (m_errorType) {
        case 1:
            first[i] = static_cast<float>(m_normal[i]);
            break;
        case 2:
            first[i] = static_cast<float>(m_logNormal[i]);
            // A log-normal median has to be above zero, so a damage of 0 is passed on as 0.000001.
            // The change is made in the returned median, not in the table.
            if (median[i] < 1.0e-6f) median[i] = 1.0e-6f;
            break;
        case 3:
            // The high limit goes first and the low second, the reverse of the order in
            // interpolateByType; swapping them would hand the limits over the wrong way round.
            first[i] = static_cast<float>(m_high[i]);
            second[i] = static_cast<float>(m_low[i]);
            break;
        default:
            break;
        }
    }
    if (m_errorType < 1 || m_errorType > 3) {
        showNotice(kWrongErrorType);
        x.clear();
        median.clear();
        for (auto& curve : curves) curve.clear();
        return failWith(kStatusNotAppropriate);
    }
    const int rc = callErrorBand(currentComputationOptions().eadTraceLevel, m_errorType, median, first, second, curves);
    if (rc != 0) {
        x.clear();
        median.clear();
        return rc;
    }
    return 0;
}

namespace {

std::string fixedText(double value, int decimals)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << value;
    return s.str();
}

// Pads on the left: "12.5" in a width of 7 gets three spaces. Text that is already as wide or
// wider is returned whole, so a long number shifts its line instead of losing digits.
std::string rightAligned(const std::string& text, int width)
{
    return static_cast<int>(text.size()) >= width ? text : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

// Gathers the rows into work columns, marks falling values, then prints one of two layouts: padded
// columns when blankFlag is set, otherwise fields split by the separator. Probabilities and flows
// appear only in the second. The table is printed as it stands, without calling checkTable.
int UncertainPairedData::writeStageDamageTable(std::ostream& out, std::string_view plan, std::string_view year,
                                               std::string_view stream, std::string_view reach,
                                               std::string_view category, std::string_view component,
                                               const double* probabilities, const double* flows)
{
    ImportExportOptions options;
    int blankFlag = 0;
    char separator = '\t';
    options.getSeparator(blankFlag, separator);

    const auto n = static_cast<std::size_t>(m_rows > 0 ? m_rows : 0);
    // Starting at -901 means that a value the error type does not supply stays recognisable as
    // unset.
    std::vector<double> wx(n, kUnsetValue), wy(n, kUnsetValue), w3(n, kUnsetValue), w4(n, kUnsetValue);
    for (std::size_t i = 0; i < n; ++i) {
        const int r = static_cast<int>(i);
        switch (m_errorType) {
        case 0:
            // Every row of the table is read within its count.
            static_cast<void>(getRow(r, wx[i], wy[i]));
            break;
        case 1:
        case 2:
            static_cast<void>(getRowWithStdDev(r, wx[i], wy[i], w3[i]));
            break;
        case 3:
            static_cast<void>(getRowWithBounds(r, wx[i], wy[i], w3[i], w4[i]));
            break;
        default:
            showNotice(kUniformNotAvailable);
            break;
        }
    }
    std::vector<char> markX(n, ' '), markY(n, ' ');
    // Starting far below -901 keeps the first row unmarked even when its values are unset.
    double previousX = -1.0e30, previousY = -1.0e30;
    for (std::size_t i = 0; i < n; ++i) {
        // Each value is compared with the row just before it, not with the highest so far: stages
        // 10, 5, 6 mark only the 5. The tolerance ignores tiny drops, so 10 followed by 9.99995
        // stays unmarked. Equal values are not marked either, though checkTable refuses them for
        // x.
        if (wx[i] < previousX - 0.0001) markX[i] = '^';
        if (wy[i] < previousY - 0.0001) markY[i] = '^';
        previousX = wx[i];
        previousY = wy[i];
    }

    const std::string title = "Stored Stage-Damage-Uncertainty Function In Data Base";
    const std::string_view names[6] = {plan, year, stream, reach, category, component};
    if (blankFlag) {
        m_columnWidth.reset();
        // In these calls the third argument equals the number of decimals printed further down (2
        // for stage, 1 for damage, 7 for a log-normal deviation), so the two should be changed
        // together.
        const int widthX = m_columnWidth.fit(4, 3, 2, m_rows, wx.data());
        const int widthY = m_columnWidth.fit(7, 3, 1, m_rows, wy.data());
        int width3 = 7, width4 = 7;
        switch (m_errorType) {
        case 0:
        case 1:
            width3 = m_columnWidth.fit(7, 3, 1, m_rows, w3.data());
            width4 = m_columnWidth.fit(7, 3, 1, m_rows, w4.data());
            break;
        case 2:
            width3 = m_columnWidth.fit(1, 3, 7, m_rows, w3.data());
            width4 = m_columnWidth.fit(1, 3, 7, m_rows, w4.data());
            break;
        case 3:
            width3 = m_columnWidth.fit(7, 3, 2, m_rows, w3.data());
            width4 = m_columnWidth.fit(7, 3, 2, m_rows, w4.data());
            break;
        default:
            m_columnWidth.reset();
            break;
        }
        const char* labels[6] = {"Plan.........", "Year.........", "Stream.......",
                                 "Reach........", "Damage Cat...", "Component...."};
        out << "\n\n" << std::string(61, '-') << "\n" << title << "\n";
        for (int k = 0; k < 6; ++k) out << labels[k] << names[k] << "\n";
        out << "\n" << rightAligned("Index", 5) << rightAligned("Stage", widthX) << rightAligned("Damage", widthY);
        if (m_errorType == 1 || m_errorType == 2)
            out << rightAligned("Std Dev", width3);
        else if (m_errorType == 3)
            out << rightAligned("ErrorLow", width3) << rightAligned("ErrorHigh", width4);
        out << "\n";
        for (std::size_t i = 0; i < n; ++i) {
            // The mark after a number takes up one character of the next column, hence the width
            // less one: with widthY 7 the stage mark and 6 characters of damage fill the 7 under
            // the heading. ErrorHigh follows no mark and keeps its full width.
            out << rightAligned(std::to_string(i + 1), 5) << rightAligned(fixedText(wx[i], 2), widthX) << markX[i]
                << rightAligned(fixedText(wy[i], 1), widthY - 1) << markY[i];
            if (m_errorType == 1)
                out << rightAligned(fixedText(w3[i], 1), width3 - 1);
            else if (m_errorType == 2)
                out << rightAligned(fixedText(w3[i], 7), width3 - 1);
            else if (m_errorType == 3)
                out << rightAligned(fixedText(w3[i], 2), width3 - 1) << rightAligned(fixedText(w4[i], 2), width4);
            out << "\n";
        }
        return 0;
    }

    const char* labels[6] = {"Plan", "Year", "Stream", "Reach", "Damage Cat", "Component"};
    const char s = separator;
    out << "\n\n" << std::string(45, '=') << "\n" << title << "\n";
    for (int k = 0; k < 6; ++k) out << labels[k] << s << names[k] << "\n";
    out << "\n" << s << s << "Index" << s << "Prob" << s << "Flow" << s << "Stage" << s << "Damage";
    if (m_errorType == 1 || m_errorType == 2)
        out << s << "Std Dev";
    else if (m_errorType == 3)
        out << s << "ErrorLow" << s << "ErrorHigh";
    out << "\n";
    for (std::size_t i = 0; i < n; ++i) {
        // The two leading separators match those in the heading and keep the columns aligned. A
        // missing probability or flow array prints -901 in each row. The mark, or a blank, is
        // joined to the stage and damage fields without a separator, so a reader of these fields
        // must expect one trailing character.
        out << s << s << (i + 1) << s << fixedText(probabilities ? probabilities[i] : kUnsetValue, 10) << s
            << fixedText(flows ? flows[i] : kUnsetValue, 10) << s << fixedText(wx[i], 10) << markX[i] << s
            << fixedText(wy[i], 10) << markY[i];
        if (m_errorType == 1 || m_errorType == 2)
            out << s << fixedText(w3[i], 10);
        else if (m_errorType == 3)
            out << s << fixedText(w3[i], 10) << s << fixedText(w4[i], 10);
        out << "\n";
    }
    return 0;
}
