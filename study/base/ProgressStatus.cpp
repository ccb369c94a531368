/*
 * Turns the index of a running loop into a status line and posts it to one of three host windows.
 * setTotal fixes the printf format and start resets the timer and the pace; each report then
 * checks whether a line is due, builds it from the elapsed time and, from the tenth item on, picks
 * the next interval from the measured speed. An interval given to setInterval takes effect at the
 * next start.
 */
#include "ProgressStatus.h"

#include "HostServices.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "NumberConversion.h"

#include <cstdio>
#include <iomanip>

namespace {

constexpr std::size_t kLineWidth = 132;   // characters of a line buffer, the terminator counted
constexpr std::size_t kFormatWidth = 64;
constexpr int kMaxInterval = 1000000000;

int digitsOf(int total)
{
    if (total < 1) return 8;
    int digits = 1;
    // A total of 250 gives 3. The count stops at 7, but as a printf width is a minimum, larger
    // numbers still print in full.
    for (int v = total; v >= 10 && digits < 7; v /= 10) ++digits;
    return digits;
}

// The label goes into a printf format: a percent sign in it must stand for itself.
std::string escapedLabel(const std::string& label)
{
    std::string out;
    for (char c : label) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

std::string cutToLine(std::string text)
{
    if (text.size() > kLineWidth - 1) text.resize(kLineWidth - 1);
    return text;
}

}  // namespace

ProgressStatus::ProgressStatus()
{
    setTotal(-1, " Processed ");
    setInterval(20);
    m_currentInterval = m_interval;
}

ProgressStatus::~ProgressStatus()
{
    m_statusTrace.close();
}

void ProgressStatus::setTotal(int total, const std::string& label)
{
    m_total = total;
    const int d = digitsOf(total);
    const std::string digits = std::to_string(d);
    const std::string safeLabel = escapedLabel(label);
    // Total 250 and label " Processed " give "\n Processed %3d of %3d. %s%c Complete."; buildLine
    // must pass its arguments in just this order and type, and without a total only the one
    // integer.
    if (total >= 1)
        // The percentage is written beforehand, as the C locale writes it (%s).
        m_format = "\n" + safeLabel + "%" + digits + "d of %" + digits + "d. %s%c Complete.";
    else
        m_format = "\n%" + digits + "d" + safeLabel;
    if (m_format.size() > kFormatWidth - 1) m_format.resize(kFormatWidth - 1);
}

void ProgressStatus::start()
{
    m_traceLevel = studyLinks().econTraceLevel();
    // A second start keeps the open trace file and goes on writing to it, so the earlier rows
    // stay.
    if (m_traceLevel > 4 && !m_statusTrace.is_open())
        m_statusTrace.open("ZEB_Status.txt", std::ios::out | std::ios::trunc);
    m_timer.start();
    m_currentInterval = m_interval;
    m_lastIndex = 0;
    m_lastElapsed = 0.0;
    m_lastShortRate = 0.0;
    m_lastLongRate = 0.0;
}

bool ProgressStatus::isDue(bool force) const
{
    // The first and the last item are reported whatever the interval, so even a short loop shows
    // its beginning and its end.
    if (m_current == 0 || force || (m_total - m_current) == 1) return true;
    // The index is 0-based: an interval of 20 makes indexes 19, 39 and 59 due. The interval must
    // stay at least 1, or the remainder would divide by zero.
    return ((m_current + 1) % m_currentInterval) == 0;
}

std::string ProgressStatus::buildLine(double elapsedSeconds) const
{
    char buffer[kLineWidth * 2];
    std::string progress;
    std::string timeText;
    int h = 0, m = 0, s = 0;
    if (m_total < 1) {
        std::snprintf(buffer, sizeof buffer, m_format.c_str(), m_current + 1);
        progress = buffer;
        Timer::toHoursMinutesSeconds(elapsedSeconds, h, m, s);
        std::snprintf(buffer, sizeof buffer, "   Elapsed time  %02dh  %02dm  %02ds.", h, m, s);
        timeText = buffer;
    } else {
        const double percent = static_cast<double>(m_current + 1) / m_total * 100.0;
        std::snprintf(buffer, sizeof buffer, m_format.c_str(), m_current + 1, m_total,
                      numconv::format("%5.1f", percent).c_str(), '%');
        progress = buffer;
        if (m_current >= 9) {
            // Assumes the remaining items take as long as those done: index 49 of 200 after 20
            // seconds gives 150 / 50 * 20 = 60 seconds. Before the tenth item the line carries no
            // time text.
            const double remaining =
                static_cast<double>(m_total - m_current - 1) / (m_current + 1) * elapsedSeconds;
            Timer::toHoursMinutesSeconds(remaining, h, m, s);
            std::snprintf(buffer, sizeof buffer, "   Estimated time remaining %02dh  %02dm  %02ds.", h, m, s);
            timeText = buffer;
        }
    }
    // Each part is cut to 131 characters on its own, so a long progress text can't push out the
    // time.
    return cutToLine(progress) + cutToLine(timeText);
}

void ProgressStatus::adaptInterval(double elapsedSeconds)
{
    double elapsed = elapsedSeconds < 1e-7 ? 1e-7 : elapsedSeconds;
    // The lower bound on the span keeps two reports within one clock tick from dividing by zero.
    double span = elapsed - m_lastElapsed;
    if (span < 1e-7) span = 1e-7;
    const int items = m_current - m_lastIndex + 1;
    // Both rates are items per 5 seconds, one since the last report and one since start; their
    // mean damps sudden changes. A first adaptation at index 19 after 4 seconds has 20 items, a
    // short rate of 25 and a long rate of about 24.99.
    const double shortRate = items / span * 5.0;
    const double longRate = (m_current + 1) / (elapsed + 0.001) * 5.0;
    double rate = (shortRate + longRate) / 2.0;
    if (rate < 1.0) rate = 1.0;

    int count = 0;
    double first = 0.0, last = 0.0, step = 0.0;
    int interval = m_currentInterval;
    // The scaled axis end, count times step, becomes the interval, rounded to the nearest integer;
    // when scaling fails the current interval stays.
    if (m_textUtil->niceScale(10, 10, m_multipliers, 3, 0.0, rate, count, first, last, step) == 0) {
        // A loop timed faster than the clock resolves gives an enormous rate; the
        // interval is an int and stays within its range.
        const double wanted = count * step + 0.5;
        interval = wanted >= kMaxInterval ? kMaxInterval : static_cast<int>(wanted);
    }
    if (interval < 1) interval = 1;

    if (m_traceLevel > 4 && m_statusTrace.is_open()) {
        if (m_firstRow) {
            m_statusTrace << "Prev. Events \tCurr. Events \tIncrmnt. Events \t"
                          << "Prev. Time \tCurr. Time \tIncrmnt. Time \t"
                          << "Short Interval \tLong Interval \tAverage Interval\tScaled Interval\t" << '\n';
            m_firstRow = false;
        }
        m_statusTrace << std::setw(10) << m_lastIndex << '\t' << std::setw(10) << m_current << '\t'
                      << std::setw(10) << items << '\t' << std::fixed << std::setprecision(3);
        for (double v : {m_lastElapsed, elapsed, span, shortRate, longRate, rate})
            m_statusTrace << std::setw(10) << v << '\t';
        m_statusTrace << std::setw(10) << interval << '\t' << '\n';
    }
    // The last values are replaced only now, because the trace row above still shows the previous
    // ones.
    m_currentInterval = interval;
    m_lastShortRate = shortRate;
    m_lastLongRate = longRate;
    m_lastIndex = m_current;
    m_lastElapsed = elapsed;
}

int ProgressStatus::report(Window window, bool force)
{
    if (!isDue(force)) return 0;
    // One clock reading serves both the line and the pace, so the time spent posting doesn't enter
    // this measurement.
    const double elapsed = m_timer.elapsedSoFar();
    m_lastLine = buildLine(elapsed);
    switch (window) {
    case Window::Import: host().importStatusAppend(m_lastLine); break;
    case Window::Export: host().exportStatusAppend(m_lastLine); break;
    case Window::Conversion: host().conversionStatusMessage(m_lastLine); break;
    }
    if (m_current > 8) adaptInterval(elapsed);
    return 0;
}

int ProgressStatus::reportToImport(bool force) { return report(Window::Import, force); }
int ProgressStatus::reportToExport(bool force) { return report(Window::Export, force); }
int ProgressStatus::reportToConversion(bool force) { return report(Window::Conversion, force); }
