#pragma once
// The plots of the profile and stage-discharge editors. WaterSurfaceProfilesPlot draws a profile
// set along the stream: the invert and one curve per profile event ("<p> Event"), against the
// station. RatingCurvePlot draws a stage-discharge function against the discharge: the median
// stage and, with an uncertainty, its four error-limit curves, highest first. Each keeps a copy of
// what it draws and frees itself when closed.

#include "ShowingWindow.h"

#include "ResultWindowBases.h"

#include "RatingCurve.h"
#include "Wsp.h"

// Replaces the selection's placeholders of a header: "%StudyTitle%", "%PlanName%",
// "%StreamName%", "%ReachName%" and "%Year%".
template <class Window>
void replaceSelectionPlaceholders(Window& window, const SelectionNames& names);
// The same, then "%RatingCurveName%" and "%ErrorType%" ("None", "Normal", "Log Normal",
// "Triangular"; left for another type) of a stage-discharge function.
template <class Window>
void replaceRatingCurvePlaceholders(Window& window, const RatingCurve& function, const SelectionNames& names);

class WaterSurfaceProfilesPlot : public ShowingWindow<PlotDialog, Wsp> {
    Q_OBJECT
public:
    void Open() override;
};

// Error limits that cannot be computed are told and no window opens.
class RatingCurvePlot : public ShowingWindow<PlotDialog, RatingCurve> {
    Q_OBJECT
public:
    void Open() override;
};

void openProfilePlot(const Wsp& set, const SelectionNames& names, kit::Window* over);
void openRatingCurvePlot(const RatingCurve& function, const SelectionNames& names, kit::Window* over);
