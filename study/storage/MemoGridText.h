#pragma once
// The text form of a table of numbers kept in a memo field.
//
// Each row is its values separated by TAB and blank, followed by CR LF; each value is written in
// general notation with 9 significant digits. An empty table is an empty memo. Readers also
// accept rows ended by LF alone.

#include <string>
#include <string_view>
#include <vector>

class MemoGridText {
public:
    // Reads a memo text: the values column after column (value of row r, column c at
    // r + c * rows). The rows are the line ends; the columns the values of the first line.
    // Values beyond the column count are ignored, missing ones read as 0.
    std::vector<double> parse(std::string_view text, int& rows, int& columns);

    // The memo text of a table held row after row, or column after column; kept and returned.
    const std::string& formatRows(const double* values, int rows, int columns);
    const std::string& formatColumns(const double* values, int rows, int columns);

    // A row-after-row copy of a table held column after column.
    std::vector<double> setTransposed(int rows, int columns, const double* values);

    void clear();

    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    const std::vector<double>& getValues() const { return m_values; }
    const std::string& getText() const { return m_text; }

    // One value as the memo writes it ("-901", "0.5", "0.333333333", "1.5e+09").
    static std::string formatValue(double value);

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_values;
    std::string m_text;
};
