/*
 * Links the simulation's progress handler to one shared window pointer, which is read afresh at
 * each report, so handler and window can be installed in either order.
 */
#include "ead/SimulationProgress.h"

#include <cstdio>

#include "ConsoleStatus.h"
#include "NumberConversion.h"

namespace eadlib {

namespace {
SimulationProgressWindow* g_window = nullptr;
}

// Stores the pointer without taking ownership: pass nullptr before destroying the window, or the
// next report would call through it.
void setSimulationProgressWindow(SimulationProgressWindow* window) { g_window = window; }
SimulationProgressWindow* simulationProgressWindow() { return g_window; }

void useWindowSimulationProgress() {
    setSimulationProgressHandler([](int count, float percent) { showSimulationProgress(count, percent); });
}

}  // namespace eadlib

void showSimulationProgress(int count, float percent) {
    eadlib::SimulationProgressWindow* window = eadlib::simulationProgressWindow();
    if (!window) return;
    char text[64];
    std::snprintf(text, sizeof text, "Number of Simulations = %d\n", count);
    window->appendMessage(text);
    window->setPercentText(numconv::fixed(static_cast<double>(percent), 0));
    window->refresh();
    window->processPendingEvents();
}
