// The Monte Carlo damage of one structure at every stage of its reach's grid, the sampled first
// floor and values it draws on, and its trace tables.

#include "StageDamageEngineInternal.h"

#include "ErrorBandSettings.h"
#include "ImportExportOptions.h"
#include "StageDamageHost.h"
#include "StructureStatus.h"
#include "StageWorkers.h"
#include "UniformGenerator.h"
#include "NumberConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace {

// The value -901 marks "not set" throughout this code, so 0 is a real value. The tolerance lets a
// -901 that picked up rounding in a conversion still count as not set.
bool isSet(double value) { return std::fabs(value + 901.0) >= 1e-7; }

// Row numbers into Statistics, whose second index is the stage. The order is part of the logic:
// loops reach the damage rows as kStructureDamage + k, with k = 0 to 3 for structure, content,
// other and car, and 4 for the total. Moving or inserting an entry there would book damage under
// the wrong component.
enum Stat : int { kFirstFloor = 0, kStructureValue, kContentValue, kOtherValue, kCarValue, kTotalValue,
                  kStructureDamage, kContentDamage, kOtherDamage, kCarDamage, kTotalDamage };

}  // namespace

// ---- Values of the current structure ---------------------------------------------------------

void StageDamageEngine::setStructureValues(const DamageFunction& occupancy, double firstFloor, double structure,
                                           double content, double contentRatio, double other, double otherRatio,
                                           double car, double carRatio)
{
    // Replaces the whole set for the next structure, so nothing of the previous one remains. A
    // caller passes -901 for a figure it does not have; for content, other and car a stored value
    // takes precedence over the stored ratio.
    m_occupancy = occupancy;
    m_firstFloor = firstFloor;
    m_structureValueStored = structure;
    m_contentValueStored = content;
    m_contentRatioStored = contentRatio;
    m_otherValueStored = other;
    m_otherRatioStored = otherRatio;
    m_carValueStored = car;
    m_carRatioStored = carRatio;
}

namespace {

// The distribution is sampled around 100 and the 100 is taken off again, which leaves a deviation
// in elevation units. With a first floor of 12.5 and a draw of 101.2 the result is 13.7. An
// elevation that is not set, or a sample flag other than 1, comes back unchanged and draws
// nothing.
double sampledFirstFloor(DamageFunction& occupancy, double firstFloor, int sample)
{
    if (isSet(firstFloor) && sample == 1) return firstFloor + occupancy.sampleValue(0, 100.0) - 100.0;
    return firstFloor;
}

// Here the draw around 100 is a percentage of the stored value: 200 stored and a draw of 95 give
// 190. A value that is not set is -901 and so ends as 0 through the final clamp, as does a
// negative draw.
double sampledStructureValue(DamageFunction& occupancy, double stored, int sample)
{
    double value = stored;
    if (isSet(stored) && sample == 1) value = occupancy.sampleValue(1, 100.0) * stored * 0.01;
    return value < 0.0 ? 0.0 : value;
}

}  // namespace

double StageDamageEngine::firstFloorFrom(DamageFunction& occupancy, int sample) const
{
    return sampledFirstFloor(occupancy, m_firstFloor, sample);
}

double StageDamageEngine::firstFloorElevation(int sample) { return firstFloorFrom(m_occupancy, sample); }

// Gives the limits of the first floor's uncertainty without drawing a deviate. When the floor is
// not set or sampling is off, low and high both equal the nominal elevation, which may itself be
// the -901 marker.
void StageDamageEngine::firstFloorRange(int sample, double& low, double& high)
{
    if (isSet(m_firstFloor) && sample == 1) {
        // Both start at 100, the neutral point, so limits left as they are would collapse the
        // range to the nominal first floor.
        double lower = 100.0, upper = 100.0;
        // Tables and distributions of the engine's own making, within their counts and kinds: the
        // setters and getters have nothing to tell here.
        static_cast<void>(m_occupancy.getErrorLimits(0, 100.0, lower, upper));
        low = m_firstFloor + lower - 100.0;
        high = m_firstFloor + upper - 100.0;
        return;
    }
    low = high = m_firstFloor;
}

double StageDamageEngine::structureValueFrom(DamageFunction& occupancy, int sample) const
{
    return sampledStructureValue(occupancy, m_structureValueStored, sample);
}

double StageDamageEngine::structureValue(int sample) { return structureValueFrom(m_occupancy, sample); }

namespace {

// Works out a content, other or car value through its ratio to the structure value, in percent.
// For example, a structure of 200 with 50 stored gives 25; a draw of 110 makes that 27.5 and the
// value 55. The structure value passed in may already be sampled: a component known only by its
// ratio then moves with it, while a stored one keeps its own nominal value.
void componentValue(DamageFunction& occupancy, int index, int sample, double structureValue, double stored,
                    double storedRatio, double& value, double& ratio)
{
    double r = 0.0;
    if (isSet(stored)) {
        // Without a structure value there is nothing to divide by, so a positive stored value
        // counts as 100 percent of itself and the draw below can still scale it.
        if (structureValue > 1e-10) r = stored / structureValue * 100.0;
        else r = stored > 1e-10 ? 100.0 : 0.0;
    } else {
        r = isSet(storedRatio) ? storedRatio : 0.0;
    }
    if (r < 0.0) r = 0.0;
    // The uncertainty is applied to the ratio, not to the value, so the ratio handed back is the
    // sampled one.
    if (sample == 1) {
        r = occupancy.sampleValue(index, 100.0) * r * 0.01;
        if (r < 0.0) r = 0.0;
    }
    // With no structure value the percentage applies to the stored value: 40 stored and a draw of
    // 110 give 44. The test for a positive value also keeps the -901 marker from turning into a
    // negative amount.
    if (structureValue >= 1e-10) value = structureValue * r * 0.01;
    else value = stored > 0.0 ? stored * r * 0.01 : 0.0;
    ratio = r;
}

}  // namespace

