/*
 * Holds the process's one set of error band settings and answers its two deviates.
 */
#include "ErrorBandSettings.h"

ErrorBandSettings::ErrorBandSettings() : mp_self(this) { reset(); }

void ErrorBandSettings::reset()
{
    m_seed = 0;
    m_storedCount = -1;
    m_upperDeviate = 1.0e30;
    m_lowerDeviate = -1.0e30;
}

ErrorBandSettings& errorBandSettings()
{
    // Allocated once and never deleted, so it stays usable during static destruction.
    static ErrorBandSettings* settings = new ErrorBandSettings();
    return *settings;
}

double errorBandUpperDeviate() { return errorBandSettings().getUpperDeviate(); }
double errorBandLowerDeviate() { return errorBandSettings().getLowerDeviate(); }
