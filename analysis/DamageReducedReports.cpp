/*
 * Sets the annual damage of a plan against that of the without-project plan, by reach with stream
 * totals or by plan summed over the reaches. A row holds six figures: damage without, damage with
 * the plan, the reduction and three distribution points. A run calls startRun, reads the
 * without-project results and the plan's, and hands a Values and a RowMark to addValuesRow or
 * addTotalRow. A reach lacking a without-project result ends the run with an empty table and
 * kStatusWithoutNotDefined, as nothing could be compared, whereas a missing plan result only
 * blanks figures.
 */
#include "DamageReducedReports.h"

#include "DbfFileZbDataManager.h"
#include "RowMark.h"
#include "StatusCodes.h"
#include "StudyResultReader.h"

namespace {

constexpr double kMissing = -901.0;
constexpr const char* kValueFormat = "%12.2f";

// The exact comparison holds because the marker is assigned and not calculated. Without the test,
// 500 less a missing value would come out as 500 - (-901) = 1401, a believable but false
// reduction.
double difference(double a, double b) { return a == kMissing || b == kMissing ? kMissing : a - b; }

ResultTextReport::Row reachLabels(bool firstRow, const StreamGroup& group, const ReachEntry& reach)
{
    if (firstRow) return {group.stream.name, group.stream.description, reach.name, reach.description};
    return {std::string(), std::string(), reach.name, reach.description};
}

// The flag is the caller's firstRow after its loop over the reaches: still true means the stream
// had none, so the name has not been shown yet.
ResultTextReport::Row totalLabels(bool streamHasNoRow, const StreamGroup& group)
{
    return {streamHasNoRow ? group.stream.name : std::string(), "Total for stream: " + group.stream.name,
            std::string(), std::string()};
}

DamageReducedReport::Values allMissing()
{
    DamageReducedReport::Values values;
    values.without = values.plan = values.reduced = kMissing;
    for (double& point : values.points) point = kMissing;
    return values;
}

} // namespace

// Eight less the first item gives the column count: -2 makes 10, for four labels and six figures,
// and 0 makes 8, for two labels and six figures. The labels passed to addValues must match this.
DamageReducedReport::DamageReducedReport(int firstItem) : ResultTextReport(firstItem, 8 - firstItem) {}

void DamageReducedReport::startRun()
{
    clearStatus();
    bindStudyLists();
    clearRows();
}

// The order of the pushes is the column order. A missing plan figure blanks the reduction and the
// three points whatever values holds for them, while the without-project figure is still printed
// on its own merit: without 500 and no plan result gives 500.00 followed by five missing texts.
int DamageReducedReport::addValues(Row labels, const Values& values)
{
    Row row = std::move(labels);
    row.push_back(formatValue(kValueFormat, values.without));
    row.push_back(formatValue(kValueFormat, values.plan));
    const bool planMissing = values.plan == kMissing;
    row.push_back(planMissing ? missingText() : formatValue(kValueFormat, values.reduced));
    for (double point : values.points) row.push_back(planMissing ? missingText() : formatValue(kValueFormat, point));
    return addRow(std::move(row));
}

void DamageReducedReport::addValuesRow(Row labels, const Values& values, const RowMark& mark)
{
    const int index = addValues(std::move(labels), values);
    if (mark.marked()) markChangedRow(index);
}

// Differs from addValuesRow only in the kind of mark. A total row usually has an empty first item
// and its text in the second, so the two kinds of row are marked by separate calls.
void DamageReducedReport::addTotalRow(Row labels, const Values& values, const RowMark& mark)
{
    const int index = addValues(std::move(labels), values);
    if (mark.marked()) markTotalRow(index);
}

// ---- Expected annual damage by reach ------------------------------------------------------------

EADReducedByReaches::EADReducedByReaches(std::string_view planName, std::string_view yearText)
    : DamageReducedReport(-2)
{
    setPlanName(planName);
    setYearText(yearText);
}

