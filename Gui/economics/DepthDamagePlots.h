#pragma once
// The plots and reports of one depth-damage table with its error-limit curves: a depth-percent
// table of an occupancy type (DepthPercentPlot, DepthPercentReport) and a depth-dollar table of a
// structure's own damage function (DepthDirectDollarPlot, DepthDirectDollarReport). The table
// editor hands a window a table built from its grid and the function's name; the window fills
// itself when it opens and keeps no reference to the table. When the curves cannot be computed
// the window does not open.

#include "ResultWindowBases.h"

struct DamageCurves;
class UncertainPairedData;

// What a depth-damage window is handed before it opens: the table (read only while the window
// opens) and the function's name; and whether the table is a depth-dollar one.
class DepthDamageSource {
public:
    virtual ~DepthDamageSource() = default;
    void SetTable(const UncertainPairedData* table) { m_table = table; }
    void SetFunctionName(const QString& name) { m_name = name; }

protected:
    virtual bool DirectDollar() const = 0;
    void Forget()
    {
        m_table = nullptr;
        m_name.clear();
    }
    // The curves of the table handed over with its error type, the header's study and name
    // placeholders replaced; the table is not read afterwards. False (the window released
    // unopened) when there is nothing to show.
    template <class Window>
    bool TakeCurves(Window& window, DamageCurves& curves, int& type);

    const UncertainPairedData* m_table = nullptr;
    QString m_name;
};

class DepthDamagePlot : public PlotDialog, public DepthDamageSource {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Fills the header, the axis titles and the curves: series 0 the damage, series 1 to 4 the
    // error-limit curves highest first (D, C, B, A).
    void Open() override;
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

class DepthDamageReport : public ReportDialog, public DepthDamageSource {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Fills the header, the titles and one row per table row: depth, damage and the curves A to
    // D (lowest first).
    void Open() override;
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
