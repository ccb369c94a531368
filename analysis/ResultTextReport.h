#pragma once
// What the result reports share: a run builds its rows as texts (values are printed with the
// report's formats as the row is finished), and nextItem hands them out in the order of the
// report's items. Rows are counted as the run adds them, so a report never holds a row the
// run did not fill; a report without rows ends its reading at once.
//
// Items are numbered from the report's first item (-2 in the reports that lead with the
// stream's texts, else 0). A cell may hold no text: nextItem then answers null in its place.

#include "QueryObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ResultTextReport : public QueryObject {
public:
    using Cell = std::optional<std::string>;
    using Row = std::vector<Cell>;

    const char* nextItem() override;
    // QueryObject's rule, then the current item back to the report's first item.
    int nextRow() override;

    // The rows as the run built them.
    const std::vector<Row>& rows() const { return m_rows; }

    // "*****": the text of a missing value.
    static std::string missingText() { return QueryObject::kMissingText; }
    // The value printed with a printf format for one double, "*****" when it is the unset value
    // -901 (exact comparison) and the missing test is asked for.
    static std::string formatValue(const char* format, double value, bool missingTest = true);

protected:
    // firstItem: the number of the first item of a row; itemsPerRow: the column count;
    // wrapAfterLast: after the last item nextItem goes back to the first item (else it keeps
    // answering null until nextRow).
    ResultTextReport(int firstItem, int itemsPerRow, bool wrapAfterLast = true);

    // Starts a run: no rows, row 0, the first item.
    void clearRows();
    // Adds a row (cells beyond the column count are dropped, missing ones are empty texts);
    // returns its index.
    int addRow(Row row);
    Row& rowAt(int index) { return m_rows[static_cast<std::size_t>(index)]; }
    // The cell of an item of a row.
    Cell& cell(int row, int item);
    // Puts '+' in front of the text of item 0 of the row unless it already begins with one.
    void markChangedRow(int row);
    // A total row that sums a row shown out of date: '+' in front of the text of its first item,
    // the column tabout's files mark it in.
    void markTotalRow(int row);
    // The run is over: row 0, the first item.
    void rewind();
    int firstItem() const { return m_firstItem; }

private:
    int m_firstItem;
    bool m_wrapAfterLast;
    std::vector<Row> m_rows;
};
