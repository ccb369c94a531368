/*
 * Lays out a copy of a table for paper and draws it page by page. printReportTable makes the copy,
 * lets PrepareForPrint set its fonts, sizes and colours, reads the resulting sizes, has
 * paginateTable cut them into pages and calls DrawBlock for each one. A single painter scale makes
 * one unit a point, so margins, column widths and pixel font sizes share one measure. Sizes must
 * be read after PrepareForPrint and stay unchanged until the last page, because the page cuts, the
 * outer frame and DrawBlock all count on the same numbers.
 */
#include "PrintTable.h"

#include "TableEditors.h"
#include "kColumnGroup.h"

#include "Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <numeric>

// A size of 8.5 points becomes 9 pixels, and anything smaller than one still gives 1. Qt reports a
// point size of -1 for a font set in pixels, so such a font passes through unchanged and
// converting twice does no harm.
QFont printFont(QFont font)
{
    if (font.pointSizeF() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF()))));
    return font;
}

// ---- The print views ---------------------------------------------------------------------------

void PrintMainView::DrawCellContents(QPainter& painter, int row, int column, int selected, const QRect& rect) const
{
    // An editor that draws its own content gets the rectangle grown by the cell margin on all
    // sides; the text below is used only when there is no editor or its DrawContent returns false.
    if (ktableEditor* editor = GetTable().ResolvedEditor(row, column);
        editor && editor->DrawContent(painter, row, column, selected,
                                      rect.adjusted(-kCellMargin, -kCellMargin, kCellMargin, kCellMargin)))
        return;
    const QString text = GetTable().ResolvedText(row, column);
    if (text.isEmpty()) return;
    const QRect line0 = rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
    const QFont font = printFont(GetTable().ResolvedFont(row, column));
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(!isEnabled() ? Colour(1) : selected ? Colour(8) : GetTable().ResolvedForeground(row, column));
    // Only the measuring uses the changed copy; the text drawn further down is the original. Two
    // numbers with the same count of digits thus get the same width, whether or not they contain a
    // 1, in fonts where the other digits are equally wide.
    QString figures = text;
    figures.replace(QLatin1Char('1'), QLatin1Char('0'));
    const int width = metrics.horizontalAdvance(figures);
    // The line is one font height tall from the top of the rectangle, so text sits at the top of a
    // higher cell.
    const QRect line(line0.left(), line0.top(), line0.width(), metrics.height());
    const int box = width + 5;
    int left = line.left();
    switch (GetTable().ResolvedJustify(row, column)) {
    case kJustifyRight:
        painter.setClipRect(line, Qt::IntersectClip);
        // QRect::right() is one less than the true edge, hence the + 1. In a line from 10 to 70
        // with figures 20 wide, the box is 25 and starts at 70 - 25 - 2 = 43, so the figures end
        // at 63, 7 short of the edge.
        left = line.right() + 1 - box - 2;
        break;
    case kJustifyCentre:
        // Centred text is clipped only when it is too wide, as it would then run out on both sides
        // of the line.
        if (line.width() < width) painter.setClipRect(line, Qt::IntersectClip);
        left = line.left() + (line.width() - box) / 2;
        break;
    default:
        break;
    }
    painter.drawText(QRect(left, line.top(), box, line.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text);
}

void PrintMainView::DrawGrid(QPainter& painter, const QRect& rect) const
{
    const bool vertical = GetTable().HasVertGrid();
    if (GetTable().HasHorzGrid()) {
        // Qt counts dash lengths in pen widths, so with this pen a dash and a gap are each half a
        // point long.
        QPen dotted(Qt::black, 0.5);
        dotted.setDashPattern({1, 1});
        painter.setPen(dotted);
        // The line lies just below the rectangle, since QRect::bottom() is still inside it. It
        // stops at the vertical grid line when there is one and goes one point further when there
        // is none.
        painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + (vertical ? 1 : 2), rect.bottom() + 1);
    }
    if (vertical) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(rect.right() + 1, rect.bottom() + 1, rect.right() + 1, rect.top());
    }
}

void PrintColView::DrawTitleFrame(QPainter& painter, const QRect& rect) const
{
    // The pen and brush are put back so that the frame does not change how the rest of the title
    // is drawn.
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one unit past the rectangle on the right and at the bottom, so titles
    // that touch share a single line.
    painter.drawRect(rect);
    painter.restore();
}

