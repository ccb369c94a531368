/*
 * Chooses where a progress report goes: to the installed handler or, when that is empty, to
 * STATUS. The choice is made inside the callable passed to showOnConsole.
 */
#include "ConsoleStatus.h"

#include "NumericsFrame.h"

#include <iostream>
#include <utility>

void STATUS(const int& count, const float& percent) {
    // Shown at once: the line reports progress of a long run.
    std::cout << "Simulation: " << count << "   Percent Complete: " << percent << '\n' << std::flush;
}

namespace eadlib {
namespace {
SimulationProgressHandler& progressHandler() {
    static SimulationProgressHandler handler;
    return handler;
}
}  // namespace

void setSimulationProgressHandler(SimulationProgressHandler handler) { progressHandler() = std::move(handler); }

void reportSimulationProgress(const int& count, const float& percent) {
    // Both values are captured by copy, so the callable does not depend on the caller's
    // references.
    showOnConsole([count, percent] {
        if (auto& handler = progressHandler())
            handler(count, percent);
        else
            STATUS(count, percent);
    });
}
}  // namespace eadlib
