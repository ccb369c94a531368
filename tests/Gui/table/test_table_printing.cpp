// Printed report tables: pages by row blocks and column blocks, the widths the copy takes on
// paper, and the report window's table part printing to a PDF file whose pages are counted.

#include "PrintTable.h"
#include "ReportTable.h"
#include "Table.h"
#include "kColumnGroup.h"

#include "ClassRegistry.h"
#include "Printing.h"
#include "Window.h"

#include "table_test_support.h"

#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using tabletest::TableTest;

TEST(Pagination, PagesComeRowBlockByRowBlockThenColumnBlockByColumnBlock)
{
    // A page is written as first row, last row, first column, last column, with both ends
    // included.
    struct Case {
        const char* what;
        std::vector<int> rows;
        std::vector<int> columns;
        int header;
        int width;
        int height;
        std::vector<PrintPage> pages;
    };
    // In the first case the header takes 10 of the 510, which leaves 500 for 50 rows of 10, and
    // two columns of 100 fill the width of 200. So 120 rows make blocks of 50, 50 and 20, each
    // printed for both column blocks. A row or column too large for the page is placed alone on
    // one and is not split.
    const Case cases[] = {
        {"120 rows, 50 a page, columns twice as wide as a page",
         std::vector<int>(120, 10), {100, 100, 100, 100}, 10, 200, 510,
         {{0, 49, 0, 1}, {0, 49, 2, 3}, {50, 99, 0, 1}, {50, 99, 2, 3}, {100, 119, 0, 1}, {100, 119, 2, 3}}},
        {"a row taller than the page has a page of its own", {10, 900, 10}, {50}, 10, 200, 100,
         {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}}},
        {"a column wider than the page still prints", {10}, {300, 50, 50}, 10, 200, 100, {{0, 0, 0, 0}, {0, 0, 1, 2}}},
        {"no rows, no pages", {}, {50}, 10, 200, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paginateTable(c.rows, c.columns, c.header, c.width, c.height), c.pages) << c.what;
}

// A report table with texts, a titled column and an empty one.
class PrintCopy : public TableTest {
protected:
    // Each column stands for one case: column 0 has texts of different lengths, column 1 has
    // neither text nor title, and column 2 has a title only.
    void SetUp() override
    {
        TableTest::SetUp();
        report.Init();
        report.SetColumnCount(3);
        report.SetRowCount(2);
        report.SetCellTextString(0, 0, "Residential");
        report.SetCellTextString(1, 0, "Com");
        report.SetColumnTitle(2, "A long title for an empty column");
    }
    // Measures in the report's font at the print size, since the screen size would give widths
    // that do not match the prepared copy.
    int paperWidth(const QString& text) const
    {
        QFont font = report.font();
        font.setPixelSize(PrintTable::kFontSize);
        return QFontMetrics(font).horizontalAdvance(text);
    }
    Table report;
};

TEST_F(PrintCopy, ColumnsTakeTheirWidestTextAndTheirTitles)
{
    PrintTable print;
    print.CopyFrom(report);
    print.PrepareForPrint();
    // "Residential" is the wider of the two texts in the column and sets its width; 20 is added to
    // it.
    EXPECT_EQ(print.GetColumnWidth(0), paperWidth("Residential") + 20) << "a text 40 wide prints 60 wide";
    EXPECT_EQ(print.GetColumnWidth(1), 10) << "a column without text";
    // A title also gets the cell margin on both sides, besides the 20 that a text gets.
    EXPECT_EQ(print.GetColumnWidth(2), paperWidth("A long title for an empty column") + 2 * kMainView::kCellMargin + 20);
    EXPECT_EQ(print.IsRowHeaderShown(), 0);
    EXPECT_EQ(print.GetCellView()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(print.font().pixelSize(), PrintTable::kFontSize);
    // Column 0 still has the default width, so neither the copying nor the fitting reached back
    // into the source.
    EXPECT_EQ(report.GetColumnWidth(0), report.GetColumnWidth(-2)) << "the report's own table is untouched";
}

// A print table whose group titles need 300.
class WideGroupTitles : public PrintTable {
public:
    // A fixed answer takes the fonts out of the test, so the shared widths can be worked out by
    // hand. Titles other than the group's need no room.
    int MeasureHeaderText(int, const QString& text) const override { return text == "Damage" ? 300 : 0; }
};

TEST_F(PrintCopy, AGroupWhoseTitleNeedsMoreShareItOut)
{
    WideGroupTitles print;
    print.Init();
    print.SetColumnCount(4);
    for (int c = 0; c < 4; ++c) print.SetColumnWidth(c, 60);
    print.SetColumnWidth(1, 150);
    auto* group = new kColumnGroupItem(1, 3, 1);
    group->SetTitleString("Damage");
    print.AddColumnGroup(group);
    // Columns 1 to 3 measure 150 + 60 + 60 = 270, less than the 300 the title needs. The 300 is
    // divided evenly, 100 each, so column 1 shrinks from 150. Column 0 is outside the group and
    // keeps its 60.
    print.FitColumnGroups();
    EXPECT_EQ(print.GetColumnWidth(0), 60);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(print.GetColumnWidth(c), 100) << c << ": also a column that was wider";
}

// ---- The report window's table part --------------------------------------------------------------

class TestReportWindow : public kit::Window {
public:
    // The base class loads the form first, then the table part is bound to the window, and then
    // its commands are installed. The header text is read by the lambda when it is called and not
    // at loading, so a label changed later is still printed as it then stands.
    void LoadInit(QWidget* form) override
    {
        kit::Window::LoadInit(form);
        table.Bind(*this);
        InstallCommands(table.CommandRows([this] { return FindItem<QLabel>("Header")->text(); }));
    }
    ReportTable table;
};

// Counts the page objects in the file's bytes. The pattern leaves out "/Type /Pages", the node
// that groups them, and Latin-1 keeps each byte as one character. It can see only objects that are
// written uncompressed. A file that cannot be opened gives -1, which differs from a file with no
// pages.
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString content = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(content.count(page));
}

