/*
 * Holds the tables of an expected annual damage computation and hands them out again as copies.
 * Setters check the caller's arrays, copy them into vectors of the object and store a count beside
 * them; the float variants widen their input and go through the double setters. The counts, not
 * the vector sizes, say how much of a table is valid: clear only zeroes the counts, and the
 * getters cut or zero-fill each table to its count. reset also gives the memory back. A new or
 * cleared result is marked invalid and out of date, so validate asks for a recalculation until
 * both marks are changed.
 */
#include "EADResult.h"

#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <algorithm>
#include <string>

namespace {

// A table beyond the fixed room of a result: the caller's fault, reported, nothing stored.
int refuseTable(const char* what, int count, int limit)
{
    // The notice carries the refused count and the limit, so the user sees both. Callers return
    // this status before they assign the table concerned, which keeps its earlier contents.
    showNotice("Your program has given an expected annual damage result " + std::string(what) + " of " +
               std::to_string(count) + "; the result holds at most " + std::to_string(limit) + ".");
    return failWith(kStatusInvalidArgument);
}

// For a positive count that comes with a null array. A count of zero or less is no error to the
// setters that use this: it stores an empty table.
int refuseMissing(const char* what)
{
    showNotice("Your program has given an expected annual damage result " + std::string(what) +
               " without its values.");
    return failWith(kStatusInvalidArgument);
}

// A null array or a count below 1 gives an empty vector, so setters can pass a table of no entries
// without a test of their own. Otherwise the array must hold at least count values, as nothing
// here can check its length.
std::vector<double> copyOf(const double* values, int count)
{
    if (!values || count <= 0) return {};
    return std::vector<double>(values, values + count);
}

// Widening keeps the float's value and adds no digits: 0.5f stays 0.5, but 0.1f becomes about
// 0.1000000015. Comparisons with double constants need a tolerance for that.
std::vector<double> copyOf(const float* values, int count)
{
    if (!values || count <= 0) return {};
    return std::vector<double>(values, values + count);
}

std::vector<int> copyOf(const int* values, int count)
{
    if (!values || count <= 0) return {};
    return std::vector<int>(values, values + count);
}

// Turns an empty copy back into a null pointer, so that the double setters still recognize missing
// input. A null float table with a count of 3 becomes an empty vector, then null here, and is
// refused as missing; data() of an empty vector is not guaranteed to be null.
const double* dataOrNull(const std::vector<double>& values) { return values.empty() ? nullptr : values.data(); }

// The first n entries of a held table, zeros where it holds fewer.
template <typename T>
std::vector<T> firstEntries(const std::vector<T>& values, int n)
{
    // The result has exactly n entries whatever is held: for n = 5 and three held values it is
    // those three and two zeros, for n = 2 the first two. A negative n gives an empty vector.
    // Getters rely on this when a count and its vector differ in length.
    std::vector<T> copy(static_cast<std::size_t>(std::max(n, 0)), T{});
    std::copy_n(values.begin(), std::min(values.size(), copy.size()), copy.begin());
    return copy;
}

} // namespace

EADResult::EADResult()
{
    // Room for the categories and the closing total entry that setEadByCategoryTable appends. It
    // only saves reallocation; freeTables gives this room back too, and the vectors then grow as
    // needed.
    m_categoryIds.reserve(kMaxCategories + 1);
    m_categoryValues.reserve(kMaxCategories + 1);
    EADResult::clear();
}

EADResult::~EADResult() { reset(); }

// Makes the object an empty result without releasing its vectors. Old values may stay in them, so
// code that reads a table must go by its count, as the getters do, and not by the vector's size.
void EADResult::clear()
{
    ZbObjectDataLook::clear();
    // Set after the base class has cleared itself, so these two marks stand whatever it leaves.
    // Together they make validate report that a recalculation is required.
    setValidity(0);
    setOutOfDate(1);
    // The run settings go back to working defaults, not to zero. setRunParameters replaces the
    // first three of them.
    m_useUncertainty = 1;
    m_targetProbability = 0.01;
    m_targetDamageFraction = 5.0;
    m_equivalentRecordLength = 50;
    m_discountRate = 6.0;
    m_statsInterval = 0;
    m_statsCount = 0;
    m_calcCount = 0;
    m_conditionalCount = 0;
    m_averageCount = 0;
    m_averageCategoryCount = 0;
    m_targetStage = 0.0;
    m_targetAepMean = 0.0;
    m_targetAepMedian = 0.0;
    m_eventCount = 0;
    m_riskCount = 0;
    m_categoryCount = 0;
    m_withoutCount = 0;
    m_matrixRows = 0;
    m_matrixCount = 0;
    m_distributionCount = 0;
    m_histogramParameter = 0;
    // The capacities must go to zero with the counts. reset frees the vectors right after this,
    // and a capacity left above zero would let setHistogram or setSimulationTable skip the resize
    // and write past the end of an empty vector.
    m_eadHistogram.capacity = m_eadHistogram.count = 0;
    m_aepHistogram.capacity = m_aepHistogram.count = 0;
    m_aepDistributionCapacity = 0;
    m_aepDistributionCount = 0;
    m_versionLabel.clear();
}

