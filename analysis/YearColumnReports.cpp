/*
 * Builds text tables of stored study results, with one value column per analysis year, in three
 * forms: damage by reach, damage by plan and target stage by reach. A run first calls startRun,
 * which resets the report and fixes the year columns, then reads results through a
 * StudyResultReader, adds one formatted row at a time and ends by rewinding. The order of the
 * years returned by startRun is the column order, so values must be pushed in that order after the
 * leading labels. While a row is filled, a RowMark gathers whether its results are current, and
 * the row is marked only after addRow has given its index.
 */
#include "YearColumnReports.h"

#include "DamageReachList.h"
#include "RowMark.h"
#include "Study.h"
#include "StudyResultReader.h"
#include "WithoutTargetStage.h"

namespace {

// Doubles as the value printed for an absent result and as a state that is tested by exact
// comparison, so it must be assigned and never reached by arithmetic.
constexpr double kMissing = -901.0;
constexpr const char* kYearFormat = "%10.2f";

} // namespace

YearColumnReport::YearColumnReport(int firstItem, int leadingItems, bool wrapAfterLast)
    : ResultTextReport(firstItem, leadingItems, wrapAfterLast), m_leadingItems(leadingItems)
{
}

std::vector<ListEntry> YearColumnReport::startRun(StudyResultReader& reader)
{
    clearStatus();
    bindStudyLists();
    std::vector<ListEntry> years = reader.years();
    m_yearCount = static_cast<int>(years.size());
    // With four leading labels and three years this gives seven columns; a row must hold that many
    // items.
    m_columnCount = m_leadingItems + m_yearCount;
    clearRows();
    return years;
}

// ---- By reach ---------------------------------------------------------------------------------

EADByReachesAndYears::EADByReachesAndYears(std::string_view planName) : YearColumnReport(-2, 4)
{
    setPlanName(planName);
}

int EADByReachesAndYears::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> years = startRun(reader);
    const std::size_t n = years.size();
    for (const StreamGroup& group : reader.streamGroups(DbfFileZbDataManager::kOrderName)) {
        std::vector<double> sums(n, 0.0);
        // Kept apart from the sums, so that reaches read after a missing one cannot turn the
        // year's total back into a number.
        std::vector<bool> missing(n, false);
        RowMark streamMark(reader.currency());
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row row{group.stream.name, group.stream.description, reach.name, reach.description};
            // The stream's labels stand only on its first row; the blanks keep the later items in
            // their columns.
            if (!firstRow) row[0] = row[1] = std::string();
            firstRow = false;
            // One mark serves the whole row, so a single year's result can mark it.
            RowMark mark(reader.currency());
            for (std::size_t y = 0; y < n; ++y) {
                double value = kMissing;
                if (reader.readEad(m_eadResult, m_planName, years[y].name, group.stream.name, reach.name) != 0) {
                    missing[y] = true;
                } else {
                    mark.note(m_eadResult);
                    value = eadTotal(m_eadResult);
                    sums[y] += value;
                }
                row.push_back(formatValue(kYearFormat, value));
            }
            const int index = addRow(std::move(row));
            if (mark.marked()) markChangedRow(index);
            streamMark.noteRow(mark);
        }
        // The stream's total row; a stream without reaches has only this row, which then
        // carries the stream's name as well.
        Row total{firstRow ? group.stream.name : std::string(), "Total for stream: " + group.stream.name,
                  std::string(), std::string()};
        // Reaches of 10.00 and 5.00 total 15.00, but if either is missing the year's total is
        // missing too. A stream without reaches totals 0.00.
        for (std::size_t y = 0; y < n; ++y) total.push_back(formatValue(kYearFormat, missing[y] ? kMissing : sums[y]));
        const int index = addRow(std::move(total));
        if (streamMark.marked()) markTotalRow(index);
    }
    rewind();
    return 0;
}

// ---- By plan ----------------------------------------------------------------------------------

// After its last year value the report answers null until the next row.
EADByPlansAndYears::EADByPlansAndYears() : YearColumnReport(0, 2, false) {}

int EADByPlansAndYears::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> years = startRun(reader);
    const std::vector<ReachEntry> reaches = reader.everyReach(StudyResultReader::kCurrentOrder);
    for (const ListEntry& plan : reader.plans()) {
        Row row{plan.name, plan.description};
        RowMark mark(reader.currency());
        for (const ListEntry& year : years) {
            // Stays 0.00 when the study has no reaches; only a failed read makes it missing.
            double sum = 0.0;
            // Every reach's result is noted, also past one that is missing: the row's mark does not
            // hang on the order the reaches are read in.
            for (const ReachEntry& reach : reaches) {
                if (reader.readEad(m_eadResult, plan.name, year.name, reach.streamName, reach.name) != 0) {
                    sum = kMissing;
                    continue;
                }
                mark.note(m_eadResult);
                // Once missing, the sum stays so: reads of 12.5, missing and 3 end as missing,
                // while the third result still counts for the mark.
                if (sum != kMissing) sum += eadTotal(m_eadResult);
            }
            row.push_back(formatValue(kYearFormat, sum));
        }
        const int index = addRow(std::move(row));
        if (mark.marked()) markChangedRow(index);
    }
    rewind();
    return 0;
}

// ---- Target stage -----------------------------------------------------------------------------

TargetStageReport::TargetStageReport(std::string_view planName) : YearColumnReport(-2, 4) { setPlanName(planName); }

int TargetStageReport::run()
{
    StudyResultReader reader;
    const std::vector<ListEntry> years = startRun(reader);
    WithoutTargetStage stages(getStudy());
    // A stream without reaches adds no row here, as there is no total row.
    for (const StreamGroup& group : reader.streamGroups(DamageReachList::kOrderStreamStation)) {
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row row{group.stream.name, group.stream.description, reach.name, reach.description};
            if (!firstRow) row[0] = row[1] = std::string();
            firstRow = false;
            RowMark mark(reader.currency());
            for (const ListEntry& year : years) {
                double value = kMissing;
                if (reader.readEad(m_eadResult, m_planName, year.name, group.stream.name, reach.name) == 0) {
                    // The stage is shown as stored either way.
                    mark.note(m_eadResult);
                    // Asked only when the plan's own result was read, so a missing value does not
                    // mark the row.
                    mark.noteOutOfDate(
                        stages.measuredAgainstStaleWithout(m_planName, year.name, group.stream.name, reach.name));
                    value = m_eadResult.getTargetStage();
                }
                row.push_back(formatValue(kYearFormat, value));
            }
            const int index = addRow(std::move(row));
            if (mark.marked()) markChangedRow(index);
        }
    }
    rewind();
    return 0;
}