void PrintColView::DrawGroupFrame(QPainter& painter, const QRect& rect) const { DrawTitleFrame(painter, rect); }

// ---- Pages -------------------------------------------------------------------------------------

std::vector<PrintPage> paginateTable(const std::vector<int>& rowHeights, const std::vector<int>& columnWidths,
                                     int headerHeight, int pageWidth, int pageHeight)
{
    // With a header of 12, rows of 10, 10 and 10 and a page height of 35, the first block holds
    // two rows (32) and the second one. Column widths 100, 80 and 50 on a width of 190 split into
    // 0-1 and 2. That gives four pages, in the order rows 0-1 with each column block, then row 2
    // with each. No rows or no columns give no pages.
    std::vector<PrintPage> pages;
    const int rows = static_cast<int>(rowHeights.size());
    const int columns = static_cast<int>(columnWidths.size());
    for (int firstRow = 0; firstRow < rows;) {
        // The first row is taken without a check, so a row taller than the page still gets a page
        // and the loop moves on.
        int used = headerHeight + rowHeights[static_cast<std::size_t>(firstRow)];
        int nextRow = firstRow + 1;
        while (nextRow < rows && used + rowHeights[static_cast<std::size_t>(nextRow)] <= pageHeight)
            used += rowHeights[static_cast<std::size_t>(nextRow++)];
        for (int firstColumn = 0; firstColumn < columns;) {
            // The same holds for a column wider than the page: it is taken alone instead of
            // stopping the loop.
            int width = columnWidths[static_cast<std::size_t>(firstColumn)];
            int nextColumn = firstColumn + 1;
            while (nextColumn < columns && width + columnWidths[static_cast<std::size_t>(nextColumn)] <= pageWidth)
                width += columnWidths[static_cast<std::size_t>(nextColumn++)];
            pages.push_back({firstRow, nextRow - 1, firstColumn, nextColumn - 1});
            firstColumn = nextColumn;
        }
        firstRow = nextRow;
    }
    return pages;
}

// ---- PrintTable --------------------------------------------------------------------------------

kMainView* PrintTable::NewCellView() { return new PrintMainView(*this); }

kcolumnListView* PrintTable::NewColumnHeaderView() { return new PrintColView(*this); }

int PrintTable::MeasureHeaderText(int column, const QString& text) const
{
    if (text.isNull()) return 0;
    // The same conversion as in PrepareForPrint keeps the measure in paper units, even for a title
    // font that is still given in points.
    const QFontMetrics metrics(printFont(FindColumnTitleFont(column)));
    int needed = 0;
    for (const QString& line : titleLines(text))
        needed = std::max(needed, metrics.horizontalAdvance(line) + 2 * kMainView::kCellMargin + 20);
    return needed;
}

void PrintTable::FitColumnsToHeaders()
{
    // Columns only grow here, so a width already set for the cell texts is kept when the title
    // needs less.
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int needed = MeasureHeaderText(i, GetColumnTitle(i));
        if (GetColumnWidth(i) < needed) SetColumnWidth(i, needed);
    }
}

void PrintTable::FitColumnGroups()
{
    const kColumnGroup* groups = GetColumnGroups();
    if (!groups) return;
    for (int i = 0; i < GetColumnCount(); ++i) {
        // Levels count from 1. A group spanning several columns is met again at each of them, and
        // a repeat finds the sum wide enough or sets the same share again.
        for (int level = 1; level <= groups->GetMaxLevelAt(i); ++level) {
            if (!groups->HasGroupAt(i, level)) continue;
            const kColumnGroupItem* group = groups->FindGroup(i, level);
            int sum = 0;
            for (int c = group->Start; c <= group->End; ++c) sum += GetColumnWidth(c);
            const int needed = MeasureHeaderText(group->Start, qtText(group->GetTitleString()));
            if (sum >= needed) continue;
            // The share replaces the old width instead of adding to it: a title needing 120 over
            // columns of 30, 40 and 20 makes each of them 40. The division drops the remainder, so
            // 100 over three columns gives 33 each.
            const int share = needed / (group->End - group->Start + 1);
            for (int c = group->Start; c <= group->End; ++c) SetColumnWidth(c, share);
        }
    }
}

