#pragma once
// Printed report tables. A report window prints its header text above a copy of its table in a
// 7-point font, cut into pages by rows and by columns: pages come row block by row block and,
// within a row block, column block by column block; every page repeats the header text and the
// column header. The copy is a PrintTable, whose cell view and column header draw plain black
// frames, dotted and solid grid lines and figures placed for paper.
//
// Units are points (1/72 inch), y downward; the page is the paper less 36 points on every side.

#include "TableViews.h"
#include "ktable.h"

#include <vector>

namespace kit {
class PrintJob;
}

class PrintMainView : public kMainView {
    Q_OBJECT
public:
    explicit PrintMainView(ktable& table) : kMainView(table) {}
    // Figures are placed by their width with every "1" counted as "0", so that their ends line up;
    // a right-justified one ends 7 points before the cell's right end.
    void DrawCellContents(QPainter& painter, int row, int column, int selected, const QRect& rect) const override;
    // Dotted horizontal and solid vertical grid lines, in black.
    void DrawGrid(QPainter& painter, const QRect& rect) const override;
};

class PrintColView : public kcolumnListView {
    Q_OBJECT
public:
    explicit PrintColView(ktable& table) : kcolumnListView(table) {}
    // A black outline in place of the screen's bevel.
    void DrawTitleFrame(QPainter& painter, const QRect& rect) const override;
    void DrawGroupFrame(QPainter& painter, const QRect& rect) const override;
};

// The rows and columns of one printed page (inclusive).
struct PrintPage {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
    bool operator==(const PrintPage&) const = default;
};

// Cuts a table into pages: rows are taken from the first while the column header and their
// heights fit the page's height (the first row of a page always), and each row block is cut into
// column blocks that fit its width (the first column always).
std::vector<PrintPage> paginateTable(const std::vector<int>& rowHeights, const std::vector<int>& columnWidths,
                                     int headerHeight, int pageWidth, int pageHeight);

class PrintTable : public ktable {
    Q_OBJECT
public:
    static constexpr int kFontSize = 7;
    static constexpr int kPageMargin = 36;

    explicit PrintTable(QWidget* parent = nullptr) : ktable(parent) {}
    kMainView* NewCellView() override;
    kcolumnListView* NewColumnHeaderView() override;

    // The width a header text needs: its widest line in the column's title font, with the two
    // cell margins and 20 more; 0 for none.
    virtual int MeasureHeaderText(int column, const QString& text) const;
    // Widens every column whose own title needs more room.
    void FitColumnsToHeaders();
    // Widens the columns under a group whose title needs more room: each gets an equal share.
    void FitColumnGroups();
    // Readies a copy of a report's table for paper: the 7-point font, the header as high as the
    // titles need, each column as wide as its widest text plus 20 (10 without a text) and its
    // title, black on white, no scroll bars, no row header.
    void PrepareForPrint();

    // What the pages are made of: each row's and column's size, the column header's height.
    std::vector<int> RowSizes() const;
    std::vector<int> ColumnSizes() const;
    int HeaderSize() const;
    // Draws the page's column header and cells with the table's top-left corner at the point.
    void DrawBlock(QPainter& painter, const QPoint& topLeft, const PrintPage& page) const;
};

// Prints the header text above the table, in pages, on the job's printer (go 0 prints nothing).
// False when the printer could not take the document.
bool printReportTable(kit::PrintJob& job, const ktable& table, const QString& header, int go = 1);

// A font as paper takes it: its point size as the size in points.
QFont printFont(QFont font);
