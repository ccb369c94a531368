#include "ErrorBandSettings.h"

ErrorBandSettings::ErrorBandSettings() : mp_self(this) { reset(); }

void ErrorBandSettings::reset()
{
    m_seed = 0;
    m_storedCount = -1;
    m_upperDeviate = 1.0e30;
    m_lowerDeviate = -1.0e30;
}

namespace {
thread_local ErrorBandSettings* t_threadSettings = nullptr;
}

ErrorBandSettings& errorBandSettings()
{
    if (t_threadSettings) return *t_threadSettings;
    static ErrorBandSettings* settings = new ErrorBandSettings();
    return *settings;
}

ErrorBandSettings* setThreadErrorBandSettings(ErrorBandSettings* settings)
{
    ErrorBandSettings* previous = t_threadSettings;
    t_threadSettings = settings;
    return previous;
}

double errorBandUpperDeviate() { return errorBandSettings().getUpperDeviate(); }
double errorBandLowerDeviate() { return errorBandSettings().getLowerDeviate(); }
