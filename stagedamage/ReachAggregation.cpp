/*
 * Collects the damage of one reach by stage row, category and component, hands it to the study as
 * stage-damage functions, and keeps a list of such reaches. Rows and categories are sized first,
 * then stages are set and damages and variances summed into the cells. Probabilities and flows for
 * the rows are worked out before storing, since the traced tables show them, and the check for bad
 * functions comes after storing because it reads the failures noted there. A second path serves
 * single structures: a stage for each grid probability, then damage integrated over probability,
 * then the flood zone count and the output rows, which read the grid left by the latest
 * integration.
 */
#include "ReachAggregation.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyCurve.h"
#include "RatingCurve.h"
#include "StreamList.h"
#include "Study.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <sstream>

// The position here is the component index of the damage arrays and the stored tables. Total,
// index 4, is a component like the others: addDamage does not derive it, so its sums have to be
// added by the caller.
const char* const ReachAggregation::kComponentNames[kComponentCount] = {"Structure", "Content", "Other", "Car",
                                                                        "Total"};
// The values must fall from entry to entry: the interval widths are differences of neighbours, and
// the last entry closes the integration down to probability zero.
const double ReachAggregation::kGridProbabilities[kGridCount] = {
    0.999, 0.99,  0.95,   0.9,   0.8,   0.7,    0.6,   0.5,     0.375,    0.35,    0.325,  0.3,    0.275, 0.25,
    0.225, 0.2,   0.175,  0.15,  0.125, 0.1,    0.075, 0.05,    0.04,     0.025,   0.02,   0.015,  0.01,  0.0095,
    0.009, 0.008, 0.007,  0.006, 0.005, 0.0049, 0.004, 0.002,   0.00195,  0.0015,  0.001,  0.000195, 0.00015, 0.0001};
// Ordered from frequent to rare, because countFloodZone stops at the first zone with damage. A
// value added here must also be in the grid above, or its zone is passed over.
const double ReachAggregation::kZoneProbabilities[kZoneCount] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.005, 0.002, 0.001};

ReachAggregation::ReachAggregation()
{
    // Finds the grid index of each zone probability once, so that countFloodZone can read the
    // damage directly. For example 0.04 is found at grid index 22. A zone without a match keeps
    // -1.
    for (int z = 0; z < kZoneCount; ++z) {
        m_zonePosition[static_cast<std::size_t>(z)] = -1;
        for (int i = 0; i < kGridCount; ++i)
            if (std::fabs(kGridProbabilities[i] - kZoneProbabilities[z]) < 1e-7) {
                m_zonePosition[static_cast<std::size_t>(z)] = i;
                break;
            }
    }
    reset();
}

// Sizes the row arrays to the current elevation count and drops what they held. Probability and
// flow start at -901, which computeProbabilityAndFlow tests for as "no value".
void ReachAggregation::resetElevations()
{
    const auto n = static_cast<std::size_t>(m_elevationCount);
    m_stage.assign(n, kUnsetStage);
    m_structureStage.assign(n, kUnsetStage);
    m_fraction.assign(n, 0.0);
    m_offset.assign(n, 0.0);
    m_probability.assign(n, -901.0);
    m_flow.assign(n, -901.0);
    m_upper.assign(n, 0);
    m_lower.assign(n, 0);
}

void ReachAggregation::resetProbabilityGrid()
{
    for (int i = 0; i < kGridCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_gridFlow[k] = m_gridStage[k] = m_gridDamage[k] = m_gridStructureStage[k] = -901.0;
        m_gridIncrement[k] = 0.0;
        // Width of the interval from this probability to the next rarer one: the first is 0.999 -
        // 0.99 = 0.009. The last has no neighbour and reaches down to zero, so its width is its
        // own probability, 0.0001.
        m_gridWidth[k] = i < kGridCount - 1 ? kGridProbabilities[i] - kGridProbabilities[i + 1] : kGridProbabilities[i];
    }
    m_structureEad = 0.0;
}

