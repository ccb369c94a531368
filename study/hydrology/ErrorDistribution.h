#pragma once
// The error distribution of one uncertain value: its type (0 none, 1 normal, 2 log-normal with
// the standard deviation of the base-10 logarithm, 3 triangular; 4 uniform is not available),
// its parameters, the limits no sampled value passes, and the sampling routine of its type.
// Draws come from the program's one generator (UniformGenerator.h).

class ErrorDistribution {
public:
    static constexpr const char* kUniformNotAvailable = "Uniform distribution is not available.  Please call KOV.";
    static constexpr double kUnset = -901.0;

    ErrorDistribution();
    // Copy the type (with its routine), the standard deviation, both triangular ends and both
    // limits; the last sample is not copied.
    ErrorDistribution(const ErrorDistribution& other);
    ErrorDistribution& operator=(const ErrorDistribution& other);

    // 0-3 set the type; 4 shows the uniform notice and sets 0; any other value sets 0.
    void setType(int type);
    int getType() const { return m_type; }
    [[nodiscard]] int setStdDev(double sd)
    {
        m_stdDev = sd;
        return 0;
    }
    double getStdDev() const { return m_stdDev; }
    [[nodiscard]] int setTriangularBounds(double low, double high)
    {
        m_low = low;
        m_high = high;
        return 0;
    }
    void getTriangularBounds(double& low, double& high) const
    {
        low = m_low;
        high = m_high;
    }
    double getTriangularLow() const { return m_low; }
    double getTriangularHigh() const { return m_high; }
    void setLimits(double lower, double upper)
    {
        m_lowerLimit = lower;
        m_upperLimit = upper;
    }
    void setLowerLimit(double lower) { m_lowerLimit = lower; }
    void setUpperLimit(double upper) { m_upperLimit = upper; }
    double getLowerLimit() const { return m_lowerLimit; }
    double getUpperLimit() const { return m_upperLimit; }
    double getLastSample() const { return m_lastSample; }

    // 0, or 28 for a type outside 0-4, a standard deviation below 0 (types 1, 2; -901 is one not
    // given), a triangular end left unset (type 3), or the uniform type.
    [[nodiscard]] int validate() const;
    // 28 for a normal or log-normal distribution whose standard deviation is below 0 and not the
    // unset -901 (a spread is never negative); else 0. Triangular bounds are values, not spreads.
    [[nodiscard]] int checkSpread() const;
    // A value drawn around value by the type's routine; also kept as the last sample.
    double sample(double value);
    // The standard deviation and the triangular low become p1, the triangular high p2; then sample.
    double sampleWithParameters(double value, double p1, double p2);
    // The error band of value at the error-band settings' lower and upper deviates. 0.
    [[nodiscard]] int getErrorLimits(double value, double& low, double& high) const;

private:
    using Routine = double (ErrorDistribution::*)(double);
    double sampleNone(double value);
    double sampleNormal(double value);
    double sampleLogNormal(double value);
    double sampleTriangular(double value);
    double limit(double value) const;

    int m_type = 0;
    double m_stdDev = 0.0;
    double m_low = 0.0;
    double m_high = 0.0;
    double m_lowerLimit = -1.0e30;
    double m_upperLimit = 1.0e30;
    double m_lastSample = 0.0;
    Routine m_routine = &ErrorDistribution::sampleNone;
};
