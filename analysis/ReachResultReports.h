#pragma once
// The tables the expected-annual-damage computation stored for one plan, analysis year, stream
// and damage reach, one row per calculation ordinate (whose values come from the row of the
// average-function table it points to):
//   ReachCalculationReport   kind 0: probability "%8.5f", discharge "%12.4f"; kind 1: probability,
//                            stage; kind 2: probability, without-project damage, plan damage,
//                            damage reduced (each "%12.4f")
//   EADReachSummary          probability "%8.5f", stage, discharge, the damage of each category of
//                            the study (placed by id) and the total, each "%10.2f"
//   EADDistributionForDamageReach  probability "%8.4f", without-project damage, plan damage,
//                            damage reduced, each "%12.2f"
//   MonteCarloAnalysisSummary  simulations "%i", mean and standard deviation "%f" of expected
//                            annual damage, one row per row of the statistics table
// The discharge is the regulated flow when the frequency function assigned to the reach has an
// inflow-outflow transform, else the flow. A result that is not current (ResultCurrency: marked
// invalid or out of date, or holding no value for a damage category of the study) gives the notice
// "The data used in the calculations for this report have changed.  Recompute EAD." and "+  " in
// front of the first item of every row.
//
// run answers 41 when a result is missing (62 for the without-project result of
// EADDistributionForDamageReach), 45 when the study has no damage category (EADReachSummary),
// 17 when the average-function table is empty.

#include "ResultTextReport.h"

#include <string_view>

// The four names every report of one reach is selected by.
struct ReachSelection {
    std::string_view plan;
    std::string_view year;
    std::string_view stream;
    std::string_view reach;
};

class ReachResultReport : public ResultTextReport {
public:
    // 1 after the notice: every first item begins with "+  ".
    int getChangedMark() const { return m_changedMark; }

protected:
    ReachResultReport(const ReachSelection& names, int itemsPerRow, bool wrapAfterLast = true);
    void startRun();
    // The result of the names for the plan given into the result: 0 or 41; a result that is not
    // current shows the notice (once per report) and sets the changed mark.
    int readResult(EADResult& result, const std::string& plan);
    // Whether the frequency function assigned to the names has an inflow-outflow transform.
    bool hasTransform();
    // "+  " in front of the first item of every row when the changed mark is set.
    void applyChangedMark();

    int m_changedMark = 0;
    bool m_noticeShown = false;
};

class ReachCalculationReport : public ReachResultReport {
public:
    enum Kind : int { kDischarge = 0, kStage = 1, kDamageReduced = 2 };
    ReachCalculationReport(int kind, const ReachSelection& names);
    int run() override;
    int getKind() const { return m_kind; }

private:
    int m_kind;
};

class EADReachSummary : public ReachResultReport {
public:
    explicit EADReachSummary(const ReachSelection& names);
    int run() override;
};

class EADDistributionForDamageReach : public ReachResultReport {
public:
    explicit EADDistributionForDamageReach(const ReachSelection& names);
    int run() override;
};

class MonteCarloAnalysisSummary : public ReachResultReport {
public:
    explicit MonteCarloAnalysisSummary(const ReachSelection& names);
    int run() override;
};
