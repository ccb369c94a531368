/*
 * Builds the reports of one damage reach from its stored result: ordinates against stage,
 * discharge or damage, a summary by category, damage without and with the plan, and the
 * simulation's statistics. Each run calls startRun, reads the result, adds its rows, then applies
 * the changed mark and rewinds. Except for the simulation, rows are found through ordinates that
 * point into the average-function table, which StoredTables copies and indexes. A missing result
 * or an empty table ends the run with a status, while a result that is not current is still shown,
 * with a notice and in general a mark.
 */
#include "ReachResultReports.h"

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "StudyResultReader.h"

#include <algorithm>

namespace {

constexpr double kMissing = -901.0;
constexpr const char* kChangedNotice = "The data used in the calculations for this report have changed.  Recompute EAD.";

// The calculation table (ordinates with their 1-based rows of the average-function table) and
// the average-function table of a result.
struct StoredTables {
    int calcCount = 0;
    std::vector<double> calcProbability;
    std::vector<int> rowOf;
    int count = 0;
    int categoryCount = 0;
    std::vector<double> probability, flow, regulated, stage, damage;

    // 0, or 17 when the average-function table or its category count is empty.
    int read(const EADResult& result)
    {
        // Only the second call's answer is returned: a result without ordinates does not fail by
        // itself, it just gives a report without rows.
        result.getProbabilityTable(calcCount, calcProbability, rowOf);
        return result.getTableCopies(count, probability, flow, regulated, stage, categoryCount, damage);
    }
    // The average-function row ordinate i points to (from 0), -1 when it points outside the table.
    int row(int i) const
    {
        // The ordinate count is checked against the vector's real size as well, since the two are
        // separate values.
        if (i < 0 || i >= calcCount || static_cast<std::size_t>(i) >= rowOf.size()) return -1;
        // Stored rows count from 1: a stored 1 becomes index 0, a stored 0 becomes -1 and is
        // refused, and with 50 rows a stored 51 becomes 50 and is refused too.
        const int r = rowOf[static_cast<std::size_t>(i)] - 1;
        return r >= 0 && r < count ? r : -1;
    }
    // Damage column k (the categories of the result, then the total) at row r.
    double damageAt(int k, int r) const
    {
        // Columns lie one after another, count values each: with count 50, column 2 at row 3 is
        // element 2 * 50 + 3 = 103. Nothing is checked here, so r must come from row() and k must
        // not exceed categoryCount.
        return damage[static_cast<std::size_t>(k) * static_cast<std::size_t>(count) + static_cast<std::size_t>(r)];
    }
    // The total follows the last category, so its column index equals the number of categories.
    double totalAt(int r) const { return damageAt(categoryCount, r); }
};

// The rows of damage without the plan, with it and reduced, at the ordinates both results have:
// each result's ordinates point into its own table. probability(i, r) is the probability shown
// at ordinate i (row r of the plan's table).
template <class Probability>
std::vector<ResultTextReport::Row> damageReducedRows(const StoredTables& plan, const StoredTables& without,
                                                     Probability probability, const char* probabilityFormat,
                                                     const char* damageFormat)
{
    std::vector<ResultTextReport::Row> rows;
    // Ordinates are paired by position, so the shorter table sets how many rows are possible.
    const int count = std::min(plan.calcCount, without.calcCount);
    for (int i = 0; i < count; ++i) {
        const int r = plan.row(i);
        const int w = without.row(i);
        // A row needs both damages; if either ordinate points nowhere, the pair is skipped and the
        // report has fewer rows than ordinates.
        if (r < 0 || w < 0) continue;
        const double planDamage = plan.totalAt(r);
        const double withoutDamage = without.totalAt(w);
        // The last cell is the reduction: 120 without the plan and 80 with it give 40, and a plan
        // that raises the damage gives a negative figure.
        rows.push_back({ResultTextReport::formatValue(probabilityFormat, probability(i, r), false),
                        ResultTextReport::formatValue(damageFormat, withoutDamage, false),
                        ResultTextReport::formatValue(damageFormat, planDamage, false),
                        ResultTextReport::formatValue(damageFormat, withoutDamage - planDamage, false)});
    }
    return rows;
}

} // namespace

ReachResultReport::ReachResultReport(const ReachSelection& names, int itemsPerRow, bool wrapAfterLast)
    : ResultTextReport(0, itemsPerRow, wrapAfterLast)
{
    setSelection(names.plan, names.year, names.stream, names.reach);
}

