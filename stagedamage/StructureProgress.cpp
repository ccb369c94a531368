/*
 * Formats and paces the progress lines of a loop over structures. setTotal comes first, because
 * buildLine passes the percentage as text and the format setTotal makes takes it that way; then
 * start, and for each structure setCurrent and report. report asks lineDue, builds and shows the
 * line, and from the tenth structure on lets adaptInterval set a new spacing from the measured
 * speed. The zero-based m_current, the interval and the previous index and time are the state they
 * share.
 */
#include "StructureProgress.h"

#include "ComputationOptionsSource.h"
#include "StageDamageHost.h"
#include "NumberConversion.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>

namespace {
// Compared with the wanted interval before the cast in adaptInterval, since a double too large for
// an int has no defined conversion.
constexpr int kMaxInterval = 1000000000;
}

StructureProgress::StructureProgress() = default;

StructureProgress::~StructureProgress() { m_statusFile.close(); }

// printf widths are minimums, so a total of a million or more still prints in full at width 6. A
// total of 2500 gives %4d for both numbers.
void StructureProgress::setTotal(int n)
{
    m_total = n;
    int digits = 1;
    if (n >= 100000) digits = 6;
    else if (n >= 10000) digits = 5;
    else if (n >= 1000) digits = 4;
    else if (n >= 100) digits = 3;
    else if (n >= 10) digits = 2;
    const std::string d = std::to_string(digits);
    // The percentage is written beforehand, as the C locale writes it (%s).
    m_format = "\nStructure %" + d + "d of %" + d + "d. %s%c Complete.";
}

void StructureProgress::start()
{
    // A second start keeps writing to a file that is already open, while the interval and the
    // previous index and time begin afresh.
    if (m_options.getTraceLevel() > 4 && !m_statusFile.is_open()) {
        const std::string folder = trimmedTrailingBlanks(computationOptionsSource().studyFolder());
        const std::filesystem::path path =
            folder.empty() ? std::filesystem::path("ZEB_Status.txt") : std::filesystem::path(folder) / "ZEB_Status.txt";
        m_statusFile.open(path, std::ios::out | std::ios::trunc);
    }
    m_timer.start();
    m_interval = m_baseInterval;
    m_previousElapsed = 0.0;
    m_previousIndex = 0;
    m_lastEstimate = 1.0e38;
}

std::string StructureProgress::buildLine(double elapsedSeconds) const
{
    char buffer[512];
    // Index 49 of 200 gives 25.0; a total of zero reads as 100 and avoids the division.
    const double percent = m_total > 0 ? static_cast<double>(m_current + 1) / m_total * 100.0 : 100.0;
    std::snprintf(buffer, sizeof buffer, m_format.c_str(), m_current + 1, m_total,
                  numconv::format("%5.1f", percent).c_str(), '%');
    std::string line = buffer;
    // The estimate waits for ten structures. With 50 of 200 done in 20 seconds, 150 / 50 * 20
    // leaves 60 seconds.
    if (m_current >= 9 && m_current + 1 > 0) {
        const double remaining = static_cast<double>(m_total - m_current - 1) / (m_current + 1) * elapsedSeconds;
        int h = 0, m = 0, s = 0;
        Timer::toHoursMinutesSeconds(remaining, h, m, s);
        std::snprintf(buffer, sizeof buffer, "   Estimated time remaining %02dh  %02dm  %02ds.", h, m, s);
        line += buffer;
    }
    return line;
}

void StructureProgress::adaptInterval(double elapsedSeconds)
{
    const double elapsed = elapsedSeconds < 1e-7 ? 1e-7 : elapsedSeconds;
    double timeIncrement = elapsed - m_previousElapsed;
    if (timeIncrement < 1e-7) timeIncrement = 1e-7;
    const int structureIncrement = m_current - m_previousIndex + 1;
    // Both rates are structures per five seconds, one since the previous report and one since
    // start. With 100 done in 10 seconds the long rate is about 50, and averaging the two damps a
    // short burst or stall.
    const double shortRate = structureIncrement / timeIncrement * 5.0;
    const double longRate = (m_current + 1) / (elapsed + 0.001) * 5.0;
    double average = (shortRate + longRate) * 0.5;
    if (average < 1.0) average = 1.0;
    int count = 0;
    double first = 0.0, last = 0.0, step = 0.0;
    // When no scale is found the interval stays as it was.
    if (m_textUtil->niceScale(10, 10, m_multipliers, 3, 0.0, average, count, first, last, step) == 0) {
        const double wanted = std::floor(count * step + 0.5);
        m_interval = wanted >= kMaxInterval ? kMaxInterval : static_cast<int>(wanted);
    }
    if (m_interval < 1) m_interval = 1;

    if (m_options.getTraceLevel() > 4 && m_statusFile.is_open()) {
        if (m_firstStatusLine) {
            m_statusFile << "Prev. Events \tCurr. Events \tIncrmnt. Events \t"
                         << "Prev. Time \tCurr. Time \tIncrmnt. Time \t"
                         << "Short Interval \tLong Interval \tAverage Interval\tScaled Interval\t" << '\n';
            m_firstStatusLine = 0;
        }
        m_statusFile << std::fixed << std::right << std::setprecision(3) << std::setw(10) << m_previousIndex << '\t'
                     << std::setw(10) << m_current << '\t' << std::setw(10) << structureIncrement << '\t'
                     << std::setw(10) << m_previousElapsed << '\t' << std::setw(10) << elapsed << '\t'
                     << std::setw(10) << timeIncrement << '\t' << std::setw(10) << shortRate << '\t'
                     << std::setw(10) << longRate << '\t' << std::setw(10) << average << '\t' << std::setw(10)
                     << m_interval << '\t' << '\n';
    }
    m_previousIndex = m_current;
    m_previousElapsed = elapsed;
}

bool StructureProgress::lineDue() const
{
    const int i = m_current;
    return i == 0 || m_total - i == 1 || (m_interval > 0 && (i + 1) % m_interval == 0);
}

void StructureProgress::report()
{
    const int i = m_current;
    const int n = m_total;
    if (!lineDue()) return;
    const double elapsed = i >= 9 ? m_timer.elapsedSoFar() : 0.0;
    m_line = buildLine(elapsed);
    if (i >= 9) {
        const double remaining = static_cast<double>(n - i - 1) / (i + 1) * elapsed;
        m_lastEstimate = remaining;
    }
    aggDamStatusAppend(m_line);
    // Runs after the line is shown, so the new interval first affects the next structure.
    if (i >= 9) adaptInterval(elapsed);
}

void StructureProgress::status(std::string_view text) { aggDamStatusAppend(text); }
