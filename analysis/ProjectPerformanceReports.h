#pragma once
// The project performance the expected-annual-damage computation stored for each damage reach:
// one plan and year by reach (ProjectPerformance), and every plan for one year by plan, stream
// and reach (ProjectPerformanceFullReport).
//
// Items of a row (16): -2 stream name on the stream's first row (full report: plan name on the
// plan's first row), -1 stream description on the stream's first row (full report: stream name
// on the stream's first row within the plan), 0 reach name ('+' in front while its result is not
// current, or while it measures against a Without result that is not: see RowMark and
// WithoutTargetStage), 1 reach description, 2 target stage "%10.2f % 3s" with the levee marker
// ("\t " or, in the full report, "\t  " without a levee, "\tL" for a levee without geotechnical
// failure rows, "\tg" for one with them), 3 median and 4 expected annual exceedance probability
// of the target stage, 5 to 7 long-term risk of the three periods, 8 to 13 conditional
// non-exceedance probability of the six events, all "%8.4f"; "*****" for a missing value.

#include "ResultTextReport.h"

#include <string_view>

struct ReachEntry;
class RowMark;
class StudyResultReader;
class WithoutTargetStage;

class ProjectPerformance : public ResultTextReport {
public:
    ProjectPerformance(std::string_view planName, std::string_view yearText);
    int run() override;

protected:
    // Without a plan name: the full report.
    explicit ProjectPerformance(std::string_view yearText);
    // The values of one reach of a plan, read through the run's reader; fullReport takes the
    // periods and events the result holds among the first three and six, instead of requiring
    // exactly three and six. The row's mark notes its result and whether its target stage was taken
    // from a Without result that is not current.
    void appendValues(StudyResultReader& reader, Row& row, RowMark& mark, WithoutTargetStage& stages,
                      const std::string& plan, const std::string& streamName, const ReachEntry& reach,
                      bool fullReport);
};

class ProjectPerformanceFullReport : public ProjectPerformance {
public:
    explicit ProjectPerformanceFullReport(std::string_view yearText);
    int run() override;
};