// Clears the mark and the notice flag as well as the rows, so that running a report again does not
// inherit the state of the previous run.
void ReachResultReport::startRun()
{
    clearStatus();
    bindStudyLists();
    clearRows();
    m_changedMark = 0;
    m_noticeShown = false;
}

// Year, stream and reach come from the selection; only the plan varies, which lets the same method
// read the result of the Without plan.
int ReachResultReport::readResult(EADResult& result, const std::string& plan)
{
    StudyResultReader reader;
    if (reader.readEad(result, plan, m_yearText, m_streamName, m_reachName) != 0)
        return failWith(kStatusCalculationMissing);
    if (!reader.currency().isCurrent(result)) {
        // A run may read two results through this method, and the flag limits it to one notice
        // even when both have changed. The mark is only ever set here, so one changed result is
        // enough to mark the rows.
        if (!m_noticeShown) showNotice(kChangedNotice);
        m_noticeShown = true;
        m_changedMark = 1;
    }
    return 0;
}

bool ReachResultReport::hasTransform()
{
    StudyResultReader reader;
    FreqFuncAssignManager* functions = reader.frequencyFunctions();
    if (!functions) return false;
    FrequencyFunction function;
    // A reach without a frequency function counts as one without transform.
    if (functions->readAssignedByNames(function, m_planName, m_yearText, m_streamName, m_reachName, "") != 0)
        return false;
    // Transform rows decide which discharge the reports show: the regulated one when there are
    // any, else the plain flow.
    return function.getTransformRowCount() > 0;
}

// Has to run after the last addRow, and once per run, because each call puts another prefix in
// front: " 0.50000" becomes "+   0.50000". Cells without text are left alone.
void ReachResultReport::applyChangedMark()
{
    if (!m_changedMark) return;
    for (int i = 0; i < getRowCount(); ++i) {
        Cell& first = cell(i, 0);
        if (first) first->insert(0, "+  ");
    }
}

// ---- Calculation ordinates against discharge, stage or damage -----------------------------------

ReachCalculationReport::ReachCalculationReport(int kind, const ReachSelection& names)
    : ReachResultReport(names, kind == kDamageReduced ? 4 : 2), m_kind(kind)
{
}

int ReachCalculationReport::run()
{
    startRun();
    m_columnCount = m_kind == kDamageReduced ? 4 : 2;
    if (const int rc = readResult(m_eadResult, m_planName)) return rc;
    StoredTables plan;
    if (const int rc = plan.read(m_eadResult)) return failWith(rc);
    const bool transform = hasTransform();
    if (m_kind != kDamageReduced) {
        for (int i = 0; i < plan.calcCount; ++i) {
            const int r = plan.row(i);
            if (r < 0) continue; // an ordinate pointing outside the table shows nothing
            const std::size_t at = static_cast<std::size_t>(r);
            // For the kinds other than stage and damage reduced, the transform picks the discharge
            // column. The table lookups rely on r having passed the check above.
            const double value = m_kind == kStage ? plan.stage[at] : (transform ? plan.regulated[at] : plan.flow[at]);
            addRow({formatValue("%8.5f", plan.probability[at], false), formatValue("%12.4f", value, false)});
        }
    } else {
        StudyResultReader reader;
        EADResult withoutResult;
        // Going through readResult means that a Without result that is not current also marks
        // these rows.
        if (const int rc = readResult(withoutResult, reader.withoutPlanName())) {
            clearRows();
            return rc;
        }
        StoredTables without;
        if (const int rc = without.read(withoutResult)) return failWith(rc);
        // The probability shown is the one in the plan's average-function table at the row the
        // ordinate points to, not the ordinate's own.
        const auto probability = [&](int, int r) { return plan.probability[static_cast<std::size_t>(r)]; };
        for (Row& row : damageReducedRows(plan, without, probability, "%8.5f", "%12.4f")) addRow(std::move(row));
    }
    applyChangedMark();
    rewind();
    return 0;
}

// ---- Summary of the reach --------------------------------------------------------------------------

EADReachSummary::EADReachSummary(const ReachSelection& names) : ReachResultReport(names, 4) {}

