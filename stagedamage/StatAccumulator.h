#pragma once
// Running statistics of one sampled quantity: count, sum and sum of squares.
// The stage-damage engine keeps one per grid stage for each sampled value and damage.

#include <cmath>

class StatAccumulator {
public:
    StatAccumulator() { reset(); }

    void reset()
    {
        m_count = 0;
        m_sum = 0.0;
        m_sumOfSquares = 0.0;
    }

    void add(double x)
    {
        m_sum += x;
        m_sumOfSquares += x * x;
        ++m_count;
    }

    int count() const { return m_count; }
    double sum() const { return m_sum; }
    double mean() const { return m_count > 0 ? m_sum / m_count : 0.0; }
    // The sample variance; 0 below two values (it may come out slightly negative by rounding).
    double variance() const
    {
        if (m_count < 2) return 0.0;
        return (m_sumOfSquares - m_sum * m_sum / m_count) / (m_count - 1);
    }
    // The root of a positive variance, else 0.
    double stdDev() const
    {
        const double v = variance();
        return v > 0.0 ? std::sqrt(v) : 0.0;
    }

private:
    int m_count = 0;
    double m_sum = 0.0;
    double m_sumOfSquares = 0.0;
};
