#pragma once
// The plots of the profile and stage-discharge editors. WaterSurfaceProfilesPlot draws a profile
// set along the stream: the invert and one curve per profile event ("<p> Event"), against the
// station. RatingCurvePlot draws a stage-discharge function against the discharge: the median
// stage and, with an uncertainty, its four error-limit curves, highest first. Each keeps a copy of
// what it draws and frees itself when closed.

#include "ResultWindowBases.h"

#include "RatingCurve.h"
#include "Wsp.h"

#include <memory>

// The names of the selection an editor shows, for the headers of its plots and reports.
struct SelectionNames {
    QString plan;
    QString stream;
    QString reach;
    QString year;
};

// Replaces the selection's placeholders of a header: "%StudyTitle%", "%PlanName%",
// "%StreamName%", "%ReachName%" and "%Year%".
template <class Window>
void replaceSelectionPlaceholders(Window& window, const SelectionNames& names);

class WaterSurfaceProfilesPlot : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a set: the beep, and no window.
    void Open() override;
    void SetProfiles(const Wsp& set, const SelectionNames& names);

private:
    std::unique_ptr<Wsp> m_set;
    SelectionNames m_names;
};

class RatingCurvePlot : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a function: the beep, and no window; error limits that cannot be computed are told
    // and no window opens.
    void Open() override;
    void SetFunction(const RatingCurve& function, const SelectionNames& names);

private:
    std::unique_ptr<RatingCurve> m_function;
    SelectionNames m_names;
};

void openProfilePlot(const Wsp& set, const SelectionNames& names, kit::Window* over);
void openRatingCurvePlot(const RatingCurve& function, const SelectionNames& names, kit::Window* over);
