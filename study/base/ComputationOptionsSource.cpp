#include "ComputationOptionsSource.h"

#include "EconCalcParameters.h"
#include "StatusCodes.h"
#include "Study.h"

namespace {
ComputationOptionsSource& studySource()
{
    static ComputationOptionsSource source;
    return source;
}
ComputationOptionsSource* g_source = nullptr;
}  // namespace

namespace {
EconCalcParameters* studyOptions()
{
    Study* study = getStudy();
    return study ? study->getEconCalcParams() : nullptr;
}
}  // namespace

bool ComputationOptionsSource::readFrom(const EconCalcParameters* options, ComputationOptionValues& values)
{
    const EconGlobalParameters* parm = options ? options->getEconParm() : nullptr;
    if (!parm) return false;
    values.econSdNumSim = parm->getEconSdNumSim();
    values.minSdOrds = parm->getMinSdOrds();
    values.maxSdOrds = parm->getMaxSdOrds();
    values.econTraceLevel = parm->getEconTraceLevel();
    values.econStrucDetails = parm->getEconStrucDetails();
    values.appendStrucDetail = parm->getAppendStrucDetail();
    values.econTraceStdDev = parm->getEconTraceStdDev();
    values.econTraceStageDamage = parm->getEconTraceStageDamage();
    values.separators = parm->getSeparators();
    values.eadTraceLevel = parm->getEadTraceLevel();
    values.eadUseNewOrder = parm->getEadUseNewOrder();
    values.eadUseMatch = parm->getEadUseMatch();
    values.eadProbMatchLo = parm->getEadProbMatchLo();
    values.eadProbMatchHi = parm->getEadProbMatchHi();
    return true;
}

bool ComputationOptionsSource::read(ComputationOptionValues& values) { return readFrom(studyOptions(), values); }

int ComputationOptionsSource::readPlanYearSwitches(std::string_view planName, std::string_view yearName,
                                                   int& useReachName, int& useReferenceFlood, int& useRisk)
{
    useReachName = 0;
    useReferenceFlood = 0;
    useRisk = 1;
    EconCalcParameters* options = studyOptions();
    EconPyParameters* py = options ? options->getEconPy() : nullptr;
    if (!py) return kStatusNotFound;
    return py->readByNames(planName, yearName, useReachName, useReferenceFlood, useRisk);
}

std::string ComputationOptionsSource::studyFolder()
{
    Study* study = getStudy();
    return study ? study->getDirectory() : std::string();
}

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
