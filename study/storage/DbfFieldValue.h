#pragma once
// One field of a study table: its definition, the engine's field handle, and one value of the
// current record (a text, an integer, a double, a logical letter, or a table of numbers kept in
// a memo field).
//
// Tables of numbers: after a read the table holds its values column after column (row r,
// column c at r + c * rows); the setters hold them row after row (r * columns + c). A field
// written back after a read without being set again writes the same table.

#include "xbase.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class FileOutStream;

class DbfFieldValue {
public:
    // How a memo field holds its value.
    enum MemoKind : int {
        kMemoDescribed = -1,  // a field of a table described from its own fields: never read or written
        kMemoText = 0,
        kMemoTextTable = 1,   // a table of numbers as text (the current form)
        kMemoRawDoubles = 2,  // older databases: 8-byte doubles, column after column
        kMemoRawSingles = 3,  // 4-byte singles
        kMemoRawInts = 4,     // 4-byte integers
    };

    static constexpr int kNameWidth = 10;
    static constexpr int kDescriptionWidth = 20;
    static constexpr double kUnsetValue = -901.0;
    static constexpr int kReadMarkerInt = -999999;
    static constexpr double kReadMarkerDouble = -9.99999e37;

    DbfFieldValue();

    // ---- Definition ------------------------------------------------------------------------
    // The name blank-padded or cut to 10 characters; an empty description stays empty, any
    // other is blank-padded or cut to 20.
    void define(std::string_view name, char type, int length, int decimals,
                std::string_view description, int memoKind);
    // Looks the handle up by name in the open table and keeps it (nullptr when none).
    FIELD4* bind(DATA4* table);
    // The engine's field description of this field (its name stays valid while the field
    // object lives and its name is unchanged).
    const FIELD4INFO& fillFieldInfo();
    // One line of a described table's field list: number, name, type, length, decimals, each
    // followed by a TAB.
    std::string definitionLine(int index) const;
    void writeDefinitionLine(FileOutStream& stream, int index) const;