// Both steps are needed: clear zeroes the counts and capacities, and freeTables, which touches
// neither, then drops the storage they described.
void EADResult::reset()
{
    clear();
    freeTables();
}

void EADResult::freeTables()
{
    // Swapping with an empty temporary releases the memory when the temporary dies, where
    // vector::clear would keep the capacity. A table added to the class has to be added to one of
    // these two lists as well, or reset leaves its storage in place.
    for (std::vector<double>* table :
         {&m_statsMean, &m_statsStandardDeviation, &m_statsSkew, &m_calcProbabilities, &m_calcComplements,
          &m_cumulativeEad, &m_conditionalValues, &m_averageProbability, &m_averageFlow, &m_averageRegulatedFlow,
          &m_averageStage, &m_averageDamage, &m_eventProbabilities, &m_probNotExceeded, &m_riskYears,
          &m_riskProbabilities, &m_categoryIdsAsDoubles, &m_categoryValues, &m_withoutIdsAsDoubles, &m_withoutEad,
          &m_matrixProbability, &m_matrixFlow, &m_matrixStage, &m_matrixDamage, &m_distributionA, &m_distributionB,
          &m_eadHistogram.values, &m_eadHistogram.frequencies, &m_eadHistogram.complements, &m_aepHistogram.values,
          &m_aepHistogram.frequencies, &m_aepHistogram.complements, &m_aepDistributionValues,
          &m_aepDistributionProbabilities, &m_aepDistributionComplements})
        std::vector<double>().swap(*table);
    for (std::vector<int>* table : {&m_calcIntegers, &m_categoryIds, &m_withoutIds, &m_eadHistogram.hits,
                                    &m_aepHistogram.hits})
        std::vector<int>().swap(*table);
}

// Returns 0 only when the validity is not 0 and the out-of-date mark is 0; either mark alone is
// enough to ask for a recalculation.
int EADResult::validate()
{
    // A result that a computation marked out of date and did not compute again is no more
    // current than one whose inputs changed since.
    return getValidity() == 0 || getOutOfDate() != 0 ? kStatusRecalculationRequired : 0;
}

// ---- Setters ---------------------------------------------------------------------------------

int EADResult::setDate(std::string_view text)
{
    // The text is cut to the date width first, then at the first control character, such as a line
    // end or a NUL from a fixed-width buffer, and last its trailing blanks go. With no control
    // character the search returns end() and the erase removes nothing. The cast to unsigned char
    // keeps characters above 127 from counting as negative, and so as control characters.
    std::string date(text.substr(0, std::min<std::size_t>(text.size(), kDateWidth)));
    const auto control = std::find_if(date.begin(), date.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 32; });
    date.erase(control, date.end());
    trimTrailingBlanks(date);
    return ZbObjectData::setDate(date);
}

const std::string& EADResult::setVersionLabel(std::string_view text)
{
    // Longer labels are cut to the fixed width without notice. Blanks are kept, unlike in setDate.
    m_versionLabel.assign(text.substr(0, std::min<std::size_t>(text.size(), kVersionLabelWidth)));
    return m_versionLabel;
}

const std::string& EADResult::setVersionLabelFor(double value)
{
    // Without an open study the label becomes empty instead of keeping its earlier text. The
    // temporary string lives until the call ends, so the view on it is valid while setVersionLabel
    // copies it.
    Study* study = getStudy();
    return setVersionLabel(study ? study->makeResultLabel(value) : std::string());
}

int EADResult::setRunParameters(int useUncertainty, double targetProbability, double targetDamageFraction)
{
    m_useUncertainty = useUncertainty;
    m_targetProbability = targetProbability;
    m_targetDamageFraction = targetDamageFraction;
    return 0;
}

