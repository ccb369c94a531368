/*
 * Points each text log at a folder and then opens it, and writes headings on the results and trace
 * logs when a study's logs are opened. The folder has to be set first, because the path is built
 * from it before the open. The openers of the two numerics files hand back a pointer to a member
 * stream, which stays owned here and is closed by its matching call.
 */
#include "StudyLogs.h"

#include <ctime>
#include <string>

namespace {

// The C runtime's 24-character time text ("Sun Dec 13 07:49:14 2026") with its line end.
std::string timeLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    if (asctime_r(&local, text) == nullptr)
        return "\n";
    return text;
}

void pointAt(FileOutStream& stream, std::string_view folder)
{
    stream.setDirectory(folder);
    stream.buildPath();
}

} // namespace

StudyLogs::StudyLogs()
    : m_warnings(kWarningFileName),
      m_trace(kTraceFileName),
      m_results(kResultsFileName),
      m_numericsLog(kNumericsLogName),
      m_orderStats(kOrderStatsName)
{
}

void StudyLogs::writeHeading(FileOutStream& stream)
{
    // timeLine ends its text with a line feed on both of its return paths, so none is added here.
    stream << "File: " << stream.getFileName() << " opened on " << timeLine();
    stream << "\t(" << stream.getPath() << ")\n";
    stream << std::string(120, '-') << '\n';
}

void StudyLogs::openLogFiles(std::string_view studyFolder)
{
    closeLogFiles();
    pointAt(m_warnings, studyFolder);
    pointAt(m_results, studyFolder);
    pointAt(m_trace, studyFolder);
    m_results.open();
    m_trace.open();
    m_results.writeLine("\nResults text file opened in Study.");
    writeHeading(m_results);
    writeHeading(m_trace);
    m_results.flush();
    m_trace.flush();
}

void StudyLogs::closeLogFiles()
{
    // The two numerics streams are left as they are; each has its own closing method.
    m_warnings.close();
    m_trace.close();
    m_results.close();
}

bool StudyLogs::openTrace(std::string_view studyFolder)
{
    pointAt(m_trace, studyFolder);
    return m_trace.open();
}

bool StudyLogs::openWarnings(std::string_view studyFolder)
{
    pointAt(m_warnings, studyFolder);
    return m_warnings.openAppend();
}

FileOutStream* StudyLogs::openNumericsLog(std::string_view styFolder)
{
    pointAt(m_numericsLog, styFolder);
    return m_numericsLog.openAppend() ? &m_numericsLog : nullptr;
}

void StudyLogs::closeNumericsLog() { m_numericsLog.close(); }

FileOutStream* StudyLogs::openOrderStatsFile(std::string_view styFolder)
{
    pointAt(m_orderStats, styFolder);
    return m_orderStats.openAppend() ? &m_orderStats : nullptr;
}

void StudyLogs::closeOrderStatsFile() { m_orderStats.close(); }
