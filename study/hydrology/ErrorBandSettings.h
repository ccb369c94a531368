#pragma once
// The error-band settings: the state of the program's one standard-normal deviate generator and
// the bounds that limit its deviates. One object for the whole run, reached through
// errorBandSettings(); the stage-damage engine resets it and sets both bounds before its
// simulations.

#include "TextUtil.h"

class ErrorBandSettings {
public:
    ErrorBandSettings();

    // Seed 0 (the next draw seeds the generator afresh), no stored deviate, bounds +1e30 and
    // -1e30; the stored deviates themselves are left.
    void reset();
    void setUpperDeviate(double value) { m_upperDeviate = value; }
    void setLowerDeviate(double value) { m_lowerDeviate = value; }
    double getUpperDeviate() const { return m_upperDeviate; }
    double getLowerDeviate() const { return m_lowerDeviate; }

    // The generator's state, kept here for the sampling routines.
    int& seed() { return m_seed; }
    int& storedDeviatesCount() { return m_storedCount; }
    double* storedDeviates() { return m_stored; }
    ErrorBandSettings& self() { return *mp_self; }

private:
    int m_seed = 0;
    int m_storedCount = -1;
    double m_stored[2] = {0.0, 0.0};
    double m_upperDeviate = 1.0e30;
    double m_lowerDeviate = -1.0e30;
    TextUtil m_text;
    ErrorBandSettings* mp_self = nullptr;
};

namespace error_band_detail {
extern constinit thread_local ErrorBandSettings* t_threadSettings;
ErrorBandSettings& programSettings();
}  // namespace error_band_detail

// The one object of the program (created at first use, never destroyed), or the calling thread's
// own settings while it has them. Every deviate reaches its state through here, so it is inline.
inline ErrorBandSettings& errorBandSettings()
{
    if (ErrorBandSettings* own = error_band_detail::t_threadSettings) return *own;
    return error_band_detail::programSettings();
}
// Gives the calling thread its own settings (a worker of a parallel computation draws its own
// sequence); none returns it to the program's one object. Returns the settings it had.
ErrorBandSettings* setThreadErrorBandSettings(ErrorBandSettings* settings);
double errorBandUpperDeviate();
double errorBandLowerDeviate();
