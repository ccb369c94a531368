/*
 * Builds list reports in memory: a caller fixes the row count at construction, fills the rows, and
 * then reads the text back item by item. The base class holds the text columns and the reading
 * position, and nextItem passes each column to the virtual itemText. Derived reports override that
 * to word a stored code or number when it is read, and leave other columns to the base. Call run
 * before reading, since it puts the position back at the first item.
 */
#include "ListReports.h"

#include "StatusCodes.h"
#include "NumberConversion.h"

#include <cstdio>

namespace {

constexpr int kNameChars = 33;
constexpr int kDescriptionChars = 64;
// Stations are printed "%10.3f"; the column is wide enough for any station a study holds, so
// a large station is never shown cut.
constexpr int kStationChars = 48;
constexpr int kBankChars = 11;

// A row outside the vector is ignored. The test for a negative row must come before the cast,
// which would turn -1 into a huge index.
template <class T>
void setValue(std::vector<T>& values, int row, T value)
{
    if (row >= 0 && row < static_cast<int>(values.size())) values[static_cast<std::size_t>(row)] = value;
}

}  // namespace

ListReport::ListReport(int rows, std::initializer_list<int> widths)
{
    m_rowCount = rows > 0 ? rows : 0;
    m_columnCount = static_cast<int>(widths.size());
    m_currentRow = 0;
    m_currentItem = 0;
    m_columns.allocate(m_rowCount, widths);
}

int ListReport::run()
{
    m_currentRow = 0;
    m_currentItem = 0;
    return m_rowCount < 1 ? kStatusFunctionSetIncomplete : kStatusOk;
}

// The position moves on before the text is fetched. After the last column the answer stays null
// until the position is reset, unlike ListQuery, which starts the row again.
const char* ListReport::nextItem()
{
    if (!onRow() || m_currentItem < 0 || m_currentItem >= m_columnCount) return nullptr;
    const int column = m_currentItem++;
    return itemText(column, m_currentRow);
}

// Only ever shrinks the report: from 10 rows, keepRows(7) leaves 7, and a later keepRows(9)
// changes nothing.
void ListReport::keepRows(int rows)
{
    if (rows >= 0 && rows < m_rowCount) m_rowCount = rows;
}

DamageReachListReport::DamageReachListReport(int rows)
    : ListReport(rows, {kNameChars, kNameChars, kStationChars, kStationChars, kBankChars, kStationChars, kDescriptionChars})
{
}

WSPListReport::WSPListReport(int rows) : ListReport(rows, {kNameChars, kDescriptionChars, 0, 0, kNameChars})
{
    // Sized from m_rowCount, which the base has already raised to 0 for a negative count; casting
    // the raw argument would ask for a huge vector.
    m_dataTypes.assign(static_cast<std::size_t>(m_rowCount), 0);
}

void WSPListReport::setDataType(int row, int type) { setValue(m_dataTypes, row, type); }

const char* WSPListReport::itemText(int column, int row)
{
    if (column == kDataType) return m_dataTypes[static_cast<std::size_t>(row)] != 0 ? "Discharge-Probability" : "Stage-Probability";
    if (column == kProfiles) return "8";
    return ListReport::itemText(column, row);
}

FrequencyFunctionListReport::FrequencyFunctionListReport(int rows)
    : ListReport(rows, {kNameChars, kDescriptionChars, 0, kNameChars, kNameChars})
{
    m_functionTypes.assign(static_cast<std::size_t>(m_rowCount), 0);
}

void FrequencyFunctionListReport::setFunctionType(int row, int type) { setValue(m_functionTypes, row, type); }

const char* FrequencyFunctionListReport::itemText(int column, int row)
{
    if (column != kFunctionType) return ListReport::itemText(column, row);
    switch (m_functionTypes[static_cast<std::size_t>(row)]) {
    case 0: return "Unknown";
    case 1: return "Analytical";
    default: return "Graphical";
    }
}

RatingCurveListReport::RatingCurveListReport(int rows) : ListReport(rows, {kNameChars, kDescriptionChars, kNameChars, kNameChars}) {}

LeveeListReport::LeveeListReport(int rows) : ListReport(rows, {kNameChars, 0, kNameChars, kNameChars, kDescriptionChars})
{
    // A row whose elevation is never set prints as "-901.00", padded to ten characters.
    m_elevations.assign(static_cast<std::size_t>(m_rowCount), -901.0);
}

void LeveeListReport::setElevation(int row, double elevation) { setValue(m_elevations, row, elevation); }

const char* LeveeListReport::itemText(int column, int row)
{
    if (column != kElevation) return ListReport::itemText(column, row);
    // The text is kept in a member so that the returned pointer outlives the call; the next
    // elevation read overwrites it.
    m_elevationText = numconv::format("%10.2f", m_elevations[static_cast<std::size_t>(row)]);
    return m_elevationText.c_str();
}

AggregateDamageFunctionListReport::AggregateDamageFunctionListReport(int rows)
    : ListReport(rows, {kNameChars, kNameChars, 0, kNameChars, kNameChars, kDescriptionChars})
{
    m_uncertaintyCodes.assign(static_cast<std::size_t>(m_rowCount), 0);
}

void AggregateDamageFunctionListReport::setUncertaintyCode(int row, int code) { setValue(m_uncertaintyCodes, row, code); }

const char* AggregateDamageFunctionListReport::itemText(int column, int row)
{
    if (column != kUncertainty) return ListReport::itemText(column, row);
    switch (m_uncertaintyCodes[static_cast<std::size_t>(row)]) {
    case 0: return "NE";
    case 1: return "None";
    case 2: return "Normal";
    default: return nullptr;
    }
}
