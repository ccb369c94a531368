/*
 * Turns a report number and a list of names into a finished report. Each of the two public
 * factories finds its number in a switch that checks the argument count before it constructs the
 * report, then hands the report to runReport, which binds the study lists when asked, runs it and
 * keeps it only if the run answered 0. Null therefore stands alike for an unknown number, too few
 * arguments, a failed run and a lack of memory, and the caller can't tell them apart. The caller
 * owns the report it gets.
 */
#include "ResultReportFactories.h"

#include "CategoryColumnReports.h"
#include "DamageReducedReports.h"
#include "DataManagementSummaries.h"
#include "ProjectPerformanceReports.h"
#include "ReachResultReports.h"
#include "YearColumnReports.h"

#include <new>

namespace {

// The report run; handed out only when its run answered 0.
std::unique_ptr<QueryObject> runReport(std::unique_ptr<QueryObject> report, bool bind)
{
    // The make functions answer null for a number or argument list they can't serve; it passes
    // through here, so the factories need no test of their own.
    if (report == nullptr) return nullptr;
    if (bind) report->bindStudyLists();
    // On any other answer the unique_ptr destroys the report as the function returns, so a partly
    // built one never gets out.
    if (report->run() != 0) return nullptr;
    return report;
}

// The argument at the place, or none when the caller gave fewer.
const std::string* argument(const std::vector<std::string>& args, std::size_t place)
{
    // The pointer aims into the caller's vector and is good only while that vector lives
    // unchanged. Places count from 0: with two arguments, place 1 gives the second and place 2
    // gives null.
    return place < args.size() ? &args[place] : nullptr;
}

// The count is a minimum; arguments beyond it are ignored.
bool hasArguments(const std::vector<std::string>& args, std::size_t count) { return args.size() >= count; }

// The report of an expected-annual-damage number with its arguments; none for a number not in
// the table or too few arguments.
std::unique_ptr<QueryObject> makeEadReport(int number, const std::vector<std::string>& args)
{
    // Dereferences four places without a test, so call it only after hasArguments(args, 4) has
    // passed: with three arguments, place 3 would be a null pointer. Being a lambda, it reads
    // nothing until a case calls it.
    auto reach = [&args]() {
        return ReachSelection{*argument(args, 0), *argument(args, 1), *argument(args, 2), *argument(args, 3)};
    };
    switch (number) {
    // Both numbers give the same report.
    case 2:
    case 17:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<EADReachSummary>(reach());
    case 4:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<EADByCategoriesAndPlans>(args[0]);
    case 5:
        if (!hasArguments(args, 2)) return nullptr;
        return std::make_unique<EADByCategoriesAndReaches>(args[0], args[1]);
    case 7: return std::make_unique<EADByPlansAndYears>();
    case 8:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<EADByReachesAndYears>(args[0]);
    case 9: return std::make_unique<EADDataManagementSummary>();
    case 10:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<EADDistributionForDamageReach>(reach());
    case 18:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<EADReducedByPlans>(args[0]);
    case 19:
        if (!hasArguments(args, 2)) return nullptr;
        return std::make_unique<EADReducedByReaches>(args[0], args[1]);
    case 21:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<MonteCarloAnalysisSummary>(reach());
    case 22:
        if (!hasArguments(args, 2)) return nullptr;
        return std::make_unique<ProjectPerformance>(args[0], args[1]);
    case 23:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<ProjectPerformanceFullReport>(args[0]);
    // Numbers 24 to 26 construct one class; the constant passed first tells it which of its three
    // variants to make.
    case 24:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<ReachCalculationReport>(ReachCalculationReport::kDamageReduced, reach());
    case 25:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<ReachCalculationReport>(ReachCalculationReport::kDischarge, reach());
    case 26:
        if (!hasArguments(args, 4)) return nullptr;
        return std::make_unique<ReachCalculationReport>(ReachCalculationReport::kStage, reach());
    case 29:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<TargetStageReport>(args[0]);
    default: return nullptr;
    }
}

// Shares no number with makeEadReport, so a number handed to the wrong factory gives null and not
// some other report.
std::unique_ptr<QueryObject> makeEquivalentReport(int number, const std::vector<std::string>& args)
{
    switch (number) {
    case 11: return std::make_unique<EquivByPlans>();
    case 12:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<EquivByReaches>(args[0]);
    case 13: return std::make_unique<EquivByCategoriesAndPlans>();
    case 15:
        if (!hasArguments(args, 1)) return nullptr;
        return std::make_unique<EquivByCategoriesAndReaches>(args[0]);
    case 16: return std::make_unique<EquivDataManagementSummary>();
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<QueryObject> QueryObject::createReport(int number, const std::vector<std::string>& args)
{
    // Covers the construction as well as the run. Only a lack of memory becomes null; other
    // exceptions go on to the caller.
    try {
        return runReport(makeEadReport(number, args), true);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<QueryObject> createEquivalentResultsReport(int number, const std::vector<std::string>& args)
{
    try {
        // These reports bind the study's managers themselves.
        return runReport(makeEquivalentReport(number, args), false);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