void StageDamageEngine::contentValue(int sample, double structureValue, double& value, double& ratio)
{
    componentValue(m_occupancy, DamageFunction::kContentValue, sample, structureValue, m_contentValueStored,
                   m_contentRatioStored, value, ratio);
}

void StageDamageEngine::otherValue(int sample, double structureValue, double& value, double& ratio)
{
    componentValue(m_occupancy, DamageFunction::kOtherValue, sample, structureValue, m_otherValueStored,
                   m_otherRatioStored, value, ratio);
}

void StageDamageEngine::carValue(int sample, double structureValue, double& value, double& ratio)
{
    componentValue(m_occupancy, DamageFunction::kCarValue, sample, structureValue, m_carValueStored, m_carRatioStored,
                   value, ratio);
}

// ---- The Monte Carlo ----------------------------------------------------------------------------

void StageDamageEngine::resetErrorBand()
{
    // These settings are shared by the sampling calls rather than passed to them, so they have to
    // be put back before each run of draws. The deviate limits are set after the reset, which
    // would otherwise discard them.
    ErrorBandSettings& band = errorBandSettings();
    band.reset();
    band.setUpperDeviate(3.0);
    band.setLowerDeviate(-3.0);
}

// Clears one stage across all quantities; the statistics are laid out by quantity first and stage
// second.
void StageDamageEngine::resetStatistics(Statistics& statistics, int index)
{
    for (auto& s : statistics) s[static_cast<std::size_t>(index)].reset();
}

void StageDamageEngine::selectStatistics(int index) { resetStatistics(m_statistics, index); }

// Finds the depth up to which the structure takes no damage: in each table the depth of the row
// before the first positive damage, then the smallest of the three. Rows (-1, 0), (0, 0), (1, 10)
// give 0. The car table is not searched. The value 999999.99 stands for "none found", and the
// return value counts the tables without rows.
int StageDamageEngine::findZeroDamageDepth()
{
    m_thresholdDepth = m_thresholdStage = 999999.99;
    const double own = m_structure.elevation(Structure::kZeroDamageDepth);
    static const char* const kNames[3] = {"Structure", "Content", "Other"};
    double zero[3];
    int empty[3];
    int emptyCount = 0;
    for (int c = 0; c < 3; ++c) {
        zero[c] = 999999.99;
        empty[c] = 0;
        const UncertainPairedData& table = m_tables[static_cast<std::size_t>(c)];
        const int rows = table.getNumRows();
        if (rows < 1) {
            empty[c] = 1;
            ++emptyCount;
            if (m_traceLevel > 99)
                out(kTrace) << "Depth-damage function for Occupancy Code " << m_occupancyName
                            << " has no ordinates.  Component: " << kNames[c] << "." << '\n';
            continue;
        }
        double previousDepth = 999999.99;
        bool anyDamage = false;
        for (int r = 0; r < rows; ++r) {
            double depth = 0.0, damage = 0.0;
            // A row that cannot be read is passed over and does not become the previous depth.
            if (table.getRow(r, depth, damage) != 0) continue;
            if (damage > 0.0) {
                anyDamage = true;
                zero[c] = previousDepth;
                break;
            }
            previousDepth = depth;
        }
        // A table with rows but no positive damage is marked as empty too, yet it is not added to
        // the returned count.
        if (!anyDamage) empty[c] = 1;
    }
    // With no damage in any of the three tables both threshold members keep 999999.99, even when
    // the structure has a zero-damage depth of its own.
    if (empty[0] && empty[1] && empty[2]) return emptyCount;
    m_thresholdDepth = std::min({zero[0], zero[1], zero[2]});
    // The structure's own zero-damage depth can only raise the one from the tables: 0 from the
    // tables and 1.5 of its own give 1.5, while 2 and 1.5 give 2. If the tables gave none, its own
    // depth is used alone.
    if (isSet(own)) {
        m_thresholdDepth = m_thresholdDepth < 999999.0 ? std::max(m_thresholdDepth, own) : own;
        m_thresholdStage = m_firstFloor + m_thresholdDepth;
    } else {
        m_thresholdStage = m_thresholdDepth < 999999.0 ? m_firstFloor + m_thresholdDepth : m_firstFloor;
    }
    return emptyCount;
}

