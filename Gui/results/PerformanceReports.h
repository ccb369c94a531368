#pragma once
// The project performance reports: the target stages of a plan by reach and analysis year
// (StagesReport), the project performance of a plan and year by damage reach (ReachReport), and
// that of every plan and reach for a year (plnDmgRchReport). Each fills its table from one report
// object of the analysis and replaces the placeholders of its header, with the run parameters of
// the first stored result found ("%probability%", "%damage%", "%uncertainty%"); the last two also
// write their table, tab-separated, into the study's results log.

#include "ExpectReports.h"

class PerformanceReportWindow : public ExpectReportWindow {
    Q_OBJECT
protected:
    // "%probability%" and "%damage%" ("%.2lf") and, when asked, "%uncertainty%" by the run
    // parameters found; each one blank when no result reads.
    void ReplaceRunParameters(const FoundRunParameters& found, bool withUncertainty);
    // "%Units%": the unit text of stages, with the log line "Units:\t" and that text.
    void ReplaceStageUnits(ResultsLogWriter* log);
    // The two column-heading lines of the performance reports' log.
    static void WriteColumnHeadings(ResultsLogWriter& log);
    // A cell shows the item with its tabs as blanks.
    QString CellText(int column, const char* item) override;
};

class StagesReport : public PerformanceReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class ReachReport : public PerformanceReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class plnDmgRchReport : public PerformanceReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

void registerPerformanceReports();
