// Expected annual damage of one plan, analysis year, stream and damage reach: the reach's
// functions become the single-precision arrays and counts of the numerics, EADCMPA runs once,
// and its outputs, widened to double precision, are stored as the reach's EADResult.

#include "EADAnalysis.h"

#include "ReachComputation.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "CurrentDate.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "OwnFile.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "ListTables.h"
#include "PlanList.h"
#include "NumericsFrame.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "UncertainPairedData.h"
#include "UnsetValue.h"
#include "UnwrittenFiles.h"
#include "VersionInfo.h"
#include "WithoutTargetStage.h"
#include "ead/Eadcmpa.h"
#include "ead/ProbFlowStageDamage.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kUnset = -901.0;

std::vector<double> widen(const std::vector<float>& values, int count)
{
    const std::size_t n = static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(values.size())));
    return std::vector<double>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
}

// Removes the numerics' warning file and table file of the working folder: what an earlier reach
// left there must not be taken for this reach's, also when this reach ends before the numerics
// run. The warning file is opened from the start and keeps its old lines until a new one is
// written, and the table file is not written by this computation at all.
void removeNumericsFilesOfEarlierReach()
{
    eadlib::closeAllChannels();
    // A link or another user's file at either name is left as found.
    static_cast<void>(zebos::removeOwnFile(eadlib::numericsFilePath(eadlib::NumericsFile::Warning)));
    static_cast<void>(zebos::removeOwnFile(eadlib::numericsFilePath(eadlib::NumericsFile::ProbFlowStageDamage)));
}

int failWithNotice(int code, std::string_view notice)
{
    showNotice(notice);
    return failWith(code);
}

// The gathering reads a table's rows by index within the table's own count, each with the getter
// of the table's own error type (a table without errors leaves the error at 0): such a read has
// nothing to tell, and its code is not looked at.
void readRow(int) {}

} // namespace

// What the gathering of one reach reads once and hands from section to section: the reach's
// functions and the figures of the set-up the later sections go on with.
struct ReachFunctions {
    FrequencyFunction frequency;
    RatingCurve rating;
    Levee levee;
    bool haveRating = false;
    bool haveLevee = false;
    int studyCategories = 0;  // the records of the study's damage category list
    int transformRows = 0;    // the rows of the frequency function's inflow-outflow transform
    float targetStage = 0.0f;
};