// Empties the contents but keeps the allocated sizes and the category names.
void ReachAggregation::reset()
{
    m_streamName.clear();
    m_reachName.clear();
    m_lowest = 0.0;
    m_highest = 10000.0;
    m_increment = 1000.0;
    // Until setStageGrid or setStage sets this again, getStageGrid and computeProbabilityAndFlow
    // return 1.
    m_scaled = 0;
    resetElevations();
    std::fill(m_validProfiles.begin(), m_validProfiles.end(), 0);
    for (auto& d : m_damage) std::fill(d.begin(), d.end(), 0.0);
    for (auto& v : m_variance) std::fill(v.begin(), v.end(), 0.0);
    resetProbabilityGrid();
    std::fill(m_zoneCounts.begin(), m_zoneCounts.end(), 0);
}

// Sets the sizes of the damage cells, and returns 1 without touching anything when either count is
// not positive.
int ReachAggregation::allocate(int elevationCount, int categoryCount, int profileCount)
{
    if (elevationCount <= 0 || categoryCount <= 0) return 1;
    // The same size again keeps the sums already collected; a caller that wants zeros has to call
    // reset.
    if (elevationCount == m_elevationCount && categoryCount == m_categoryCount && !m_categoryNames.empty()) return 0;
    m_elevationCount = elevationCount;
    m_categoryCount = categoryCount;
    m_profileCount = std::max(profileCount, 0);
    m_categoryNames.assign(static_cast<std::size_t>(categoryCount), std::string());
    m_notStored.assign(static_cast<std::size_t>(categoryCount), 0);
    resetElevations();
    m_validProfiles.clear();
    const std::size_t cells = static_cast<std::size_t>(categoryCount) * static_cast<std::size_t>(elevationCount);
    for (auto& d : m_damage) d.assign(cells, 0.0);
    for (auto& v : m_variance) v.assign(cells, 0.0);
    // One slot more than there are categories, so an index equal to the category count can also be
    // summed and read.
    m_eadByCategory.assign(static_cast<std::size_t>(categoryCount) + 1, 0.0);
    // One row for each zone and a last one for structures without damage at the zone
    // probabilities; within a row the categories lie side by side.
    m_zoneCounts.assign(static_cast<std::size_t>(kZoneCount + 1) * static_cast<std::size_t>(categoryCount), 0);
    return 0;
}

// A negative index appends a name, any other index names that position. Names are cut to 32
// characters.
int ReachAggregation::setCategoryName(int index, std::string_view name)
{
    if (index < 0) {
        m_lastAppended = m_categoryCount;
        ++m_categoryCount;
        if (m_categoryCount > kMaxCategories) return -1;
        if (static_cast<int>(m_categoryNames.size()) < m_categoryCount)
            m_categoryNames.resize(static_cast<std::size_t>(m_categoryCount));
        m_categoryNames[static_cast<std::size_t>(m_lastAppended)] = std::string(name.substr(0, 32));
        return 0;
    }
    if (index > kMaxCategories - 1) return -3;
    // Positions skipped over get empty names and still count: naming index 4 when there are two
    // categories leaves 2 and 3 empty and makes the count five.
    if (static_cast<int>(m_categoryNames.size()) <= index) m_categoryNames.resize(static_cast<std::size_t>(index) + 1);
    m_categoryNames[static_cast<std::size_t>(index)] = std::string(name.substr(0, 32));
    if (m_categoryCount < index + 1) m_categoryCount = index + 1;
    return 0;
}

std::string ReachAggregation::getCategoryName(int index) const
{
    if (index < 0 || index >= m_categoryCount || index >= static_cast<int>(m_categoryNames.size())) return {};
    return m_categoryNames[static_cast<std::size_t>(index)];
}

