#pragma once
// The plots of the five levee functions: geotechnical failure (the probability of failure
// against the exterior elevation, from 0 at the first elevation up to 1 at the top of levee),
// exterior-interior stage, wave height (with its four error-limit curves, highest first), wave
// factor and interior stage. Each keeps a copy of the levee it is given and frees itself when
// closed; it takes its graph settings from the "PlotSetup" entry named like its window.

#include "ShowingWindow.h"

#include "ResultWindowBases.h"

#include "Levee.h"

class LeveePlot : public ShowingWindow<PlotDialog, Levee> {
    Q_OBJECT

protected:
    // The graph's settings, the "%units%" or "%Units%" of its axis titles replaced (as asked).
    graph::PlotData& PrepareData(const char* placeholder, bool xTitle, bool yTitle);
    // One curve of a two-column table of the levee, labelled (no label: no legend).
    void DrawTable(int rows, int (Levee::*get)(int, double&, double&) const, const QString& label);
};

class GeoTechnicalPlot : public LeveePlot {
    Q_OBJECT
public:
    void Open() override;
};

class ExteriorInteriorPlot : public LeveePlot {
    Q_OBJECT
public:
    void Open() override;
};

class WaveHeightPlot : public LeveePlot {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Error limits that cannot be computed are told and no window opens.
    void Open() override;
    // The levee's name as the wave-overtopping window shows it.
    void SetLeveeName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

class WaveFactorPlot : public LeveePlot {
    Q_OBJECT
public:
    void Open() override;
};

class InteriorStagePlot : public LeveePlot {
    Q_OBJECT
public:
    void Open() override;
};
