/*
 * Builds damage tables with one column per category plus a total, either a row per reach with
 * stream totals or a row per plan summed over the reaches. A run calls startRun first, because the
 * category list it returns fixes the number and order of the value columns, and then passes a
 * callback to addStreamRows or addPlanRows. The callback reads one result, notes it in the RowMark
 * and splits it into values, while the helpers do the summing, the marking and the handling of
 * missing values. A result that cannot be read does not stop a run: it turns into missing values
 * and run still returns 0.
 */
#include "CategoryColumnReports.h"

#include "DbfFileZbDataManager.h"
#include "RowMark.h"
#include "StudyResultReader.h"

namespace {

// Stored in place of a figure that does not exist. Sums must go through addKeepingMissing, since
// plain addition would turn it into an ordinary number: -901 + 1000 would read as a damage of 99.
constexpr double kMissing = -901.0;
constexpr const char* kValueFormat = "%12.2f";

void appendValues(ResultTextReport::Row& row, const std::vector<double>& values)
{
    for (double value : values) row.push_back(ResultTextReport::formatValue(kValueFormat, value));
}

// The labels of a reach row: the stream's texts on the stream's first row only.
ResultTextReport::Row reachLabels(bool firstRow, const StreamGroup& group, const ReachEntry& reach)
{
    if (firstRow) return {group.stream.name, group.stream.description, reach.name, reach.description};
    return {std::string(), std::string(), reach.name, reach.description};
}

} // namespace

// Until startRun has counted the categories, the only value column is the total, hence the + 1.
// Both layouts put the first value at item 2: -2 + 4 by reach and 0 + 2 by plan.
CategoryColumnReport::CategoryColumnReport(int firstItem, int leadingItems)
    : ResultTextReport(firstItem, leadingItems + 1), m_leadingItems(leadingItems)
{
}

// Has to run before rows are added, because it resets the rows and the column count of an earlier
// run. With 3 categories a report by reach gets 3 + 1 = 4 value columns and 4 + 4 = 8 columns in
// all. Callers pass the same categories.size() + 1 on as columns.
std::vector<ListEntry> CategoryColumnReport::startRun(StudyResultReader& reader)
{
    clearStatus();
    bindStudyLists();
    std::vector<ListEntry> categories = reader.categories();
    m_valueColumns = static_cast<int>(categories.size()) + 1;
    m_columnCount = m_leadingItems + m_valueColumns;
    clearRows();
    return categories;
}

void CategoryColumnReport::addStreamRows(StudyResultReader& reader, std::size_t columns, const ReadValues& read)
{
    for (const StreamGroup& group : reader.streamGroups(DbfFileZbDataManager::kOrderName)) {
        std::vector<double> sums(columns, 0.0);
        RowMark streamMark(reader.currency());
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row row = reachLabels(firstRow, group, reach);
            firstRow = false;
            // Starts out missing, so a reach whose read returns false still gets a full row. A
            // read that returns true must leave at least columns entries here, as the loop below
            // indexes them without a check.
            std::vector<double> values(columns, kMissing);
            RowMark mark(reader.currency());
            if (read(group.stream, reach, values, mark))
                for (std::size_t j = 0; j < columns; ++j) addKeepingMissing(sums[j], values[j]);
            else
                mark.noteMissing();
            appendValues(row, values);
            const int index = addRow(std::move(row));
            if (mark.marked()) markChangedRow(index);
            // Carries the reach's mark and its noted absence up to the stream. The sums skip a
            // reach without a result, so this is the only way the total row learns of it: with
            // reaches of 10 and 20 and a third one absent, the sum is 30 but the total is shown as
            // missing.
            streamMark.noteRow(mark);
        }
        // A sum that leaves out a reach without a result is no total of the stream.
        if (streamMark.missing()) sums.assign(columns, kMissing);
        // firstRow is still true only for a stream without reaches. Its total row then has to
        // carry the stream name itself, since no reach row did.
        Row total{firstRow ? group.stream.name : std::string(), "Total for stream: " + group.stream.name,
                  std::string(), std::string()};
        appendValues(total, sums);
        const int index = addRow(std::move(total));
        if (streamMark.marked()) markTotalRow(index);
    }
    rewind();
}