// The comparison is exact, including case, and runs against the stored names, which hold at most
// 32 characters.
int ReachAggregation::findCategory(std::string_view name) const
{
    const int n = std::min(m_categoryCount, static_cast<int>(m_categoryNames.size()));
    for (int i = 0; i < n; ++i)
        if (m_categoryNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// Notes the limits and step of the grid without filling in the stages, which come row by row
// through setStage. A changed count resets the row arrays, so it has to be called before stages,
// flows or probabilities are set.
void ReachAggregation::setStageGrid(int count, double lowest, double highest, double increment)
{
    if (count != m_elevationCount) {
        m_elevationCount = count;
        resetElevations();
    }
    m_lowest = lowest;
    m_highest = highest;
    m_increment = increment;
    m_scaled = 1;
}

// Leaves the arguments untouched and returns 1 when no grid has been set.
int ReachAggregation::getStageGrid(int& count, double& lowest, double& highest, double& increment) const
{
    if (!m_scaled) return 1;
    count = m_elevationCount;
    lowest = m_lowest;
    highest = m_highest;
    increment = m_increment;
    return 0;
}

int ReachAggregation::setStage(int e, double stage)
{
    if (e < 0) return -1;
    if (e >= m_elevationCount || e >= static_cast<int>(m_stage.size())) return -2;
    m_stage[static_cast<std::size_t>(e)] = stage;
    // A stage set by hand also counts as a grid, so computeProbabilityAndFlow will run without a
    // call to setStageGrid.
    m_scaled = 1;
    return 0;
}

int ReachAggregation::setStructureStage(int e, double stage)
{
    if (const int rc = checkSet(e)) return rc;
    m_structureStage[static_cast<std::size_t>(e)] = stage;
    return 0;
}

void ReachAggregation::resetStructureStages() { std::fill(m_structureStage.begin(), m_structureStage.end(), kUnsetStage); }

int ReachAggregation::setProbability(int e, double p)
{
    if (const int rc = checkSet(e)) return rc;
    m_probability[static_cast<std::size_t>(e)] = p;
    return 0;
}

int ReachAggregation::setFlow(int e, double q)
{
    if (const int rc = checkSet(e)) return rc;
    m_flow[static_cast<std::size_t>(e)] = q;
    return 0;
}

// Keeps the two indices, the fraction and the offset as given; their order and range are up to the
// caller.
int ReachAggregation::setBracket(int e, int lower, int upper, double fraction, double offset)
{
    if (const int rc = checkSet(e)) return rc;
    const auto k = static_cast<std::size_t>(e);
    m_lower[k] = lower;
    m_upper[k] = upper;
    m_fraction[k] = fraction;
    m_offset[k] = offset;
    return 0;
}

int ReachAggregation::getBracket(int e, int& lower, int& upper, double& fraction, double& offset) const
{
    if (const int rc = checkSet(e)) return rc;
    const auto k = static_cast<std::size_t>(e);
    lower = m_lower[k];
    upper = m_upper[k];
    fraction = m_fraction[k];
    offset = m_offset[k];
    return 0;
}

// Replaces the whole m_profileStages array, which is separate from the m_structureStage rows
// filled by setStructureStage. A null pointer gives n entries of -901, and a negative n empties
// the array.
void ReachAggregation::setStructureStages(int n, const double* values)
{
    if (n < 0) n = 0;
    if (static_cast<int>(m_profileStages.size()) < n) m_profileStages.resize(static_cast<std::size_t>(n), -901.0);
    m_profileStages.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) m_profileStages[static_cast<std::size_t>(i)] = values ? values[i] : -901.0;
}

int ReachAggregation::getStructureStages(std::vector<double>& values) const
{
    values = m_profileStages;
    return static_cast<int>(m_profileStages.size());
}

// Adds to one cell, so repeated calls build up the total of many structures. An index out of range
// returns a code and changes nothing.
int ReachAggregation::addDamage(int e, int category, int component, double meanDamage, double variance)
{
    if (e < 0 || e >= m_elevationCount) return 2;
    if (category < 0 || category >= m_categoryCount) return 45;
    if (component < 0 || component >= kComponentCount) return -5;
    // A category named after the allocation has no cells of its own.
    if (!stored(category, e)) return 45;
    const std::size_t k = cell(category, e);
    m_damage[static_cast<std::size_t>(component)][k] += meanDamage;
    // Variances are summed, not standard deviations, as fits independent contributions: deviations
    // of 3 and 4 give 9 + 16 = 25, and getDamageAndStdDev returns 5 rather than 7.
    m_variance[static_cast<std::size_t>(component)][k] += variance;
    return 0;
}

// Returns kUnsetStage instead of a code for an index out of range, so the result has to be told
// apart from a real damage.
double ReachAggregation::getDamage(int e, int category, int component) const
{
    if (e < 0 || e >= m_elevationCount || category < 0 || category >= m_categoryCount || component < 0 ||
        component >= kComponentCount || !stored(category, e))
        return kUnsetStage;
    return m_damage[static_cast<std::size_t>(component)][cell(category, e)];
}

int ReachAggregation::getDamageAndStdDev(int e, int category, int component, double& damage, double& stdDev) const
{
    if (e < 0 || e >= m_elevationCount) {
        damage = stdDev = -901.0;
        return 2;
    }
    if (category < 0 || category >= m_categoryCount || !stored(category, e)) {
        damage = stdDev = -901.0;
        return 45;
    }
    // Unlike the two checks before it, this one leaves damage and stdDev as they were.
    if (component < 0 || component >= kComponentCount) return 9;
    const std::size_t k = cell(category, e);
    damage = m_damage[static_cast<std::size_t>(component)][k];
    const double v = m_variance[static_cast<std::size_t>(component)][k];
    // A variance of zero or below gives a deviation of zero, which keeps the square root away from
    // negative input.
    stdDev = v > 0.0 ? std::sqrt(v) : 0.0;
    return 0;
}

// Builds one function per category, with a table for each component, and stores it under the plan,
// year, stream, reach and category names. Returns 13 without a study or manager, otherwise the
// result for the last category; m_notStored keeps the failures by category.
int ReachAggregation::storeFunctions(std::ostream& trace, int traceLevel, std::string_view planName,
                                     std::string_view yearName)
{
    Study* study = getStudy();
    AggDamgFuncAssignManager* manager = study ? study->mp_theAggDamageAssignedManager.get() : nullptr;
    m_lastStoreResult = 0;
    if (!manager) return m_lastStoreResult = 13;
    AggregateDamageFunction function;
    std::array<UncertainPairedData, kComponentCount> tables;
    // Tables and distributions of the engine's own making, within their counts and kinds: the
    // setters and getters have nothing to tell here.
    for (auto& t : tables) static_cast<void>(t.allocate(m_elevationCount, 1));
    for (int c = 0; c < m_categoryCount; ++c) {
        function.clear();
        // The function object is reused as well, so its id is put back to -1 before the next
        // category is stored.
        function.setId(-1);
        // Noted as the engine's, so that a change of what it was computed from marks it.
        function.noteComputedByEngine();
        // An empty name is always taken.
        static_cast<void>(function.setName(""));
        const std::string category = getCategoryName(c);
        for (int k = 0; k < kComponentCount; ++k) {
            UncertainPairedData& table = tables[static_cast<std::size_t>(k)];
            for (int e = 0; e < m_elevationCount; ++e) {
                double damage = 0.0, stdDev = 0.0;
                // Indices within the grid the aggregation was made with: nothing for the code to tell.
                static_cast<void>(getDamageAndStdDev(e, c, k, damage, stdDev));
                // Tables and distributions of the engine's own making, within their counts and kinds: the
                // setters and getters have nothing to tell here.
                static_cast<void>(table.setRowWithStdDev(e, m_stage[static_cast<std::size_t>(e)], damage, stdDev));
            }
            static_cast<void>(function.setComponentTable(k, table));
            // Probability and flow go to the trace alone, not into the stored table; they are
            // meaningful once computeProbabilityAndFlow has run.
            if (traceLevel != 0)
                table.writeStageDamageTable(trace, planName, yearName, m_streamName, m_reachName, category,
                                            kComponentNames[k], m_probability.data(), m_flow.data());
        }
        const int rc =
            manager->storeFunctionByNames(function, 1, 1, planName, yearName, m_streamName, m_reachName, category);
        m_lastStoreResult = rc;
        // Remembered for findBadFunctions, which reports the category without looking at its
        // damages.
        if (rc != 0 && c < static_cast<int>(m_notStored.size())) m_notStored[static_cast<std::size_t>(c)] = 1;
    }
    return m_lastStoreResult;
}

// Reports categories that were not stored or whose total damage or stage falls from one row to the
// next. It adds to count and appends to the vectors without clearing them, so the caller sets the
// starting values and can gather several reaches. The return value speaks for the last category
// alone.
int ReachAggregation::findBadFunctions(int& count, std::vector<int>& streamIds, std::vector<int>& reachIds,
                                       std::vector<int>& categoryIds, std::vector<int>& notStored,
                                       std::vector<int>& decreasing)
{
    Study* study = getStudy();
    int lastGood = 1;
    for (int c = 0; c < m_categoryCount; ++c) {
        int notStoredFlag = c < static_cast<int>(m_notStored.size()) ? m_notStored[static_cast<std::size_t>(c)] : 0;
        int decreasingFlag = 0;
        if (!notStoredFlag) {
            // The very low start values keep the first row from being seen as a fall.
            double previousStage = -1e30, previousDamage = -1e30;
            for (int e = 0; e < m_elevationCount; ++e) {
                const double stage = m_stage[static_cast<std::size_t>(e)];
                // Component 4 is Total; the separate components are not checked for falling
                // values.
                const double damage = getDamage(e, c, 4);
                // Small falls are let through as rounding: a damage of 100 followed by 99.9 is
                // flagged, 100 followed by 99.999995 is not. Each row is compared with the one
                // just before it.
                if (previousStage - stage > 0.001 || previousDamage - damage > 0.00001) decreasingFlag = 1;
                previousStage = stage;
                previousDamage = damage;
            }
        }
        const bool bad = notStoredFlag || decreasingFlag;
        lastGood = bad ? 0 : 1;
        if (!bad) continue;
        // An id stays -1 when the study does not hold the list it would come from. The entry is
        // still appended, so the five vectors stay in step.
        int streamId = -1, reachId = -1, categoryId = -1;
        if (study && study->mp_streamList) streamId = study->mp_streamList->findIdByName(m_streamName);
        if (study && study->mp_damageReachList) {
            // The reach's own stream, one the study holds.
            static_cast<void>(study->mp_damageReachList->setStreamFilterByName(m_streamName));
            // The filter has to be set before this look-up, so that the reach name is sought under
            // its own stream.
            reachId = study->mp_damageReachList->findIdByName(m_reachName);
        }
        if (study && study->mp_damageCategoryList)
            categoryId = study->mp_damageCategoryList->findIdByName(getCategoryName(c));
        streamIds.push_back(streamId);
        reachIds.push_back(reachId);
        categoryIds.push_back(categoryId);
        notStored.push_back(notStoredFlag);
        decreasing.push_back(decreasingFlag);
        ++count;
    }
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    if (study && study->mp_damageReachList) static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
    return lastGood;
}

// Gives each stage row its probability, directly or by way of flow depending on what the frequency
// curve holds. Returns 1 just for a missing grid; without a usable frequency function it returns 0
// and leaves the rows as they were.
int ReachAggregation::computeProbabilityAndFlow(std::string_view planName, std::string_view yearName,
                                                const RatingCurve* rating)
{
    if (!m_scaled) return 1;
    Study* study = getStudy();
    if (!study || !study->mp_theFreqFuncAssignedManager) return 0;
    FrequencyFunction frequency;
    if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, planName, yearName, m_streamName,
                                                                  m_reachName, "") != 0)
        return 0;
    int rows = 0;
    const double* probabilities = nullptr;
    const double* values = nullptr;
    if (!computeFrequencyCurve(frequency, rows, probabilities, values)) return 0;
    // Here the curve's values are stages, so the stage is looked up in them directly and no flow
    // is involved. The curve is read backwards, from value to probability.
    if (frequency.getDataType() != FrequencyFunction::kDischarge) {
        for (int e = 0; e < m_elevationCount; ++e) {
            double p = -901.0;
            m_flow[static_cast<std::size_t>(e)] = -901.0;
            if (m_text.interpolate(m_stage[static_cast<std::size_t>(e)], rows, values, probabilities, p) == 0)
                m_probability[static_cast<std::size_t>(e)] = p;
        }
        return 0;
    }
    // First half of the discharge case: stage to flow. Without a rating curve, flows already set
    // through setFlow are used by the loop below.
    if (rating) {
        for (int e = 0; e < m_elevationCount; ++e) {
            double q = -901.0;
            if (rating->flowAtStage(m_stage[static_cast<std::size_t>(e)], q) == 0)
                m_flow[static_cast<std::size_t>(e)] = q;
        }
    }
    for (int e = 0; e < m_elevationCount; ++e) {
        const double q = m_flow[static_cast<std::size_t>(e)];
        // A stage without a flow has no probability either.
        if (std::fabs(q + 901.0) < 1e-7) continue;
        double p = -901.0;
        if (m_text.interpolate(q, rows, values, probabilities, p) == 0) m_probability[static_cast<std::size_t>(e)] = p;
    }
    return 0;
}

