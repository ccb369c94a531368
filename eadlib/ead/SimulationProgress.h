#pragma once
// Progress of the Monte Carlo simulation in the window program.
//
// The simulation reports progress once per statistics record through the
// process-wide progress handler of ConsoleStatus.h (STATUS on the console by
// default). The window program installs showSimulationProgress as that
// handler (useWindowSimulationProgress) and tells it which progress window is
// open (setSimulationProgressWindow).

#include <string>

namespace eadlib {

// The progress window as the simulation's progress routine sees it.
class SimulationProgressWindow {
public:
    virtual ~SimulationProgressWindow() = default;
    // Adds text to the window's message area.
    virtual void appendMessage(const std::string& text) = 0;
    // Shows text in the window's second field.
    virtual void setPercentText(const std::string& text) = 0;
    // Redraws the window.
    virtual void refresh() = 0;
    // Lets the program handle its pending events before the simulation goes on.
    virtual void processPendingEvents() = 0;
};

// The open progress window; nullptr when none is open.
void setSimulationProgressWindow(SimulationProgressWindow* window);
SimulationProgressWindow* simulationProgressWindow();

// Makes showSimulationProgress the simulation's progress routine; an empty
// handler (setSimulationProgressHandler({})) restores STATUS.
void useWindowSimulationProgress();

}  // namespace eadlib

// The window program's progress routine: with no progress window open it does
// nothing; otherwise it adds "Number of Simulations = <count>\n" to the
// message area, shows the percent complete without decimals in the second
// field, refreshes the window and lets pending events run.
void showSimulationProgress(int count, float percent);
