#pragma once
// The summary report windows of expected annual damage: the data-management summary
// (ExpectReport1), expected annual damage by plans and analysis years (5), by reaches and analysis
// years (6), by plans and categories (8), by reaches and categories (10), damage reduced by plans
// (11) and reduced and distributed by reaches (13), and two windows the factory offers nothing
// for (9, 12). Each fills its table from one report object of the analysis, replaces the
// placeholders of its header, and most write the same table, tab-separated, into the study's
// results log "Zeb_Results.txt" after title lines that name the study, the selection, the
// monetary units and the result label.
//
// Every window is made anew from its resource for each request and releases itself when closed.

#include "ResultWindowBases.h"

#include "FileOutStream.h"

#include "ClassRegistry.h"

#include <memory>
#include <string>
#include <vector>

class QueryObject;
class VersionInfo;

// What the reports chooser hands a report window: the selected names (empty when not selected).
struct ReportSelection {
    std::string planName;
    std::string planDescription;
    std::string year;
    std::string streamName;
    std::string reachName;
    std::string reachDescription = {};
};

// The run parameters of the first stored expected-annual-damage result that reads, walking the
// plans, the streams (list order), every damage reach of the reach list for each stream, then
// the years; the stream of each reach is taken from the reach itself (streamOfReach) or from the
// stream walked.
struct FoundRunParameters {
    bool found = false;
    int uncertainty = 0;
    double probability = 0;
    double damage = 0;
};
FoundRunParameters findRunParameters(const std::vector<std::string>& plans, const std::vector<std::string>& years,
                                     bool streamOfReach);
// "Uncertainty" or "No Uncertainty" by the run parameters found, one blank when none.
QString uncertaintyText(const FoundRunParameters& found);

// The results log of the open study as the report windows write it: every line ends with a line
// end and a flush.
class ResultsLogWriter {
public:
    ResultsLogWriter();
    void write(const std::string& text);
    void line(const std::string& text);
    void endLine();
    void flush();
    // A value in the log's own number format.
    template <class T>
    ResultsLogWriter& operator<<(const T& value)
    {
        if (m_log) *m_log << value;
        return *this;
    }

private:
    FileOutStream* m_log = nullptr;
};

// The base of the expected-damage report family: the selection the chooser hands over, the
// filling of the table from a report object, and the header's common placeholders.
class ExpectReportWindow : public ReportDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The window keeps the selection for its whole life.
    virtual void SetSelection(const ReportSelection& selection) { m_selection = selection; }
    const ReportSelection& GetSelection() const { return m_selection; }

protected:
    // Fills the table from the report of the number (the table emptied first): for each row every
    // item that is there goes to its cell and, with the log, to the results log followed by a tab
    // (one blank before the item of the column blankColumn); a line end after each row. Without a
    // report object: one beep, the table empty, false.
    bool FillFromReport(int number, const std::vector<std::string>& args, int blankColumn, ResultsLogWriter* log);
    // The same from a report object made (none: one beep, the table empty, false).
    bool FillFromReport(std::unique_ptr<QueryObject> report, int blankColumn, ResultsLogWriter* log);
    // The text a cell takes for the item: the item itself; "True" in the check-box column.
    virtual QString CellText(int column, const char* item);
    // The column becomes a check-box column, whose item is there exactly when its box is on;
    // every column becomes read-only.
    void SetCheckColumn(int column);
    // Column titles from the start column on: the k-th analysis year ("NAME" order) in place of
    // "%Year%", its text and a tab into the log; "%Year%" of the remaining columns becomes a
    // blank; then the log line ends.
    void TitleYearColumns(int start, ResultsLogWriter& log);
    // Every column right-justified, the name and description columns (0 to last) left.
    void JustifyColumns(int lastNameColumn);
    // "%uncertainty%": "Uncertainty" or "No Uncertainty" by the first stored result of the
    // plan and year that reads (the stream of each walked reach taken from the reach itself or
    // from the stream walked), a blank when none reads.
    QString UncertaintyText(bool streamOfReach) const;

    // The title lines of the results log: the title, "Study:\t" and the study's name, the lines
    // given, "Monetary Units:\t" and the units (when asked), then the result label.
    void WriteTitleLines(ResultsLogWriter& log, const std::string& title, const std::vector<std::string>& lines,
                         const std::string& label);
    // The placeholders of the selection, the study and the units, and "%progver%" by the label.
    void ReplaceCommonPlaceholders(const std::string& label, bool withUnits, bool withPlan, bool withYear);

    // The study's result label of its method (PROBMATHI of its computation options).
    std::string MethodLabel() const;
    std::string StudyName() const;
    std::string MonetaryUnits() const;
    VersionInfo* Versions() const;

    ReportSelection m_selection;

private:
    int m_checkColumn = -1;
};

class ExpectReport1 : public ExpectReportWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
};

class ExpectReport5 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport6 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport8 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport9 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport10 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport11 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport12 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ExpectReport13 : public ExpectReportWindow {
    Q_OBJECT
public:
    void Open() override;
    // The Monte Carlo histograms of every reach's stored result of the plan and year, straight
    // into the results log; a block whose figures stand on a result that is not current (RowMark)
    // reads "+Reach:".
    virtual void WriteHistograms(const std::string& planName, const std::string& year);
};

// The classes of the summary reports in the class registry.
void registerExpectReports();
