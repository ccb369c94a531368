#pragma once
// Progress lines of long loops over records: "item of total, percent complete"
// with the elapsed or estimated remaining time, posted to the status window of
// the operation. How often a line is posted adapts to the speed of the loop so
// that lines come at a steady pace of some seconds.

#include "CheckedOutFile.h"
#include "TextUtil.h"
#include "Timer.h"

#include <string>

class ProgressStatus {
public:
    ProgressStatus();
    ~ProgressStatus();
    ProgressStatus(const ProgressStatus&) = delete;
    ProgressStatus& operator=(const ProgressStatus&) = delete;

    // Stores the total (below 1: no total) and builds the line format from its digits.
    void setTotal(int total, const std::string& label);
    // The 0-based index of the item being processed.
    void setCurrent(int index) { m_current = index; }
    // The configured interval between lines, at least 1.
    void setInterval(int interval) { m_interval = interval < 1 ? 1 : interval; }

    // Opens "ZEB_Status.txt" in the working folder when the trace level is above 4,
    // starts the timer and the interval adaptation.
    void start();

    // Build and post the line when it is due (always when forced); the results are not used.
    int reportToImport(bool force = false);
    int reportToExport(bool force = false);
    int reportToConversion(bool force = false);

    const std::string& getFormat() const { return m_format; }
    int getTotal() const { return m_total; }
    int getCurrent() const { return m_current; }
    int getInterval() const { return m_interval; }
    int getCurrentInterval() const { return m_currentInterval; }
    // The last line built (progress text followed by the time text).
    const std::string& getLastLine() const { return m_lastLine; }

    // Builds the line of the current item with the given elapsed seconds (the
    // reporting steps without posting); exposed so the line forms can be checked.
    std::string buildLine(double elapsedSeconds) const;
    // Adapts the interval as after a report at the current index, `elapsedSeconds`
    // after start.
    void adaptInterval(double elapsedSeconds);

private:
    enum class Window { Import, Export, Conversion };
    int report(Window window, bool force);
    bool isDue(bool force) const;

    Timer m_timer;
    TextUtilRef m_textUtil;
    std::string m_progressText;
    std::string m_timeText;
    std::string m_lastLine;
    std::string m_format;
    char m_digitChar = 'd';
    int m_total = -1;
    int m_current = 0;
    int m_interval = 20;
    int m_currentInterval = 20;
    double m_multipliers[3] = {1.0, 2.0, 5.0};
    int m_lastIndex = 0;
    double m_lastElapsed = 0.0;
    double m_lastShortRate = 0.0;
    double m_lastLongRate = 0.0;
    bool m_firstRow = true;
    int m_traceLevel = 0;
    // A write that fails notes the file as one not written.
    zebos::CheckedOutFile m_statusTrace;
};
