#pragma once
// A table of an older database layout, read as its own file describes it: fields are found by
// name (case ignored), records are visited in record order with deleted records passed over,
// and memo grids are read from their text form. Used by the database update and check, which
// carry old records into the tables of the current layout.

#include "TableHandle.h"

#include <string>
#include <string_view>
#include <vector>

class OldTable {
public:
    OldTable() = default;
    ~OldTable();
    OldTable(const OldTable&) = delete;
    OldTable& operator=(const OldTable&) = delete;

    // Opens the table with the study's engine context: true when it is open.
    [[nodiscard]] bool open(const std::string& path);
    // Closes the table, writing back the deletion marks made: 0 or the engine's code.
    [[nodiscard]] int close();
    bool isOpen() const { return static_cast<bool>(m_table); }
    const std::string& getPath() const { return m_path; }

    int fieldCount() const;
    // Records in the file, deleted ones counted.
    long recordCount() const;
    // The field names as stored, trailing blanks cut.
    std::vector<std::string> fieldNames() const;
    bool hasField(std::string_view name) const;
    // The tag names of the production index.
    std::vector<std::string> tagNames() const;

    // Record order, deleted records passed over: false at the end.
    bool first();
    bool next();
    // Marks the current record deleted in the file itself.
    void markDeleted();
    // Steps through every record in record order, deleted ones included, and marks deleted
    // those whose first field (an id) is below 1 or whose second field (a name) is empty;
    // answers the number of records stepped on.
    long markUnusable();

    // Values of the current record by field name: an unknown field gives 0, "" or no grid.
    // Numeric fields read as integers truncate; logical fields read 1 for T or Y.
    int intOf(std::string_view name) const;
    double doubleOf(std::string_view name) const;
    // Text of a character or memo field, trailing blanks cut.
    std::string textOf(std::string_view name) const;
    // Text of a character field as stored, blanks kept.
    std::string rawTextOf(std::string_view name) const;
    // A memo grid, column after column (row r, column c at r + c * rows).
    // A memo of raw 8-byte doubles (the layout of older profile tables).
    std::vector<double> rawDoublesOf(std::string_view name) const;
    std::vector<double> gridOf(std::string_view name, int& rows, int& columns) const;
    // The value of the 1-based field number as integer or text (for tables read by position).
    int intAt(int number) const;
    std::string textAt(int number) const;

private:
    FIELD4* field(std::string_view name) const;
    bool settle();

    TableHandle m_table;
    std::string m_path;
};
