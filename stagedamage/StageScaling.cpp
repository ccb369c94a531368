// The reach aggregations of a run and their stage grids: the stage range of every reach from its
// frequency function, rating function or water surface profiles (widened by its levee), the
// rounded grid, the profile bracketing of each grid stage, and the probabilities and flows.

#include "StageDamageEngineInternal.h"

#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyCurve.h"
#include "ImportExportOptions.h"
#include "LeveeAssignManager.h"
#include "NumberConversion.h"
#include "RatingCurveAssignManager.h"
#include "StageDamageHost.h"
#include "StructureProgress.h"
#include "Study.h"
#include "WspAssignManager.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

// The value -901 stands for "not set" throughout these computations, and the small tolerance
// absorbs rounding. The large start values such as 1e30 count as set here, so a range that found
// nothing has to be told from its return code or by a comparison with 9e29.
bool isSet(double value) { return std::fabs(value + 901.0) >= 1e-7; }

// The line that tells a reach whose frequency function reaches flows beyond its stage-discharge
// function's (the range holds the function's end stage there); empty when the function covers them.
std::string ratingShortLine(const std::string& reachName, double lowFlow, double highFlow, double firstFlow,
                            double lastFlow)
{
    std::vector<std::string> beyond;
    // Both comparisons are strict, so a flow equal to the function's end flow counts as covered.
    // With a function from 500 to 20000 and frequency flows from 300 to 25000 both parts are
    // added, and front and back below are then two different texts.
    if (lowFlow < firstFlow)
        beyond.push_back("down to the flow " + numconv::general(lowFlow, 6) + ", below the first flow " +
                         numconv::general(firstFlow, 6));
    if (highFlow > lastFlow)
        beyond.push_back("up to the flow " + numconv::general(highFlow, 6) + ", above the last flow " +
                         numconv::general(lastFlow, 6));
    if (beyond.empty()) return {};
    std::string text = "The frequency function of reach " + reachName + " reaches " + beyond.front();
    if (beyond.size() > 1) text += ", and " + beyond.back();
    return text + " of its stage-discharge function: the stage range holds the function's end stage beyond it.";
}

// The stage (and flow) of a profile of the set at a station; false when it cannot be had.
bool profileStageAt(const Wsp& set, double station, int profile, double& stage, double& flow)
{
    // A set of data type 0 delivers a stage without a flow, so the flow is unset first and stays
    // -901 for it. Any other type but 1 is refused.
    flow = -901.0;
    if (set.getDataType() == 1) return set.getStageAndDischargeAtStation(station, profile, stage, flow) == 0;
    if (set.getDataType() == 0) return set.getStageAtStation(station, profile, stage) == 0;
    return false;
}

}  // namespace

// The order is fixed: scaleStages walks the aggregations that createReachAggregations adds. A
// nonzero code from the first step ends the preparation and becomes the result.
int StageDamageEngine::prepareAggregations()
{
    status("\nCreate Elev-Damage Matrix.");
    if (const int rc = createReachAggregations()) return rc;
    status("\nScale the stages.");
    return scaleStages();
}

// Builds one named, still unscaled aggregation for each reach record that can be read, in the
// order of the reach names. m_reach, m_reachName and m_streamName are working members and are
// overwritten with each reach read.
int StageDamageEngine::createReachAggregations()
{
    Study* study = getStudy();
    m_currentAggregation = nullptr;
    m_aggregationFound = false;
    const int failure = m_aggregations->allocate(m_reachCount);
    if (failure != 0) {
        // The result code carries the cause of the failure: a return of 2 from allocate becomes
        // 32.
        m_resultCode = 30 + failure;
        if (m_traceLevel > 0)
            out(kTrace) << "\nFailure to allocate memory for stage-aggregation data!" << '\n'
                        << "\tComputations cannot proceed." << '\n';
        status("\nFailure to allocate memory for stage-aggregation data\nComputations cannot proceed.");
        return m_resultCode;
    }
    m_aggregations->clear();
    // The set of reaches guards against telling a faulty rating twice, so it is emptied together
    // with the lines. Were it kept, a reach told in an earlier run would stay silent in this one.
    m_unusableRatingLines.clear();
    m_unusableRatingReaches.clear();
    DamageReachList* reaches = study->mp_damageReachList.get();
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(reaches->setStreamFilter(-1));
    // scaleStages asks for the records in this same order and matches them to the aggregations by
    // position. A change of the order here has to be made there too.
    const std::vector<ZbObjectDataIndexed> entries = reaches->getRecordList(DbfFileZbDataManager::kOrderName);
    ReachAggregation working;
    for (const ZbObjectDataIndexed& entry : entries) {
        if (reaches->readAtRecord(entry.getRecordNo(), m_reach) != 0) continue;
        // One working object serves all reaches, so it is reset before the next names go in. The
        // list's add is then handed no leftovers of the reach before.
        working.reset();
        // The names are cut to 32 characters after the trailing blanks are gone. They serve later
        // as the keys by which the assigned functions are read.
        m_reachName = trimmedTrailingBlanks(m_reach.getName()).substr(0, 32);
        m_streamName = trimmedTrailingBlanks(m_reach.getStreamName()).substr(0, 32);
        working.setStreamName(m_streamName);
        working.setReachName(m_reachName);
        // The list was made with room for every reach of the study.
        static_cast<void>(m_aggregations->add(working));
    }
    return 0;
}

