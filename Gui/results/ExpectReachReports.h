#pragma once
// The report windows of one plan, analysis year, stream and damage reach: the Monte Carlo
// summary (ExpectReport2), the exceedance-probability tables of discharge (14), stage (16, whose
// class is registered as "ExpectReprot16"), damage by category (15) and mean damage reduced
// (17), and three windows the chooser does not open: the reach summary (3), damage by distance
// (4, titles only) and the expected-annual-damage distribution (7). All but 4 carry "PlotReport",
// which opens the matching plot of "ExpectedPlots" with the report's selection.
//
// An item is read as a number once stripped of its "+" (an out-of-date result), "*" and blanks;
// a row whose exceedance probability reads below 0.000099 stays empty (its log line ends at
// once). Reports 3 and 15 pass over the report's first row.

#include "ExpectReports.h"

#include <functional>

// The number of a report item: leading and trailing "+", then "*", then blanks stripped, the
// number at its start read (0 when there is none).
double reportItemNumber(const char* item);

class ExpectReachReportWindow : public ExpectReportWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "PlotReport": a new plot window of the entry, with the selection, centred over the report.
    int PlotReport();

    struct FillRule {
        bool firstRowPassed = false;   // the report's first row is not shown
        bool columnsOneTwoDropped = false;
        bool rowFilter = true;
        // What the results log receives of each shown item: nothing, its text as shown, or the
        // item as shown with its number in the log's own format (its '+' and "*****" kept).
        enum class Log { None, Items, Numbers } log = Log::None;
        // The text of a shown item by its report column.
        std::function<QString(int column, const char* item)> cell;
    };
    // Fills the table from the report (the row count 0 first; none: one beep): a row whose
    // probability is too small stays empty and its log line ends at once.
    void FillReachTable(std::unique_ptr<QueryObject> report, const FillRule& rule, ResultsLogWriter* log);

protected:
    // The "ExpectedPlots" entry "PlotReport" opens (none: the window has no plot).
    virtual QString PlotEntry() const { return {}; }

    std::vector<std::string> ReachArgs() const;
    // "%Units%" of the title of the level-1 column group over the column.
    void ReplaceGroupUnits(int column, const QString& units);
    // The log lines and placeholders of 14, 15, 16 and 17 up to the date: the title, the
    // selection, the "%progver%" text (the reach's result label for a graphical frequency
    // function, else "Analytical Curve") and the run date of the stored result.
    void WriteReachTitle(ResultsLogWriter& log, const std::string& title);
    // The date of the stored result (empty when it does not read).
    std::string ResultDate();
    // The tables of 14, 16 and 17: the title lines, the heading line, the unit text in the title
    // of column 1 (when given), every row with the numbers after the first printed with the
    // format, each shown item and a tab into the log, and the closing lines.
    void OpenCalculationTable(const std::string& title, const std::string& heading, const QString& units, int report,
                              const char* format);
};

class ExpectReport2 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot2"; }
};

class ExpectReport3 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot3"; }
};

class ExpectReport4 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
};

class ExpectReport7 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot7"; }
};

class ExpectReport14 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot14"; }
};

class ExpectReport15 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot15"; }
};

class ExpectReprot16 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot16"; }
};

class ExpectReport17 : public ExpectReachReportWindow {
    Q_OBJECT
public:
    void Open() override;

protected:
    QString PlotEntry() const override { return "ExpectPlot17"; }
};

void registerExpectReachReports();