void PrintTable::PrepareForPrint()
{
    // The steps from here on build on one another: fonts first, then the heights and widths
    // measured with them, then the titles and groups that widen those columns.
    QFont paperFont = font();
    paperFont.setPixelSize(kFontSize);
    setFont(paperFont);
    // Fonts of the rows, columns and cells keep their size in points on paper.
    auto paperFonts = [](ktableCellAttributes& record) {
        if (record.GetFont()) record.SetFont(tableFont(printFont(*record.GetFont())));
    };
    auto paperTitleFonts = [&](int, int, ktableHeaderAttributes& record) {
        paperFonts(record);
        if (record.GetTitleFont()) record.SetTitleFont(tableFont(printFont(*record.GetTitleFont())));
    };
    GetColumnHeaderStore()->ForEachRecord(paperTitleFonts);
    // The default records hold the title fonts of columns and rows without their own record, so
    // they are converted as well.
    paperTitleFonts(0, 0, GetColumnHeaderStore()->GetDefault());
    GetRowHeaderStore()->ForEachRecord(paperTitleFonts);
    paperTitleFonts(0, 0, GetRowHeaderStore()->GetDefault());
    GetCellStore()->ForEachRecord([&](int, int, ktableCellAttributes& record) { paperFonts(record); });

    SetRowHeight(-1, QFontMetrics(paperFont).height());
    // The header height copied from the screen is dropped, then worked out again now that the
    // title fonts have their paper size.
    GetColumnHeaderView()->SetHeaderRowHeight(0);
    recomputeColumnHeaderHeight(-2);
    for (int c = 0; c < GetColumnCount(); ++c) recomputeColumnHeaderHeight(c);

    const QFontMetrics metrics(paperFont);
    for (int column = 0; column < GetColumnCount(); ++column) {
        // A widest text of 43 gives 43 + 10 + 10 = 63. Cells whose text pointer is null add
        // nothing, which leaves 10 for a column made only of them.
        int width = 0;
        for (int row = 0; row < GetRowCount(); ++row)
            if (const char* text = GetCellStore()->GetCellTextString(row, column))
                width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(text)) + 10);
        SetColumnWidth(column, width + 10);
    }
    // Titles come before groups because a group compares its title with the sum of its columns'
    // final widths.
    FitColumnsToHeaders();
    FitColumnGroups();

    QPalette paper = palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        paper.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) paper.setColor(role, Qt::white);
    setPalette(paper);
    SetHorzBar(0);
    SetVertBar(0);
    SetRowHeaderShown(0);
}

// The index is the row number, which paginateTable and DrawBlock use to look up heights.
std::vector<int> PrintTable::RowSizes() const
{
    std::vector<int> sizes;
    for (int r = 0; r < GetRowCount(); ++r) sizes.push_back(GetRowHeaderView()->sectionSize(r));
    return sizes;
}

std::vector<int> PrintTable::ColumnSizes() const
{
    std::vector<int> sizes;
    for (int c = 0; c < GetColumnCount(); ++c) sizes.push_back(GetColumnHeaderView()->sectionSize(c));
    return sizes;
}

int PrintTable::HeaderSize() const
{
    // The stored row height leaves out the margins above and below the titles. Paging, the outer
    // frame and DrawBlock all take the height from here, so they stay in step.
    return GetColumnHeaderView()->GetHeaderRowHeight() + 2 * kcolumnListView::kCellMargin;
}