// Builds the water surface at this structure for every grid stage. It first reads the stage of
// each valid profile at the structure's station, then carries the grid over with the brackets the
// aggregation holds. The profile stages are stored by position among the valid profiles, not by
// profile number, as the bracket indices refer to those positions.
void StageDamageEngine::stagesAtStructure()
{
    ReachAggregation& aggregation = *m_currentAggregation;
    const int profiles = aggregation.getValidProfileCount();
    m_profileStages.assign(static_cast<std::size_t>(std::max(profiles, 0)), -901.0);
    for (int j = 0; j < profiles; ++j) {
        const int p = aggregation.getValidProfile(j);
        double stage = -901.0, flow = 0.0;
        if (m_wsp.getDataType() == 1) {
            if (m_wsp.getStageAndDischargeAtStation(m_station, p, stage, flow) != 0) stage = -901.0;
        } else if (m_wsp.getDataType() == 0) {
            if (m_wsp.getStageAtStation(m_station, p, stage) != 0) stage = -901.0;
        }
        m_profileStages[static_cast<std::size_t>(j)] = stage;
    }
    // Without profiles there is nothing to interpolate between, so the structure stages stay as
    // resetStructureStages left them.
    if (profiles < 1) return;
    for (int i = 0; i < m_stageCount; ++i) {
        int lower = 0, upper = 0;
        double fraction = 0.0, offset = 0.0;
        // Indices within the grid the aggregation was made with: nothing for the code to tell.
        static_cast<void>(aggregation.getBracket(i, lower, upper, fraction, offset));
        const double a = m_profileStages[static_cast<std::size_t>(lower)];
        // An offset below -1e30 means the grid stage lies between two profiles and is
        // interpolated; any other offset is added to the lower profile's stage. With a = 10 and b
        // = 12, a fraction of 0.25 gives 10.5, and an offset of 1.5 gives 11.5.
        const double b = m_profileStages[static_cast<std::size_t>(upper)];
        // Indices within the grid the aggregation was made with: nothing for the code to tell.
        static_cast<void>(aggregation.setStructureStage(i, offset < -1e30 ? a + (b - a) * fraction : a + offset));
    }
}

// The alternative to stagesAtStructure: the water at the structure is taken to equal the reach's
// own grid stages, with no carrying over by profile. The structure stages are read out before the
// loop overwrites them, so m_profileStages holds the earlier ones.
void StageDamageEngine::stagesFromReach()
{
    ReachAggregation& aggregation = *m_currentAggregation;
    std::vector<double> stages;
    aggregation.getStructureStages(stages);
    m_profileStages = stages;
    // Indices within the grid the aggregation was made with: nothing for the code to tell.
    for (int i = 0; i < m_stageCount; ++i) static_cast<void>(aggregation.setStructureStage(i, aggregation.getStage(i)));
}

// Decides whether water can reach the structure at all and records the answer in the status, which
// computeStructure asks next. Returns 1 when the top grid stage stays below the start of damage
// and 0 otherwise. Without stages it returns 1 and leaves the status alone.
int StageDamageEngine::checkHighestProfile(int traceLevel)
{
    const int n = m_stageCount;
    if (n < 1) return 1;
    double low = 0.0, high = 0.0;
    // The low end of the first floor's range is used, so a structure that is dry at its nominal
    // floor but could flood at a lower sampled one is still computed. With a zero-damage depth of
    // -1 and a low end of 11.2 the limit is 10.2. A marker depth is used as it is, without a floor
    // added.
    firstFloorRange(1, low, high);
    const double limit =
        (m_thresholdDepth > 999998.0 || m_thresholdDepth < -999999.98) ? m_thresholdDepth : m_thresholdDepth + low;
    const double highest = m_currentAggregation->getStructureStage(n - 1);
    // Water exactly at the limit counts as reaching the structure.
    if (!(highest < limit)) {
        m_status->setInFloodPlain(limit, highest, m_station);
        return 0;
    }
    m_status->setOutOfFloodPlain(limit, highest, m_station);
    if (traceLevel != 0) {
        const std::string value = !(m_thresholdDepth > 999998.0) ? numconv::fixed(m_thresholdDepth + low, 2)
                                  : m_thresholdDepth > 1e9     ? numconv::scientific(m_thresholdDepth + low, 5)
                                                               : numconv::fixed(m_thresholdDepth, 2);
        const std::string top = numconv::fixed(highest, 2);
        out(kTrace) << "\nStructure " << m_structureName << " is above the highest tabulation profile." << '\n'
                    << "Stage at zero damage is " << value << " and max tab elev is " << top << '\n';
    }
    return 1;
}

// Turns distributions whose parameters cannot be sampled into type 0, which prepareSampling treats
// as no uncertainty. Returns how many were changed.
int StageDamageEngine::checkValueDistributions()
{
    int changed = 0;
    for (int i = 0; i < DamageFunction::kDistributionCount; ++i) {
        ErrorDistribution d;
        // Tables and distributions of the engine's own making, within their counts and kinds: the
        // setters and getters have nothing to tell here.
        static_cast<void>(m_occupancy.getErrorDistribution(i, d));
        const int type = d.getType();
        bool unusable = false;
        if (type == 1 || type == 2) {
            // A zero deviation is accepted; only a clearly negative one, such as a -901 marker,
            // rules the distribution out.
            unusable = d.getStdDev() < -1e-10;
        } else if (type == 3 || type == 4) {
            double low = 0.0, high = 0.0;
            d.getTriangularBounds(low, high);
            // One bound at zero is allowed. Both at zero, or either one not set, makes the
            // distribution unusable.
            unusable = (std::fabs(low) < 1e-10 && std::fabs(high) < 1e-10) || !isSet(low) || !isSet(high);
        }
        if (unusable) {
            d.setType(0);
            // Tables and distributions of the engine's own making, within their counts and kinds: the
            // setters and getters have nothing to tell here.
            static_cast<void>(m_occupancy.setErrorDistribution(i, d));
            ++changed;
        }
    }
    return changed;
}