int EADResult::setStatsTable(int interval, int count, const double* mean, const double* standardDeviation,
                             const double* skew)
{
    // The check comes before the first assignment, so a refused call leaves the earlier table
    // whole. A negative count is stored as 0, which empties the three columns.
    if (count > 0 && (!mean || !standardDeviation || !skew)) return refuseMissing("statistics table");
    m_statsInterval = interval;
    m_statsCount = std::max(count, 0);
    m_statsMean = copyOf(mean, m_statsCount);
    m_statsStandardDeviation = copyOf(standardDeviation, m_statsCount);
    m_statsSkew = copyOf(skew, m_statsCount);
    return 0;
}

int EADResult::setProbabilityTable(int count, const double* probabilities, const int* integers)
{
    if (count > 0 && (!probabilities || !integers)) return refuseMissing("probability table");
    m_calcCount = std::max(count, 0);
    m_calcProbabilities = copyOf(probabilities, m_calcCount);
    m_calcComplements.resize(m_calcProbabilities.size());
    for (std::size_t i = 0; i < m_calcProbabilities.size(); ++i) m_calcComplements[i] = 1.0 - m_calcProbabilities[i];
    m_calcIntegers = copyOf(integers, m_calcCount);
    m_cumulativeEad.resize(static_cast<std::size_t>(m_calcCount), 0.0);
    return 0;
}

int EADResult::setCumulativeEadTable(int count, const double* probabilities, const int* integers,
                                     const double* cumulativeEad)
{
    // An empty or incomplete table is answered with kStatusNoMemory and without a notice, unlike
    // the other missing tables, which give kStatusInvalidArgument. Callers that tell the statuses
    // apart depend on it.
    if (count <= 0 || !probabilities || !integers || !cumulativeEad) return failWith(kStatusNoMemory);
    // Has to run before the copy below, because it sets the count and resizes the cumulative
    // column; the copy then replaces that column with the caller's values.
    if (const int rc = setProbabilityTable(count, probabilities, integers)) return rc;
    m_cumulativeEad = copyOf(cumulativeEad, count);
    return 0;
}

int EADResult::setAverageFunctionTable(int count, const double* probability, const double* flow,
                                       const double* regulatedFlow, const double* stage, int categoryCount,
                                       const double* damage)
{
    if (count > 0 && (!probability || !flow || !regulatedFlow || !stage || (categoryCount > 0 && !damage)))
        return refuseMissing("average function table");
    // A negative count has to be stopped here: converted to size_t for the column count below, it
    // would become a huge number.
    if (categoryCount < 0) return refuseTable("category count", categoryCount, kMaxCategories);
    m_averageCount = std::max(count, 0);
    m_averageCategoryCount = categoryCount;
    m_averageProbability = copyOf(probability, m_averageCount);
    m_averageFlow = copyOf(flow, m_averageCount);
    m_averageRegulatedFlow = copyOf(regulatedFlow, m_averageCount);
    m_averageStage = copyOf(stage, m_averageCount);
    const std::size_t rows = static_cast<std::size_t>(m_averageCount);
    const std::size_t columns = static_cast<std::size_t>(categoryCount);
    // Damage is stored category after category, each a run of one value per row, with one more run
    // at the end for the sum over the categories. With 3 rows and 2 categories there are 9 values:
    // damage[4] is row 1 of category 1, and it is also added to entry 7, the total of row 1.
    // Entries 6 to 8 start at zero for these sums.
    m_averageDamage.assign(rows * (columns + 1), 0.0);
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < rows; ++r) {
            const double value = damage[c * rows + r];
            m_averageDamage[c * rows + r] = value;
            m_averageDamage[columns * rows + r] += value;
        }
    }
    return 0;
}

int EADResult::setAverageFunctionsFromFloats(int count, const float* probability, const float* flow,
                                             const float* regulatedFlow, const float* stage, int categoryCount,
                                             const float* damage)
{
    // With no rows the stored table stays as it is and 0 is returned, whereas the double setter
    // would empty it.
    if (count <= 0) return 0;
    // A negative category count reads no damage values here and goes on unchanged to the double
    // setter, which refuses it.
    const int values = categoryCount > 0 ? count * categoryCount : 0;
    const std::vector<double> p = copyOf(probability, count), q = copyOf(flow, count),
                              r = copyOf(regulatedFlow, count), s = copyOf(stage, count),
                              d = copyOf(damage, values);
    return setAverageFunctionTable(count, dataOrNull(p), dataOrNull(q), dataOrNull(r), dataOrNull(s), categoryCount,
                                   dataOrNull(d));
}

int EADResult::setTargetStageResults(double targetStage, double meanAep, double medianAep)
{
    m_targetStage = targetStage;
    m_targetAepMean = meanAep;
    m_targetAepMedian = medianAep;
    return 0;
}

