#include "ComputationOptionsSource.h"

#include "StatusCodes.h"

namespace {
ComputationOptionsSource& studySource()
{
    static ComputationOptionsSource source;
    return source;
}
ComputationOptionsSource* g_source = nullptr;
}  // namespace

// The study's options holder is reached through the study links once the study installs one;
// until then the model runs on the defaults of a new options table.
bool ComputationOptionsSource::read(ComputationOptionValues&) { return false; }

int ComputationOptionsSource::readPlanYearSwitches(std::string_view, std::string_view, int& useReachName,
                                                   int& useReferenceFlood, int& useRisk)
{
    useReachName = 0;
    useReferenceFlood = 0;
    useRisk = 1;
    return kStatusNotFound;
}

std::string ComputationOptionsSource::studyFolder() { return {}; }

ComputationOptionsSource& computationOptionsSource() { return g_source ? *g_source : studySource(); }

ComputationOptionsSource* setComputationOptionsSource(ComputationOptionsSource* source)
{
    ComputationOptionsSource* previous = g_source;
    g_source = source;
    return previous;
}

ComputationOptionValues currentComputationOptions()
{
    ComputationOptionValues values;
    computationOptionsSource().read(values);
    return values;
}