// Finds flow and stage for each grid probability, reading the curve forwards from probability to
// value. It has to run before computeStructureEad, which takes its stages from here.
void ReachAggregation::computeProbabilityGrid(std::ostream& trace, int traceLevel, const FrequencyFunction* frequency,
                                              const RatingCurve* rating, int curveRows,
                                              const double* curveProbabilities, const double* curveValues)
{
    if (frequency && curveRows > 0 && curveProbabilities && curveValues) {
        // An analytical function is taken to give flows whatever its data type says; other
        // functions go by the data type.
        const bool flows = frequency->getFunctionType() == FrequencyFunction::kAnalytical ||
                           frequency->getDataType() == FrequencyFunction::kDischarge;
        for (int i = 0; i < kGridCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            double value = -901.0;
            // A table of rows: the look-up fails only without any (outside the table it holds the end
            // value).
            static_cast<void>(m_text.interpolate(kGridProbabilities[i], curveRows, curveProbabilities, curveValues, value));
            if (flows) {
                m_gridFlow[k] = value;
                // Without a rating curve the stage stays -901, and computeStructureEad then gives
                // that probability no damage.
                double stage = -901.0;
                if (rating) rating->stageAtFlow(value, stage);
                m_gridStage[k] = stage;
            } else {
                m_gridFlow[k] = -901.0;
                m_gridStage[k] = value;
            }
        }
    }
    if (traceLevel > 7) {
        trace << "\nIndex\tProb\tFlow\tStage" << '\n';
        for (int i = 0; i < kGridCount; ++i)
            trace << i << '\t' << kGridProbabilities[i] << '\t' << m_gridFlow[static_cast<std::size_t>(i)] << '\t'
                  << m_gridStage[static_cast<std::size_t>(i)] << '\n';
    }
}