int EADResult::setTargetEventTable(int count, const double* eventProbabilities, const double* probNotExceeded)
{
    if (count > 0 && (!eventProbabilities || !probNotExceeded)) return refuseMissing("event table");
    m_eventCount = std::max(count, 0);
    m_eventProbabilities = copyOf(eventProbabilities, m_eventCount);
    m_probNotExceeded = copyOf(probNotExceeded, m_eventCount);
    return 0;
}

// Stores a table of rowCount rows by eventCount events, so 5 events and 4 rows take 20 values. Its
// first column goes into m_calcComplements, which setProbabilityTable and setDistribution also
// write: the last of these calls decides what that column holds. The event probabilities
// themselves are not touched and come from setTargetEventTable.
int EADResult::setEventTable(int eventCount, int rowCount, const double* firstColumn, const double* values)
{
    if (eventCount > 0 && rowCount > 0 && (!firstColumn || !values)) return refuseMissing("event table");
    m_eventCount = std::max(eventCount, 0);
    m_conditionalCount = std::max(rowCount, 0);
    m_calcComplements = copyOf(firstColumn, m_conditionalCount);
    m_conditionalValues = copyOf(values, m_eventCount * m_conditionalCount);
    return 0;
}

int EADResult::setLongTermRiskTable(int count, const double* years, const double* probabilities)
{
    if (count > 0 && (!years || !probabilities)) return refuseMissing("long-term risk table");
    m_riskCount = std::max(count, 0);
    m_riskYears = copyOf(years, m_riskCount);
    m_riskProbabilities = copyOf(probabilities, m_riskCount);
    return 0;
}

int EADResult::setPerformanceTables(int eventCount, const double* eventProbabilities, int valueCount,
                                    const double* conditionalValues, int riskCount, const double* riskYears,
                                    const double* riskProbabilities, const double* probNotExceeded)
{
    // Checked ahead of setTargetEventTable, which stores its table at once; a missing conditional
    // table is thus refused before anything has changed.
    if (valueCount > 0 && !conditionalValues) return refuseMissing("conditional non-exceedance table");
    if (const int rc = setTargetEventTable(eventCount, eventProbabilities, probNotExceeded)) return rc;
    m_conditionalCount = std::max(valueCount, 0);
    m_conditionalValues = copyOf(conditionalValues, m_conditionalCount);
    return setLongTermRiskTable(riskCount, riskYears, riskProbabilities);
}

int EADResult::setPerformanceFromFloats(int eventCount, const float* eventProbabilities, int valueCount,
                                        const float* conditionalValues, int riskCount, const float* riskYears,
                                        const float* riskProbabilities, const float* probNotExceeded)
{
    // Each float table is copied at its own length, and the event count covers both the event
    // probabilities and the non-exceedance values. Missing tables become empty copies, then null
    // pointers, and are left to the double setter to refuse.
    const std::vector<double> events = copyOf(eventProbabilities, eventCount),
                              values = copyOf(conditionalValues, valueCount), years = copyOf(riskYears, riskCount),
                              risks = copyOf(riskProbabilities, riskCount),
                              notExceeded = copyOf(probNotExceeded, eventCount);
    return setPerformanceTables(eventCount, dataOrNull(events), valueCount, dataOrNull(values), riskCount,
                                dataOrNull(years), dataOrNull(risks), dataOrNull(notExceeded));
}

int EADResult::setEadByCategoryTable(int categoryCount, const int* ids, const double* values)
{
    // A table without categories is an error here, not a way to empty the table, and it is
    // answered without a notice. Only a count above the limit brings one.
    if (categoryCount <= 0 || !ids || !values) return failWith(kStatusNoMemory);
    if (categoryCount > kMaxCategories) return refuseTable("category count", categoryCount, kMaxCategories);
    m_categoryCount = categoryCount;
    m_categoryIds.assign(ids, ids + categoryCount);
    // One entry past the categories closes the table: id -1 and the total. For ids 7 and 3 with
    // 100 and 250 the stored ids are 7, 3, -1 and the values 100, 250, 350. The 0.0 must be
    // appended before the total is computed, since recomputeCategoryTotal does nothing when that
    // entry is absent. The copy of the ids as doubles is made last, so it includes the -1.
    m_categoryIds.push_back(-1);
    m_categoryValues.assign(values, values + categoryCount);
    m_categoryValues.push_back(0.0);
    recomputeCategoryTotal();
    m_categoryIdsAsDoubles.assign(m_categoryIds.begin(), m_categoryIds.end());
    return 0;
}