// Gives each unscaled aggregation its stage grid. The range comes from the first source that has
// one: a stage-frequency function, then the rating, then the water surface profiles. A levee may
// widen it before it is rounded to a grid. The first reach that fails ends the run with its own
// code, and the reaches scaled before it keep their grids.
int StageDamageEngine::scaleStages()
{
    Study* study = getStudy();
    std::ostream& trace = out(kTrace);
    if (m_traceLevel != 0) {
        trace << "\n\nDetermine Scaling for all reaches (" << m_aggregations->count()
              << ")  Using Frequency & Rating Functions." << '\n'
              << std::string(107, '-') << '\n';
        // The trace table has two forms: columns of fixed width under a three-line heading, or
        // plain values divided by m_separator. The same flag is passed to writeScalingRow, so that
        // heading and rows agree.
        if (m_blankSeparator) {
            trace << "                                           Obs        Obs   Min   Max  Comp       Comp       Comp      Comp       Prob       Prob       Prob       Prob       Rate       Rate" << '\n'
                  << "                                           Min        Max   Num   Num   Num        Min        Max  Interval        Min        Max        Min        Max        Min        Max" << '\n'
                  << "Stream            Reach                  Stage      Stage  Ords  Ords  Ords      Stage      Stage     Stage       Flow       Flow      Stage      Stage      Stage      Stage" << '\n'
                  << "----------------- ----------------- ---------- ---------- ----- ----- ----- ---------- ---------- --------- ---------- ---------- ---------- ---------- ---------- ----------" << '\n';
        } else {
            const char* names[] = {"Stream", "Reach", "Obs Min Stage", "Obs Max Stage", "Min Num Ords", "Max Num Ords",
                                   "Comp Num Ords", "Comp Min Stage", "Comp Max Stage", "Comp Interval Stage",
                                   "Prob Min Flow", "Prob Max Flow", "Prob Min Stage", "Prob Max Stage",
                                   "Rate Min Stage", "Rate Max Stage"};
            // The separator goes before each name but the first, so the heading does not end in a
            // dangling separator.
            for (std::size_t i = 0; i < std::size(names); ++i) trace << (i ? std::string(1, m_separator) : "") << names[i];
            trace << '\n';
        }
    }
    status("\nDetermine scale of stages for each reach.");
    const int minIntervals = m_options->getMinNumIntervals();
    const int maxIntervals = m_options->getMaxNumIntervals();
    DamageReachList* reaches = study->mp_damageReachList.get();
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(reaches->setStreamFilter(-1));
    const std::vector<ZbObjectDataIndexed> entries = reaches->getRecordList(DbfFileZbDataManager::kOrderName);
    // Collects the largest stage count over the reaches, because the per-structure arrays are
    // shared by them and sized once after the loop.
    int maxElevations = 0;
    for (int a = 0; a < m_aggregations->count(); ++a) {
        m_aggregations->setCurrent(a);
        ReachAggregation& aggregation = *m_aggregations->current();
        // The reach's stations are used below: a reach that cannot be read stops the run.
        if (a < static_cast<int>(entries.size()) &&
            reaches->readAtRecord(entries[static_cast<std::size_t>(a)].getRecordNo(), m_reach) != 0) {
            status("\nThe damage reach " + aggregation.getReachName() + " could not be read.");
            return m_resultCode = kDamagedTable;
        }
        status("\n\tScale reach: " + aggregation.getReachName());
        if (m_traceLevel != 0) {
            if (m_blankSeparator)
                trace << std::left << std::setw(18) << aggregation.getStreamName() << std::setw(18)
                      << aggregation.getReachName() << std::right;
            else
                trace << aggregation.getStreamName() << m_separator << aggregation.getReachName();
        }
        // An aggregation that has its grid already is left as it is. Its trace row still needs its
        // line end, and its stage count still enters the maximum, or the shared arrays could be
        // too short for it.
        if (aggregation.isScaled()) {
            if (m_traceLevel != 0) trace << '\n';
            maxElevations = std::max(maxElevations, aggregation.getElevationCount());
            continue;
        }
        m_streamName = aggregation.getStreamName();
        m_reachName = aggregation.getReachName();
        // A stage-discharge function that does not validate is told after the reach's row, whatever
        // source gives the range.
        {
            // The curve itself is dropped: the call is made for the line that readUsableRating
            // stores about a rating that fails validation. Without it, a reach whose range comes
            // from a stage-frequency function could pass with its faulty rating unmentioned here.
            RatingCurve rating;
            static_cast<void>(readUsableRating(m_streamName, m_reachName, rating));
        }
        // The start values are inverted, low at 1e30 and high at -1e30, so that the first real
        // value replaces them in a min or max. Those of a source that is not used reach the trace
        // row unchanged.
        double lowStage = 1e30, highStage = -1e30, lowFlow = 1e30, highFlow = -1e30;
        double probMinFlow = 1e30, probMaxFlow = -1e30, probMinStage = 1e30, probMaxStage = -1e30;
        double rateMinStage = 1e30, rateMaxStage = -1e30, obsMin = 1e30, obsMax = -1e30;
        int found = 0, profileCount = 0;
        bool range = false, rangeFromRatingCurve = false;
        // A return of 1 means that the function holds stages and the range is complete. A
        // discharge function returns 0 but sets found and the two flows, which then steer the
        // look-up in the rating.
        if (rangeFromFrequency(m_streamName, m_reachName, found, lowFlow, highFlow, lowStage, highStage) == 1) {
            range = true;
            probMinStage = lowStage;
            probMaxStage = highStage;
        } else {
            if (found) {
                probMinFlow = lowFlow;
                probMaxFlow = highFlow;
            }
            // With flows at hand the rating is read at just those two flows. Without them its own
            // first and last rows give the range.
            const int fromFlows = found && isSet(lowFlow) ? 1 : 0;
            // rangeFromRating can return 1 with a stage left at -901 when a limit curve is
            // lacking. The two isSet tests catch that and let the profiles have their turn.
            if (rangeFromRating(m_streamName, m_reachName, fromFlows, lowFlow, highFlow, lowStage, highStage) == 1 &&
                isSet(lowStage) && isSet(highStage)) {
                range = rangeFromRatingCurve = true;
                rateMinStage = lowStage;
                rateMaxStage = highStage;
            } else if (rangeFromProfiles(m_streamName, m_reachName, lowFlow, highFlow, lowStage, highStage,
                                         profileCount) == 1) {
                // Stages taken from profiles are traced in the observed columns. The probability
                // and rating columns keep what was found on the way, such as the flows of a
                // discharge function.
                range = true;
                obsMin = lowStage;
                obsMax = highStage;
            }
        }
        // The count is still 0 when an earlier source gave the range, since the profiles were not
        // asked then. The second call writes to throwaway variables, so the range already chosen
        // is not overwritten.
        if (profileCount == 0) {
            // The number of profiles of the reach's set gives the grid's profile room.
            double f1 = 0, f2 = 0, s1 = 0, s2 = 0;
            rangeFromProfiles(m_streamName, m_reachName, f1, f2, s1, s2, profileCount);
        }
        double interiorLow = 1e30, interiorHigh = -1e30;
        // The levee is looked up before the range flag is tested, but its stages are used only
        // when there is a range to widen. With a range from 10 to 20 and an interior low of 8 the
        // range becomes 8 to 20.
        if (widenByLevee(m_streamName, m_reachName, lowStage, highStage, interiorLow, interiorHigh) > 0 && range) {
            lowStage = std::min(lowStage, interiorLow);
            highStage = std::max(highStage, interiorHigh);
        }
        if (!range) {
            // A stage-discharge function not used may be why.
            tellUnusableRatings();
            m_resultCode = kNoStageRange;
            // The names are taken from m_reach, which was read for this pass of the loop, so that
            // the caller can tell which reach stopped the run.
            m_reachWithoutStageRange = StageDamageReach{trimmedTrailingBlanks(m_reach.getStreamName()),
                                                        trimmedTrailingBlanks(m_reach.getName())};
            if (m_traceLevel > 0)
                trace << "\nFailure to determine the range of stages for stage-damage aggregation!" << '\n'
                      << "\tComputations cannot proceed." << '\n';
            status("\nFailure to determine the range of stages for stage-damage aggregation\nComputations cannot proceed.");
            return kNoStageRange;
        }
        int count = 0;
        // niceScale fills these from the raw range and the two interval limits. Stage k of the
        // grid is later computed as first + k * step.
        double first = 0.0, last = 0.0, step = 0.0;
        (*m_sharedText)->niceScale(minIntervals, maxIntervals, nullptr, 0, lowStage, highStage, count, first, last, step);
        // A count below 1 is handled like a failed allocation, because a grid without stages
        // cannot take damage. The room depends on three numbers: stages, categories and profiles.
        if (count < 1 || aggregation.allocate(count, m_categoryCount, profileCount) != 0) {
            m_resultCode = kNoGridMemory;
            if (m_traceLevel > 0)
                trace << "\nFailure to allocate memory for stage-aggregated damage data!" << '\n'
                      << "\tComputations cannot proceed." << '\n';
            status("\nFailure to allocate memory for stage-aggregated damage data\nComputations cannot proceed.");
            return kNoGridMemory;
        }
        // The grid has to be stored before buildStageGrid runs, since that method reads the count,
        // lowest stage and step back from the aggregation.
        aggregation.setStageGrid(count, first, last, step);
        // Categories beyond the end of the name list get an empty name, so the index stays within
        // the list even when the two counts differ.
        for (int c = 0; c < m_categoryCount; ++c)
            aggregation.setCategoryName(c, c < static_cast<int>(m_categoryNamesInOrder.size())
                                               ? m_categoryNamesInOrder[static_cast<std::size_t>(c)]
                                               : std::string());
        frequencyStagesAtProfiles(aggregation);
        if (m_traceLevel != 0)
            aggregation.writeScalingRow(trace, m_blankSeparator, m_separator, obsMin, obsMax, minIntervals,
                                        maxIntervals, probMinFlow, probMaxFlow, probMinStage, probMaxStage,
                                        rateMinStage, rateMaxStage);
        // After the reach's row, so that the table's rows stay whole.
        if (rangeFromRatingCurve && !m_ratingShortLine.empty()) {
            status("\n\t" + m_ratingShortLine);
            if (m_traceLevel != 0) trace << "\t" << m_ratingShortLine << '\n';
        }
        tellUnusableRatings();
        // Must run while m_reach still holds this reach, because the station for the profile
        // stages is taken from there.
        buildStageGrid(aggregation);
        maxElevations = std::max(maxElevations, count);
    }
    // Done once after the loop, when the largest grid is known, including the grids of reaches
    // that were scaled before.
    sizeStageArrays(maxElevations);
    return 0;
}