namespace {

std::string valueText(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The first expected annual damage of the numerics' outputs that lies below 0 (by category and
// in total, the mean after each interval of simulations, the distribution); 0 when none does.
float firstNegativeDamage(const EadArguments& a)
{
    auto first = [](const std::vector<float>& values, int count) {
        const auto n = std::min(values.size(), static_cast<std::size_t>(std::max(count, 0)));
        const auto found = std::find_if(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                                        [](float v) { return v < 0.0f; });
        return found != values.begin() + static_cast<std::ptrdiff_t>(n) ? *found : 0.0f;
    };
    for (const float v : {first(a.eadcat, a.ncat + 1), first(a.eadavg, a.nstics), first(a.eadtbl, a.netbl)})
        if (v < 0.0f) return v;
    return 0.0f;
}

// Before a result of the "Without" plan is stored: the other plans measure their project
// performance at a reach without a levee against the target stage of the Without result of the
// same year and reach. When the stage about to be stored differs from the stored one as the
// field holds it (or none is stored), their results there are marked not valid and out of date,
// with their equivalent results, as a changed input marks them; a plan with a levee at the reach
// measures against the levee's top and is left alone. The marks come before the result's own
// writes. 0, or the code of the first mark that failed.
int markPlansOverChangedTargetStage(Study& study, const ReachComputation& reach, double targetStage)
{
    EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
    results.setKeyFromNames(reach.plan, reach.year, reach.stream, reach.reach, "");
    const int withoutId = results.getKeyId(DbfFileZbAssignedManager::kKeyPlan);
    const int yearId = results.getKeyId(DbfFileZbAssignedManager::kKeyYear);
    const int streamId = results.getKeyId(DbfFileZbAssignedManager::kKeyStream);
    const int reachId = results.getKeyId(DbfFileZbAssignedManager::kKeyReach);
    if (withoutId < 1 || yearId < 1 || streamId < 1 || reachId < 1) return 0;
    if (!results.targetStageDiffersAt(withoutId, yearId, streamId, reachId, targetStage)) return 0;
    const int kept = lastStatusCode;
    WithoutTargetStage stages(&study);
    for (const int planId : listedIds(study.mp_planList.get())) {
        if (!stages.takesStageFromWithout(planId, yearId, streamId, reachId)) continue;
        // A plan without a result at the reach has nothing to mark.
        if (const int rc = markFailure(results.markNotCurrent(planId, yearId, streamId, reachId))) return rc;
    }
    lastStatusCode = kept;
    return 0;
}

} // namespace

int EADAnalysis::calculateReachDamage(std::string_view planName, std::string_view yearName,
                                      std::string_view streamName, std::string_view reachName)
{
    ReachComputation reach;
    reach.plan = planName;
    reach.year = yearName;
    reach.stream = streamName;
    reach.reach = reachName;
    return computeReach(reach, false, [&reach] { reach.a.run(); });
}

int EADAnalysis::computeReach(ReachComputation& reach, bool prepared, const std::function<void()>& numerics)
{
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return failWith(kStatusNoStudyOpen);
    // A reach that fails before the numerics run must not have the driver copy the previous
    // reach's warnings into the log as its own.
    removeNumericsFilesOfEarlierReach();
    if (!prepared)
        if (const int rc = prepareReach(reach)) return rc;

    // ---- The numerics --------------------------------------------------------------------
    study->trace("hailmary before EADCMPA");
    study->trace("m_ptarg: " + valueText(m_ptarg));
    study->trace("m_fPtarg: " + valueText(m_fPtarg));

    removeNumericsFilesOfEarlierReach();

    TAMTEST(reach.a.idebug);
    TAMTEST0();
    study->trace("Call EADCMPA");
    const long notesBefore = zebos::unwrittenFileNotes();
    numerics();
    eadlib::flushAllChannels();
    const std::string files = zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notesBefore));
    study->trace("Return from EADCMPA");

    // A numerics file that is not all there fails the reach as a file error, whatever the
    // numerics made of it: the histograms are read back from the iteration file, and the logs
    // lack what the computation told.
    if (!files.empty()) {
        statusLine("\nError, " + files + " could not be written in full; no result is stored for plan " + reach.plan +
                       ", year " + reach.year + ", reach " + reach.reach + ".\n",
                   true);
        return failWith(kStatusFileError);
    }
    if (reach.a.ierr != 0) return failWith(kStatusReachErrors);
    return storeReachResult(reach);
}

int EADAnalysis::prepareReach(ReachComputation& reach)
{
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return failWith(kStatusNoStudyOpen);
    ReachFunctions functions;
    reach.withoutResultMissing = false;
    if (const int rc = setUpArguments(*study, reach, functions)) return rc;
    if (const int rc = readReachFunctions(*study, reach, functions)) return rc;
    if (const int rc = gatherFrequencyCurve(reach.a, functions)) return rc;
    gatherTransform(reach.a, functions);
    if (const int rc = gatherRatingCurve(reach.a, functions)) return rc;
    if (const int rc = findTargetStage(*study, reach, functions)) return rc;
    if (const int rc = gatherLevee(reach.a, functions)) return rc;
    if (const int rc = gatherDamageCategories(*study, reach, functions)) return rc;
    setRunParameters(reach.a, functions.targetStage);
    return 0;
}