void EADResult::recomputeCategoryTotal()
{
    // Without a slot behind the categories there is nowhere to put the total, and the values are
    // left as they are. The sum leaves out the old total, so repeated calls give the same result.
    if (m_categoryValues.size() < static_cast<std::size_t>(m_categoryCount) + 1) return;
    double total = 0.0;
    for (int i = 0; i < m_categoryCount; ++i) total += m_categoryValues[static_cast<std::size_t>(i)];
    m_categoryValues[static_cast<std::size_t>(m_categoryCount)] = total;
}

int EADResult::setDistribution(int categoryCount, const int* ids, const double* values, int calcCount,
                               const double* cumulativeEad, int distributionCount, const double* distributionA,
                               const double* distributionB)
{
    // The three parts are stored independently: a refused category table does not keep the
    // cumulative damage or the distribution from being stored. The status returned is that of the
    // first part to fail.
    int rc = setEadByCategoryTable(categoryCount, ids, values);
    if (calcCount > 0 && cumulativeEad) {
        m_calcCount = calcCount;
        m_cumulativeEad = copyOf(cumulativeEad, calcCount);
        // The other columns under m_calcCount follow the new length. Entries already there are
        // kept; added ones get probability 0 with complement 1, so that the pair still adds up to
        // 1.
        m_calcProbabilities.resize(static_cast<std::size_t>(calcCount), 0.0);
        m_calcComplements.resize(static_cast<std::size_t>(calcCount), 1.0);
        m_calcIntegers.resize(static_cast<std::size_t>(calcCount), 0);
    }
    const int distributionRc = setEadDistributionTable(distributionCount, distributionA, distributionB);
    if (rc == 0) rc = distributionRc;
    return rc;
}

int EADResult::setDistributionFromFloats(int useUncertainty, int categoryCount, const int* ids, const float* values,
                                         int calcCount, const float* cumulativeEad, int distributionCount,
                                         const float* distributionA, const float* distributionB)
{
    // All three tables must have entries; if one count is below 1, nothing is stored and 0 is
    // returned.
    if (categoryCount < 1 || calcCount < 1 || distributionCount < 1) return 0;
    // Reads one value more than there are categories, so the caller's array must include the entry
    // for the total. That value is not used: setEadByCategoryTable takes the first categoryCount
    // values and computes the total itself.
    const std::vector<double> byCategory = copyOf(values, categoryCount + 1);
    // Without uncertainty the cumulative column is all zeros and cumulativeEad is not read, so it
    // may be null. With uncertainty a null array becomes an empty copy, and setDistribution then
    // leaves its cumulative part unchanged. The flag only makes this choice; it is not stored in
    // the result.
    const std::vector<double> cumulative =
        useUncertainty < 1 ? std::vector<double>(static_cast<std::size_t>(calcCount), 0.0)
                           : copyOf(cumulativeEad, calcCount);
    const std::vector<double> a = copyOf(distributionA, distributionCount), b = copyOf(distributionB, distributionCount);
    return setDistribution(categoryCount, ids, dataOrNull(byCategory), calcCount, dataOrNull(cumulative),
                           distributionCount, dataOrNull(a), dataOrNull(b));
}

int EADResult::setEadDistributionTable(int count, const double* distributionA, const double* distributionB)
{
    if (count > 0 && (!distributionA || !distributionB)) return refuseMissing("distribution table");
    m_distributionCount = std::max(count, 0);
    m_distributionA = copyOf(distributionA, m_distributionCount);
    m_distributionB = copyOf(distributionB, m_distributionCount);
    return 0;
}

int EADResult::setHistogram(Histogram& histogram, int histogramParameter, int count, const int* hits,
                            const double* values, const double* frequencies)
{
    if (count > 0 && (!hits || !values || !frequencies)) return refuseMissing("histogram");
    // Both histograms share this one parameter, so the later of two calls sets it for both.
    m_histogramParameter = histogramParameter;
    histogram.count = std::max(count, 0);
    // The columns keep at least one slot beyond the count and do not shrink when a smaller
    // histogram follows: after 20 entries the capacity is 21, and a later call with 10 leaves it
    // there and overwrites only the first 10. Slots past the count may hold older values and must
    // not be read as data. New slots start at frequency 0 and complement 1, which match each
    // other.
    if (histogram.capacity < histogram.count + 1) {
        histogram.capacity = histogram.count + 1;
        const std::size_t n = static_cast<std::size_t>(histogram.capacity);
        histogram.hits.resize(n, 0);
        histogram.values.resize(n, 0.0);
        histogram.frequencies.resize(n, 0.0);
        histogram.complements.resize(n, 1.0);
    }
    for (int i = 0; i < histogram.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        histogram.hits[k] = hits[i];
        histogram.values[k] = values[i];
        histogram.frequencies[k] = frequencies[i];
        histogram.complements[k] = 1.0 - frequencies[i];
    }
    return 0;
}