// Integrates one structure's damage over the probability grid by the trapezoid rule and returns
// the expected annual damage. damagePerStage must hold one value for each stage row. The grid
// arrays are overwritten, so countFloodZone and the write methods have to be called before the
// next structure.
double ReachAggregation::computeStructureEad(const double* damagePerStage, double protectionStage, int categoryIndex)
{
    const int n = m_elevationCount;
    for (int i = 0; i < kGridCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        double d = 0.0, s = -901.0;
        // A grid probability without a stage (no frequency function) has no damage.
        if (n > 0 && std::fabs(m_gridStage[k] + 901.0) > 1e-7) {
            // A table of rows: the look-up fails only without any (outside the table it holds the end
            // value).
            static_cast<void>(m_text.interpolate(m_gridStage[k], n, m_stage.data(), damagePerStage, d));
            static_cast<void>(m_text.interpolate(m_gridStage[k], n, m_stage.data(), m_structureStage.data(), s));
        }
        m_gridDamage[k] = d;
        m_gridStructureStage[k] = s;
        m_gridIncrement[k] = 0.0;
    }
    // The cut-off of the protection applies from the first grid probability on.
    if (m_gridStage[0] <= protectionStage) m_gridDamage[0] = 0.0;
    double ead = 0.0;
    for (int i = 1; i < kGridCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The cut-off must come before the increment below, which uses this damage; the one at k -
        // 1 was cut off in the previous pass. At the first point above the protection, the
        // interval therefore averages zero with the full damage.
        if (m_gridStage[k] <= protectionStage) m_gridDamage[k] = 0.0;
        // Mean damage of the interval times its width: 100 at probability 0.1 and 200 at 0.075
        // give 150 * 0.025 = 3.75.
        m_gridIncrement[k - 1] = (m_gridDamage[k - 1] + m_gridDamage[k]) * 0.5 * m_gridWidth[k - 1];
        ead += m_gridIncrement[k - 1];
    }
    const auto last = static_cast<std::size_t>(kGridCount - 1);
    // The tail beyond the rarest probability has no second point, so its damage is held constant:
    // 500 at 0.0001 adds 0.05.
    if (m_gridStage[last] > protectionStage) {
        m_gridIncrement[last] = m_gridDamage[last] * m_gridWidth[last];
        ead += m_gridIncrement[last];
    } else {
        m_gridIncrement[last] = 0.0;
    }
    m_structureEad = ead;
    // Adds to the category's sum over the structures. An index outside the array, such as -1,
    // still gives the result but leaves the sums alone.
    if (categoryIndex >= 0 && categoryIndex < static_cast<int>(m_eadByCategory.size()))
        m_eadByCategory[static_cast<std::size_t>(categoryIndex)] += ead;
    return ead;
}