void StageDamageEngine::sizeStageArrays(int count)
{
    // The per-structure arrays follow the largest grid of the run.
    const auto n = static_cast<std::size_t>(std::max(count, 1));
    // A count of 0 still gives arrays of one element. assign also resets what they held, so sums
    // gathered before this call are lost.
    for (auto& statistics : m_statistics) statistics.assign(n, StatAccumulator());
    m_meanTotalDamage.assign(n, 0.0);
    m_damageBuffer.assign(n, 0.0);
}

// Returns true when the assigned rating was read and passed validation. A reach without an
// assigned rating gives false silently; a rating that fails validation gives false and stores a
// line for tellUnusableRatings. On false the rating argument may still hold the faulty curve and
// must not be used.
bool StageDamageEngine::readUsableRating(const std::string& streamName, const std::string& reachName,
                                         RatingCurve& rating)
{
    Study* study = getStudy();
    if (!study || !study->mp_theRatingCurveAssignedManager ||
        study->mp_theRatingCurveAssignedManager->readAssignedByNames(rating, m_planName, m_yearName, streamName,
                                                                     reachName, "") != 0)
        return false;
    const int rc = rating.validate();
    if (rc == 0) return true;
    // insert reports true only for a new pair, so several calls for the same stream and reach
    // store one line. The pair outlives the telling, and a later step of the run does not repeat
    // the line.
    if (m_unusableRatingReaches.insert({streamName, reachName}).second)
        m_unusableRatingLines.push_back("The stage-discharge function \"" + trimmedTrailingBlanks(rating.getName()) +
                                        "\" of reach " + reachName + " cannot be used: " + rating.describeFault(rc) +
                                        "; the reach is taken as one without a stage-discharge function.");
    return false;
}