// Looks up the damage of one component at a depth, with a random draw when useRisk is set and by
// plain interpolation otherwise. The result is a percentage or, for direct-dollar tables, an
// amount; the caller tells them apart. A component without a table gives 0.
double StageDamageEngine::percentDamage(std::array<UncertainPairedData, 4>& tables, int component, double depth,
                                        int useRisk)
{
    UncertainPairedData& table = tables[static_cast<std::size_t>(component)];
    const int rows = table.getNumRows();
    if (rows < 1) return 0.0;
    if (useRisk) return table.sampleValue(depth);
    // Without uncertainty: no damage below the first ordinate, the last ordinate's damage above
    // the last one (as the sampled path and the table interpolation give it).
    const double* x = table.getXValues();
    const double* y = table.getYValues();
    // Both ends are settled before interpolate is called, so it only sees depths inside the table.
    // The row count was checked above, which makes x[0] and x[rows - 1] valid.
    if (depth < x[0]) return 0.0;
    if (depth >= x[rows - 1]) return y[rows - 1];
    double value = 0.0;
    if (table.interpolate(depth, value) != 0) return 0.0;
    return value;
}

// Fixes the number of samples for the current structure. It must run before sampleInputs, which
// copies that number.
int StageDamageEngine::prepareSampling()
{
    // Comes first so that a distribution found unusable no longer counts as uncertainty in the
    // loop below.
    checkValueDistributions();
    bool uncertain = false;
    for (int d = 0; d < DamageFunction::kDistributionCount; ++d) {
        const ErrorDistribution* distribution = m_occupancy.errorDistribution(d);
        if (distribution && distribution->getType() != 0) uncertain = true;
    }
    for (const auto& table : m_tables)
        if (table.getNumRows() > 0 && table.getErrorType() != 0) uncertain = true;
    // When nothing varies, every sample would be the same, so one is enough.
    m_samplesPerStage = m_useRisk && uncertain ? m_numSimulations : 1;
    return m_samplesPerStage;
}

// Copies everything a draw needs out of the engine's members. A deferred structure keeps these
// figures while the engine goes on to read the next one.
StageDamageEngine::SampleInputs StageDamageEngine::sampleInputs() const
{
    SampleInputs in;
    in.firstFloor = m_firstFloor;
    in.structureStored = m_structureValueStored;
    in.contentStored = m_contentValueStored;
    in.contentRatio = m_contentRatioStored;
    in.otherStored = m_otherValueStored;
    in.otherRatio = m_otherRatioStored;
    in.carStored = m_carValueStored;
    in.carRatio = m_carRatioStored;
    in.priceFactor = m_priceFactor;
    in.thresholdDepth = m_thresholdDepth;
    in.useRisk = m_useRisk;
    in.samples = m_samplesPerStage;
    in.directDollar = m_directDollar;
    in.stageCount = m_stageCount;
    // The first floor and the values are only shown by the damage and Monte Carlo tables.
    in.valueStatistics = m_traceLevel > 9;
    return in;
}