int EADAnalysis::setUpArguments(Study& study, ReachComputation& reach, ReachFunctions& functions)
{
    reach.a = EadArguments();
    reach.categoryIds.clear();
    reach.probMatchHigh = 0;
    reach.frequencyName.clear();
    reach.frequencyFault.clear();
    EadArguments& a = reach.a;
    EconGlobalParameters* econ = study.getEconCalcParams() ? study.getEconCalcParams()->getEconParm() : nullptr;
    if (econ) {
        a.idebug = econ->getEadTraceLevel();
        a.lmethd = econ->getEadUseNewOrder();
        a.nsimmn = econ->getEadMinSim();
        a.nsimmx = econ->getEadMaxSim();
        a.lspar1 = static_cast<float>(econ->getEadProbMatchLo());
        a.lspar2 = static_cast<float>(econ->getEadProbMatchHi());
    }
    a.iunc = m_iunc;
    const int studyCategories = study.mp_damageCategoryList->getRecordCount();
    functions.studyCategories = studyCategories;
    if (m_noCategories == 0 && studyCategories > kMaxCategories) {
        warningLine("\nError, the study has " + std::to_string(studyCategories) +
                    " damage categories; a reach can be computed with at most " + std::to_string(kMaxCategories) +
                    ".");
        return failWith(kStatusInputIncomplete);
    }
    a.sizeCategories(m_noCategories ? 1 : studyCategories);
    return 0;
}

int EADAnalysis::readReachFunctions(Study& study, ReachComputation& reach, ReachFunctions& functions)
{
    EadArguments& a = reach.a;
    FrequencyFunction& frequency = functions.frequency;
    if (const int rc = study.mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, reach.plan, reach.year,
                                                                                 reach.stream, reach.reach, ""))
        return failWith(rc);
    a.nsyst = frequency.getEquivalentRecordLength();
    reach.probMatchHigh = frequency.getProbMatchHigh();
    reach.frequencyName = trimmedTrailingBlanks(frequency.getName());
    reach.frequencyFault = frequency.describeStatisticsFault();
    functions.haveRating = study.mp_theRatingCurveAssignedManager->readAssignedByNames(
                               functions.rating, reach.plan, reach.year, reach.stream, reach.reach, "") == 0;
    functions.haveLevee = study.mp_theLeveeAssignedManager->readAssignedByNames(
                              functions.levee, reach.plan, reach.year, reach.stream, reach.reach, "") == 0;
    const bool haveLevee = functions.haveLevee;
    // The numerics take the levee as it stands: a failure probability outside 0 to 1, a wave
    // height without its deviation, or a top never set (a damaged file), which they take for no
    // levee at all, would end as a plausible but wrong damage.
    if (haveLevee) {
        const Levee& levee = functions.levee;
        const std::string fault = levee.checkTables() != 0      ? levee.describeTableFault()
                                  : isMissing(levee.getTopOfLevee()) ? std::string(Levee::kUnsetTopText)
                                                                     : std::string();
        if (!fault.empty()) {
            statusLine("\nError, the levee \"" + trimmedTrailingBlanks(levee.getName()) + "\" of plan " + reach.plan +
                           ", year " + reach.year + ", reach " + reach.reach + " cannot be used: " + fault + ".\n",
                       true);
            return failWith(kStatusInputIncomplete);
        }
    }

    switch (frequency.getDataType()) {
    case FrequencyFunction::kStage: a.iopt[0] = 1; break;
    case FrequencyFunction::kDischarge: a.iopt[0] = 0; break;
    default:
        return failWithNotice(kStatusBadFrequencyFunction,
                              "The program has detected a frequency function with an invalid data type.");
    }
    const int transformRows = frequency.getTransformRowCount();
    functions.transformRows = transformRows;
    if (transformRows < 0)
        return failWithNotice(kStatusBadTransformFlow, "Transform coordinates have been allocated incorrectly.");
    a.iopt[1] = transformRows > 0 ? 1 : 0;
    if (functions.haveRating) {
        a.iopt[2] = 1;
    } else if (a.iopt[0] == 0) {
        return failWithNotice(kStatusInputIncomplete, "Computation cannot proceed - frequency function is not "
                                                      "stage-frequency, and no stage-discharge function");
    }
    a.iopt[4] = haveLevee ? 1 : 0;
    if (haveLevee && functions.levee.getInteriorExteriorRowCount() > 0) a.iopt[5] = 1;
    if (!isMissing(frequency.getProbMatchHigh())) a.lspar2 = static_cast<float>(frequency.getProbMatchHigh());
    return 0;
}

