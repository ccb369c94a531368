#pragma once
// Progress of the stage-damage engine's structure loop: "Structure i of n, p% Complete." with an
// estimate of the remaining time, shown about every five seconds on the stage-damage status
// service. Above trace level 4 its timing goes to "ZEB_Status.txt" in the study folder.

#include "CheckedOutFile.h"
#include "ImportExportOptions.h"
#include "TextUtil.h"
#include "Timer.h"

#include <string>
#include <string_view>

class StructureProgress {
public:
    StructureProgress();
    ~StructureProgress();
    StructureProgress(const StructureProgress&) = delete;
    StructureProgress& operator=(const StructureProgress&) = delete;

    // Keeps the total and chooses the line's number width by its digits.
    void setTotal(int n);
    void setCurrent(int index) { m_current = index; }
    // The base interval, at least 1.
    void setInterval(int n) { m_baseInterval = n < 1 ? 1 : n; }
    // Opens the status file (trace level above 4), starts the timer and the interval adaptation.
    void start();
    // Closes the status file when it is open (a write or close that fails notes the file).
    void closeStatusFile() { m_statusFile.close(); }
    // Whether the current structure's line is due: the first, the last and every interval.
    bool lineDue() const;
    // Shows the line of the current structure when it is due.
    void report();
    // A status line of the engine.
    void status(std::string_view text);

    int getInterval() const { return m_interval; }
    int getTotal() const { return m_total; }
    const std::string& getFormat() const { return m_format; }
    const std::string& getLastLine() const { return m_line; }
    // Builds the line of the current structure for the given elapsed seconds.
    std::string buildLine(double elapsedSeconds) const;
    // Adapts the interval after a report at the current index, elapsedSeconds after start.
    void adaptInterval(double elapsedSeconds);

private:
    TextUtilRef m_textUtil;
    Timer m_timer;
    ImportExportOptions m_options;
    int m_interval = 20;
    int m_baseInterval = 20;
    int m_firstStatusLine = 1;
    int m_current = 0;
    int m_total = 0;
    std::string m_format = "\nStructure %7d of %7d. %5.1f%c Complete.";
    std::string m_line;
    double m_lastEstimate = 1.0e38;
    double m_multipliers[3] = {1.0, 2.0, 5.0};
    double m_previousElapsed = 0.0;
    int m_previousIndex = 0;
    zebos::CheckedOutFile m_statusFile;
};
