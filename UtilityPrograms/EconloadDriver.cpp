#include "EconloadDriver.h"

#include "AsciiExport.h"
#include "AsciiImport.h"
#include "ConsoleOptions.h"
#include "ImportExportOptions.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"
#include "Timer.h"

#include <ostream>
#include <string>
#include <string_view>

namespace {

// The line printed when a run returns a failure: which file could not be opened, or the code.
std::string runFailureLine(bool importing, int rc, const AsciiImportExport& run)
{
    const std::string what = importing ? "Import" : "Export";
    if (rc == AsciiImportExport::kFileNotOpened)
        return what + " failed: the " + (importing ? "input" : "export") + " file " +
               (importing ? run.getInputPath() : run.getOutputPath()) + " could not be opened.";
    if (rc == AsciiImportExport::kLogNotOpened)
        return what + " failed: the log file " + run.getLogPath() + " could not be opened.";
    return what + " failed. Problem: " + std::string(statusCodeText(rc));
}

} // namespace

int runEconload(int argc, const char* const* argv, std::ostream& out)
{
    auto print = [&out](std::string_view text) {
        out << text << '\n';
        out.flush();
    };
    ConsoleOptions options(out);
    TextUtilRef textUtil;
    Timer timer;
    options.printBanner(ConsoleProgram::Econload);
    const int parsed = options.parseImportExportArgs(argc, argv, "econload");
    timer.start();
    if (parsed != ConsoleOptions::kTaken) {
        options.printStopLine(ConsoleProgram::Econload);
        return options.exitStatus(0);
    }
    // A duration line: its label and the duration so far (whose text ends the line).
    auto duration = [&](std::string_view label) {
        out << label << timer.formatDuration(timer.elapsedSoFar());
        out.flush();
    };

    int rc = options.composeStudyPaths();
    duration("\n\nThe Duration before study open  is: ");
    if (rc == 0) rc = options.openStudy();
    duration("\n\nThe Duration after study open is: ");
    if (rc != 0) {
        print("Error opening database. Exception: " + std::to_string(rc));
        return options.exitStatus(rc);
    }

    int result = 0;
    if (options.ExportFlag != 0) {
        duration("\n\nThe Duration before import object creation is: ");
        AsciiImport import;
        if (!options.importFile.empty()) import.setInputFile(options.importFile);
        if (!options.diagOutputFileName.empty()) import.setLogFile(options.diagOutputFileName);
        duration("\n\nThe Duration before importing is: ");
        result = import.run();
        if (result != 0) print(runFailureLine(true, result, import));
    } else {
        {
            // Rewrites the options file with the export switches it holds.
            ImportExportOptions switches;
            for (int index = 1; index < ImportExportOptions::kExportFlagCount; ++index)
                switches.setExportFlag(index, switches.getExportFlag(index));
        }
        AsciiExport exporter;
        if (!options.diagOutputFileName.empty()) exporter.setLogFile(options.diagOutputFileName);
        if (!options.exportFile.empty()) exporter.setOutputFile(options.exportFile);
        result = exporter.run();
        if (result != 0) print(runFailureLine(false, result, exporter));
    }

    const int closeCode = options.study->close();
    duration("\n\nThe Duration is: ");
    if (result == 0 && closeCode != 0) {
        print("Closing the study failed. Problem: " + std::string(statusCodeText(closeCode)));
        result = closeCode;
    }
    return options.exitStatus(result);
}
