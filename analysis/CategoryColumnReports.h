#pragma once
// The result reports with one value column per damage category and a last column with the
// total: expected annual damage of one plan and year by damage reach
// (EADByCategoriesAndReaches) and of every plan for one year summed over every reach
// (EADByCategoriesAndPlans); equivalent annual damage of one plan by reach
// (EquivByCategoriesAndReaches) and of every plan summed over every reach
// (EquivByCategoriesAndPlans). The columns follow the damage categories in name order and every
// value is placed under its own category by id. Values are printed "%12.2f"; a missing one
// reads "*****", and so does every total that includes one; a present result that holds no value
// for a category reads "*****" there. A row behind which a result is not current (RowMark: also one
// that holds no value for a category of the study) reads '+' in front of its first label; a stream's
// total row reads '+' in front of its first item while a reach row it sums is marked, and "*****" in
// every value column while a reach of the stream has no result.
//
// Items of a row: by reach -2 stream name, -1 stream description ("Total for stream: <name>"
// on the stream's total row), 0 reach name, 1 reach description; by plan 0 plan name, 1 plan
// description; then one value per category and the total.

#include "ResultTextReport.h"

#include <functional>
#include <string_view>
#include <vector>

class RowMark;
class StudyResultReader;
struct ListEntry;
struct ReachEntry;
struct StreamGroup;

class CategoryColumnReport : public ResultTextReport {
public:
    // The damage categories of the study + 1 (the total).
    int getValueColumnCount() const { return m_valueColumns; }

protected:
    CategoryColumnReport(int firstItem, int leadingItems);
    // The categories of the study in name order; the column count follows them.
    std::vector<ListEntry> startRun(StudyResultReader& reader);

    // Reads the values of one result into values (one per category and the total), noting the
    // result read in the row's mark; false when there is no result.
    using ReadValues = std::function<bool(const ListEntry& owner, const ReachEntry& reach, std::vector<double>& values,
                                          RowMark& mark)>;
    // A row per reach of each stream (owner: the stream), then the stream's total row, marked while
    // a reach row it sums is and without a figure while a reach has no result.
    void addStreamRows(StudyResultReader& reader, std::size_t columns, const ReadValues& read);
    // A row per plan with its values summed over the reaches; every value missing when a reach
    // has no result.
    void addPlanRows(StudyResultReader& reader, const std::vector<ListEntry>& plans,
                     const std::vector<ReachEntry>& reaches, std::size_t columns, const ReadValues& read);

    int m_leadingItems;
    int m_valueColumns = 1;
};

class EADByCategoriesAndReaches : public CategoryColumnReport {
public:
    EADByCategoriesAndReaches(std::string_view planName, std::string_view yearText);
    int run() override;
};

class EADByCategoriesAndPlans : public CategoryColumnReport {
public:
    explicit EADByCategoriesAndPlans(std::string_view yearText);
    int run() override;
};

class EquivByCategoriesAndReaches : public CategoryColumnReport {
public:
    explicit EquivByCategoriesAndReaches(std::string_view planName);
    int run() override;
    // The plan list's id of the plan name, -1 when there is none (known after run).
    int getPlanId() const { return m_planIdOfName; }

private:
    int m_planIdOfName = -1;
};

class EquivByCategoriesAndPlans : public CategoryColumnReport {
public:
    EquivByCategoriesAndPlans();
    int run() override;
};