int EADResult::setEadDistributionEx(int histogramParameter, int count, const int* hits, const double* values,
                                    const double* frequencies)
{
    return setHistogram(m_eadHistogram, histogramParameter, count, hits, values, frequencies);
}

int EADResult::setAepDistributionEx(int histogramParameter, int count, const int* hits, const double* values,
                                    const double* frequencies)
{
    return setHistogram(m_aepHistogram, histogramParameter, count, hits, values, frequencies);
}

int EADResult::setEadDistributionExFromFloats(int histogramParameter, int count, const int* hits,
                                              const float* values, const float* frequencies)
{
    // The hits are integers already and pass through as they are; setHistogram tests them for null
    // together with the two widened columns.
    const std::vector<double> v = copyOf(values, count), f = copyOf(frequencies, count);
    return setEadDistributionEx(histogramParameter, count, hits, dataOrNull(v), dataOrNull(f));
}

int EADResult::setAepDistributionExFromFloats(int histogramParameter, int count, const int* hits,
                                              const float* values, const float* frequencies)
{
    const std::vector<double> v = copyOf(values, count), f = copyOf(frequencies, count);
    return setAepDistributionEx(histogramParameter, count, hits, dataOrNull(v), dataOrNull(f));
}

int EADResult::setDistributionsExFromFloats(int histogramParameter, int eadCount, int aepCount, const int* eadHits,
                                            const int* aepHits, const float* eadValues,
                                            const float* eadFrequencies, const float* aepValues,
                                            const float* aepFrequencies)
{
    // Both histograms are set even when the first is refused, so one can be new and the other
    // still the earlier one. If both fail, the status of the damage histogram is returned.
    const int eadRc = setEadDistributionExFromFloats(histogramParameter, eadCount, eadHits, eadValues, eadFrequencies);
    const int aepRc = setAepDistributionExFromFloats(histogramParameter, aepCount, aepHits, aepValues, aepFrequencies);
    return eadRc != 0 ? eadRc : aepRc;
}

// Fills the m_aepDistribution columns, which are separate from the histogram that
// setAepDistributionEx fills; neither call changes the other's data.
int EADResult::setSimulationTable(int count, const double* values, const double* probabilities)
{
    if (count > 0 && (!values || !probabilities)) return refuseMissing("AEP distribution");
    m_aepDistributionCount = std::max(count, 0);
    // Grows as the histograms do, but without a spare slot: the capacity equals the largest count
    // since the last clear. A smaller table reuses the columns, and its count marks where the
    // valid part ends.
    if (m_aepDistributionCapacity < m_aepDistributionCount) {
        m_aepDistributionCapacity = m_aepDistributionCount;
        const std::size_t n = static_cast<std::size_t>(m_aepDistributionCapacity);
        m_aepDistributionValues.resize(n, 0.0);
        m_aepDistributionProbabilities.resize(n, 0.0);
        m_aepDistributionComplements.resize(n, 1.0);
    }
    for (int i = 0; i < m_aepDistributionCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        m_aepDistributionValues[k] = values[i];
        m_aepDistributionProbabilities[k] = probabilities[i];
        m_aepDistributionComplements[k] = 1.0 - probabilities[i];
    }
    return 0;
}

int EADResult::setSimulationTableFromFloats(int count, const float* values, const float* probabilities)
{
    const std::vector<double> v = copyOf(values, count), p = copyOf(probabilities, count);
    return setSimulationTable(count, dataOrNull(v), dataOrNull(p));
}

// Stores the ids and damages computed without uncertainty, apart from the table of
// setEadByCategoryTable. No closing -1 or total is appended here, so the vectors hold exactly
// count entries. A count of 0 empties the table.
int EADResult::setCategoryIds(int count, const int* ids, const double* values)
{
    if (count > kMaxWithoutUncertainty || count < 0)
        return refuseTable("count of categories without uncertainty", count, kMaxWithoutUncertainty);
    if (count > 0 && (!ids || !values)) return refuseMissing("table without uncertainty");
    m_withoutCount = count;
    m_withoutIds = copyOf(ids, count);
    m_withoutIdsAsDoubles.assign(m_withoutIds.begin(), m_withoutIds.end());
    m_withoutEad = copyOf(values, count);
    return 0;
}

