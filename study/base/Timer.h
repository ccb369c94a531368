#pragma once
// Timing of long loops: a stopwatch in milliseconds and the duration texts the
// progress lines and the computation logs print.

#include <ostream>
#include <string>

class Timer {
public:
    Timer();

    // Record the start (stop) time and set the started (stopped) flag; return the clock value (ms).
    long long start();
    long long stop();

    // Seconds between start and stop, kept in the timer; 0 unless both were recorded.
    double elapsed();
    // Seconds since start; 0 when not started.
    double elapsedSoFar() const;

    // Splits seconds into whole hours, minutes and seconds and returns the hours.
    // Below 1e-7 seconds all three are 0 and the result is -1.
    static int toHoursMinutesSeconds(double seconds, int& hours, int& minutes, int& secs);

    // " H hours   M minutes   S seconds.\n", cut to 99 characters; kept in the timer.
    const std::string& formatDuration(double seconds);

    bool isStarted() const { return m_started; }
    bool isStopped() const { return m_stopped; }
    double lastElapsed() const { return m_elapsed; }

    // The clock the timer reads: milliseconds of a steady wall clock.
    static long long nowMillis();

private:
    long long m_startTime = 0;
    long long m_stopTime = 0;
    bool m_started = false;
    bool m_stopped = false;
    double m_elapsed = 0.0;
    std::string m_text;
};

// Writes a line end, the seconds (width 10, precision 2, in the stream's current
// number format), " duration in calculations." and a line end; then, in fixed
// notation and decimal integers, " H hours   M minutes   S seconds." and a line end.
void writeDuration(std::ostream& out, double seconds);
