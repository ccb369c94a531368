/*
 * Resets the deviate generator's state and selects whose settings a thread uses: its own when set,
 * else one shared object.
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

namespace error_band_detail {

constinit thread_local ErrorBandSettings* t_threadSettings = nullptr;

ErrorBandSettings& programSettings()
{
    static ErrorBandSettings* settings = new ErrorBandSettings();
    return *settings;
}

}  // namespace error_band_detail

using error_band_detail::t_threadSettings;

ErrorBandSettings* setThreadErrorBandSettings(ErrorBandSettings* settings)
{
    // The previous pointer is returned so a caller can restore it; the settings are not owned here
    // and must outlive their use.
    ErrorBandSettings* previous = t_threadSettings;
    t_threadSettings = settings;
    return previous;
}

double errorBandUpperDeviate() { return errorBandSettings().getUpperDeviate(); }
double errorBandLowerDeviate() { return errorBandSettings().getLowerDeviate(); }