// Empties the lines after telling them but leaves the set of reaches alone, which is what keeps a
// reach from being told again. Callers place it after a table row or a whole loop so that the
// trace output stays in one piece.
void StageDamageEngine::tellUnusableRatings()
{
    for (const std::string& line : m_unusableRatingLines) {
        status("\n\t" + line);
        if (m_traceLevel != 0) out(kTrace) << "\t" << line << '\n';
    }
    m_unusableRatingLines.clear();
}

// Hands each aggregation its rating, or a null pointer when there is none that can be used. The
// lines about faulty ratings are held back until the loop is over.
int StageDamageEngine::fillReachProbabilities()
{
    for (int a = 0; a < m_aggregations->count(); ++a) {
        m_aggregations->setCurrent(a);
        ReachAggregation& aggregation = *m_aggregations->current();
        RatingCurve rating;
        const bool haveRating = readUsableRating(aggregation.getStreamName(), aggregation.getReachName(), rating);
        aggregation.computeProbabilityAndFlow(m_planName, m_yearName, haveRating ? &rating : nullptr);
    }
    tellUnusableRatings();
    return 0;
}

int StageDamageEngine::writeReachFrequencies()
{
    Study* study = getStudy();
    for (int a = 0; a < m_aggregations->count(); ++a) {
        m_aggregations->setCurrent(a);
        ReachAggregation& aggregation = *m_aggregations->current();
        // An aggregation without a grid has no stages to set probabilities against, so it is
        // passed over.
        if (!aggregation.isScaled()) continue;
        FrequencyFunction frequency;
        RatingCurve rating;
        int rows = 0;
        const double* probabilities = nullptr;
        const double* values = nullptr;
        // Both flags start false and decide whether a pointer or null is passed below. A reach
        // without a frequency function therefore still goes through computeProbabilityGrid, with
        // rows at 0 if nothing was read.
        bool usable = false;
        bool haveRating = false;
        if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, m_planName, m_yearName,
                                                                      aggregation.getStreamName(),
                                                                      aggregation.getReachName(), "") == 0)
            usable = computeFrequencyCurve(frequency, rows, probabilities, values);
        // A rating is needed to turn discharges into stages. A function that already holds stages
        // is passed on without one.
        if (usable && frequency.getDataType() == FrequencyFunction::kDischarge)
            haveRating = readUsableRating(aggregation.getStreamName(), aggregation.getReachName(), rating);
        if (m_traceLevel > 7)
            out(kEadTrace) << "\n\nStream: " << aggregation.getStreamName() << '\n'
                           << "Reach:  " << aggregation.getReachName() << '\n';
        // Called at any trace level; the level is passed along with the stream, while the heading
        // above needs a level over 7.
        aggregation.computeProbabilityGrid(out(kEadTrace), m_traceLevel, usable ? &frequency : nullptr,
                                           haveRating ? &rating : nullptr, rows, probabilities, values);
    }
    tellUnusableRatings();
    return 0;
}

