/*
 * Builds one row per plan and year, or per plan, by reading stored results back reach by reach. A
 * row's reach loop ends early at the first reach whose result cannot be read or is not current.
 * The result object is a member reused by every read, so a row's date comes from the last reach
 * its loop read. The rows are cleared before the walk and rewound after it.
 */
#include "DataManagementSummaries.h"

#include "DbfFileZbDataManager.h"
#include "RowMark.h"
#include "StudyResultReader.h"

namespace {

ResultTextReport::Cell uncertaintyItem(bool used)
{
    if (!used) return std::nullopt;
    return std::string(EADDataManagementSummary::kUncertaintyMark);
}

} // namespace

EADDataManagementSummary::EADDataManagementSummary() : ResultTextReport(0, 5) {}

int EADDataManagementSummary::run()
{
    clearStatus();
    bindStudyLists();
    clearRows();
    StudyResultReader reader;
    const std::vector<ListEntry> years = reader.years();
    const std::vector<ReachEntry> reaches = reader.everyReach(DbfFileZbDataManager::kOrderName);
    for (const ListEntry& plan : reader.plans()) {
        for (const ListEntry& year : years) {
            // Without reaches the loop below never runs, and the result object could still hold an
            // earlier row's data; starting as missing keeps that out of the row.
            bool missing = reaches.empty();
            RowMark changed(reader.currency());
            for (const ReachEntry& reach : reaches) {
                if (reader.readEad(m_eadResult, plan.name, year.name, reach.streamName, reach.name) != 0) {
                    missing = true;
                    break;
                }
                // One such result settles the '+', so the remaining reaches are not read and the
                // date shown is this reach's.
                if (changed.note(m_eadResult)) break;
            }
            Row row{plan.name, plan.description, year.name};
            if (missing) {
                row.push_back(missingText());
                // The null keeps the row at five items, so positions stay the same in both
                // branches.
                row.push_back(std::nullopt);
            } else {
                std::string date;
                // The getter cuts the date to its width; it has nothing else to tell.
                static_cast<void>(m_eadResult.getDate(date));
                row.push_back((changed.marked() ? "+" : "") + date);
                row.push_back(uncertaintyItem(m_eadResult.getUseUncertainty() > 0));
            }
            addRow(std::move(row));
        }
    }
    rewind();
    return 0;
}

EquivDataManagementSummary::EquivDataManagementSummary() : ResultTextReport(0, 4) {}

int EquivDataManagementSummary::run()
{
    clearStatus();
    bindStudyLists();
    clearRows();
    StudyResultReader reader;
    const std::vector<ListEntry> years = reader.years();
    const std::vector<ReachEntry> reaches = reader.everyReach(DbfFileZbDataManager::kOrderName);
    for (const ListEntry& plan : reader.plans()) {
        // The uncertainty of the plan's expected annual damage at its first year and reach;
        // none known when that result is absent.
        bool uncertainty = false;
        // The emptiness tests must come first, since front() on an empty vector is undefined.
        if (!reaches.empty() && !years.empty() &&
            reader.readEad(m_eadResult, plan.name, years.front().name, reaches.front().streamName,
                           reaches.front().name) == 0)
            uncertainty = m_eadResult.getUseUncertainty() > 0;
        bool missing = reaches.empty();
        RowMark changed(reader.currency());
        for (const ReachEntry& reach : reaches) {
            // Equivalent results are looked up by plan and reach id, whereas the expected annual
            // damage above is found by names.
            if (reader.readEquivalent(m_equivResult, plan.id, reach.id) != 0) {
                missing = true;
                break;
            }
            if (changed.note(m_equivResult)) break;
        }
        Row row{plan.name, plan.description};
        if (missing) {
            row.push_back(missingText());
            row.push_back(std::nullopt);
        } else {
            row.push_back((changed.marked() ? "+" : "") + m_equivResult.getDate());
            row.push_back(uncertaintyItem(uncertainty));
        }
        addRow(std::move(row));
    }
    rewind();
    return 0;
}