void PrintTable::DrawBlock(QPainter& painter, const QPoint& topLeft, const PrintPage& page) const
{
    const std::vector<int> widths = ColumnSizes();
    const std::vector<int> heights = RowSizes();
    const int header = HeaderSize();
    // The left edge of any column, counted from the page's first column.
    auto columnLeft = [&](int column) {
        // A column left of the page is reached by going backwards: if the page starts at column 3
        // and columns 1 and 2 are 50 and 60 wide, column 1 lies 110 left of the corner. The layout
        // may ask for one when a group began on an earlier page.
        int x = topLeft.x();
        for (int c = page.firstColumn; c < column; ++c) x += widths[static_cast<std::size_t>(c)];
        for (int c = column; c < page.firstColumn; ++c) x -= widths[static_cast<std::size_t>(c)];
        return x;
    };
    // lastColumn + 1 may be one past the last column, but the loop stops before reading its width.
    const int blockWidth = columnLeft(page.lastColumn + 1) - topLeft.x();

    painter.save();
    // Group titles that reach beyond the page's columns are cut at the block's edges. The restore
    // after the titles lifts this clip, without which no cell below the header would show.
    painter.setClipRect(QRect(topLeft.x(), topLeft.y(), blockWidth, header));
    const kcolumnListView* columnView = GetColumnHeaderView();
    const auto span = [&](int column) {
        // A column outside the table is answered with the nearest one, so the width lookup stays
        // in range.
        const int c = std::clamp(column, 0, static_cast<int>(widths.size()) - 1);
        return QPair<int, int>(columnLeft(c), widths[static_cast<std::size_t>(c)]);
    };
    for (int column = page.firstColumn; column <= page.lastColumn; ++column) {
        const QRect cell(columnLeft(column), topLeft.y(), widths[static_cast<std::size_t>(column)], header);
        const kcolumnListView::CellLayout layout = columnView->LayoutOf(column, cell, span);
        columnView->DrawCellBackground(painter, column, 0, layout);
        columnView->DrawCellContents(painter, column, 0, layout);
    }
    painter.restore();

    int y = topLeft.y() + header;
    for (int row = page.firstRow; row <= page.lastRow; ++row) {
        const int height = heights[static_cast<std::size_t>(row)];
        for (int column = page.firstColumn; column <= page.lastColumn; ++column)
            GetCellView()->DrawCell(painter, row, column, 0,
                                    QRect(columnLeft(column), y, widths[static_cast<std::size_t>(column)], height));
        y += height;
    }
}

// ---- Printing a report ---------------------------------------------------------------------------

bool printReportTable(kit::PrintJob& job, const ktable& table, const QString& header, int go)
{
    if (!go) return true;
    // The changes for paper are made to a copy, and the table on screen keeps its fonts, widths
    // and colours.
    PrintTable print;
    print.CopyFrom(table);
    print.PrepareForPrint();

    QPrinter& printer = job.printer();
    // Full page puts the origin at the paper's corner, not at the printer's own margin, so the
    // page margin below is counted from the paper's edge.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // At 600 dots per inch the scale is 8.33, so 72 units make an inch whatever the printer's
    // resolution.
    const qreal scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    const QRectF paper = printer.pageLayout().fullRectPoints();
    const QRect area = QRectF(0, 0, paper.width(), paper.height())
                           .adjusted(PrintTable::kPageMargin, PrintTable::kPageMargin, -PrintTable::kPageMargin,
                                     -PrintTable::kPageMargin)
                           .toRect();

    QTextDocument headerText;
    headerText.setDocumentMargin(0);
    headerText.setDefaultFont(print.font());
    headerText.setPlainText(header);
    headerText.setTextWidth(area.width());
    // An empty document still has the height of one line, so an empty header is given 0
    // explicitly. Otherwise the height is that of the text wrapped to the page's width, rounded
    // up.
    const int headerHeight = header.isEmpty() ? 0 : static_cast<int>(std::ceil(headerText.size().height()));

    const std::vector<int> heights = print.RowSizes();
    const std::vector<int> widths = print.ColumnSizes();
    // Two headers are taken off the page: the text's height is subtracted here, and the column
    // header's is passed on for paginateTable to count in each row block.
    const std::vector<PrintPage> pages =
        paginateTable(heights, widths, print.HeaderSize(), area.width(), area.height() - headerHeight);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PrintPage& page = pages[i];
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.translate(area.topLeft());
        headerText.drawContents(&painter);
        painter.restore();

        // lastColumn and lastRow are inclusive, hence the + 1 for the end iterator. The height
        // starts from the column header, so the frame encloses titles and rows.
        const int width = std::accumulate(widths.begin() + page.firstColumn, widths.begin() + page.lastColumn + 1, 0);
        const int height = std::accumulate(heights.begin() + page.firstRow, heights.begin() + page.lastRow + 1,
                                           print.HeaderSize());
        // A block 400 wide in an area of 523 is moved 61 to the right, while vertically it starts
        // right below the header text.
        const QPoint topLeft(area.left() + (area.width() - width) / 2, area.top() + headerHeight);
        print.DrawBlock(painter, topLeft, page);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(topLeft, QSize(width, height)));
    }
    return painter.end();
}