int EADReducedByReaches::run()
{
    startRun();
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    // Kept apart from m_eadResult so that reading the plan's result does not overwrite the
    // without-project one of the same reach.
    EADResult withoutResult;
    for (const StreamGroup& group : reader.streamGroups(DbfFileZbDataManager::kOrderName)) {
        Values streamWithout, streamPlan;
        RowMark streamMark(reader.currency());
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row labels = reachLabels(firstRow, group, reach);
            firstRow = false;
            if (reader.readEad(withoutResult, without, m_yearText, group.stream.name, reach.name) != 0) {
                // Rows of earlier reaches and streams may already be in the table, so they are
                // dropped before failing; a caller gets either the whole report or no rows.
                clearRows();
                return failWith(kStatusWithoutNotDefined);
            }
            RowMark mark(reader.currency());
            mark.note(withoutResult);
            Values row;
            row.without = eadTotal(withoutResult);
            streamWithout.without += row.without;
            double withoutPoints[3];
            for (int k = 0; k < 3; ++k) {
                // Distribution points are numbered from 1, the arrays from 0, so k = 0 to 2 asks
                // for points 1 to 3.
                withoutPoints[k] = eadDistributionPoint(withoutResult, k + 1);
                addKeepingMissing(streamWithout.points[k], withoutPoints[k]);
            }
            if (reader.readEad(m_eadResult, m_planName, m_yearText, group.stream.name, reach.name) != 0) {
                row.plan = row.reduced = kMissing;
                for (double& point : row.points) point = kMissing;
            } else {
                mark.note(m_eadResult);
                row.plan = eadTotal(m_eadResult);
                streamPlan.plan += row.plan;
                // With 500 without the project and 320 with the plan, the reduction is 180. The
                // points below are reductions too, each the without-project point less the plan's
                // point, and are missing when either side is.
                row.reduced = row.without - row.plan;
                for (int k = 0; k < 3; ++k) {
                    const double planPoint = eadDistributionPoint(m_eadResult, k + 1);
                    addKeepingMissing(streamPlan.points[k], planPoint);
                    row.points[k] = difference(withoutPoints[k], planPoint);
                }
            }
            addValuesRow(std::move(labels), row, mark);
            streamMark.noteRow(mark);
        }
        // The stream's total: the without-project damage of every reach against the plan's
        // damage of the reaches that have results.
        Values total;
        total.without = streamWithout.without;
        total.plan = streamPlan.plan;
        total.reduced = total.without - total.plan;
        for (int k = 0; k < 3; ++k) total.points[k] = difference(streamWithout.points[k], streamPlan.points[k]);
        addTotalRow(totalLabels(firstRow, group), total, streamMark);
    }
    rewind();
    return 0;
}

// ---- Expected annual damage by plan -------------------------------------------------------------

EADReducedByPlans::EADReducedByPlans(std::string_view yearText) : DamageReducedReport(0) { setYearText(yearText); }

int EADReducedByPlans::run()
{
    startRun();
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    const std::vector<ReachEntry> reaches = reader.everyReach(StudyResultReader::kCurrentOrder);
    Values withoutSums;
    // Every row shows the without-project sums.
    RowMark withoutMark(reader.currency());
    // Summed once ahead of the plans, since the figures are the same in each row. Only the sums
    // are kept, which frees m_eadResult for the plans' results.
    for (const ReachEntry& reach : reaches) {
        if (reader.readEad(m_eadResult, without, m_yearText, reach.streamName, reach.name) != 0) {
            clearRows();
            return failWith(kStatusWithoutNotDefined);
        }
        withoutMark.note(m_eadResult);
        withoutSums.without += eadTotal(m_eadResult);
        for (int k = 0; k < 3; ++k) addKeepingMissing(withoutSums.points[k], eadDistributionPoint(m_eadResult, k + 1));
    }
    for (const ListEntry& plan : reader.plans()) {
        Values row;
        row.without = withoutSums.without;
        double planPoints[3] = {0.0, 0.0, 0.0};
        RowMark mark(reader.currency());
        // Starts from the without-project mark, so a without-project result that is not current
        // marks every plan's row.
        mark.noteRow(withoutMark);
        // Every reach's result is noted, also past one that is missing: the row's mark does not
        // hang on the order the reaches are read in.
        for (const ReachEntry& reach : reaches) {
            if (reader.readEad(m_eadResult, plan.name, m_yearText, reach.streamName, reach.name) != 0) {
                row.plan = kMissing;
                continue;
            }
            mark.note(m_eadResult);
            // row.plan doubles as the flag for an absent result. Adding to it would destroy the
            // flag, as -901 + 120 = -781 no longer equals kMissing and would be printed as a
            // damage.
            if (row.plan == kMissing) continue;
            row.plan += eadTotal(m_eadResult);
            for (int k = 0; k < 3; ++k) addKeepingMissing(planPoints[k], eadDistributionPoint(m_eadResult, k + 1));
        }
        if (row.plan == kMissing) {
            row.reduced = kMissing;
            for (double& point : row.points) point = kMissing;
        } else {
            row.reduced = row.without - row.plan;
            // Subtracts the sums over all reaches, so a point missing in one reach leaves that
            // point missing for the plan and does not affect the other two.
            for (int k = 0; k < 3; ++k) row.points[k] = difference(withoutSums.points[k], planPoints[k]);
        }
        addValuesRow({plan.name, plan.description}, row, mark);
    }
    rewind();
    return 0;
}

// ---- Equivalent annual damage by reach ----------------------------------------------------------

EquivByReaches::EquivByReaches(std::string_view planName) : DamageReducedReport(-2) { setPlanName(planName); }