void CategoryColumnReport::addPlanRows(StudyResultReader& reader, const std::vector<ListEntry>& plans,
                                       const std::vector<ReachEntry>& reaches, std::size_t columns,
                                       const ReadValues& read)
{
    for (const ListEntry& plan : plans) {
        Row row{plan.name, plan.description};
        std::vector<double> sums(columns, 0.0);
        RowMark mark(reader.currency());
        // Every reach's result is noted, also past one that is missing: the row's mark does not
        // hang on the order the reaches are read in.
        bool missing = false;
        for (const ReachEntry& reach : reaches) {
            // Empty for each reach, unlike in addStreamRows, so read must fill it completely
            // before it returns true.
            std::vector<double> values;
            if (!read(plan, reach, values, mark)) {
                missing = true;
                continue;
            }
            for (std::size_t j = 0; j < columns; ++j) addKeepingMissing(sums[j], values[j]);
        }
        // Overwrites all columns, because the sums hold only the reaches that could be read and
        // would pass for a complete plan total.
        if (missing) sums.assign(columns, kMissing);
        appendValues(row, sums);
        const int index = addRow(std::move(row));
        if (mark.marked()) markChangedRow(index);
    }
    rewind();
}

// ---- Expected annual damage by reach ------------------------------------------------------------

EADByCategoriesAndReaches::EADByCategoriesAndReaches(std::string_view planName, std::string_view yearText)
    : CategoryColumnReport(-2, 4)
{
    setPlanName(planName);
    setYearText(yearText);
}

int EADByCategoriesAndReaches::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> categories = startRun(reader);
    addStreamRows(reader, categories.size() + 1,
                  [&](const ListEntry& stream, const ReachEntry& reach, std::vector<double>& values, RowMark& mark) {
                      // Leaves before values and mark are touched, which lets addStreamRows keep
                      // its missing defaults. m_eadResult is reused for every reach, so its
                      // figures must be copied into values before the next read.
                      if (reader.readEad(m_eadResult, m_planName, m_yearText, stream.name, reach.name) != 0) return false;
                      mark.note(m_eadResult);
                      values = eadByCategories(m_eadResult, categories);
                      return true;
                  });
    return 0;
}

// ---- Expected annual damage by plan -------------------------------------------------------------

EADByCategoriesAndPlans::EADByCategoriesAndPlans(std::string_view yearText) : CategoryColumnReport(0, 2)
{
    setYearText(yearText);
}

int EADByCategoriesAndPlans::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> categories = startRun(reader);
    const std::vector<ReachEntry> reaches = reader.everyReach(StudyResultReader::kCurrentOrder);
    addPlanRows(reader, reader.plans(DbfFileZbDataManager::kOrderNameSort), reaches, categories.size() + 1,
                [&](const ListEntry& plan, const ReachEntry& reach, std::vector<double>& values, RowMark& mark) {
                    // Here the owner is the plan, so the stream name has to come from the reach
                    // entry itself.
                    if (reader.readEad(m_eadResult, plan.name, m_yearText, reach.streamName, reach.name) != 0) return false;
                    mark.note(m_eadResult);
                    values = eadByCategories(m_eadResult, categories);
                    return true;
                });
    return 0;
}

// ---- Equivalent annual damage by reach ----------------------------------------------------------

EquivByCategoriesAndReaches::EquivByCategoriesAndReaches(std::string_view planName) : CategoryColumnReport(-2, 4)
{
    setPlanName(planName);
}

int EquivByCategoriesAndReaches::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> categories = startRun(reader);
    // Must be set before addStreamRows, whose callback looks results up by plan id and not by
    // name.
    m_planIdOfName = reader.planIdByName(m_planName);
    addStreamRows(reader, categories.size() + 1,
                  [&](const ListEntry&, const ReachEntry& reach, std::vector<double>& values, RowMark& mark) {
                      if (reader.readEquivalent(m_equivResult, m_planIdOfName, reach.id) != 0) return false;
                      mark.note(m_equivResult);
                      // A category the result holds no value for is missing, and so is every
                      // total that includes it.
                      values = equivalentByCategories(m_equivResult, categories);
                      return true;
                  });
    return 0;
}

// ---- Equivalent annual damage by plan -----------------------------------------------------------

EquivByCategoriesAndPlans::EquivByCategoriesAndPlans() : CategoryColumnReport(0, 2) {}

int EquivByCategoriesAndPlans::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> categories = startRun(reader);
    const std::vector<ReachEntry> reaches = reader.everyReach(StudyResultReader::kCurrentOrder);
    addPlanRows(reader, reader.plans(), reaches, categories.size() + 1,
                [&](const ListEntry& plan, const ReachEntry& reach, std::vector<double>& values, RowMark& mark) {
                    if (reader.readEquivalent(m_equivResult, plan.id, reach.id) != 0) return false;
                    mark.note(m_equivResult);
                    values = equivalentByCategories(m_equivResult, categories);
                    return true;
                });
    return 0;
}
