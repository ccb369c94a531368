#pragma once
// The study's text logs beside its tables (warning messages, trace, results) and the two
// numerics files of the expected-annual-damage driver.

#include "FileOutStream.h"

#include <string>
#include <string_view>

class StudyLogs {
public:
    static constexpr const char* kWarningFileName = "Zeb_WarningMsg.txt";
    static constexpr const char* kTraceFileName = "Zeb_Trace.txt";
    static constexpr const char* kResultsFileName = "Zeb_Results.txt";
    static constexpr const char* kNumericsLogName = "zeblog.txt";
    static constexpr const char* kOrderStatsName = "OrderStats.txt";

    StudyLogs();

    // Closes the open streams, points the three at the study folder, opens results and trace
    // (replacing them; the warning log stays closed) and writes their headings.
    void openLogFiles(std::string_view studyFolder);
    // Closes each of the three streams that is open.
    void closeLogFiles();
    // Points the trace at the study folder and opens it, replacing it.
    bool openTrace(std::string_view studyFolder);
    // Points the warning log at the study folder and opens it for appending.
    bool openWarnings(std::string_view studyFolder);

    FileOutStream& warnings() { return m_warnings; }
    FileOutStream& trace() { return m_trace; }
    FileOutStream& results() { return m_results; }

    // "zeblog.txt" and "OrderStats.txt" in the folder of the ".sty" file, opened for appending;
    // nullptr when they cannot be opened.
    FileOutStream* openNumericsLog(std::string_view styFolder);
    void closeNumericsLog();
    FileOutStream* openOrderStatsFile(std::string_view styFolder);
    void closeOrderStatsFile();

private:
    void writeHeading(FileOutStream& stream);

    FileOutStream m_warnings;
    FileOutStream m_trace;
    FileOutStream m_results;
    FileOutStream m_numericsLog;
    FileOutStream m_orderStats;
};