int EADAnalysis::gatherFrequencyCurve(EadArguments& a, ReachFunctions& functions)
{
    FrequencyFunction& frequency = functions.frequency;
    if (frequency.getFunctionType() == FrequencyFunction::kAnalytical) {
        a.ifreq = 0;
        double values[3] = {0.0, 0.0, 0.0};
        if (frequency.getStatisticsSource() == 1) {
            a.ipear = 0;
            frequency.getStatisticsArray(values);
            for (int i = 0; i < 3; ++i) a.qmom[static_cast<std::size_t>(i)] = static_cast<float>(values[i]);
        } else if (frequency.getStatisticsSource() == 2) {
            a.ipear = 1;
            frequency.getSyntheticFlows(values);
            for (int i = 0; i < 3; ++i) a.qfit[static_cast<std::size_t>(i)] = static_cast<float>(values[i]);
        } else {
            return failWithNotice(kStatusInputIncomplete, "Analytical frequency function statistics not set correctly");
        }
    } else if (frequency.getFunctionType() == FrequencyFunction::kGraphical) {
        a.ifreq = 1;
        a.igrerr = frequency.getGraphUncertaintyType();
        int rows = 0;
        const double *p = nullptr, *q = nullptr, *normal = nullptr, *logNormal = nullptr, *high = nullptr,
                     *low = nullptr;
        frequency.getGraphColumns(rows, p, q, normal, logNormal, high, low);
        if (rows < 0 || rows > a.kfreqp)
            return failWithNotice(kStatusInputIncomplete,
                                  "Your program has an improperly allocated graphical frequency function");
        a.nfreq = rows;
        auto copyColumn = [rows](const double* from, std::vector<float>& to) {
            for (int i = 0; i < rows && from; ++i) to[static_cast<std::size_t>(i)] = static_cast<float>(from[i]);
        };
        copyColumn(p, a.pfreq);
        copyColumn(q, a.qfreq);
        copyColumn(normal, a.fnstd);
        copyColumn(logNormal, a.flnstd);
        // The numerics take the triangular lows before the highs.
        copyColumn(low, a.ftrilw);
        copyColumn(high, a.ftriup);
    } else {
        return failWithNotice(kStatusBadFrequencyFunction,
                              "Your program is attempting to create or use a frequency function with an invalid type.");
    }
    return 0;
}

void EADAnalysis::gatherTransform(EadArguments& a, ReachFunctions& functions)
{
    const FrequencyFunction& frequency = functions.frequency;
    const int transformRows = functions.transformRows;
    a.ntran = transformRows;
    a.ktran = transformRows;
    a.itrtyp = frequency.getTransformErrorType();
    a.sizeTransform(transformRows);
    for (int i = 0; i < transformRows; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        double in = 0, out = 0, first = 0, second = 0;
        if (a.itrtyp == 1 || a.itrtyp == 2) {
            readRow(frequency.getTransformRowWithStdDev(i, in, out, first));
        } else if (a.itrtyp == 3) {
            readRow(frequency.getTransformRowWithBounds(i, in, out, second, first));
        } else {
            readRow(frequency.getTransformRow(i, in, out));
        }
        a.untran[k] = static_cast<float>(in);
        a.tran[k] = static_cast<float>(out);
        a.tranup[k] = static_cast<float>(first);
        a.tranlw[k] = static_cast<float>(second);
    }
}

