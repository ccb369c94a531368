#pragma once
// The result reports with one value column per analysis year: expected annual damage of one
// plan by damage reach and year (EADByReachesAndYears), of every plan by year summed over every
// reach (EADByPlansAndYears), and the target stage of one plan by reach and year
// (TargetStageReport). Values are printed "%10.2f"; a missing one reads "*****". A row behind
// which a result is not current reads '+' in front of its first label, and so does a target stage
// row whose plan took a stage from a Without result that is not current (RowMark); a stream's total
// row reads '+' in front of its first item while a reach row it sums is marked.
//
// Items of a row: by reach -2 stream name (the stream's first row), -1 stream description
// ("Total for stream: <name>" on the stream's total row), 0 reach name, 1 reach description,
// then the years; by plan 0 plan name, 1 plan description, then the years.

#include "ResultTextReport.h"

#include <string>
#include <string_view>

class StudyResultReader;
struct ListEntry;

class YearColumnReport : public ResultTextReport {
public:
    int getYearCount() const { return m_yearCount; }

protected:
    // leadingItems: the items of a row before its first year value.
    YearColumnReport(int firstItem, int leadingItems, bool wrapAfterLast = true);
    // The years of the study in name order; the column count follows them.
    std::vector<ListEntry> startRun(StudyResultReader& reader);

    int m_leadingItems;
};

class EADByReachesAndYears : public YearColumnReport {
public:
    explicit EADByReachesAndYears(std::string_view planName);
    int run() override;
};

class EADByPlansAndYears : public YearColumnReport {
public:
    EADByPlansAndYears();
    int run() override;
};

class TargetStageReport : public YearColumnReport {
public:
    explicit TargetStageReport(std::string_view planName);
    int run() override;
};
