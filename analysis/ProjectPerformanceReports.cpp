/*
 * Builds one row per damage reach from the stored expected-annual-damage results. Both runs clear
 * the report, bind the study lists and walk the stream groups, and the full report wraps that walk
 * in one over the plans. A run writes the four name cells, then appendValues adds twelve value
 * cells, which makes the 16 items counted from -2. What appendValues notes in the row's mark is
 * applied after addRow, because markChangedRow needs the index that addRow returns.
 */
#include "ProjectPerformanceReports.h"

#include "DbfFileZbDataManager.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "NumberConversion.h"
#include "RowMark.h"
#include "Study.h"
#include "StudyResultReader.h"
#include "WithoutTargetStage.h"

#include <cstdio>

namespace {

constexpr double kMissing = -901.0;
constexpr const char* kProbabilityFormat = "%8.4f";

// A missing stage has two readings: with a missing median there is nothing to show, but with a
// stored median the cell says "levee". For stage 12.5 and marker "\tL" the text is "     12.50", a
// blank, one padding blank, then the tab and the L.
std::string targetStageItem(double stage, double median, const char* marker)
{
    if (stage == kMissing) return median == kMissing ? ResultTextReport::missingText() : std::string("levee");
    char text[16];
    // The stage in ten places, a blank, the marker right-aligned in three.
    std::snprintf(text, sizeof text, " %3s", marker);
    return numconv::format("%10.2f", stage) + text;
}

// Entry k of a stored table of count entries; missing beyond them.
double entry(const std::vector<double>& table, int count, int k)
{
    // The count and the vector come as separate values, so k must lie within both before the table
    // is read.
    if (k >= count || static_cast<std::size_t>(k) >= table.size()) return kMissing;
    return table[static_cast<std::size_t>(k)];
}

} // namespace

ProjectPerformance::ProjectPerformance(std::string_view planName, std::string_view yearText)
    : ResultTextReport(-2, 16)
{
    setPlanName(planName);
    setYearText(yearText);
}

// The plan name stays empty here; the full report hands each plan's name to appendValues instead.
ProjectPerformance::ProjectPerformance(std::string_view yearText) : ResultTextReport(-2, 16) { setYearText(yearText); }

void ProjectPerformance::appendValues(StudyResultReader& reader, Row& row, RowMark& mark, WithoutTargetStage& stages,
                                      const std::string& plan, const std::string& streamName, const ReachEntry& reach,
                                      bool fullReport)
{
    const char* marker = fullReport ? "\t  " : "\t ";
    double values[12];
    // When no result can be read, these values stay, and the row still appears with its names and
    // missing values.
    for (double& value : values) value = kMissing;
    if (reader.readEad(m_eadResult, plan, m_yearText, streamName, reach.name) == 0) {
        // The figures are shown as stored either way.
        mark.note(m_eadResult);
        mark.noteOutOfDate(stages.measuredAgainstStaleWithout(plan, m_yearText, streamName, reach.name));
        if (LeveeAssignManager* levees = reader.levees()) {
            Levee levee;
            if (levees->readAssignedByNames(levee, plan, m_yearText, streamName, reach.name, "") == 0)
                marker = levee.getGeotechRowCount() > 0 ? "\tg" : "\tL";
        }
        values[0] = m_eadResult.getTargetStage();
        values[1] = m_eadResult.getTargetAepMedian();
        values[2] = m_eadResult.getTargetAepMean();
        const int periods = m_eadResult.getRiskCount();
        const int events = m_eadResult.getEventCount();
        for (int k = 0; k < 3; ++k) {
            // With two stored periods the full report shows both and a missing third, while the
            // single-plan report passes 0.0 for all three, not the missing value.
            if (fullReport) values[3 + k] = entry(m_eadResult.riskProbabilities(), periods, k);
            else values[3 + k] = periods == 3 ? entry(m_eadResult.riskProbabilities(), periods, k) : 0.0;
        }
        for (int k = 0; k < 6; ++k) {
            // Same rule for the events: five stored ones give five values and one missing in the
            // full report, but six zeros in the other.
            if (fullReport) values[6 + k] = entry(m_eadResult.probNotExceeded(), events, k);
            else values[6 + k] = events == 6 ? entry(m_eadResult.probNotExceeded(), events, k) : 0.0;
        }
    }
    // The median serves twice: here it decides the text of a missing stage, and below it is the
    // first probability cell.
    row.push_back(targetStageItem(values[0], values[1], marker));
    for (int k = 1; k < 12; ++k) row.push_back(formatValue(kProbabilityFormat, values[k]));
}

int ProjectPerformance::run()
{
    clearStatus();
    bindStudyLists();
    clearRows();
    StudyResultReader reader;
    WithoutTargetStage stages(getStudy());
    for (const StreamGroup& group : reader.streamGroups(DbfFileZbDataManager::kOrderName)) {
        bool firstRow = true;
        for (const ReachEntry& reach : group.reaches) {
            Row row{firstRow ? group.stream.name : std::string(), firstRow ? group.stream.description : std::string(),
                    reach.name, reach.description};
            firstRow = false;
            // A fresh mark for each reach keeps one reach's state off the rows that follow.
            RowMark mark(reader.currency());
            appendValues(reader, row, mark, stages, m_planName, group.stream.name, reach, false);
            const int index = addRow(std::move(row));
            if (mark.marked()) markChangedRow(index);
        }
    }
    rewind();
    return 0;
}

ProjectPerformanceFullReport::ProjectPerformanceFullReport(std::string_view yearText) : ProjectPerformance(yearText) {}

int ProjectPerformanceFullReport::run()
{
    clearStatus();
    bindStudyLists();
    clearRows();
    StudyResultReader reader;
    WithoutTargetStage stages(getStudy());
    // The groups are read once, before the plan loop, and serve every plan.
    const std::vector<StreamGroup> groups = reader.streamGroups(DbfFileZbDataManager::kOrderName);
    for (const ListEntry& plan : reader.plans()) {
        bool firstOfPlan = true;
        for (const StreamGroup& group : groups) {
            bool firstOfStream = true;
            for (const ReachEntry& reach : group.reaches) {
                Row row{firstOfPlan ? plan.name : std::string(), firstOfStream ? group.stream.name : std::string(),
                        reach.name, reach.description};
                // The flags fall only when a reach gets its row, so a plan whose first stream has
                // no reaches still shows its name on its first actual row.
                firstOfPlan = false;
                firstOfStream = false;
                RowMark mark(reader.currency());
                appendValues(reader, row, mark, stages, plan.name, group.stream.name, reach, true);
                const int index = addRow(std::move(row));
                if (mark.marked()) markChangedRow(index);
            }
        }
    }
    rewind();
    return 0;
}