int EADAnalysis::gatherRatingCurve(EadArguments& a, ReachFunctions& functions)
{
    if (!functions.haveRating) return 0;
    RatingCurve& rating = functions.rating;
    const int rows = rating.getRowCount();
    if (rows > a.krat - 1) a.krat = rows + 2;
    a.sizeRating(a.krat);
    const bool global = rating.getUseGlobalError() != 0;
    // A failed derivation keeps the stored row errors, as reading the curve does.
    if (global) static_cast<void>(rating.applyGlobalError());
    a.nrtmp = rows;
    const int type = rating.getErrorType();
    a.isttyp = type + (global && type != 0 ? 4 : 0);
    if (global) {
        double stage = 0, first = 0, second = 0;
        // The getter of the curve's own error type: it has nothing to tell here.
        if (type == 1 || type == 2) {
            readRow(rating.getGlobalStdDev(stage, first));
            a.stlev = static_cast<float>(stage);
            a.tstdup = static_cast<float>(first);
            a.tstdlw = static_cast<float>(kUnset);
        } else if (type == 3) {
            readRow(rating.getGlobalBounds(stage, second, first));
            a.stlev = static_cast<float>(stage);
            a.tstdup = static_cast<float>(first);
            a.tstdlw = static_cast<float>(second);
        } else {
            return failWithNotice(kStatusInputIncomplete, "Your program has passed error type incorrectly, or "
                                                          "called the wrong function for an error type.");
        }
    } else if (type == 4) {
        return failWithNotice(kStatusInvalidArgument, "Uniform distribution is not available.  Please call KOV.");
    }
    for (int i = 0; i < rows; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        double stage = 0, flow = 0, first = 0, second = 0;
        if (!global && (type == 1 || type == 2)) {
            readRow(rating.getRowWithStdDev(i, stage, flow, first));
        } else if (!global && type == 3) {
            readRow(rating.getRowWithBounds(i, stage, flow, second, first));
        } else {
            readRow(rating.getRow(i, stage, flow));
        }
        a.srat[k] = static_cast<float>(stage);
        a.qrat[k] = static_cast<float>(flow);
        a.serrup[k] = static_cast<float>(first);
        a.serrlw[k] = static_cast<float>(second);
    }
    return 0;
}

int EADAnalysis::findTargetStage(Study& study, ReachComputation& reach, ReachFunctions& functions)
{
    EadArguments& a = reach.a;
    StudyParameters& parameters = *study.mp_studyParameters;
    const std::string plan = trimmedTrailingBlanks(reach.plan);
    float& targetStage = functions.targetStage;
    if (parameters.isWithoutPlan(plan) > 0) {
        a.itarg = 0;
        targetStage = kComputeTargetStage;
    } else {
        a.itarg = 1;
        WithoutTargetStage stages(&study);
        EADResult without;
        const int rc = stages.readCurrentWithout(without, reach.year, reach.stream, reach.reach);
        if (functions.haveLevee) {
            targetStage = 0.0f;
        } else if (rc == 0) {
            targetStage = static_cast<float>(without.getTargetStage());
        } else {
            statusLine("\nError, there are not valid results for the Without plan " + stages.withoutName() +
                           ", year " + reach.year + " \n",
                       true);
            statusLine("\tThese results are needed to compute the target stage.\n", true);
            reach.withoutResultMissing = true;
            return failWith(rc);
        }
    }
    return 0;
}