// Runs the samples of one stage and adds each one's damages to the statistics. A sample draws the
// first floor, the structure value, the three component values and then the damage tables. That
// order settles which deviate goes to which quantity, so changing it changes the results.
void StageDamageEngine::sampleDamageAtStage(const SampleInputs& in, int index, double stage,
                                            DamageFunction& occupancy, std::array<UncertainPairedData, 4>& tables,
                                            Statistics& statistics, const StageTrace& trace)
{
    if (trace.out) {
        char line[160];
        std::snprintf(line, sizeof line, "%-33s%-33s%6d%6d", trace.category->c_str(), trace.structure->c_str(), index,
                      trace.traceLevel);
        *trace.out << line << '\n';
    }
    const auto i = static_cast<std::size_t>(index);
    const int useRisk = in.useRisk;
    const int samples = in.samples;

    int damageFree = 0;
    bool anyDamage = false;
    for (int s = 0; s < samples; ++s) {
        const double firstFloor = sampledFirstFloor(occupancy, in.firstFloor, useRisk);
        double structure = sampledStructureValue(occupancy, in.structureStored, useRisk);
        double content = 0.0, other = 0.0, car = 0.0, ratio = 0.0;
        componentValue(occupancy, DamageFunction::kContentValue, useRisk, structure, in.contentStored,
                       in.contentRatio, content, ratio);
        componentValue(occupancy, DamageFunction::kOtherValue, useRisk, structure, in.otherStored, in.otherRatio,
                       other, ratio);
        componentValue(occupancy, DamageFunction::kCarValue, useRisk, structure, in.carStored, in.carRatio, car,
                       ratio);
        // The price factor comes after the ratios have been applied. Scaling the structure value
        // any earlier would count the factor twice for components given by ratio: 200 at 25
        // percent with a factor of 1.1 must give 55, not 60.5.
        structure *= in.priceFactor;
        content *= in.priceFactor;
        other *= in.priceFactor;
        car *= in.priceFactor;
        // Same order as the four tables and the damage rows, since one index k serves all three
        // below.
        const double values[4] = {structure, content, other, car};
        if (in.valueStatistics) {
            statistics[kFirstFloor][i].add(firstFloor);
            statistics[kStructureValue][i].add(structure);
            statistics[kContentValue][i].add(content);
            statistics[kOtherValue][i].add(other);
            statistics[kCarValue][i].add(car);
            statistics[kTotalValue][i].add(structure + content + other + car);
        }

        const double depth = stage - firstFloor;
        double totalDamage = 0.0;
        if (depth < in.thresholdDepth) {
            // Dry samples are added as zeros, because the mean has to be taken over all samples
            // and not just the flooded ones.
            for (int k = 0; k < 4; ++k) statistics[kStructureDamage + k][i].add(0.0);
            if (useRisk) {
                // Keeps the random sequence in step with the stages that have damage.
                for (const auto& table : tables) {
                    if (table.getNumRows() < 1) continue;
                    const int type = table.getErrorType();
                    if (type == 1 || type == 2) getTwoNormalRandomDeviates();
                    else if (type == 3) getUniformRandomNumber();
                }
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                const double percent = percentDamage(tables, k, depth, useRisk);
                // A direct-dollar table already holds amounts, so neither the value nor the price
                // factor is applied. Otherwise 30 percent of a value of 200 gives 60.
                const double damage = in.directDollar ? percent : percent * values[k] * 0.01;
                statistics[kStructureDamage + k][i].add(damage);
                totalDamage += damage;
            }
        }
        statistics[kTotalDamage][i].add(totalDamage);
        // Saves work at stages that stay dry: if the first 300 samples bring no damage, the rest
        // are skipped and the mean is 0. Once a sample has damage the check is off for good and
        // all samples run. A stage can therefore hold fewer samples than were asked for.
        if (!anyDamage) {
            if (totalDamage > 0.0) {
                anyDamage = true;
            } else if (++damageFree >= 300) {
                break;
            }
        }
    }
}

// Draws all stages of one structure from the highest down and leaves the mean total damages in
// meanTotalDamage, which must have room for stageCount entries. It serves both the direct path and
// the workers, and takes its data as arguments so that jobs do not share statistics.
void StageDamageEngine::sampleStructure(const SampleInputs& in, const double* stages, DamageFunction& occupancy,
                                        std::array<UncertainPairedData, 4>& tables, Statistics& statistics,
                                        std::vector<double>& meanTotalDamage, const StageTrace& trace)
{
    const int n = in.stageCount;
    for (int i = n - 1; i >= 0; --i) resetStatistics(statistics, i);
    // Every stage restarts the deviate sequence; below the third stage without damage nothing is
    // drawn.
    int zeroDamage = 0;
    bool stop = false;
    for (int i = n - 1; i >= 0; --i) {
        // Restarting here makes a stage's draws independent of how many the stage above used,
        // which varies with the early exit.
        resetErrorBand();
        resetStatistics(statistics, i);
        if (!stop) sampleDamageAtStage(in, i, stages[i], occupancy, tables, statistics, trace);
        // A skipped stage has no samples, and the mean of none is 0, so it is entered as free of
        // damage.
        const double mean = statistics[kTotalDamage][static_cast<std::size_t>(i)].mean();
        meanTotalDamage[static_cast<std::size_t>(i)] = mean;
        // The count is never set back, so the third stage without damage ends the drawing for all
        // lower ones, even if the three are not adjacent.
        if (mean < 1e-20) ++zeroDamage;
        stop = zeroDamage >= 3;
    }
}

// Either draws the structure now and adds its stages to the aggregation, or queues it for the
// workers. In the queued case m_statistics stays cleared here, because the results go into the
// job.
void StageDamageEngine::sampleStages()
{
    resetErrorBand();
    for (int i = m_stageCount - 1; i >= 0; --i) selectStatistics(i);
    prepareSampling();
    if (structuresDeferred()) {
        deferStructure();
        return;
    }
    m_stageBuffer.resize(static_cast<std::size_t>(m_stageCount));
    for (int i = 0; i < m_stageCount; ++i)
        m_stageBuffer[static_cast<std::size_t>(i)] = m_currentAggregation->getStructureStage(i);
    StageTrace trace;
    // The trace holds pointers to the engine's own names, which is fine for a draw that ends
    // within this call; the workers get an empty trace instead.
    if (m_traceLevel > 99) trace = {&out(kStdDev), &m_categoryName, &m_structureName, m_traceLevel};
    sampleStructure(sampleInputs(), m_stageBuffer.data(), m_occupancy, m_tables, m_statistics, m_meanTotalDamage,
                    trace);
    for (int i = m_stageCount - 1; i >= 0; --i) addStageToAggregation(i);
}