// Puts the latest structure into the zone of the most frequent probability at which it has damage.
// The damages read are those after the protection cut-off.
void ReachAggregation::countFloodZone(int categoryIndex)
{
    if (categoryIndex < 0 || categoryIndex >= m_categoryCount) return;
    // Stays at this value, the extra last row, when no zone probability shows damage.
    int zone = kZoneCount;
    for (int z = 0; z < kZoneCount; ++z) {
        const int position = m_zonePosition[static_cast<std::size_t>(z)];
        // Damage of 0.001 or less counts as none. A structure with damage from 0.02 on, and none
        // at 0.5, 0.2, 0.1 and 0.04, lands in zone 4.
        if (position >= 0 && m_gridDamage[static_cast<std::size_t>(position)] > 0.001) {
            zone = z;
            break;
        }
    }
    // With three categories, zone 4 and category 1 give the cell 4 * 3 + 1 = 13; getZoneCount uses
    // the same layout.
    ++m_zoneCounts[static_cast<std::size_t>(zone) * static_cast<std::size_t>(m_categoryCount) +
                   static_cast<std::size_t>(categoryIndex)];
}

void ReachAggregation::writeStructureEadHeader(std::ostream& out, int traceLevel) const
{
    out << '\n' << "Structure\tCategory\tReach\tStation\tEAD\t";
    // Three runs of the probabilities, one each for the increments, damages and structure stages
    // that writeStructureEadDetail puts out. The two must change together, or the headings no
    // longer match the columns.
    if (traceLevel > 7)
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kGridCount; ++i) out << kGridProbabilities[i] << '\t';
    out << '\n';
}