class ReportPrinting : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // The class is registered before the load so that the loader can make this type by its
        // name; the unchecked cast on the next line relies on it.
        kit::registerClass<TestReportWindow>("TestReportWindow", "vdialog");
        window.reset(static_cast<TestReportWindow*>(kit::loadWindow("TestReport")));
        pdf = QString::fromStdString((m_config.path() / "report.pdf").string());
        kit::PrintJob::setOutputFileForAllJobs(pdf);
    }
    // The output file applies to all print jobs, so it is cleared for the tests that come after.
    void TearDown() override { kit::PrintJob::setOutputFileForAllJobs(QString()); }

    std::unique_ptr<TestReportWindow> window;
    QString pdf;
};

TEST_F(ReportPrinting, TheTablePartTakesTheWindowsEntryAndSelectsNothing)
{
    Table* table = window->table.GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->objectName().toStdString(), "Table");
    EXPECT_EQ(table->GetColumnCount(), 3) << "the entry of the window's tag";
    EXPECT_EQ(table->GetColumnTitle(2).toStdString(), "Damage");
    // Rows are needed for the click to land on a real cell; otherwise an empty selection would
    // prove nothing.
    table->SetRowCount(2);
    window->show();
    tabletest::clickCell(*table, 1, 1);
    EXPECT_FALSE(table->GetCellView()->selectionModel()->hasSelection());
}

TEST_F(ReportPrinting, ATallWideReportPrintsItsPagesToPdf)
{
    Table* table = window->table.GetTable();
    table->SetColumnCount(4);
    table->SetRowCount(120);
    const QString wide(45, QLatin1Char('x'));
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 4; ++c) table->SetCellText(r, c, wide);

    // The pages the report should take: three row blocks of two column blocks each.
    PrintTable print;
    // Repeats the preparation on a separate copy, to find the expected pages without printing.
    print.CopyFrom(*table);
    print.PrepareForPrint();
    // This job is never printed; it only supplies the paper size.
    kit::PrintJob sizes;
    const QRectF paper = sizes.printer().pageLayout().fullRectPoints();
    // The space for the table is the paper less 72 in width and 92 in height. A4, at 595 by 842
    // points, would leave 523 by 750.
    const std::vector<PrintPage> pages =
        paginateTable(print.RowSizes(), print.ColumnSizes(), print.HeaderSize(),
                      static_cast<int>(paper.width()) - 72, static_cast<int>(paper.height()) - 72 - 20);
    // Must stop the test on failure, because the next line reads the second page.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[1].firstRow, 0) << "the first row block's second column block comes second";

    EXPECT_EQ(window->IssueCommand("PrintSetup"), 1);
    EXPECT_EQ(window->IssueCommand("PrintReport"), 1);
    EXPECT_EQ(pdfPages(pdf), 6);
}

TEST_F(ReportPrinting, APrinterThatTakesNothingIsReported)
{
    kit::ScriptedNotices notices;
    kit::ScopedNoticeRunner scoped(notices);
    // The folder does not exist, so the printer cannot create its file. This replaces the path
    // that SetUp gave.
    kit::PrintJob::setOutputFileForAllJobs(QString::fromStdString((m_config.path() / "no such folder" / "r.pdf").string()));
    window->table.GetTable()->SetRowCount(1);
    // The command still returns 1, so the failure can be seen only in the notice.
    EXPECT_EQ(window->IssueCommand("PrintReport"), 1);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text.toStdString(), "The report could not be printed.");
}

}  // namespace
