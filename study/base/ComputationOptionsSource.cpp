/*
 * Chooses who answers for the computation options: an installed source first, then the open
 * study's, then a built-in one that knows no study. The two settable pointers are kept without
 * ownership, so a source must outlive its use here.
 */
#include "ComputationOptionsSource.h"

#include "StatusCodes.h"

namespace {
ComputationOptionsSource& noStudySource()
{
    static ComputationOptionsSource source;
    return source;
}
ComputationOptionsSource* g_source = nullptr;
ComputationOptionsSource* g_openStudySource = nullptr;
}  // namespace

bool ComputationOptionsSource::read(ComputationOptionValues&) { return false; }

int ComputationOptionsSource::readPlanYearSwitches(std::string_view, std::string_view, int& useReachName,
                                                   int& useReferenceFlood, int& useRisk)
{
    // The switches are set even on failure, so a caller always has usable values.
    useReachName = 0;
    useReferenceFlood = 0;
    useRisk = 1;
    return kStatusNotFound;
}

std::string ComputationOptionsSource::studyFolder() { return {}; }

ComputationOptionsSource& computationOptionsSource()
{
    if (g_source) return *g_source;
    return g_openStudySource ? *g_openStudySource : noStudySource();
}

// Keep the returned pointer and pass it back to undo a temporary installation.
ComputationOptionsSource* setComputationOptionsSource(ComputationOptionsSource* source)
{
    ComputationOptionsSource* previous = g_source;
    g_source = source;
    return previous;
}

void setOpenStudyOptionsSource(ComputationOptionsSource* source) { g_openStudySource = source; }

ComputationOptionValues currentComputationOptions()
{
    ComputationOptionValues values;
    // The result can be ignored: a false read leaves the defaults of the structure in place.
    computationOptionsSource().read(values);
    return values;
}