// Packs the current structure into a job that can be drawn later, after the engine's members have
// been overwritten by the next structure.
void StageDamageEngine::deferStructure()
{
    m_deferredCurrent = true;
    m_pendingJobs.emplace_back();
    // This reference points into the pending list. It must not be used after
    // drawDeferredStructures, which swaps that list away. The list is handed over once it holds 32
    // jobs per worker, so with 4 workers at 128.
    StructureJob& job = m_pendingJobs.back();
    job.inputs = sampleInputs();
    // Each job gets its own occupancy and tables, as sampling takes them by non-const reference
    // and two structures may be drawn at the same time.
    job.occupancy = m_occupancy;
    job.tables = m_tables;
    job.stages.resize(static_cast<std::size_t>(m_stageCount));
    for (int i = 0; i < m_stageCount; ++i)
        job.stages[static_cast<std::size_t>(i)] = m_currentAggregation->getStructureStage(i);
    job.aggregation = m_currentAggregation;
    // The row is looked up now, while m_categoryName still belongs to this structure.
    job.categoryRow = m_currentAggregation->findCategory(m_categoryName);
    job.replicas = m_numberOfStructures;
    for (auto& statistics : job.statistics) statistics.resize(static_cast<std::size_t>(m_stageCount));
    job.meanTotalDamage.assign(static_cast<std::size_t>(m_stageCount), 0.0);
    // A batch of some structures per worker keeps the hand-over small beside the draws.
    if (static_cast<int>(m_pendingJobs.size()) >= 32 * m_workerCount) drawDeferredStructures();
}

// Works with two lists: the workers draw from m_drawingJobs while this thread fills m_pendingJobs
// with the next structures. Each call collects the batch being drawn, adds its results and then
// hands over the pending one.
void StageDamageEngine::drawDeferredStructures()
{
    if (!m_workers || m_workers->count() != m_workerCount) {
        // When the number of workers has changed, the old workers must be done with their batch
        // before they are replaced.
        if (m_workers) {
            m_workers->finish();
            addFinishedStructures(m_drawingJobs);
        }
        m_workers = std::make_unique<StageWorkers>(m_workerCount);
        // The structures are read and their lines shown on this thread: while it waits for the
        // workers, the window program keeps its status window alive.
        m_workers->setWaitingHook([] { waitingForWorkers(); });
    }
    // The batch in the workers' hands is finished and added first: structure order.
    m_workers->finish();
    // Must come before the swap: the workers reach their jobs through m_drawingJobs, and the
    // results still in it would otherwise end up in the pending list and be cleared.
    addFinishedStructures(m_drawingJobs);
    m_drawingJobs.swap(m_pendingJobs);
    m_pendingJobs.clear();
    if (m_drawingJobs.empty()) return;
    // A worker writes only to the job of its item number, so the draws need no lock. Adding to the
    // aggregations, which jobs can share, is left to this thread.
    m_workers->start(static_cast<int>(m_drawingJobs.size()), [this](int, int item) {
        StructureJob& job = m_drawingJobs[static_cast<std::size_t>(item)];
        sampleStructure(job.inputs, job.stages.data(), job.occupancy, job.tables, job.statistics,
                        job.meanTotalDamage, StageTrace());
    });
}

// Has to be called after the last structure and before the aggregations are read; until then up to
// two batches may be missing from them. If no workers were ever made, nothing was deferred.
void StageDamageEngine::finishDeferredStructures()
{
    // The last batch goes to the workers as well (an inventory smaller than a batch is all of it).
    if (!m_pendingJobs.empty()) drawDeferredStructures();
    if (!m_workers) return;
    m_workers->finish();
    addFinishedStructures(m_drawingJobs);
}

// Adds the results in list order whichever worker finished first. Floating-point sums depend on
// the order of their terms, so this keeps the totals the same as in a serial run.
void StageDamageEngine::addFinishedStructures(std::vector<StructureJob>& jobs)
{
    // As the serial loop adds them: the stages from the highest down, then every further
    // structure of the record stage by stage.
    for (StructureJob& job : jobs) {
        const int n = job.inputs.stageCount;
        for (int i = n - 1; i >= 0; --i) addStageToAggregation(*job.aggregation, job.categoryRow, job.statistics, i);
        // Starts at 2 because the structure itself was added just above: a record standing for 3
        // structures gets two further passes.
        for (int r = 2; r <= job.replicas; ++r)
            for (int i = 0; i < n; ++i) addStageToAggregation(*job.aggregation, job.categoryRow, job.statistics, i);
    }
    // Emptying the list keeps a batch from being added twice, as several callers collect it.
    jobs.clear();
}

// Hands the mean and variance of the four components and the total to the aggregation, with k = 4
// as the total.
void StageDamageEngine::addStageToAggregation(ReachAggregation& aggregation, int row, const Statistics& statistics,
                                              int index)
{
    const auto i = static_cast<std::size_t>(index);
    for (int k = 0; k < 5; ++k) {
        const StatAccumulator& a = statistics[static_cast<std::size_t>(kStructureDamage + k)][i];
        const int rc = aggregation.addDamage(index, row, k, a.mean(), a.variance());
        // Only the first failure code is kept; the remaining components and stages are still
        // added.
        if (rc != 0 && m_addDamageFailure == 0) m_addDamageFailure = rc;
    }
}