// The return value and found say different things. 1 means that a stage range is set; 0 with found
// at 1 means that only flows are known; 0 with found at 0 means that nothing was had and the four
// range values are untouched.
int StageDamageEngine::rangeFromFrequency(const std::string& streamName, const std::string& reachName, int& found,
                                          double& lowFlow, double& highFlow, double& lowStage, double& highStage)
{
    found = 0;
    Study* study = getStudy();
    FrequencyFunction frequency;
    if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, m_planName, m_yearName, streamName,
                                                                  reachName, "") != 0)
        return 0;
    int rows = 0;
    const double* probabilities = nullptr;
    const double* values = nullptr;
    if (!computeFrequencyCurve(frequency, rows, probabilities, values)) return 0;
    std::array<const double*, 6> columns{};
    frequency.getCalcTable(rows, columns);
    // Columns 2 and 5 give the lower and upper side of the range. Where one is lacking, column 1
    // takes its place, so the range then has no margin on that side.
    const double* low = columns[2] ? columns[2] : columns[1];
    const double* high = columns[5] ? columns[5] : columns[1];
    // The range runs from the first row of the lower column to the last row of the upper one. The
    // swap serves a table that falls: 12 and 7 become 7 to 12.
    double a = low[0], b = high[rows - 1];
    if (a > b) std::swap(a, b);
    if (frequency.getDataType() == FrequencyFunction::kDischarge) {
        lowFlow = a;
        highFlow = b;
        // The stages are explicitly unset so that the caller cannot take old values for a result.
        lowStage = highStage = -901.0;
        found = 1;
        return 0;
    }
    if (frequency.getDataType() == FrequencyFunction::kStage) {
        lowFlow = highFlow = -901.0;
        lowStage = a;
        highStage = b;
        found = 1;
        return 1;
    }
    return 0;
}