void ReachAggregation::writeStructureEad(std::ostream& out, std::string_view structureName,
                                         std::string_view categoryName, double station,
                                         std::string_view reachName) const
{
    out << structureName << '\t' << categoryName << '\t' << reachName << '\t' << station << '\t' << m_structureEad
        << '\t' << '\n';
    out.flush();
}

void ReachAggregation::writeStructureEadDetail(std::ostream& out, std::string_view structureName,
                                               std::string_view categoryName, double station,
                                               std::string_view reachName) const
{
    out << structureName << '\t' << categoryName << '\t' << reachName << '\t';
    // Goes back to general notation whatever the caller had set. This and the precision of 12 stay
    // in force on the stream afterwards.
    out.unsetf(std::ios::floatfield | std::ios::adjustfield);
    out.precision(12);
    out << station << '\t' << m_structureEad << '\t';
    for (double v : m_gridIncrement) out << v << '\t';
    for (double v : m_gridDamage) out << v << '\t';
    for (double v : m_gridStructureStage) out << v << '\t';
    out << '\n';
    out.flush();
}

// Returns zero for an index outside the array, which cannot be told from a category without
// damage.
double ReachAggregation::getEadSum(int category) const
{
    return category >= 0 && category < static_cast<int>(m_eadByCategory.size())
               ? m_eadByCategory[static_cast<std::size_t>(category)]
               : 0.0;
}

