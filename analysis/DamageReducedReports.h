#pragma once
// The result reports that set a plan's damage beside the damage of the without-project plan:
// expected annual damage of one plan and year by damage reach (EADReducedByReaches) and of every
// plan for one year summed over every reach (EADReducedByPlans); equivalent annual damage of one
// plan by reach (EquivByReaches) and of every plan summed over every reach (EquivByPlans).
//
// Items of a row: by reach -2 stream name, -1 stream description ("Total for stream: <name>" on
// the stream's total row); 0 reach or plan name, 1 its description; 2 without-project damage,
// 3 plan damage, 4 damage reduced (without-project minus plan), 5 to 7 the damage reduced
// exceeded with probability 0.75, 0.50 and 0.25. Values are printed "%12.2f"; a missing one
// reads "*****", and items 4 to 7 read "*****" whenever item 3 does. A row reads '+' in front of its
// first label while a result it reads or sums, the plan's or the without-project plan's, is not
// current (RowMark); a stream's total row reads '+' in front of its first item while a reach row it
// sums is marked.
//
// A run answers 62 when a without-project result the report needs is missing.

#include "ResultTextReport.h"

#include <string_view>

class RowMark;

class DamageReducedReport : public ResultTextReport {
public:
    // One row's values: without-project damage, plan damage, damage reduced and its three
    // distribution points.
    struct Values {
        double without = 0.0;
        double plan = 0.0;
        double reduced = 0.0;
        double points[3] = {0.0, 0.0, 0.0};
    };

protected:
    explicit DamageReducedReport(int firstItem);
    void startRun();
    // The row's labels followed by its six values, '+' in front of its label while the mark says so.
    void addValuesRow(Row labels, const Values& values, const RowMark& mark);
    // A stream's total row, '+' in front of its first item while a reach row it sums is marked.
    void addTotalRow(Row labels, const Values& values, const RowMark& mark);

private:
    int addValues(Row labels, const Values& values);
};

class EADReducedByReaches : public DamageReducedReport {
public:
    EADReducedByReaches(std::string_view planName, std::string_view yearText);
    int run() override;
};

class EADReducedByPlans : public DamageReducedReport {
public:
    explicit EADReducedByPlans(std::string_view yearText);
    int run() override;
};

class EquivByReaches : public DamageReducedReport {
public:
    explicit EquivByReaches(std::string_view planName);
    int run() override;
};

class EquivByPlans : public DamageReducedReport {
public:
    EquivByPlans();
    int run() override;
};