int EADAnalysis::gatherLevee(EadArguments& a, ReachFunctions& functions)
{
    if (!functions.haveLevee) return 0;
    Levee& levee = functions.levee;
    a.tlevee = static_cast<float>(levee.getTopOfLevee());
    const int geoRows = levee.getGeotechRowCount();
    const int waveRows = levee.getWaveHeightRowCount();
    a.nfail = a.kfail = geoRows;
    a.nrunup = a.krunup = waveRows;
    a.geofel = EadArguments::v(geoRows);
    a.geofp = EadArguments::v(geoRows);
    if (geoRows > 0) {
        a.levee = 1;
        for (int i = 0; i < geoRows; ++i) {
            double elevation = 0, probability = 0;
            readRow(levee.getGeotechRow(i, elevation, probability));
            a.geofel[static_cast<std::size_t>(i)] = static_cast<float>(elevation);
            a.geofp[static_cast<std::size_t>(i)] = static_cast<float>(probability);
        }
    }
    a.sizeWaves(waveRows);
    if (waveRows > 0) {
        a.iwave = 1;
        a.iopt[3] = 1;
        a.iwrtyp = levee.getWaveHeightErrorType();
        if (a.iwrtyp == 4)
            return failWithNotice(kStatusInvalidArgument,
                                  "Uniform distribution is not available.  Please call KOV.");
        for (int i = 0; i < waveRows; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            double stillwater = 0, height = 0, first = 0, second = 0;
            if (a.iwrtyp == 1 || a.iwrtyp == 2)
                readRow(levee.getWaveHeightRowWithStdDev(i, stillwater, height, first));
            else if (a.iwrtyp == 3)
                readRow(levee.getWaveHeightRowWithBounds(i, stillwater, height, second, first));
            else
                readRow(levee.getWaveHeightRow(i, stillwater, height));
            a.sworun[k] = static_cast<float>(stillwater);
            a.wrun[k] = static_cast<float>(height);
            a.wrunup[k] = static_cast<float>(first);
            a.wrunlw[k] = static_cast<float>(second);
        }
        const int shapeRows = levee.getWaveShapeRowCount();
        a.nover = a.nshape = a.kover = shapeRows;
        a.wover = EadArguments::v(shapeRows);
        a.wshape = EadArguments::v(shapeRows);
        for (int i = 0; i < shapeRows; ++i) {
            double shape = 0, overtopping = 0;
            readRow(levee.getWaveShapeRow(i, shape, overtopping));
            a.wshape[static_cast<std::size_t>(i)] = static_cast<float>(shape);
            a.wover[static_cast<std::size_t>(i)] = static_cast<float>(overtopping);
        }
    }
    const bool fromWaves = geoRows == 0 && waveRows > 0;
    const int relationRows =
        fromWaves ? levee.getWaveInteriorExteriorRowCount() : levee.getInteriorExteriorRowCount();
    a.next = a.kext = relationRows;
    a.sext = EadArguments::v(relationRows);
    a.sextin = EadArguments::v(relationRows);
    for (int i = 0; i < relationRows; ++i) {
        double exterior = 0, interior = 0;
        if (fromWaves)
            readRow(levee.getWaveInteriorExteriorRow(i, exterior, interior));
        else
            readRow(levee.getInteriorExteriorRow(i, exterior, interior));
        a.sext[static_cast<std::size_t>(i)] = static_cast<float>(exterior);
        a.sextin[static_cast<std::size_t>(i)] = static_cast<float>(interior);
    }
    return 0;
}