// Works in two ways. With fromFlows at 1 the two flows are input and the stages are read at them
// from the limit curves. Otherwise the flows are output too, and all four values come from the end
// rows of the table.
int StageDamageEngine::rangeFromRating(const std::string& streamName, const std::string& reachName, int fromFlows,
                                       double& lowFlow, double& highFlow, double& lowStage, double& highStage)
{
    // Cleared before the first return, so a reach that fails here cannot show the line of an
    // earlier one.
    m_ratingShortLine.clear();
    RatingCurve rating;
    if (!readUsableRating(streamName, reachName, rating)) return 0;
    if (fromFlows == 1) {
        int count = 0;
        const float *flow = nullptr, *stage = nullptr, *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *c4 = nullptr;
        const int rc = rating.computeErrorLimitCurves(count, flow, stage, c1, c2, c3, c4);
        // Code 53 is accepted beside 0, provided that there is at least one row and a flow array.
        // Curves that are lacking are dealt with one by one in the look-up below.
        if ((rc != 0 && rc != 53) || count < 1 || !flow) return 0;
        // Beyond the rating's flows its end stage is held, as the expected-annual-damage
        // computation holds it: the range then still covers every stage that computation reads.
        auto at = [&](const float* curve, double q) {
            double y = -901.0;
            if (!curve) return -901.0;
            // A table of rows: the look-up fails only without any (outside the table it holds the end
            // value).
            static_cast<void>(m_textUtil->interpolateFloat(q, count, flow, curve, y));
            return y;
        };
        const double lowA = at(c1, lowFlow), lowB = at(c4, lowFlow);
        const double highA = at(c1, highFlow), highB = at(c4, highFlow);
        // Taking the smaller of the two limits at the low flow and the larger at the high flow
        // works whichever curve lies on top. Limits of 9.5 and 10.5 at the low flow give 9.5. If
        // one is unset the whole end is unset, and the caller turns to the profiles.
        lowStage = isSet(lowA) && isSet(lowB) ? std::min(lowA, lowB) : -901.0;
        highStage = isSet(highA) && isSet(highB) ? std::max(highA, highB) : -901.0;
        m_ratingShortLine = ratingShortLine(reachName, lowFlow, highFlow, flow[0], flow[count - 1]);
        return 1;
    }
    double s0 = 0, q0 = 0, s1 = 0, q1 = 0;
    const int n = rating.getRowCount();
    // Only the first and last rows are read, so the range spans the ends of the table. The min and
    // max below put them in order for a table that runs downwards.
    if (n < 1 || rating.getRow(0, s0, q0) != 0 || rating.getRow(n - 1, s1, q1) != 0) return 0;
    lowFlow = std::min(q0, q1);
    highFlow = std::max(q0, q1);
    lowStage = std::min(s0, s1);
    highStage = std::max(s0, s1);
    return 1;
}

// The set is assigned by stream alone, and the place of the reach on it comes from the index
// station of m_reach. The caller must therefore have read the right reach into m_reach; the name
// passed in is not used.
int StageDamageEngine::rangeFromProfiles(const std::string& streamName, const std::string& /*reachName*/,
                                         double& lowFlow, double& highFlow, double& lowStage, double& highStage,
                                         int& profileCount)
{
    Study* study = getStudy();
    Wsp set;
    if (study->mp_theWspAssignedManager->readAssignedByNames(set, m_planName, m_yearName, streamName, "", "") != 0)
        return 0;
    // Set before the stages are sought, so the caller gets the count even when the return is 0. It
    // includes profiles that the loop passes over.
    profileCount = set.getNumProfiles();
    const double station = m_reach.getStation(DamageReach::kIndex);
    double sLow = 1e30, sHigh = -1e30, qLow = 1e30, qHigh = -1e30;
    for (int p = 0; p < set.getNumProfiles(); ++p) {
        if (set.getProfileNumber(p) == 0) continue;
        double stage = 0.0, flow = -901.0;
        if (!profileStageAt(set, station, p, stage, flow)) continue;
        sLow = std::min(sLow, stage);
        sHigh = std::max(sHigh, stage);
        if (set.getDataType() == 1) {
            qLow = std::min(qLow, flow);
            qHigh = std::max(qHigh, flow);
        }
    }
    // If no flow was gathered, qLow is still 1e30, the test fails and the caller's flows stay as
    // they were. That keeps the flows of a discharge-frequency function when the set has stages
    // only.
    if (qHigh < 9e29 && qLow < 9e29) {
        lowFlow = qLow;
        highFlow = qHigh;
    }
    // One profile with a stage is enough; low and high are then equal.
    if (sLow < 9e29 && sHigh > -9e29) {
        lowStage = sLow;
        highStage = sHigh;
        return 1;
    }
    return 0;
}

// Translates both ends of the range from exterior to interior stages through the levee's table.
// The return is the number of rows, or 0 when there is no levee or no table, in which case the two
// results keep their inverted start values.
int StageDamageEngine::widenByLevee(const std::string& streamName, const std::string& reachName, double lowStage,
                                    double highStage, double& interiorLow, double& interiorHigh)
{
    interiorLow = 1e30;
    interiorHigh = -1e30;
    Study* study = getStudy();
    Levee levee;
    if (study->mp_theLeveeAssignedManager->readAssignedByNames(levee, m_planName, m_yearName, streamName, reachName,
                                                               "") != 0)
        return 0;
    const int rows = levee.getInteriorExteriorRowCount();
    const double* exterior = levee.getExteriorColumn();
    const double* interior = levee.getInteriorColumn();
    if (rows < 1 || !exterior || !interior) return 0;
    double y = 0.0;
    // When the look-up reports a failure the end value of the table stands in, the first for the
    // low stage and the last for the high one.
    if (m_textUtil->interpolate(lowStage, rows, exterior, interior, y) == 0) interiorLow = y;
    else interiorLow = interior[0];
    if (m_textUtil->interpolate(highStage, rows, exterior, interior, y) == 0) interiorHigh = y;
    else interiorHigh = interior[rows - 1];
    // The result can widen the range but not narrow it. For a low stage of 10 and an interior
    // stage of 12 the value stays 10.
    interiorLow = std::min(interiorLow, lowStage);
    interiorHigh = std::max(interiorHigh, highStage);
    return rows;
}