int EADReachSummary::run()
{
    startRun();
    StudyResultReader reader;
    const std::vector<ListEntry> categories = reader.categories();
    if (categories.empty()) {
        showNotice("File error.  No damage categories found.");
        return failWith(kStatusUnknownCategory);
    }
    // Probability, stage and discharge come first and the total last, so five categories make nine
    // columns. This replaces the 4 given to the constructor.
    m_columnCount = static_cast<int>(categories.size()) + 4;
    if (const int rc = readResult(m_eadResult, m_planName)) return rc;
    StoredTables tables;
    if (const int rc = tables.read(m_eadResult)) return failWith(rc);
    const bool transform = hasTransform();
    // The result's damage columns follow its own categories: each goes under its category.
    int idCount = 0;
    std::vector<int> ids;
    std::vector<double> values;
    m_eadResult.getCategoryValues(idCount, ids, values);
    // -1 stands for a study category that the result has no damage column for; its cells show the
    // missing text instead of a zero.
    std::vector<int> columnOf(categories.size(), -1);
    // With study categories 3 and 7 and a result holding only 7, columnOf becomes -1 and 0.
    // Stopping at categoryCount as well as idCount keeps the total column from being taken for a
    // category.
    for (std::size_t j = 0; j < categories.size(); ++j)
        for (int k = 0; k < idCount && k < tables.categoryCount; ++k)
            if (ids[static_cast<std::size_t>(k)] == categories[j].id) columnOf[j] = k;
    for (int i = 0; i < tables.calcCount; ++i) {
        const int r = tables.row(i);
        if (r < 0) continue;
        const std::size_t at = static_cast<std::size_t>(r);
        Row row{formatValue("%8.5f", tables.probability[at], false), formatValue("%10.2f", tables.stage[at], false),
                formatValue("%10.2f", transform ? tables.regulated[at] : tables.flow[at], false)};
        for (int column : columnOf)
            row.push_back(column < 0 ? missingText() : formatValue("%10.2f", tables.damageAt(column, r), false));
        // The total is read from its stored column, not added up from the cells, so it can differ
        // from their sum when categories do not match.
        row.push_back(formatValue("%10.2f", tables.totalAt(r), false));
        addRow(std::move(row));
    }
    applyChangedMark();
    rewind();
    return 0;
}

// ---- Damage without and with the plan ------------------------------------------------------------

EADDistributionForDamageReach::EADDistributionForDamageReach(const ReachSelection& names)
    : ReachResultReport(names, 4)
{
}

int EADDistributionForDamageReach::run()
{
    startRun();
    if (const int rc = readResult(m_eadResult, m_planName)) return rc;
    StoredTables plan;
    if (const int rc = plan.read(m_eadResult)) return failWith(rc);
    StudyResultReader reader;
    EADResult withoutResult;
    // Read directly and not through readResult, so that a missing Without result ends the run with
    // its own status.
    if (reader.readEad(withoutResult, reader.withoutPlanName(), m_yearText, m_streamName, m_reachName) != 0)
        return failWith(kStatusWithoutNotDefined);
    // The rows' mark reflects the without-project result; each result that is not current gives its
    // notice.
    m_changedMark = 0;
    // If only the plan's result has changed, its notice has been shown but the rows stay unmarked.
    // If both have changed, the notice appears twice.
    if (!reader.currency().isCurrent(withoutResult)) {
        showNotice(kChangedNotice);
        m_changedMark = 1;
    }
    StoredTables without;
    if (const int rc = without.read(withoutResult)) return failWith(rc);
    // The without-project damage is read through the without-project result's own ordinates.
    const auto probability = [&](int i, int) { return plan.calcProbability[static_cast<std::size_t>(i)]; };
    // The probabilities are those of the plan's calculation ordinates, taken by position i, so the
    // row r that is also passed plays no part in them.
    for (Row& row : damageReducedRows(plan, without, probability, "%8.4f", "%12.2f")) addRow(std::move(row));
    applyChangedMark();
    rewind();
    return 0;
}

// ---- Development of the simulation ---------------------------------------------------------------

MonteCarloAnalysisSummary::MonteCarloAnalysisSummary(const ReachSelection& names) : ReachResultReport(names, 3, false)
{
}

// Works without StoredTables, since the statistics come as separate tables with one entry per
// interval of the simulation.
int MonteCarloAnalysisSummary::run()
{
    startRun();
    if (const int rc = readResult(m_eadResult, m_planName)) return rc;
    int interval = 0, count = 0, categoryCount = 0;
    std::vector<double> mean, deviation, skew;
    m_eadResult.getTablesForReport(interval, count, categoryCount, mean, deviation, skew);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // Entry i stands at the end of its interval: with an interval of 100 the first row shows
        // 100 and the third 300.
        addRow({std::to_string(interval * (i + 1)), formatValue("%f", mean[at], false),
                formatValue("%f", deviation[at], false)});
    }
    applyChangedMark();
    rewind();
    return 0;
}