void StageDamageEngine::addStageToAggregation(int index)
{
    addStageToAggregation(*m_currentAggregation, m_currentAggregation->findCategory(m_categoryName), m_statistics,
                          index);
}

void StageDamageEngine::replicateStructure()
{
    // A drawn structure's copies are added with it.
    if (m_deferredCurrent) return;
    // The copies reuse the drawn statistics and are not sampled again. A count of 1 or less adds
    // nothing.
    for (int n = 2; n <= m_numberOfStructures; ++n)
        for (int index = 0; index < m_stageCount; ++index) addStageToAggregation(index);
}

// Works from m_meanTotalDamage, which computeStructure zeroes at the start, so a structure that
// was not sampled enters with no damage. It is called for such structures as well, hence the check
// for an aggregation.
void StageDamageEngine::structureEadAndLines()
{
    // A structure without its own reach aggregation is counted in no reach's figures.
    if (!m_aggregationFound || !m_currentAggregation) return;
    ReachAggregation& aggregation = *m_currentAggregation;
    aggregation.computeStructureEad(m_meanTotalDamage.data(), m_topOfLevee, m_categoryPosition);
    aggregation.countFloodZone(m_categoryPosition);
    if (m_traceLevel > 7)
        aggregation.writeStructureEadDetail(out(kEadTrace), m_structureName, m_categoryName, m_station, m_reachName);
    else if (m_traceLevel > 6)
        aggregation.writeStructureEad(out(kEadTrace), m_structureName, m_categoryName, m_station, m_reachName);
}

// Takes one structure through the whole calculation: clear the old results, find the zero-damage
// depth, set the water stages, check the highest one, then sample and add. Each step needs the one
// before it. The return value is the cancel flag, which is only polled after a structure has been
// sampled.
int StageDamageEngine::computeStructure()
{
    m_deferredCurrent = false;
    resetErrorBand();
    if (m_traceLevel != 0) writeStructureDescription();
    m_stageCount = m_currentAggregation ? m_currentAggregation->getElevationCount() : 0;
    // The arrays only grow, so after a larger grid they are longer than m_stageCount; the fill
    // further down clears the unused tail as well.
    if (m_stageCount > static_cast<int>(m_meanTotalDamage.size())) sizeStageArrays(m_stageCount);
    for (int i = m_stageCount - 1; i >= 0; --i) {
        selectStatistics(i);
        m_meanTotalDamage[static_cast<std::size_t>(i)] = 0.0;
    }
    std::fill(m_meanTotalDamage.begin(), m_meanTotalDamage.end(), 0.0);
    m_thresholdDepth = m_thresholdStage = -901.0;
    std::fill(m_profileStages.begin(), m_profileStages.end(), -901.0);
    const int inService = m_status->inServiceFlag();
    const bool details = m_traceLevel > 4 && m_writeDetails;
    m_aboveHighest = 0;

    // Bad data or a missing reach still gets its detail line, but nothing is sampled or added.
    if (!m_status->isDataValid() || !m_currentAggregation) {
        writeStructureDetail(0, inService, 0);
        if (details) structureEadAndLines();
    } else {
        findZeroDamageDepth();
        m_status->setZeroDamageStage(m_thresholdStage);
        if (m_options->getUseTestError()) applyTestErrors();
        // Clears the previous structure's stages first, since stagesAtStructure may return without
        // setting any.
        m_currentAggregation->resetStructureStages();
        if (m_stagesFromReach) stagesFromReach();
        else stagesAtStructure();
        m_aboveHighest = checkHighestProfile(m_traceLevel);
        // The answer depends on what checkHighestProfile has just recorded in the status.
        if (!m_status->isComputationPossible()) {
            writeStructureDetail(m_aboveHighest, inService, 1);
            if (m_traceLevel > 9) writeDamageTable();
            if (details) structureEadAndLines();
        } else {
            sampleStages();
            writeStructureDetail(m_aboveHighest, inService, 1);
            if (details) structureEadAndLines();
            if (m_traceLevel != 0) {
                if (m_traceLevel > 9) writeDamageTable();
                if (m_traceLevel > 49) writeMonteCarloTable();
            }
            // Comes after sampleStages, which has already added the structure once or queued it
            // together with its copies.
            replicateStructure();
            if (aggDamCancelRequested()) m_cancel = 1;
        }
    }
    return m_cancel;
}

// ---- Trace tables --------------------------------------------------------------------------------

void StageDamageEngine::writeDamageTable()
{
    for (int i = 0; i < m_stageCount; ++i) writeDamageTableRow(i);
}