int EquivByReaches::run()
{
    startRun();
    StudyResultReader reader;
    const std::vector<ListEntry> categories = reader.categories();
    const int withoutId = reader.planIdByName(reader.withoutPlanName());
    const int planId = reader.planIdByName(m_planName);
    for (const StreamGroup& group : reader.streamGroups(DbfFileZbDataManager::kOrderName)) {
        Values sums;
        RowMark streamMark(reader.currency());
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row labels = reachLabels(firstRow, group, reach);
            firstRow = false;
            if (reader.readEquivalent(m_withoutEquivResult, withoutId, reach.id) != 0) {
                clearRows();
                return failWith(kStatusWithoutNotDefined);
            }
            RowMark mark(reader.currency());
            mark.note(m_withoutEquivResult);
            Values row;
            if (reader.readEquivalent(m_equivResult, planId, reach.id) != 0) {
                // Blanks the without-project figure too, unlike EADReducedByReaches, which still
                // shows it. The additions below then carry the gap into each figure of the
                // stream's total.
                row = allMissing();
            } else {
                mark.note(m_equivResult);
                // A category value the result lacks is missing, and so is the sum that holds it.
                row.without = equivalentByCategories(m_withoutEquivResult, categories).back();
                row.plan = equivalentByCategories(m_equivResult, categories).back();
                row.reduced = difference(row.without, row.plan);
                // Equivalent results are asked for their points directly, with no subtraction of a
                // without-project point. When the chosen plan is the without-project plan, the
                // points keep their initial values.
                if (planId != withoutId)
                    for (int k = 0; k < 3; ++k) row.points[k] = equivalentDistributionPoint(m_equivResult, k + 1);
            }
            addValuesRow(std::move(labels), row, mark);
            streamMark.noteRow(mark);
            addKeepingMissing(sums.without, row.without);
            addKeepingMissing(sums.plan, row.plan);
            for (int k = 0; k < 3; ++k) addKeepingMissing(sums.points[k], row.points[k]);
        }
        // Taken from the finished sums, so it is missing as soon as one of the two is.
        sums.reduced = difference(sums.without, sums.plan);
        addTotalRow(totalLabels(firstRow, group), sums, streamMark);
    }
    rewind();
    return 0;
}

// ---- Equivalent annual damage by plan -----------------------------------------------------------

EquivByPlans::EquivByPlans() : DamageReducedReport(0) {}

int EquivByPlans::run()
{
    startRun();
    StudyResultReader reader;
    const std::vector<ListEntry> categories = reader.categories();
    const int withoutId = reader.withoutPlanId();
    const std::vector<ReachEntry> reaches = reader.everyReach(StudyResultReader::kCurrentOrder);
    double withoutTotal = 0.0;
    // Every row shows the without-project total and the damage reduced against it.
    RowMark withoutMark(reader.currency());
    for (const ReachEntry& reach : reaches) {
        if (reader.readEquivalent(m_withoutEquivResult, withoutId, reach.id) != 0) {
            clearRows();
            return failWith(kStatusWithoutNotDefined);
        }
        withoutMark.note(m_withoutEquivResult);
        // back() is the total, which follows the category values. A result that is present but
        // lacks a category does not fail the run; it makes this total missing, and with it the
        // without-project and reduced figures of each plan.
        addKeepingMissing(withoutTotal, equivalentByCategories(m_withoutEquivResult, categories).back());
    }
    for (const ListEntry& plan : reader.plans()) {
        Values row;
        row.without = withoutTotal;
        RowMark mark(reader.currency());
        mark.noteRow(withoutMark);
        // Kept apart from row.plan, which can also become missing when a result that is present
        // lacks a category value. Only a result that cannot be read sets this flag.
        bool absent = false;
        // Every reach's result is noted, also past one that is missing: the row's mark does not
        // hang on the order the reaches are read in.
        for (const ReachEntry& reach : reaches) {
            if (reader.readEquivalent(m_equivResult, plan.id, reach.id) != 0) {
                absent = true;
                continue;
            }
            mark.note(m_equivResult);
            if (absent) continue;
            addKeepingMissing(row.plan, equivalentByCategories(m_equivResult, categories).back());
            if (plan.id != withoutId)
                for (int k = 0; k < 3; ++k) addKeepingMissing(row.points[k], equivalentDistributionPoint(m_equivResult, k + 1));
        }
        // An absent result blanks the whole row, the without-project total included. A plan total
        // missing only for lack of a category value keeps that total in the row, and difference
        // makes the reduction missing.
        if (absent) row = allMissing();
        else row.reduced = difference(row.without, row.plan);
        addValuesRow({plan.name, plan.description}, row, mark);
    }
    rewind();
    return 0;
}