int EADResult::setMatrixTables(int count, int rows, const double* probability, const double* flow,
                               const double* stage, const double* damage)
{
    // The row count is checked first, so the product below is formed with a row count known to lie
    // within 0 and the limit.
    if (rows > kMaxFunctionRows || rows < 0)
        return refuseTable("row count of the functions without uncertainty", rows, kMaxFunctionRows);
    // The product is formed as long long because two int factors could overflow and wrongly pass
    // the limit. Once this test is passed, rows * count fits an int and can be used as a length
    // for the damage copy.
    if (count < 0 || static_cast<long long>(rows) * count > kMaxFunctionValues)
        return refuseTable("damage value count without uncertainty", rows * std::max(count, 0), kMaxFunctionValues);
    // The damage array may be null when there are no damage columns; the three function columns
    // are needed as soon as there is a row.
    if (rows > 0 && (!probability || !flow || !stage || (count > 0 && !damage)))
        return refuseMissing("functions without uncertainty");
    m_matrixRows = rows;
    m_matrixCount = count;
    m_matrixProbability = copyOf(probability, rows);
    m_matrixFlow = copyOf(flow, rows);
    m_matrixStage = copyOf(stage, rows);
    m_matrixDamage = copyOf(damage, rows * count);
    return 0;
}

// ---- Getters ---------------------------------------------------------------------------------

int EADResult::getDate(std::string& date) const
{
    // The stored date is cleaned again on its way out, so the caller gets at most kDateWidth
    // characters and no control character whatever the base class holds. The return value is the
    // validity of the result, not a status: 0 means not valid.
    date = ZbObjectData::getDate();
    const auto control = std::find_if(date.begin(), date.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 32; });
    date.erase(control, date.end());
    if (date.size() > static_cast<std::size_t>(kDateWidth)) date.resize(kDateWidth);
    trimTrailingBlanks(date);
    return getValidity();
}

void EADResult::getRunParameters(int& useUncertainty, double& targetProbability, double& targetDamageFraction) const
{
    useUncertainty = m_useUncertainty;
    targetProbability = m_targetProbability;
    targetDamageFraction = m_targetDamageFraction;
}

void EADResult::getStatsTable(int& interval, int& count, int& categoryCount, std::vector<double>& mean,
                              std::vector<double>& standardDeviation, std::vector<double>& skew) const
{
    interval = m_statsInterval;
    count = m_statsCount;
    // Taken from the table of damage by category, not from the statistics, so it is 0 until
    // setEadByCategoryTable has stored one.
    categoryCount = m_categoryCount;
    mean = firstEntries(m_statsMean, count);
    standardDeviation = firstEntries(m_statsStandardDeviation, count);
    skew = firstEntries(m_statsSkew, count);
}

void EADResult::getProbabilityTable(int& count, std::vector<double>& probabilities, std::vector<int>& integers) const
{
    count = m_calcCount;
    probabilities = firstEntries(m_calcProbabilities, count);
    integers = firstEntries(m_calcIntegers, count);
}

int EADResult::getAverageFunctionTable(int& count, std::vector<double>& probability, std::vector<double>& flow,
                                       std::vector<double>& regulatedFlow, std::vector<double>& stage,
                                       int& categoryCount, std::vector<double>& damage) const
{
    count = m_averageCount;
    categoryCount = m_averageCategoryCount;
    // With no rows or no categories the tables come back empty and the status is
    // kStatusBadFrequencyFunction, yet both counts still tell what is stored. A function held
    // without categories is therefore not returned.
    if (count < 1 || categoryCount < 1) {
        probability.clear();
        flow.clear();
        regulatedFlow.clear();
        stage.clear();
        damage.clear();
        return kStatusBadFrequencyFunction;
    }
    probability = firstEntries(m_averageProbability, count);
    flow = firstEntries(m_averageFlow, count);
    regulatedFlow = firstEntries(m_averageRegulatedFlow, count);
    stage = firstEntries(m_averageStage, count);
    // The length includes the run of totals behind the categories: 3 rows and 2 categories give 9
    // values, in the order in which setAverageFunctionTable stored them.
    damage = firstEntries(m_averageDamage, count * (categoryCount + 1));
    return 0;
}

void EADResult::getTargetStageResults(double& targetStage, double& meanAep, double& medianAep) const
{
    targetStage = m_targetStage;
    meanAep = m_targetAepMean;
    medianAep = m_targetAepMedian;
}

