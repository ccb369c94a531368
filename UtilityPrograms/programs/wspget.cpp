// wspget studyName planName year [EquivRecLen OrdRating ErrOrdRating]
// Frequency and stage-discharge functions of every damage reach from the study's water surface
// profiles of the plan and year.

#include "ConsoleHostBodies.h"
#include "HostServices.h"
#include "WspgetDriver.h"

#include <iostream>

int main(int argc, char** argv)
{
    ConsoleProgramHost consoleHost;
    ScopedHost installed(consoleHost);
    const int rc = runWspget(argc, argv, std::cout);
    // Exit statuses are 0 to 255; a failure code never wraps to success.
    return rc == 0 ? 0 : (rc > 0 && rc < 256 ? rc : 1);
}
