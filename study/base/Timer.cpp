#include "Timer.h"

#include <chrono>
#include <cmath>
#include <iomanip>

namespace {

// Whole hours, minutes and seconds of a duration, without the small-value rule.
void splitDuration(double seconds, int& hours, int& minutes, int& secs)
{
    hours = static_cast<int>(seconds / 3600.0);
    minutes = static_cast<int>((seconds - hours * 3600.0) / 60.0);
    secs = static_cast<int>(seconds - hours * 3600.0 - minutes * 60.0);
}

}  // namespace

Timer::Timer() = default;

long long Timer::nowMillis()
{
    // A wall clock: the processor time of this process would not advance while
    // the loop waits on the disk, and the lines report the time a user waits.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long Timer::start()
{
    m_startTime = nowMillis();
    m_started = true;
    return m_startTime;
}

long long Timer::stop()
{
    m_stopTime = nowMillis();
    m_stopped = true;
    return m_stopTime;
}

double Timer::elapsed()
{
    m_elapsed = (m_started && m_stopped) ? (m_stopTime - m_startTime) * 0.001 : 0.0;
    return m_elapsed;
}

double Timer::elapsedSoFar() const
{
    if (!m_started) return 0.0;
    return (nowMillis() - m_startTime) * 0.001;
}

int Timer::toHoursMinutesSeconds(double seconds, int& hours, int& minutes, int& secs)
{
    if (seconds < 1e-7) {
        hours = minutes = secs = 0;
        return -1;
    }
    splitDuration(seconds, hours, minutes, secs);
    return hours;
}

const std::string& Timer::formatDuration(double seconds)
{
    int h = 0, m = 0, s = 0;
    splitDuration(seconds, h, m, s);
    m_text = " " + std::to_string(h) + " hours   " + std::to_string(m) + " minutes   " +
             std::to_string(s) + " seconds.\n";
    if (m_text.size() > 99) m_text.resize(99);
    return m_text;
}

void writeDuration(std::ostream& out, double seconds)
{
    out << '\n' << std::setw(10) << std::setprecision(2) << seconds << " duration in calculations." << '\n';
    int h = 0, m = 0, s = 0;
    splitDuration(seconds, h, m, s);
    out << std::fixed << std::dec << " " << h << " hours   " << m << " minutes   " << s << " seconds." << '\n';
}