void EADResult::getPerformanceTables(int& eventCount, std::vector<double>& eventProbabilities,
                                     std::vector<double>& probNotExceeded, int& conditionalCount,
                                     std::vector<double>& conditionalValues, int& riskCount,
                                     std::vector<double>& riskYears, std::vector<double>& riskProbabilities) const
{
    eventCount = m_eventCount;
    eventProbabilities = firstEntries(m_eventProbabilities, eventCount);
    probNotExceeded = firstEntries(m_probNotExceeded, eventCount);
    conditionalCount = m_conditionalCount;
    // The length is the product of both counts, matching the layout that setEventTable stores;
    // where fewer values are held, the rest are zeros.
    conditionalValues = firstEntries(m_conditionalValues, conditionalCount * eventCount);
    riskCount = m_riskCount;
    riskYears = firstEntries(m_riskYears, riskCount);
    riskProbabilities = firstEntries(m_riskProbabilities, riskCount);
}

void EADResult::getCategoryValues(int& categoryCount, std::vector<int>& ids, std::vector<double>& values) const
{
    categoryCount = m_categoryCount;
    // One entry more than the categories is asked for, so both vectors have at least one entry and
    // back() is valid even for an empty result, which yields the id -1 and the value 0. The total
    // is summed again from the copied values, so it agrees with what the caller receives.
    ids = firstEntries(m_categoryIds, categoryCount + 1);
    values = firstEntries(m_categoryValues, categoryCount + 1);
    ids.back() = -1;
    double total = 0.0;
    for (int i = 0; i < categoryCount; ++i) total += values[static_cast<std::size_t>(i)];
    values.back() = total;
}

void EADResult::getCategoryTables(int& categoryCount, std::vector<int>& ids, std::vector<double>& values,
                                  int& calcCount, std::vector<double>& cumulativeEad, int& distributionCount,
                                  std::vector<double>& distributionA, std::vector<double>& distributionB) const
{
    // Sets categoryCount as well, and returns ids and values with their closing total entry. The
    // cumulative and distribution tables have no such entry: their lengths are exactly their
    // counts.
    getCategoryValues(categoryCount, ids, values);
    calcCount = m_calcCount;
    cumulativeEad = firstEntries(m_cumulativeEad, calcCount);
    distributionCount = m_distributionCount;
    distributionA = firstEntries(m_distributionA, distributionCount);
    distributionB = firstEntries(m_distributionB, distributionCount);
}

void EADResult::getDistributionHistograms(int& histogramParameter, int& eadCount, int& aepCount, int& eadLength,
                                          int& aepLength, std::vector<int>& eadHits, std::vector<double>& eadValues,
                                          std::vector<double>& eadFrequencies, std::vector<double>& eadComplements,
                                          std::vector<int>& aepHits, std::vector<double>& aepValues,
                                          std::vector<double>& aepFrequencies,
                                          std::vector<double>& aepComplements) const
{
    histogramParameter = m_histogramParameter;
    eadCount = m_eadHistogram.count;
    aepCount = m_aepHistogram.count;
    eadLength = aepLength = 0;
    // Emptied before the test below, so that an early return does not leave the caller with values
    // from an earlier call.
    for (auto* table : {&eadValues, &eadFrequencies, &eadComplements, &aepValues, &aepFrequencies, &aepComplements})
        table->clear();
    eadHits.clear();
    aepHits.clear();
    // The histograms are given out only as a pair. If one is empty, both lengths are 0 and all the
    // tables stay empty, though the counts still show which one has entries.
    if (eadCount < 1 || aepCount < 1) return;
    eadLength = eadCount + 1;
    aepLength = aepCount + 1;
    auto fill = [](const Histogram& from, int length, std::vector<int>& hits, std::vector<double>& values,
                   std::vector<double>& frequencies, std::vector<double>& complements) {
        // Takes only the counted entries and then adds one closing entry of zeros, so the stored
        // spare slot, which may hold older values or a complement of 1, does not reach the caller.
        // A histogram of 20 entries gives vectors of length 21 whose last entry is 0 in all four
        // columns.
        hits = firstEntries(from.hits, from.count);
        values = firstEntries(from.values, from.count);
        frequencies = firstEntries(from.frequencies, from.count);
        complements = firstEntries(from.complements, from.count);
        hits.resize(static_cast<std::size_t>(length), 0);
        values.resize(static_cast<std::size_t>(length), 0.0);
        frequencies.resize(static_cast<std::size_t>(length), 0.0);
        complements.resize(static_cast<std::size_t>(length), 0.0);
    };
    fill(m_eadHistogram, eadLength, eadHits, eadValues, eadFrequencies, eadComplements);
    fill(m_aepHistogram, aepLength, aepHits, aepValues, aepFrequencies, aepComplements);
}