// Finds the stage that the reach's frequency function gives at each probability of the profile
// set. A discharge function takes two steps, probability to flow and flow to stage. Without a set
// nothing is stored.
void StageDamageEngine::frequencyStagesAtProfiles(ReachAggregation& aggregation)
{
    Study* study = getStudy();
    Wsp set;
    if (study->mp_theWspAssignedManager->readAssignedByNames(set, m_planName, m_yearName, aggregation.getStreamName(),
                                                             "", "") != 0)
        return;
    int n = 0;
    const double* profileProbabilities = set.probabilities().getProbabilities(n);
    // Starting at -901 means that a probability whose stage cannot be had stays marked as unset.
    // The size follows n, which getProbabilities has just filled.
    std::vector<double> stages(static_cast<std::size_t>(std::max(n, 0)), -901.0);
    FrequencyFunction frequency;
    int rows = 0;
    const double* probabilities = nullptr;
    const double* values = nullptr;
    if (profileProbabilities &&
        study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, m_planName, m_yearName,
                                                                  aggregation.getStreamName(),
                                                                  aggregation.getReachName(), "") == 0 &&
        computeFrequencyCurve(frequency, rows, probabilities, values)) {
        if (frequency.getDataType() == FrequencyFunction::kDischarge) {
            RatingCurve rating;
            if (readUsableRating(aggregation.getStreamName(), aggregation.getReachName(), rating))
                for (int i = 0; i < n; ++i) {
                    double q = -901.0, s = -901.0;
                    // A table of rows: the look-up fails only without any (outside the table it holds the end
                    // value).
                    static_cast<void>(m_textUtil->interpolate(profileProbabilities[i], rows, probabilities, values, q));
                    // A rating without two rows leaves the stage unset.
                    static_cast<void>(rating.stageAtFlowChecked(q, s));
                    stages[static_cast<std::size_t>(i)] = s;
                }
        } else {
            for (int i = 0; i < n; ++i)
                // A table of rows: the look-up fails only without any (outside the table it holds the end
                // value).
                static_cast<void>(m_textUtil->interpolate(profileProbabilities[i], rows, probabilities, values,
                                        stages[static_cast<std::size_t>(i)]));
        }
    }
    // Stored even when no function was found; the stages are then all -901.
    aggregation.setStructureStages(n, stages.data());
}

