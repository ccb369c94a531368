// zebmain: the window program.

#include "StartUp.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "RandomDeviates.h"
#include "ead/SimulationProgress.h"

int main(int argc, char** argv)
{
    // The window program scales its uniform draws by dividing by 2147483647 (the console programs
    // multiply by 2^-31), and the simulation reports its progress into the status window.
    eadlib::setUniformScaling(eadlib::UniformScaling::DivideBy2147483647);
    eadlib::useWindowSimulationProgress();
    useZebResources();
    return runZebmain(argc, argv, registerZebWindows);
}