int EADAnalysis::gatherDamageCategories(Study& study, ReachComputation& reach, ReachFunctions& functions)
{
    EadArguments& a = reach.a;
    DamageCategoryList& categoryList = *study.mp_damageCategoryList;
    std::vector<int>& categoryIds = reach.categoryIds;
    if (m_noCategories) {
        if (!functions.haveLevee) return failWith(kStatusFunctionSetIncomplete);
        // One category "Total" without damage, so that the levee's performance is computed.
        a.ncat = 1;
        a.ndam[0] = 2;
        a.sdstg[1] = 15000.0f;
        // The "Total" category has no record: its id is -1, as is the id that closes the list.
        categoryIds = {-1, -1};
    } else {
        // The table's own order, which it has.
        static_cast<void>(categoryList.setOrder(DbfFileZbDataManager::kOrderName));
        int used = 0;
        int position = 0;
        for (int more = categoryList.goFirst(); more == 0 && position < functions.studyCategories;
             more = categoryList.goNext(), ++position) {
            DamageCategory category;
            if (categoryList.readCurrent(category) != 0) continue;
            const std::string categoryName = trimmedTrailingBlanks(category.getName());
            AggregateDamageFunction function;
            const int rc = study.mp_theAggDamageAssignedManager->readAssignedByNames(
                function, reach.plan, reach.year, reach.stream, reach.reach, categoryName);
            // Every category must hand over its function, or the numerics' columns would no
            // longer line up with the category ids.
            if (rc != 0) {
                warningLine("\nError, no stage-damage function for the damage category " + categoryName +
                            " could be read.");
                return failWith(rc);
            }
            const UncertainPairedData* total = function.getComponentTable(4);
            if (!total || total->getErrorType() != a.idmtyp) return failWith(kStatusMixedDamageTypes);
            const int rows = total->getNumRows();
            if (rows < 0 || used + rows > a.kdam) {
                warningLine("\nError, the stage-damage functions of this reach hold more than " +
                            std::to_string(a.kdam) + " ordinates together; the damage category " +
                            categoryName + " does not fit.");
                return failWith(kStatusInputIncomplete);
            }
            categoryIds.push_back(category.getId());
            a.ndam[static_cast<std::size_t>(a.ncat)] = rows;
            ++a.ncat;
            for (int i = 0; i < rows; ++i) {
                double stage = 0, damage = 0, stdDev = 0;
                readRow(total->getRowWithStdDev(i, stage, damage, stdDev));
                const std::size_t k = static_cast<std::size_t>(used + i);
                a.sdstg[k] = static_cast<float>(stage);
                a.sddam[k] = static_cast<float>(damage);
                a.sdup[k] = static_cast<float>(stdDev);
            }
            used += rows;
        }
        categoryIds.push_back(-1);
    }
    return 0;
}

void EADAnalysis::setRunParameters(EadArguments& a, float targetStage)
{
    m_fPtarg = static_cast<float>(m_ptarg);
    m_fFdmtrg = static_cast<float>(m_fdmtrg);
    a.ptarg = m_fPtarg;
    a.fdmtrg = m_fFdmtrg;
    a.starg = targetStage;
}

