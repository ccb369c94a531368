#pragma once
// The plots and reports of one depth-damage table with its error-limit curves: a depth-percent
// table of an occupancy type (DepthPercentPlot, DepthPercentReport) and a depth-dollar table of a
// structure's own damage function (DepthDirectDollarPlot, DepthDirectDollarReport). The table
// editor hands a window a table built from its grid and the function's name; the window fills
// itself when it opens and keeps no reference to the table. When the curves cannot be computed
// the window does not open.

#include "ResultWindowBases.h"

class UncertainPairedData;

class DepthDamagePlot : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The table to show (read only while the window opens) and the function's name.
    void SetTable(const UncertainPairedData* table) { m_table = table; }
    void SetFunctionName(const QString& name) { m_name = name; }
    // Fills the header, the axis titles and the curves: series 0 the damage, series 1 to 4 the
    // error-limit curves highest first (D, C, B, A).
    void Open() override;

protected:
    virtual bool DirectDollar() const = 0;

private:
    const UncertainPairedData* m_table = nullptr;
    QString m_name;
};

class DepthPercentPlot : public DepthDamagePlot {
    Q_OBJECT
protected:
    bool DirectDollar() const override { return false; }
};

class DepthDirectDollarPlot : public DepthDamagePlot {
    Q_OBJECT
protected:
    bool DirectDollar() const override { return true; }
};

class DepthDamageReport : public ReportDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void SetTable(const UncertainPairedData* table) { m_table = table; }
    void SetFunctionName(const QString& name) { m_name = name; }
    // Fills the header, the titles and one row per table row: depth, damage and the curves A to
    // D (lowest first).
    void Open() override;

protected:
    virtual bool DirectDollar() const = 0;

private:
    const UncertainPairedData* m_table = nullptr;
    QString m_name;
};

class DepthPercentReport : public DepthDamageReport {
    Q_OBJECT
protected:
    bool DirectDollar() const override { return false; }
};

class DepthDirectDollarReport : public DepthDamageReport {
    Q_OBJECT
protected:
    bool DirectDollar() const override { return true; }
};