// Sets the stage of each grid row and ties it to the profiles at the reach's station: to a pair
// with a fraction when they enclose it, else to one end profile with an offset. Needs the grid
// stored in the aggregation and this reach in m_reach.
int StageDamageEngine::buildStageGrid(ReachAggregation& aggregation)
{
    Study* study = getStudy();
    int count = 0;
    double lowest = 0.0, highest = 0.0, step = 0.0;
    // Indices within the grid the aggregation was made with: nothing for the code to tell.
    static_cast<void>(aggregation.getStageGrid(count, lowest, highest, step));
    Wsp set;
    aggregation.clearValidProfiles();
    const bool haveSet = study->mp_theWspAssignedManager->readAssignedByNames(set, m_planName, m_yearName,
                                                                            aggregation.getStreamName(), "", "") == 0;
    std::vector<double> profileStages;
    if (haveSet) {
        const double station = m_reach.getStation(DamageReach::kIndex);
        for (int p = 0; p < set.getNumProfiles(); ++p) {
            if (set.getProfileNumber(p) == 0) continue;
            double stage = 0.0, flow = 0.0;
            if (!profileStageAt(set, station, p, stage, flow)) continue;
            // The two lists grow together, so the indices given to setBracket are positions among
            // the valid profiles and not profile indices. If profiles 0, 2 and 3 are valid, the
            // pair 1 and 2 means profiles 2 and 3.
            aggregation.addValidProfile(p);
            profileStages.push_back(stage);
        }
    }
    const int valid = static_cast<int>(profileStages.size());
    for (int k = 0; k < count; ++k) {
        // Multiplying instead of adding the step again and again keeps rounding errors from piling
        // up. From 100 with a step of 0.5, row 3 is 101.5.
        const double s = lowest + k * step;
        // Indices within the grid the aggregation was made with: nothing for the code to tell.
        static_cast<void>(aggregation.setStage(k, s));
        if (valid < 1) continue;
        int lower = -1, upper = -1;
        double fraction = 0.0;
        for (int j = 0; j + 1 < valid; ++j) {
            const double a = profileStages[static_cast<std::size_t>(j)];
            const double b = profileStages[static_cast<std::size_t>(j) + 1];
            // Accepts rising and falling neighbours, as the profiles need not be in order of
            // stage. The first pair that fits wins: with stages 10, 12 and 15, a grid stage of 12
            // goes to the first pair with fraction 1.
            if ((s >= a && s <= b) || (s <= a && s >= b)) {
                lower = j;
                upper = j + 1;
                // Equal neighbours would divide by zero, so they get fraction 0, the lower
                // profile. For a falling pair both differences are negative: 11 between 12 and 10
                // gives 0.5.
                fraction = std::fabs(b - a) < 1e-10 ? 0.0 : (s - a) / (b - a);
                break;
            }
        }
        if (lower >= 0) {
            // Indices within the grid the aggregation was made with: nothing for the code to tell.
            static_cast<void>(aggregation.setBracket(k, lower, upper, fraction, ReachAggregation::kUnsetStage));
            continue;
        }
        // Outside the profiles: the nearest end profile and the offset from its stage.
        const auto minIt = std::min_element(profileStages.begin(), profileStages.end());
        const auto maxIt = std::max_element(profileStages.begin(), profileStages.end());
        // Neighbouring pairs leave no gap between the smallest and largest stage, so s lies beyond
        // one of them here. With 10, 12 and 15, a stage of 17 gives profile 2 and offset 2, and 8
        // gives profile 0 and offset -2. A single profile has no pairs and takes this path for the
        // whole grid.
        const int end = static_cast<int>((s <= *minIt ? minIt : maxIt) - profileStages.begin());
        // Indices within the grid the aggregation was made with: nothing for the code to tell.
        static_cast<void>(aggregation.setBracket(k, end, end, 0.0, s - profileStages[static_cast<std::size_t>(end)]));
    }
    return 0;
}

// Replaces the error distributions and the component tables by fixed test values. It works on
// m_testErrors and m_tables in place and then hands them to m_occupancy, so the handing over must
// come after the values are set.
void StageDamageEngine::applyTestErrors()
{
    for (auto& d : m_testErrors) {
        d.setType(1);
        d.setLimits(0.0, 99999.0);
    }
    // These limits override the general ones from the loop. The first two distributions may go
    // below zero, the next two are held between 0 and 500.
    m_testErrors[0].setLimits(-99999.0, 99999.0);
    // Tables and distributions of the engine's own making, within their counts and kinds: the
    // setters and getters have nothing to tell here.
    static_cast<void>(m_testErrors[0].setStdDev(1.0));
    m_testErrors[1].setLimits(-99999.0, 99999.0);
    static_cast<void>(m_testErrors[1].setStdDev(10.0));
    for (int i = 2; i < 4; ++i) {
        m_testErrors[static_cast<std::size_t>(i)].setLimits(0.0, 500.0);
        // Tables and distributions of the engine's own making, within their counts and kinds: the
        // setters and getters have nothing to tell here.
        static_cast<void>(m_testErrors[static_cast<std::size_t>(i)].setStdDev(5.0));
    }
    for (int i = 0; i < 4; ++i) static_cast<void>(m_occupancy.setErrorDistribution(i, m_testErrors[static_cast<std::size_t>(i)]));
    for (int c = 0; c < 2; ++c) {
        UncertainPairedData& table = m_tables[static_cast<std::size_t>(c)];
        const int rows = table.getNumRows();
        if (rows < 1) continue;
        // The pairs are copied out before the table is allocated again with room for the errors,
        // then written back with a deviation of a tenth of y: 40 gets 4. The y values themselves
        // do not change, so a second call gives the same table.
        std::vector<double> x(static_cast<std::size_t>(rows)), y(static_cast<std::size_t>(rows));
        // Tables and distributions of the engine's own making, within their counts and kinds: the
        // setters and getters have nothing to tell here.
        for (int r = 0; r < rows; ++r) static_cast<void>(table.getRow(r, x[static_cast<std::size_t>(r)], y[static_cast<std::size_t>(r)]));
        static_cast<void>(table.allocate(rows, 1));
        for (int r = 0; r < rows; ++r)
            static_cast<void>(table.setRowWithStdDev(r, x[static_cast<std::size_t>(r)], y[static_cast<std::size_t>(r)],
                                   0.1 * y[static_cast<std::size_t>(r)]));
        static_cast<void>(m_occupancy.setComponentTable(c, table));
    }
}
