#pragma once
// The plots of one plan, analysis year, stream and damage reach, each drawn from the same report
// object as its report window: the convergence of the Monte Carlo simulation (ExpectPlot2), the
// expected-annual-damage distribution without and with the project (7), and the
// exceedance-probability curves of discharge (14), damage by category (15, also opened as
// "ExpectPlot3"), stage (16) and mean damage without and with the project and its reduction (17).
// Curves against exceedance probability lie on the normal-probability axis; values reach the graph
// in single precision; a row whose probability is below 0.000099 is not drawn.

#include "ExpectReports.h"

#include "ResultWindowBases.h"

#include <vector>

class QueryObject;

class ExpectPlotWindow : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void SetSelection(const ReportSelection& selection) { m_selection = selection; }
    const ReportSelection& GetSelection() const { return m_selection; }
    // The header's placeholders, the graph settings of the class's "PlotSetup" entry, the y title,
    // the probability axis, the points of the report, then the kit's open.
    void Open() override;

    struct Kind {
        int report;                 // the report object's number
        bool probabilityAxis;       // x: the deviate of item 0, else item 0 itself
        bool fromSecondRow;         // the report's first row is not drawn
        std::vector<int> items;     // the items drawn, series 0 first; empty: every item from 3 on
                                    // (categories, then the total as series 0)
        QString yPlaceholder;       // replaced in "YTitle" (empty: none)
    };
    virtual Kind PlotKind() const = 0;
    // The points of the report's rows as the kind draws them, into the window's data.
    void DrawReport(QueryObject& report, const Kind& kind);

protected:
    // The text of the y title's placeholder.
    virtual QString YUnits() const;
    // The legend of series k (from the "PlotSetup" entry's "Series<k>").
    virtual QString SeriesLegend(int k);
    // The header carries "%Units%" (the monetary units).
    virtual bool HeaderUnits() const { return true; }

    ReportSelection m_selection;
};

class ExpectPlot2 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {21, false, true, {2}, {}}; }

protected:
    bool HeaderUnits() const override { return false; }
};

class ExpectPlot7 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {10, true, false, {1, 2}, "%Units%"}; }

protected:
    bool HeaderUnits() const override { return false; }
};

class ExpectPlot14 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {25, true, true, {1}, "%units%"}; }

protected:
    QString YUnits() const override;
};

class ExpectPlot15 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {17, true, true, {}, "%Units%"}; }

protected:
    // Series k from 1: the k-th damage category ("NAME" order).
    QString SeriesLegend(int k) override;
};

class ExpectPlot16 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {26, true, true, {1}, "%Units%"}; }

protected:
    QString YUnits() const override;
};

class ExpectPlot17 : public ExpectPlotWindow {
    Q_OBJECT
public:
    Kind PlotKind() const override { return {24, true, true, {1, 2, 3}, "%Units%"}; }
};

void registerExpectPlots();