// Writes one stage of the damage table, in fixed columns when the separator is blank and as
// separated fields otherwise. Stage numbers are shown from 1.
void StageDamageEngine::writeDamageTableRow(int index)
{
    std::ostream& o = out(kTrace);
    const auto i = static_cast<std::size_t>(index);
    // The heading is repeated every 60 rows, at index 0, 60, 120 and so on.
    if (index % 60 == 0) {
        if (m_blankSeparator) {
            o << "\t        WS Elev @  WS Elev @    Nominal       Mean  Structure    Content      Other        Car      Total" << '\n'
              << "\t Index      Index  Structure      Depth      Depth     Damage     Damage     Damage     Damage     Damage" << '\n';
        } else {
            const char* names[] = {"Index", "WS Elev @ Index", "WS Elev @ Structure", "Nominal Depth", "Mean Depth",
                                   "Structure Damage", "Content Damage", "Other Damage", "Car Damage", "Total Damage"};
            o << m_separator << m_separator;
            for (std::size_t k = 0; k < std::size(names); ++k) o << (k ? std::string(1, m_separator) : "") << names[k];
            o << '\n';
        }
    }
    const double stageAtIndex = m_currentAggregation->getStage(index);
    const double stageAtStructure = m_currentAggregation->getStructureStage(index);
    const double nominalDepth = stageAtStructure - m_firstFloor;
    const StatAccumulator& firstFloor = m_statistics[kFirstFloor][i];
    // The sampled first floors are collected only at higher trace levels and only for stages that
    // were drawn. Without them the nominal depth is shown in place of a mean.
    const double meanDepth = firstFloor.count() > 0 ? stageAtStructure - firstFloor.mean() : nominalDepth;
    const double values[10] = {stageAtIndex,
                               stageAtStructure,
                               nominalDepth,
                               meanDepth,
                               m_statistics[kStructureDamage][i].mean(),
                               m_statistics[kContentDamage][i].mean(),
                               m_statistics[kOtherDamage][i].mean(),
                               m_statistics[kCarDamage][i].mean(),
                               m_statistics[kTotalDamage][i].mean(),
                               0.0};
    std::ostringstream row;
    if (m_blankSeparator) {
        row << '\t' << std::setw(6) << index + 1 << std::fixed << std::setprecision(2);
        for (int k = 0; k < 9; ++k) row << std::setw(11) << values[k];
    } else {
        row.precision(10);
        row << m_separator << m_separator << m_separator << index + 1;
        for (int k = 0; k < 9; ++k) row << m_separator << values[k];
    }
    o << row.str() << '\n';
}

// Lists the sampled first floor and values per stage. Cars have no columns of their own, but the
// total includes them, so it can exceed the sum of the columns shown.
void StageDamageEngine::writeMonteCarloTable()
{
    std::ostream& o = out(kStdDev);
    if (m_blankSeparator) {
        o << "Monte Carlo Simulation Results for First Floor Elevation and Values" << '\n'
          << "        Nominal      Mean    StdDev    Num      Mean    StdDev    Num      Mean    StdDev    Num      Mean    StdDev    Num       Mean     StdDev    Num" << '\n'
          << "      1st Floor  1stFloor  1stFloor     of    Struct    Struct     of   Content   Content     of     Other     Other     of      Total      Total     of" << '\n'
          << "Index      Elev      Elev      Elev  Simul     Value     Value  Simul     Value     Value  Simul     Value     Value  Simul      Value      Value  Simul" << '\n';
    } else {
        o << m_separator << m_separator << "Monte Carlo Simulation Results for First Floor Elevation and Values" << '\n';
        const char* names[] = {"Index", "Nominal 1st Floor Elev", "Mean 1stFloor Elev", "StdDev 1stFloor Elev",
                               "Num of Simul", "Mean Struct Value", "StdDev Struct Value", "Num of Simul",
                               "Mean Content Value", "StdDev Content Value", "Num of Simul", "Mean Other Value",
                               "StdDev Other Value", "Num of Simul", "Mean total Value", "StdDev Total Value",
                               "Num of Simul"};
        o << m_separator << m_separator;
        for (std::size_t k = 0; k < std::size(names); ++k) o << (k ? std::string(1, m_separator) : "") << names[k];
        o << '\n';
    }
    for (int index = 0; index < m_stageCount; ++index) {
        const auto i = static_cast<std::size_t>(index);
        std::ostringstream row;
        const int columns[4] = {kFirstFloor, kStructureValue, kContentValue, kOtherValue};
        const StatAccumulator& total = m_statistics[kTotalValue][i];
        if (m_blankSeparator) {
            row << std::fixed << std::setw(5) << index + 1 << std::setprecision(2) << std::setw(10) << m_firstFloor;
            for (int c : columns) {
                // A stage that was not drawn shows zeros with a count of 0, and one that was cut
                // short shows the smaller number of samples it really had.
                const StatAccumulator& a = m_statistics[static_cast<std::size_t>(c)][i];
                row << std::setprecision(2) << std::setw(10) << a.mean() << std::setprecision(3) << std::setw(10)
                    << a.stdDev() << std::setw(7) << a.count();
            }
            row << std::setprecision(2) << std::setw(11) << total.mean() << std::setprecision(3) << std::setw(11)
                << total.stdDev() << std::setw(7) << total.count();
        } else {
            row.precision(10);
            row << m_separator << m_separator << m_separator << index + 1 << m_separator << m_firstFloor;
            for (int c : columns) {
                const StatAccumulator& a = m_statistics[static_cast<std::size_t>(c)][i];
                row << m_separator << a.mean() << m_separator << a.stdDev() << m_separator << a.count();
            }
            row << m_separator << total.mean() << m_separator << total.stdDev() << m_separator << total.count();
        }
        o << row.str() << '\n';
    }
}
