// econload studyName ExportFlag textData diagOutputFileName
// Imports economic, structure and hydrologic data from a keyword text file into a study
// (ExportFlag 1), or exports them into one (ExportFlag 0).

#include "ConsoleHostBodies.h"
#include "EconloadDriver.h"
#include "HostServices.h"

#include <iostream>

int main(int argc, char** argv)
{
    ConsoleProgramHost consoleHost;
    ScopedHost installed(consoleHost);
    const int rc = runEconload(argc, argv, std::cout);
    // Exit statuses are 0 to 255; a failure code never wraps to success.
    return rc == 0 ? 0 : (rc > 0 && rc < 256 ? rc : 1);
}