int EADAnalysis::storeReachResult(ReachComputation& reach)
{
    Study& study = *getStudy();
    StudyParameters& parameters = *study.mp_studyParameters;
    EadArguments& a = reach.a;
    const std::vector<int>& categoryIds = reach.categoryIds;
    const std::string_view planName = reach.plan, yearName = reach.year, streamName = reach.stream,
                           reachName = reach.reach;

    // No damage is below 0: one that is comes from inputs the numerics took without a check, and
    // is not stored as a result.
    if (const float negative = firstNegativeDamage(a); negative < 0.0f) {
        statusLine("\nError, the expected annual damage of plan " + reach.plan + ", year " + reach.year + ", reach " +
                       reach.reach + " came out below 0 (" + valueText(negative) +
                       "); no result is stored for the reach.\n",
                   true);
        return failWith(kStatusReachErrors);
    }

    // ---- The result ----------------------------------------------------------------------
    EADResult& result = m_result;
    result.clear();
    std::string date;
    // The date (19 characters) fits the result's date.
    static_cast<void>(getCurrentDate(date, EADResult::kDateWidth + 1));
    static_cast<void>(result.setDate(date));
    result.setRunParameters(m_iunc, m_ptarg, m_fdmtrg);
    result.setVersionLabelFor(a.lspar2);
    if (a.igrerr >= 0) {
        VersionInfo& version = parameters.getVersionInfo();
        version.makeResultLabel(reach.probMatchHigh);
        version.setUncertaintyLabel(a.igrerr);
        result.setVersionLabel(version.mergeUncertaintyLabel());
    }

    int rc = 0;
    auto keep = [&rc](int code) {
        if (rc == 0) rc = code;
    };
    const std::vector<double> mean = widen(a.eadavg, a.nstics), sd = widen(a.eadsdv, a.nstics),
                              skew = widen(a.eadskw, a.nstics);
    keep(result.setStatsTable(a.istics, a.nstics, mean.data(), sd.data(), skew.data()));
    const std::vector<double> pstd = widen(a.pstd, a.ncalc);
    keep(result.setProbabilityTable(a.ncalc, pstd.data(), a.ntable.data()));
    keep(result.setAverageFunctionsFromFloats(a.nfr, a.pfrout.data(), a.qfrout.data(), a.tfrout.data(),
                                              a.sfrout.data(), a.ncat, a.dfrout.data()));
    keep(result.setTargetStageResults(a.starg, a.pargmn, a.pargmd));
    keep(result.setPerformanceFromFloats(a.nevent, a.pevent.data(), a.nevstp, a.sevent.data(), a.nrisk,
                                         a.targyr.data(), a.risk.data(), a.evcnp.data()));
    keep(result.setDistributionFromFloats(a.nstics, a.ncat, categoryIds.data(), a.eadcat.data(), a.ncalc,
                                          a.eadqnt.data(), a.netbl, a.petbl.data(), a.eadtbl.data()));
    keep(result.setDistributionsExFromFloats(a.nsimHist, a.nclass, a.nclass, a.eadHits.data(), a.aepHits.data(),
                                             a.eadBound.data(), a.eadFreq.data(), a.aepBound.data(),
                                             a.aepFreq.data()));
    keep(result.setSimulationTableFromFloats(a.nstdSaved, a.stdAepSaved.data(), a.stdFreqSaved.data()));
    if (rc != 0) return failWith(rc);

    // The probability-flow-stage-damage table of the computation without uncertainty: one
    // column per category handed over and the total.
    eadlib::ProbFlowStageDamageTable table;
    if (!eadlib::lastProbFlowStageDamage(table)) table = eadlib::ProbFlowStageDamageTable();
    const int columns = table.ncat;
    const int rows = table.nval;
    if (columns < 0 || columns > kMaxReadBackColumns || rows < 0 || rows > kMaxReadBackRows ||
        (columns > 0 && columns != static_cast<int>(categoryIds.size()))) {
        warningLine("\nError, the probability-flow-stage-damage table of this reach (" + std::to_string(columns) +
                    " columns, " + std::to_string(rows) + " rows) does not fit the result.");
        return failWith(kStatusReachErrors);
    }
    const std::vector<double> columnValues(table.categoryValue.begin(),
                                           table.categoryValue.begin() + std::min<std::ptrdiff_t>(
                                               columns, static_cast<std::ptrdiff_t>(table.categoryValue.size())));
    std::vector<double> prob(table.prob.begin(), table.prob.end()), flow(table.flow.begin(), table.flow.end()),
        stage(table.stage.begin(), table.stage.end()), damage(table.damage.begin(), table.damage.end());
    prob.resize(static_cast<std::size_t>(rows), 0.0);
    flow.resize(static_cast<std::size_t>(rows), 0.0);
    stage.resize(static_cast<std::size_t>(rows), 0.0);
    damage.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    std::vector<double> values = columnValues;
    values.resize(static_cast<std::size_t>(columns), 0.0);
    if (const int code = result.setCategoryIds(columns, categoryIds.data(), values.data())) return failWith(code);
    if (const int code = result.setMatrixTables(columns, rows, prob.data(), flow.data(), stage.data(), damage.data()))
        return failWith(code);

    if (parameters.isWithoutPlan(trimmedTrailingBlanks(reach.plan)) > 0)
        if (const int marked = markPlansOverChangedTargetStage(study, reach, result.getTargetStage()))
            return failWith(marked);

    result.setLookupIdsFromNames(planName, yearName, streamName, reachName, "");
    const int stored =
        study.mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, planName, yearName, streamName, reachName, "");
    return failWith(stored);
}
