#include "EconloadDriver.h"

#include "AsciiExport.h"
#include "AsciiImport.h"
#include "ConsoleOptions.h"
#include "EconCalcParameters.h"
#include "ImportExportOptions.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"
#include "Timer.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The line printed when a run returns a failure: which file could not be opened and why, or the
// code.
std::string runFailureLine(bool importing, int rc, const AsciiImportExport& run)
{
    const std::string what = importing ? "Import" : "Export";
    const std::string reason = run.openFailureReason();
    const std::string notOpened = " could not be opened" + (reason.empty() ? std::string() : ": " + reason) +
                                  ". Nothing was " + (importing ? "imported." : "exported.");
    if (rc == AsciiImportExport::kFileNotOpened)
        return what + " failed: the " + (importing ? "input" : "export") + " file " +
               (importing ? run.getInputPath() : run.getOutputPath()) + notOpened;
    if (rc == AsciiImportExport::kLogNotOpened) return what + " failed: the log file " + run.getLogPath() + notOpened;
    return what + " failed. Problem: " + std::string(statusCodeText(rc));
}

// After a run read to its end: the one line telling records that failed, or that nothing was
// imported, and the exit code (0 when every record was stored and some were).
int importOutcome(const AsciiImport& import, const std::function<void(std::string_view)>& print)
{
    const int outcome = import.outcomeCode();
    if (outcome != 0) print(import.outcomeLine());
    return failWith(outcome);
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

    // The import fills a study it may have to make first; the export only reads one.
    options.createMissingStudy = options.ExportFlag != 0;
    options.studyUse = options.ExportFlag != 0 ? StudyLock::Use::Write : StudyLock::Use::Read;
    int rc = options.composeStudyPaths();
    duration("\n\nThe Duration before study open  is: ");
    if (rc == 0) rc = options.openStudy();
    duration("\n\nThe Duration after study open is: ");
    if (rc != 0) {
        print("Error opening database. Exception: " + std::to_string(rc));
        return options.exitStatus(rc);
    }

    int result = 0;
    // The line that ends the console when the log holds what the run's lines do not tell, and
    // after an export the lines of the study's values and of how it computes, which the file does
    // not carry; after an import the line of a category count past the computations' limit.
    std::string closingLine, studyValuesLine, computationsLine, categoryLimitLine;
    if (options.ExportFlag != 0) {
        duration("\n\nThe Duration before import object creation is: ");
        AsciiImport import;
        // A name given is always taken (only an empty one is refused).
        if (!options.importFile.empty()) static_cast<void>(import.setInputFile(options.importFile));
        if (!options.diagOutputFileName.empty()) static_cast<void>(import.setLogFile(options.diagOutputFileName));
        duration("\n\nThe Duration before importing is: ");
        result = import.run();
        if (result != 0)
            print(runFailureLine(true, result, import));
        else
            result = importOutcome(import, print);
        closingLine = import.logNoticeLine();
        categoryLimitLine = import.categoryLimitLine();
    } else {
        ExportSections fromOptionsFile;
        {
            // Rewrites the options file with the export switches it holds.
            ImportExportOptions switches;
            for (int index = 1; index < ImportExportOptions::kExportFlagCount; ++index)
                switches.setExportFlag(index, switches.getExportFlag(index));
            fromOptionsFile = ExportSections::fromOptionsFile(switches);
        }
        AsciiExport exporter;
        // A name given is always taken (only an empty one is refused).
        if (!options.diagOutputFileName.empty()) static_cast<void>(exporter.setLogFile(options.diagOutputFileName));
        if (!options.exportFile.empty()) static_cast<void>(exporter.setOutputFile(options.exportFile));
        // A study whose stored choices select nothing (the window program never chose) is
        // exported by the switches of the options file this program reads and writes back.
        const EconCalcParameters* parameters = options.study->getEconCalcParams();
        const ExportSections storedSections =
            parameters && parameters->getEconParm() ? ExportSections::stored(*parameters->getEconParm()) : ExportSections{};
        const bool storedChoice = storedSections.any();
        if (!storedChoice && !fromOptionsFile.any()) {
            print("Nothing was exported: no section is chosen in the study's computation options or by the export "
                  "switches of the options file " + std::string(ImportExportOptions::kFileName) + ".");
            result = failWith(kStatusInvalidArgument);
        } else {
            if (!storedChoice) {
                exporter.chooseSections(fromOptionsFile,
                                        "No section is chosen for export in the study's computation options; the "
                                        "export switches of the options file " +
                                            std::string(ImportExportOptions::kFileName) + " are taken.");
            } else if (!storedSections.stageDamage && fromOptionsFile.stageDamage) {
                // No window chooses the stage-damage functions (the window's export writes none), so
                // a study whose choices the window stored would never export them here: the
                // options file's switch decides that section, the stored choices the others.
                ExportSections sections = storedSections;
                sections.stageDamage = true;
                exporter.chooseSections(sections,
                                        "The study's computation options choose no stage-damage functions; the "
                                        "switch ExportAsciiAll of the options file " +
                                            std::string(ImportExportOptions::kFileName) + " exports them.");
            }
            result = exporter.run();
            if (result != 0) print(runFailureLine(false, result, exporter));
            closingLine = exporter.leftOutLine();
            studyValuesLine = exporter.studyValuesLine();
            computationsLine = exporter.computationsLine();
        }
    }

    const int closeCode = options.study->close();
    duration("\n\nThe Duration is: ");
    if (result == 0 && closeCode != 0) {
        print("Closing the study failed. Problem: " + std::string(statusCodeText(closeCode)));
        result = closeCode;
    }
    if (!closingLine.empty()) print(closingLine);
    if (!studyValuesLine.empty()) print(studyValuesLine);
    if (!computationsLine.empty()) print(computationsLine);
    if (!categoryLimitLine.empty()) print(categoryLimitLine);
    return options.exitStatus(result);
}