int ReachAggregation::getZoneCount(int zone, int category) const
{
    // A zone equal to kZoneCount is allowed: it is the row of structures without damage at the
    // zone probabilities.
    if (zone < 0 || zone > kZoneCount || category < 0 || category >= m_categoryCount) return 0;
    return m_zoneCounts[static_cast<std::size_t>(zone) * static_cast<std::size_t>(m_categoryCount) +
                        static_cast<std::size_t>(category)];
}

// Writes one row of scaling data, either in columns of fixed width or with a separator.
void ReachAggregation::writeScalingRow(std::ostream& out, int blankSeparator, char separator, double obsMin,
                                       double obsMax, int minOrdinates, int maxOrdinates, double probMinFlow,
                                       double probMaxFlow, double probMinStage, double probMaxStage,
                                       double rateMinStage, double rateMaxStage) const
{
    // The row is built in a stream of its own, so the fixed notation and precisions do not carry
    // over to the caller's stream.
    std::ostringstream row;
    if (blankSeparator) {
        // Flows get one decimal and stages two. The widths are minimums: a longer number is
        // written in full and pushes the following columns to the right.
        row << std::fixed << std::right << std::setprecision(2) << std::setw(10) << obsMin << std::setw(11) << obsMax
            << std::setw(6) << minOrdinates << std::setw(6) << maxOrdinates << std::setw(6) << m_elevationCount
            << std::setw(11) << m_lowest << std::setw(11) << m_highest << std::setw(10) << m_increment
            << std::setprecision(1) << std::setw(11) << probMinFlow << std::setw(11) << probMaxFlow
            << std::setprecision(2) << std::setw(11) << probMinStage << std::setw(11) << probMaxStage
            << std::setw(11) << rateMinStage << std::setw(11) << rateMaxStage;
    } else {
        // Each value is preceded by the separator, so the row starts with one.
        row.precision(10);
        row << separator << obsMin << separator << obsMax << separator << minOrdinates << separator << maxOrdinates
            << separator << m_elevationCount << separator << m_lowest << separator << m_highest << separator
            << m_increment << separator << probMinFlow << separator << probMaxFlow << separator << probMinStage
            << separator << probMaxStage << separator << rateMinStage << separator << rateMaxStage;
    }
    out << row.str() << '\n';
}

// ---- List -------------------------------------------------------------------------------------

int ReachAggregationList::allocate(int capacity)
{
    m_entries.clear();
    m_current = -1;
    if (capacity < 0) return 7;
    m_capacity = capacity;
    // Since add refuses entries beyond the capacity, the storage does not move while the list
    // fills, and pointers to entries stay valid until the next allocate.
    m_entries.reserve(static_cast<std::size_t>(capacity));
    return 0;
}

int ReachAggregationList::first()
{
    if (m_entries.empty()) return 2;
    m_current = 0;
    return 0;
}

int ReachAggregationList::next()
{
    // At the end it returns 2 and stays on the last entry. After allocate the position is -1, so
    // next also reaches the first entry.
    if (m_current + 1 >= count()) return 2;
    ++m_current;
    return 0;
}

// Stores a copy and makes it the current entry; later changes to the argument do not reach the
// list.
int ReachAggregationList::add(const ReachAggregation& aggregation)
{
    if (count() >= m_capacity) return 2;
    m_entries.push_back(aggregation);
    m_current = count() - 1;
    return 0;
}

int ReachAggregationList::replaceCurrent(const ReachAggregation& aggregation)
{
    ReachAggregation* entry = current();
    if (!entry) return 2;
    // The argument may be the current entry itself, changed in place, in which case there is
    // nothing to copy.
    if (entry != &aggregation) *entry = aggregation;
    return 0;
}

// Makes the first entry that matches both names, ignoring case, the current one. When none matches
// it returns 43 and the current entry stays as it was.
int ReachAggregationList::find(std::string_view streamName, std::string_view reachName)
{
    for (int i = 0; i < count(); ++i) {
        const ReachAggregation& a = m_entries[static_cast<std::size_t>(i)];
        if (sameIgnoringCase(a.getStreamName(), streamName) && sameIgnoringCase(a.getReachName(), reachName)) {
            m_current = i;
            return 0;
        }
    }
    return 43;
}
