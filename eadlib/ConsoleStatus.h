#pragma once
// Progress of a Monte Carlo simulation. The console programs print a line per
// statistics record (STATUS); the window program installs its own handler at
// start-up. The simulation calls reportSimulationProgress only.

#include <functional>

// Writes "Simulation: <count>   Percent Complete: <percent>" as one line on
// standard output.
void STATUS(const int& count, const float& percent);

namespace eadlib {

using SimulationProgressHandler = std::function<void(int count, float percent)>;

// Installs the program's progress routine; an empty handler restores STATUS.
void setSimulationProgressHandler(SimulationProgressHandler handler);

// Reports progress through the installed handler, STATUS by default.
void reportSimulationProgress(const int& count, const float& percent);

}  // namespace eadlib
