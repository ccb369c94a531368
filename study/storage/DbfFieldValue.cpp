/*
 * Carries one value at a time between the program and the current record of a database table,
 * converting it by the field's type letter and, for memo fields, by the memo kind. A field is
 * defined, then bound to an open table; without a handle, reads and writes leave the record alone.
 * Tables of numbers live in one flat vector with a flag telling whether it runs by rows or by
 * columns, and the text, the raw bytes and the work tables are derived from it. Setters fill that
 * vector, a read replaces it, and a write checks the value before it forms the memo bytes again.
 */
#include "DbfFieldValue.h"

#include "FileOutStream.h"
#include "MemoGridText.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>

namespace {

// Memo tables are stored little-endian whatever the machine.
template <typename U>
void appendLittleEndian(std::string& bytes, U bits)
{
    // The lowest byte goes first through shifts, so the machine's own byte order plays no part.
    // The single 1.0 has the bits 0x3F800000 and is stored as 00 00 80 3F.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <typename U>
U readLittleEndian(const char* bytes)
{
    U bits = 0;
    // Each byte passes through unsigned char, since a negative char would be sign-extended and set
    // all the higher bits. The widening to U comes before the shift, so that a shift of 56 for the
    // last byte of a double stays within the type.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bits |= static_cast<U>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return bits;
}

// The integer part of a double, held within int range.
int integerPart(double value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it; it
    // becomes 0 here.
    if (std::isnan(value))
        return 0;
    const double cut = std::trunc(value);
    // A cast of a double outside int range is undefined, so the limits are returned instead: 3e9
    // gives 2147483647, while -2.7 is simply cut to -2.
    if (cut >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(cut);
}

// Matters where long is wider than int: a value beyond int range stops at the nearest limit
// instead of wrapping to an unrelated number.
int clampToInt(long value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string paddedOrEmpty(std::string_view text, int width)
{
    // An unset name or description stays empty instead of turning into a run of blanks.
    if (text.empty())
        return {};
    return padded(text, width + 1);
}

std::size_t cellCount(int rows, int columns)
{
    // A zero or negative dimension counts as no cells, which keeps a negative number from becoming
    // a huge unsigned size.
    if (rows < 1 || columns < 1)
        return 0;
    // Both factors are widened before the product, because 50000 x 50000 already exceeds the range
    // of int.
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

} // namespace

DbfFieldValue::DbfFieldValue() = default;

// ---- Definition ---------------------------------------------------------------------------

void DbfFieldValue::define(std::string_view name, char type, int length, int decimals,
                           std::string_view description, int memoKind)
{
    setName(name);
    m_type = type;
    m_length = static_cast<short>(length);
    m_decimals = static_cast<short>(decimals);
    setDescription(description);
    m_memoKind = memoKind;
}

void DbfFieldValue::setName(std::string_view name) { m_name = paddedOrEmpty(name, kNameWidth); }

void DbfFieldValue::setDescription(std::string_view description)
{
    m_description = paddedOrEmpty(description, kDescriptionWidth);
}

FIELD4* DbfFieldValue::bind(DATA4* table)
{
    // The name is kept blank-padded, so the padding is cut from a copy before the lookup. An
    // unnamed field or a null table drops any earlier handle and leaves the field unbound.
    std::string name = m_name;
    trimTrailingBlanks(name);
    m_handle = (table != nullptr && !name.empty()) ? d4field(table, name.c_str()) : nullptr;
    return m_handle;
}

const FIELD4INFO& DbfFieldValue::fillFieldInfo()
{
    // The description points into m_name's own buffer, so it is filled afresh at each call; a
    // later setName can leave the pointer of an earlier result dangling.
    m_info.name = m_name.c_str();
    m_info.type = static_cast<short>(m_type);
    m_info.len = static_cast<unsigned short>(m_length);
    m_info.dec = static_cast<unsigned short>(m_decimals);
    m_info.nulls = 0;
    return m_info;
}

std::string DbfFieldValue::definitionLine(int index) const
{
    std::string name = m_name;
    trimTrailingBlanks(name);
    // The index counts from 0 and the printed number from 1: a default field named ID at index 0
    // gives 1, ID, N, 10 and 0.
    return std::to_string(index + 1) + '\t' + name + '\t' + std::string(1, m_type) + '\t' +
           std::to_string(m_length) + '\t' + std::to_string(m_decimals) + '\t';
}

void DbfFieldValue::writeDefinitionLine(FileOutStream& stream, int index) const
{
    stream.writeLine(definitionLine(index));
}

// ---- Resets -------------------------------------------------------------------------------

void DbfFieldValue::clearTables()
{
    // Rows and columns are cleared along with the values, so a caller that still needs them, as
    // readMemo does for raw tables, must save them first.
    m_text.clear();
    m_grid.clear();
    m_workColumnMajor.clear();
    m_workRowMajor.clear();
    m_intGrid.clear();
    m_raw.clear();
    m_valueCount = 0;
    m_byteSize = 0;
    m_rows = 0;
    m_columns = 0;
    m_columnsFilled = 0;
    m_columnMajor = false;
}

void DbfFieldValue::resetFields()
{
    // The field is unbound too and needs bind or setHandle before it can reach a record again.
    m_handle = nullptr;
    m_info = FIELD4INFO{};
    m_name.clear();
    m_description.clear();
    m_type = 'N';
    m_length = 10;
    m_decimals = 0;
    m_memoKind = kMemoText;
    m_fieldNumber = -1;
    resetValue();
}

void DbfFieldValue::resetValue()
{
    clearTables();
    m_doubleValue = kUnsetValue;
    m_logical = 'T';
    m_intValue = 0;
}

// ---- Plain values -------------------------------------------------------------------------

void DbfFieldValue::setInt(int value)
{
    m_intValue = value;
    // A numeric field with decimals is written from the double value.
    m_doubleValue = value;
    // With type N, isStorable and writeToRecord choose between the integer and the double by the
    // number of decimals, which is why both are set.
    m_type = 'N';
}

void DbfFieldValue::setLong(long value)
{
    setInt(clampToInt(value));
    m_valueCount = 0;
}

void DbfFieldValue::setDouble(double value)
{
    m_doubleValue = value;
    // The type must become F: an N field without decimals would write m_intValue, which is not
    // updated here.
    m_type = 'F';
}

void DbfFieldValue::setLogical(char letter)
{
    m_logical = (letter == 'T' || letter == 'Y' || letter == 't' || letter == 'y') ? 'T' : 'F';
    m_type = 'L';
}

void DbfFieldValue::setText(std::string_view text)
{
    std::string copy(text);  // the text may be this field's own buffer
    m_text.swap(copy);
}

// The address points into this object. Text may move when it is next changed, and for a memo table
// read from a record the text is empty, so the numbers must be taken from the grid getters.
const void* DbfFieldValue::getValuePtr() const
{
    switch (m_type) {
    case 'B':
    case 'b':
    case 'C':
    case 'M':
        return m_text.c_str();
    case 'F':
        return &m_doubleValue;
    case 'L':
        return &m_logical;
    case 'N':
        return &m_intValue;
    default:
        return nullptr;
    }
}

// ---- Tables -------------------------------------------------------------------------------

void DbfFieldValue::holdRowMajor(const double* values, int rows, int columns)
{
    clearTables();
    const std::size_t n = cellCount(rows, columns);
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    // The table counts as full, so a later addColumnBlock adds nothing until initGrid starts a new
    // one. Null values give a table of zeros of the size asked for.
    m_columnsFilled = m_columns;
    m_columnMajor = false;
    if (values != nullptr && n > 0)
        m_grid.assign(values, values + n);
    else
        m_grid.assign(n, 0.0);
    m_valueCount = static_cast<int>(n);
}

void DbfFieldValue::holdColumnMajor(const double* values, int rows, int columns)
{
    // Nothing is reordered here: the values must already run column after column, and only the
    // flag tells the two layouts apart.
    holdRowMajor(values, rows, columns);
    m_columnMajor = true;
}

void DbfFieldValue::formRawBytes()
{
    m_raw.clear();
    // Going through the column-major copy gives the same bytes whichever way the table is held. It
    // also overwrites the work table that getGridColumnMajor hands out by reference.
    const std::vector<double>& byColumns = getGridColumnMajor();
    for (double value : byColumns)
        appendLittleEndian(m_raw, std::bit_cast<std::uint64_t>(value));
    m_byteSize = static_cast<int>(m_raw.size());
}

std::string DbfFieldValue::tableText() const
{
    MemoGridText grid;
    if (m_columnMajor)
        return grid.formatColumns(m_grid.data(), m_rows, m_columns);
    return grid.formatRows(m_grid.data(), m_rows, m_columns);
}

void DbfFieldValue::setGridByRows(const double* values, int rows, int columns)
{
    // Raw kinds are stored by columns, so the cells are reordered first. In a table of 2 rows and
    // 3 columns, row 0 column 1 moves from index 0 * 3 + 1 = 1 to index 0 + 1 * 2 = 2.
    if (m_memoKind >= kMemoRawDoubles) {
        std::vector<double> byColumns(cellCount(rows, columns));
        if (values != nullptr)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    byColumns[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * rows] =
                        values[static_cast<std::size_t>(r) * columns + c];
        setRawValues(byColumns.data(), rows, columns);
        return;
    }
    holdRowMajor(values, rows, columns);
    m_text = tableText();
}

void DbfFieldValue::setGridByColumns(const double* values, int rows, int columns)
{
    if (m_memoKind >= kMemoRawDoubles) {
        setRawValues(values, rows, columns);
        return;
    }
    MemoGridText grid;
    const std::vector<double> byRows = grid.setTransposed(rows, columns, values);
    // An empty transposition is passed on as null, which makes holdRowMajor fill the table with
    // zeros instead of copying from an empty vector.
    holdRowMajor(byRows.empty() ? nullptr : byRows.data(), rows, columns);
    m_text = tableText();
}

void DbfFieldValue::setGridFromColumns(int rows, std::initializer_list<const double*> columns)
{
    // The columns are counted before the table is sized, since initGrid needs the final width.
    // Each array must hold at least `rows` values and must not belong to this field's own tables,
    // which initGrid clears before they are copied.
    std::vector<const double*> present;
    for (const double* column : columns) {
        if (column == nullptr)
            break;
        present.push_back(column);
    }
    initGrid(rows, static_cast<int>(present.size()));
    for (const double* column : present)
        addColumnBlock(1, column);
    buildGridText();
}

void DbfFieldValue::initGrid(int rows, int columns)
{
    clearTables();
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_grid.assign(cellCount(rows, columns), kUnsetValue);
    // The count covers the whole table from the start, including columns not yet filled; those
    // keep the unset marker and appear with it in the text.
    m_valueCount = static_cast<int>(m_grid.size());
    m_columnsFilled = 0;
    m_columnMajor = false;
}

void DbfFieldValue::addColumns(std::initializer_list<const double*> columns)
{
    for (const double* column : columns) {
        if (column == nullptr)
            break;
        addColumnBlock(1, column);
    }
}

void DbfFieldValue::addColumnBlock(int count, const double* values)
{
    // The index below is that of a table held by rows, so a table held by columns is left alone.
    if (values == nullptr || m_columnMajor)
        return;
    // Columns beyond the table's width are dropped. With 3 rows, 4 columns and 1 column filled, a
    // block of 2 puts its second column into column 2: row 1 goes from values[1 * 3 + 1] to
    // m_grid[1 * 4 + 2].
    for (int k = 0; k < count && m_columnsFilled < m_columns; ++k, ++m_columnsFilled)
        for (int r = 0; r < m_rows; ++r)
            m_grid[static_cast<std::size_t>(r) * m_columns + m_columnsFilled] =
                values[static_cast<std::size_t>(k) * m_rows + r];
}

const std::string& DbfFieldValue::buildGridText()
{
    // The text is a snapshot: columns added afterwards show in it only after another call, whereas
    // writeToRecord formats a text table from the grid itself.
    m_text = tableText();
    return m_text;
}

void DbfFieldValue::setRawValues(const double* values, int rows, int columns)
{
    if (values == nullptr || cellCount(rows, columns) == 0) {
        m_raw.clear();
        m_byteSize = 0;
        return;
    }
    // This must precede formRawBytes, because it clears the old bytes and installs the values from
    // which the new ones are formed.
    holdColumnMajor(values, rows, columns);
    formRawBytes();
}

const std::vector<double>& DbfFieldValue::getGridWithSize(int& rows, int& columns) const
{
    rows = m_rows;
    columns = m_columns;
    return m_grid;
}

const std::vector<double>& DbfFieldValue::getGridColumnMajor()
{
    if (m_columnMajor) {
        m_workColumnMajor = m_grid;
    } else {
        // Row 1 column 2 of a table with 3 rows and 4 columns moves from 1 * 4 + 2 = 6 to 1 + 2 *
        // 3 = 7. The returned reference is to a shared work table that the next call overwrites.
        m_workColumnMajor.assign(m_grid.size(), 0.0);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                m_workColumnMajor[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * m_rows] =
                    m_grid[static_cast<std::size_t>(r) * m_columns + c];
    }
    return m_workColumnMajor;
}

const std::vector<double>& DbfFieldValue::getGridRowMajor()
{
    if (!m_columnMajor) {
        m_workRowMajor = m_grid;
    } else {
        MemoGridText grid;
        m_workRowMajor = grid.setTransposed(m_rows, m_columns, m_grid.data());
    }
    return m_workRowMajor;
}

std::vector<double> DbfFieldValue::getGridColumn(int column) const
{
    std::vector<double> values;
    // The size test matters after a raw memo proved too short: rows and columns are still set
    // then, but the grid is empty. Such a table, like a column out of range, gives an empty
    // result.
    if (column < 0 || column >= m_columns || m_grid.size() < cellCount(m_rows, m_columns))
        return values;
    values.reserve(static_cast<std::size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r)
        values.push_back(m_columnMajor
                             ? m_grid[static_cast<std::size_t>(r) + static_cast<std::size_t>(column) * m_rows]
                             : m_grid[static_cast<std::size_t>(r) * m_columns + column]);
    return values;
}

void DbfFieldValue::allocateGrids(int rows, int columns)
{
    // Only the work tables are sized; the held table and its rows and columns stay as they are.
    m_workColumnMajor.assign(cellCount(rows, columns), 0.0);
    m_workRowMajor.assign(cellCount(rows, columns), 0.0);
}

// ---- Record access ------------------------------------------------------------------------

void DbfFieldValue::readMemo()
{
    const char* bytes = f4memoPtr(m_handle);
    // A null pointer is recorded as a failed read and then treated as a memo of length 0, so a
    // stored empty memo and an unreadable one differ only by this flag.
    m_readFailed = bytes == nullptr;
    const std::size_t length = bytes != nullptr ? f4memoLen(m_handle) : 0;
    switch (m_memoKind) {
    case kMemoText:
        m_text.assign(bytes != nullptr ? bytes : "", length);
        break;
    case kMemoTextTable: {
        MemoGridText grid;
        int rows = 0;
        int columns = 0;
        const std::vector<double> values =
            grid.parse(std::string_view(bytes != nullptr ? bytes : "", length), rows, columns);
        // This also empties m_text; a later write forms the text again from the grid.
        holdColumnMajor(values.data(), rows, columns);
        break;
    }
    case kMemoRawDoubles:
    case kMemoRawSingles:
    case kMemoRawInts: {
        // The memo does not carry its size: the owner set rows and columns beforehand. A memo
        // shorter than that table is not read: the table stays empty (value count 0).
        const int rows = m_rows;
        const int columns = m_columns;
        const std::size_t n = cellCount(rows, columns);
        const std::size_t width = m_memoKind == kMemoRawDoubles ? 8 : 4;
        // Rows, columns and byte size are saved because holdColumnMajor clears them all.
        const int byteSize = m_byteSize;
        // Dividing the length avoids an overflow in n * width. For 3 x 2 doubles, a memo of 50
        // bytes gives 50 / 8 = 6 and fits, with the 2 spare bytes ignored; 47 bytes give 5 and do
        // not.
        const bool fits = bytes != nullptr && n > 0 && length / width >= n;
        holdColumnMajor(nullptr, fits ? rows : 0, fits ? columns : 0);
        // The size is restored even when the memo did not fit, so the next record can be read
        // without setting it again.
        m_rows = rows;
        m_columns = columns;
        m_byteSize = byteSize;
        if (!fits) {
            m_valueCount = 0;
            break;
        }
        if (m_memoKind == kMemoRawDoubles) {
            m_raw.assign(bytes, n * width);
            for (std::size_t i = 0; i < n; ++i)
                m_grid[i] = std::bit_cast<double>(readLittleEndian<std::uint64_t>(bytes + 8 * i));
        } else if (m_memoKind == kMemoRawSingles) {
            for (std::size_t i = 0; i < n; ++i)
                m_grid[i] = std::bit_cast<float>(readLittleEndian<std::uint32_t>(bytes + 4 * i));
        } else {
            // Integers go to their own vector, where they are kept exactly; m_grid has the same
            // size but holds only zeros.
            m_intGrid.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                m_intGrid[i] = static_cast<int>(readLittleEndian<std::uint32_t>(bytes + 4 * i));
        }
        break;
    }
    default:
        break;
    }
}

const void* DbfFieldValue::readFromRecord()
{
    if (m_handle == nullptr)
        return getValuePtr();
    m_text.clear();
    // The markers go in before the read, so a number the type does not supply cannot pass for one
    // of an earlier record. An N field without decimals, for example, leaves the double at its
    // marker.
    m_intValue = kReadMarkerInt;
    m_doubleValue = kReadMarkerDouble;
    m_valueCount = 0;
    m_logical = 'T';
    m_readFailed = false;
    switch (m_type) {
    case 'C': {
        const char* text = f4str(m_handle);
        m_text.assign(text != nullptr ? text : "");
        break;
    }
    case 'F':
        m_doubleValue = f4double(m_handle);
        m_intValue = integerPart(m_doubleValue);
        break;
    case 'L':
        m_logical = static_cast<char>(f4char(m_handle));
        break;
    case 'N':
        if (m_decimals > 0) {
            m_doubleValue = f4double(m_handle);
            m_intValue = integerPart(m_doubleValue);
        } else {
            m_intValue = clampToInt(f4long(m_handle));
        }
        break;
    case 'M':
        readMemo();
        break;
    default:
        break;
    }
    return getValuePtr();
}

const void* DbfFieldValue::fromCurrentRecord()
{
    switch (m_type) {
    case 'C':
    case 'M':
        return readFromRecord();
    case 'F':
    case 'N':
        if (m_handle == nullptr)
            return getValuePtr();
        // The decimals decide, not the type letter, and the type is then rewritten so that
        // getValuePtr returns the member just filled. The other number keeps its former value, as
        // no markers are set here.
        if (m_decimals == 0) {
            m_intValue = clampToInt(f4long(m_handle));
            m_type = 'N';
        } else {
            m_doubleValue = f4double(m_handle);
            m_type = 'F';
        }
        return getValuePtr();
    default:
        std::cout << "Field type unknown: " << m_type << '\n';
        return nullptr;
    }
}

bool fitsMemoTable(double value)
{
    // NaN and both infinities are refused, as is 1e39, which exceeds the largest single of about
    // 3.4e38; the limit itself is accepted.
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool DbfFieldValue::isStorable(double& offending) const
{
    if (m_handle == nullptr)
        return true;
    switch (m_type) {
    case 'N':
    case 'F': {
        // This must pick the same member that writeToRecord assigns, or the check would cover a
        // number other than the one stored.
        const double value = (m_type == 'N' && m_decimals == 0) ? static_cast<double>(m_intValue) : m_doubleValue;
        if (f4numberFits(m_handle, value))
            return true;
        offending = value;
        return false;
    }
    case 'M':
        if (m_memoKind == kMemoText || m_memoKind == kMemoDescribed || m_memoKind == kMemoRawInts)
            return true;
        // Without a grid the memo is written from m_text, so there are no numbers to check.
        if (m_memoKind == kMemoTextTable && m_grid.empty())
            return true;
        for (double value : m_grid)
            if (!fitsMemoTable(value)) {
                offending = value;
                return false;
            }
        return true;
    default:
        return true;
    }
}

int DbfFieldValue::writeToRecord()
{
    if (m_handle == nullptr)
        return 0;
    // The check comes before any assignment, so a refused value leaves the record's field
    // unchanged.
    if (double offending = 0.0; !isStorable(offending))
        return failWith(kStatusInvalidArgument);
    int rc = 0;
    switch (m_type) {
    case 'C':
        rc = f4assign(m_handle, m_text.c_str());
        break;
    case 'L':
        rc = f4assignChar(m_handle, m_logical);
        break;
    case 'N':
        rc = m_decimals == 0 ? f4assignLong(m_handle, m_intValue)
                             : f4assignDouble(m_handle, m_doubleValue);
        break;
    case 'F':
        rc = f4assignDouble(m_handle, m_doubleValue);
        break;
    case 'M': {
        const std::size_t n = cellCount(m_rows, m_columns);
        switch (m_memoKind) {
        case kMemoText:
            rc = f4memoAssignN(m_handle, m_text.data(), static_cast<unsigned>(m_text.size()));
            break;
        case kMemoTextTable: {
            // The grid takes precedence over m_text, which may be empty after a read or older than
            // the last columns added.
            const std::string text = m_grid.empty() ? m_text : tableText();
            rc = f4memoAssignN(m_handle, text.data(), static_cast<unsigned>(text.size()));
            break;
        }
        case kMemoRawDoubles: {
            // A table without enough values writes nothing and still answers 0. After a read that
            // found the memo too short, this keeps the stored memo from being overwritten.
            if (n == 0 || m_grid.size() < n)
                break;
            formRawBytes();
            rc = f4memoAssignN(m_handle, m_raw.data(), static_cast<unsigned>(n * 8));
            break;
        }
        case kMemoRawSingles: {
            if (n == 0 || m_grid.size() < n)
                break;
            std::string bytes;
            // isStorable has already kept every value within single range, so the narrowing loses
            // only precision.
            for (double value : getGridColumnMajor())
                appendLittleEndian(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
            rc = f4memoAssignN(m_handle, bytes.data(), static_cast<unsigned>(n * 4));
            break;
        }
        case kMemoRawInts: {
            if (n == 0 || m_intGrid.size() < n)
                break;
            std::string bytes;
            // The integers are written in the order held, which after a read is the order they had
            // in the memo.
            for (std::size_t i = 0; i < n; ++i)
                appendLittleEndian(bytes, static_cast<std::uint32_t>(m_intGrid[i]));
            rc = f4memoAssignN(m_handle, bytes.data(), static_cast<unsigned>(n * 4));
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return rc < 0 ? failWith(kStatusFileError) : 0;
}