    FIELD4* getHandle() const { return m_handle; }
    void setHandle(FIELD4* handle) { m_handle = handle; }
    const std::string& getName() const { return m_name; }
    void setName(std::string_view name);
    char getType() const { return m_type; }
    void setType(char type) { m_type = type; }
    int getLength() const { return m_length; }
    void setLength(int length) { m_length = static_cast<short>(length); }
    int getDecimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = static_cast<short>(decimals); }
    int getMemoKind() const { return m_memoKind; }
    void setMemoKind(int kind) { m_memoKind = kind; }
    const std::string& getDescription() const { return m_description; }
    void setDescription(std::string_view description);
    int getFieldNumber() const { return m_fieldNumber; }
    void setFieldNumber(int number) { m_fieldNumber = number; }
    void setRows(int rows) { m_rows = rows; }
    void setColumns(int columns) { m_columns = columns; }
    int getByteSize() const { return m_byteSize; }
    void setByteSize(int bytes) { m_byteSize = bytes; }

    // ---- Resets ----------------------------------------------------------------------------
    // Definition and value back to construction: no name, type "N", length 10, memo kind 0.
    void resetFields();
    // The value only: text and tables freed, double -901, logical "T", integer 0.
    void resetValue();

    // ---- Plain values ----------------------------------------------------------------------
    void setInt(int value);
    void assignInt(int value) { setInt(value); }
    void setLong(long value);
    void setDouble(double value);
    // "T", "Y", "t" or "y" store "T"; anything else "F".
    void setLogical(char letter);
    void setText(std::string_view text);

    int getInt() const { return m_intValue; }
    double getDouble() const { return m_doubleValue; }
    char getLogical() const { return m_logical; }
    const std::string& getText() const { return m_text; }
    int getTextLength() const { return static_cast<int>(m_text.size()); }
    // The value by the type letter: the text for "B", "b", "C", "M", the double for "F", the
    // letter for "L", the integer for "N", else nullptr.
    const void* getValuePtr() const;

    // ---- Tables ----------------------------------------------------------------------------
    void setGridByRows(const double* values, int rows, int columns);
    void setGridByColumns(const double* values, int rows, int columns);
    // A table whose columns are the given arrays (a null array ends the list), row after row.
    void setGridFromColumns(int rows, std::initializer_list<const double*> columns);
    // A table of -901 with no column filled yet; addColumns and addColumnBlock fill the next
    // columns in order; buildGridText forms its text.
    void initGrid(int rows, int columns);
    void addColumns(std::initializer_list<const double*> columns);
    void addColumnBlock(int count, const double* values);
    const std::string& buildGridText();
    // Raw values column after column with their bytes (rows x columns x 8); no values frees them.
    void setRawValues(const double* values, int rows, int columns);

    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    int getColumnsFilled() const { return m_columnsFilled; }
    int getValueCount() const { return m_valueCount; }
    bool isColumnMajor() const { return m_columnMajor; }
    // The table as held.
    const std::vector<double>& getGrid() const { return m_grid; }
    const std::vector<double>& getGridWithSize(int& rows, int& columns) const;
    const std::vector<double>& getGridColumnMajor();
    const std::vector<double>& getGridRowMajor();
    std::vector<double> getGridColumn(int column) const;
    const std::vector<int>& getIntGrid() const { return m_intGrid; }
    const std::string& getRawBytes() const { return m_raw; }
    // Zeroed work tables of rows x columns.
    void allocateGrids(int rows, int columns);

    // ---- Record access ---------------------------------------------------------------------
    // Reads the value of the current record of the bound table by type and memo kind; returns
    // the value's address (getValuePtr). An unbound field reads nothing. A raw table needs its
    // rows and columns set first; a memo shorter than that table leaves the table empty with
    // value count 0.
    const void* readFromRecord();
    // As readFromRecord for "C" and "M"; "F" and "N" store the integer (no decimals, type "N")
    // or the double (type "F"); other types print "Field type unknown: " and store nothing.
    const void* fromCurrentRecord();
    // Writes the value into the current record by type and memo kind. 0, or 13 (kept as the
    // last status code) when the engine refuses it, or 27 when the value cannot be stored
    // (isStorable). An unbound field, a described field and a raw table of no values write
    // nothing and answer 0.
    [[nodiscard]] int writeToRecord();
    // Whether writeToRecord can store the value: a number finite and narrow enough for the bound
    // field (the unset marker -901 always), a table of numbers that are all finite and within
    // single precision (the computations take them as such). When not, `offending` holds the
    // first value that cannot be stored. An unbound field is storable.
    bool isStorable(double& offending) const;
    // True when the last read of a memo found it outside its memo file: the value read is
    // empty and must not be taken for the stored one.
    bool readFailed() const { return m_readFailed; }

private:
    void clearTables();
    void holdRowMajor(const double* values, int rows, int columns);
    void holdColumnMajor(const double* values, int rows, int columns);
    void formRawBytes();
    std::string tableText() const;
    void readMemo();

    FIELD4* m_handle = nullptr;
    FIELD4INFO m_info{};  // valid only as returned by fillFieldInfo, which refreshes its name
    std::string m_name;
    char m_type = 'N';
    short m_length = 10;
    short m_decimals = 0;
    int m_memoKind = kMemoText;
    std::string m_description;
    int m_fieldNumber = -1;

    int m_intValue = 0;
    char m_logical = 'T';
    double m_doubleValue = kUnsetValue;
    std::string m_text;
    int m_valueCount = 0;
    int m_byteSize = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_columnsFilled = 0;
    bool m_columnMajor = false;
    std::vector<double> m_grid;
    std::vector<double> m_workColumnMajor;
    std::vector<double> m_workRowMajor;
    std::vector<int> m_intGrid;
    std::string m_raw;
    bool m_readFailed = false;
};

// Whether a number can stand in a table of numbers kept in a memo field: finite and within
// single precision.
bool fitsMemoTable(double value);
