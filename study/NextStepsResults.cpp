// The lines for expected and equivalent annual damage: the eadrun and eqadrun steps with the
// options the results keep, the "Without" plan's results a target stage is taken from, and the
// sets that compute every plan and year one way where uncertainty was used in some and not others.

#include "NextSteps.h"
#include "NextStepsShared.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "NumberConversion.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "WithoutTargetStage.h"

#include <algorithm>
#include <optional>
#include <utility>

using next_steps_detail::everyReach;

namespace {

// The first reach's stored result of the plan and year, in id order, that reads: none when no
// reach has one.
std::optional<EADResult> firstStoredResult(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results || !reaches || plan.empty() || year.empty()) return std::nullopt;
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId)) {
        EADResult result;
        if (results->getResultByNamesDirect(result, plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                            trimmedTrailingBlanks(reach.getName()), "") == 0)
            return result;
    }
    return std::nullopt;
}

std::string withoutPlanName()
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? trimmedTrailingBlanks(study->mp_studyParameters->getWithoutPlanName())
                                              : std::string();
}

// True when some damage reach where the plan takes its target stage from the "Without" plan's
// result of the year (it has no levee there) lacks a valid and current one.
bool withoutTargetStageMissing(std::string_view plan, std::string_view year)
{
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    if (!study || !reaches) return false;
    WithoutTargetStage stages(study);
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId))
        if (stages.measuredAgainstStaleWithout(plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                               trimmedTrailingBlanks(reach.getName())))
            return true;
    return false;
}

// Equivalent annual damage is discounted between the analysis years: with fewer than two (the
// future year removed since the results were computed) there is nothing to discount between. The
// step that adds the future year; empty when the study has two or more.
std::string tooFewYears(StepAudience audience, std::string_view study)
{
    const std::vector<std::string> years = everyYear();
    if (years.size() > 1) return {};
    const bool console = audience == StepAudience::Console;
    return "The study has " + std::string(years.empty() ? "no analysis year" : "one analysis year, " + years.front()) +
           ", and equivalent annual damage is discounted between a base year and a future year: add the future year " +
           (console ? "(a Year_Name record through " + importCommand(study) +
                          ", or Configure > Analysis Years in the window program), compute the expected annual "
                          "damage of each plan in it with eadrun, then run eqadrun again."
                    : "in Configure > Analysis Years, compute the expected annual damage of each plan in it in "
                      "Evaluation > Expected Annual Damage by Plan and Year, then compute again.");
}

// The first analysis year whose expected-annual-damage results of the plan are not all there
// and valid; empty when there is none.
std::string firstIncompleteYear(std::string_view plan)
{
    Study* study = getStudy();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results) return {};
    for (const std::string& year : everyYear())
        if (!results->checkName(plan, year)) return year;
    return {};
}

// The window's target-stage entries of the options where either is not its default, between
// `open` and `close` ("event exceedance probability 0.02 and residual damage 3 percent"); empty
// where both are the defaults.
std::string windowTargetEntries(const EadRunOptions& options, std::string_view open, std::string_view between,
                                std::string_view close)
{
    if (options.event == EadRunOptions::kDefaultEvent && options.residual == EadRunOptions::kDefaultResidual)
        return {};
    return std::string(open) + "event exceedance probability " + numconv::shortest(options.event) +
           std::string(between) + "residual damage " + numconv::shortest(options.residual) + " percent" +
           std::string(close);
}

// How the stored expected-annual-damage results of a plan and year were computed: with
// uncertainty at some reach, without it at some reach.
struct UncertaintyUse {
    std::string plan;
    std::string year;
    bool with = false;
    bool without = false;
};

// For every analysis year of each plan, in the order given, how its stored results were computed;
// a plan and year without a stored result is left out.
std::vector<UncertaintyUse> uncertaintyUses(const std::vector<std::string>& plans)
{
    std::vector<UncertaintyUse> uses;
    Study* study = getStudy();
    DamageReachList* reaches = studyLinks().reachList();
    EadResultAssignManager* results = study ? study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results || !reaches) return uses;
    std::vector<std::pair<std::string, std::string>> streamsAndReaches;
    for (DamageReach& reach : everyReach(*reaches, DbfFileZbDataManager::kOrderId))
        streamsAndReaches.emplace_back(trimmedTrailingBlanks(reach.getStreamName()), trimmedTrailingBlanks(reach.getName()));
    for (const std::string& plan : plans) {
        for (const std::string& year : everyYear()) {
            UncertaintyUse use{plan, year};
            for (const auto& [stream, reach] : streamsAndReaches) {
                EADResult result;
                if (results->getResultByNamesDirect(result, plan, year, stream, reach, "") != 0) continue;
                (result.getUseUncertainty() != 0 ? use.with : use.without) = true;
            }
            if (use.with || use.without) uses.push_back(std::move(use));
        }
    }
    return uses;
}

// "plan Without, years 2020, 2040; plan Dam, year 2020": the plans and years that `chosen` picks.
std::string planYearsText(const std::vector<UncertaintyUse>& uses, bool (*chosen)(const UncertaintyUse&))
{
    std::string text;
    std::string plan;
    std::vector<std::string> years;
    const auto flush = [&]() {
        if (years.empty()) return;
        if (!text.empty()) text += "; ";
        text += "plan " + commandLine({plan}) + (years.size() == 1 ? ", year " : ", years ");
        for (std::size_t i = 0; i < years.size(); ++i) text += (i == 0 ? "" : ", ") + years[i];
        years.clear();
    };
    for (const UncertaintyUse& use : uses) {
        if (!chosen(use)) continue;
        if (use.plan != plan) flush();
        plan = use.plan;
        years.push_back(use.year);
    }
    flush();
    return text;
}

// The computations that make every plan and year of `uses` computed with uncertainty (`risk` 1) or
// without it (0), each with the event probability and residual its results keep: the eadrun
// commands, or the rows of the window's computation ("Without 2030 (event exceedance probability
// 0.02, residual damage 3 percent)").
std::vector<std::string> oneWaySteps(StepAudience audience, std::string_view study,
                                     const std::vector<UncertaintyUse>& uses, int risk)
{
    std::vector<std::string> steps;
    for (const UncertaintyUse& use : uses) {
        // Computed that way at every reach already.
        if (risk != 0 ? !use.without : !use.with) continue;
        EadRunOptions options = eadRunOptionsFor(use.plan, use.year, EadRunOptions{});
        options.risk = risk;
        if (audience == StepAudience::Console) {
            std::vector<std::string> command = {"eadrun", std::string(study), use.plan, use.year};
            for (const std::string& argument : options.arguments()) command.push_back(argument);
            steps.push_back(commandLine(command));
        } else {
            steps.push_back(use.plan + " " + use.year + windowTargetEntries(options, " (", ", ", ")"));
        }
    }
    return steps;
}

// The steps joined as the line prints them.
std::string joinedSteps(const std::vector<std::string>& steps)
{
    std::string text;
    for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
    return text;
}

// The set of computations that makes every plan and year of `uses` computed one way (oneWaySteps),
// and, after them, those of `behind`: the years of other plans, computed the other way, whose
// equivalent annual damage is measured against the "Without" plan's results the set computes
// again (`behindPlans` names them).
std::string computeAllOneWay(StepAudience audience, std::string_view study, const std::vector<UncertaintyUse>& uses,
                             int risk, const std::vector<UncertaintyUse>& behind = {},
                             const std::vector<std::string>& behindPlans = {})
{
    const std::vector<std::string> steps = oneWaySteps(audience, study, uses, risk);
    const std::vector<std::string> others = oneWaySteps(audience, study, behind, risk);
    std::string text = joinedSteps(steps);
    if (!others.empty())
        text += ", and also, for plan" + std::string(behindPlans.size() == 1 ? " " : "s ") + listed(behindPlans) +
                ", whose equivalent annual damage is measured against the results of plan " + withoutPlanName() +
                " that this set computes again, " + joinedSteps(others);
    if (audience == StepAudience::Console) return "run " + text;
    const std::size_t count = steps.size() + others.size();
    return "compute in Evaluation > Expected Annual Damage by Plan and Year " +
           std::string(count == 1 ? "the row " : "the rows ") + text + (others.empty() ? " with " : ", with ") +
           (count == 1 ? "its" : "their") + " Uncertainty box " + (risk != 0 ? "on" : "off");
}

// The plans other than `plan` with a stored equivalent annual damage at some reach, in name order:
// each is computed from the "Without" plan's expected annual damage (a plan's damage reduced is
// measured against it), so that a computation of the latter leaves them out of date.
std::vector<std::string> plansMeasuredAgainstWithout(std::string_view plan)
{
    std::vector<std::string> plans = plansWithEquivalentResults();
    std::erase(plans, std::string(plan));
    return plans;
}

// What follows the sets of computations of mixedUncertaintyStep: the equivalent annual damage of
// the plan computed again, and, where a set computes results of the "Without" plan (`withSet`, the
// set with uncertainty; `withoutSet`, the set without it), that of every other plan computed
// from them.
std::string equivalentsAfterTheSets(StepAudience audience, std::string_view study, std::string_view plan,
                                    bool withSet, bool withoutSet)
{
    const bool console = audience == StepAudience::Console;
    std::string text = console ? "Then run " + commandLine({"eqadrun", std::string(study), std::string(plan)})
                               : std::string("Then compute the equivalent annual damage again");
    const std::vector<std::string> others = withSet || withoutSet ? plansMeasuredAgainstWithout(plan)
                                                                  : std::vector<std::string>{};
    if (others.empty()) return text + ".";
    // The commands each end with a comma or a semicolon, as a user reads them to type them.
    std::string named;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::string separator = i == 0 ? "" : console || i + 1 < others.size() ? ", " : " and ";
        named += separator + (console ? commandLine({"eqadrun", std::string(study), others[i]}) : others[i]);
    }
    const bool both = withSet && withoutSet;
    const std::string which = both ? "either set" : withSet ? "the set with uncertainty" : "the set without it";
    text += console ? (both ? ", then " : "; after " + which + ", also ") + named
                    : std::string(both ? ", then" : "; after " + which + ", also") +
                          (others.size() == 1 ? " that of plan " : " that of plans ") + named;
    return text + "; " + (others.size() == 1 ? "its" : "their") +
           " equivalent annual damage is computed from the results of plan " + withoutPlanName() + " that " +
           (both ? "either set computes" : "set computes") + " again.";
}

// After an equivalent-annual-damage computation of the plan refused because the expected annual
// damage it takes was computed with uncertainty in some plans, years or reaches and without it in
// others: the line naming the plans and years each way (the plan's and the "Without" plan's) and
// the computations that would make them all one way or all the other, the choice left to the
// user; empty when the stored results agree.
std::string mixedUncertaintyStep(StepAudience audience, std::string_view study, std::string_view plan)
{
    const std::string without = withoutPlanName();
    Study* open = getStudy();
    if (without.empty() || !open || !open->mp_studyParameters) return {};
    // The "Without" plan first: the other plans take their target stage from its results.
    std::vector<std::string> plans = {without};
    if (open->mp_studyParameters->isWithoutPlan(std::string(plan)) <= 0) plans.emplace_back(plan);
    const std::vector<UncertaintyUse> uses = uncertaintyUses(plans);
    const auto withOnly = [](const UncertaintyUse& use) { return use.with && !use.without; };
    const auto withoutOnly = [](const UncertaintyUse& use) { return use.without && !use.with; };
    const auto both = [](const UncertaintyUse& use) { return use.with && use.without; };
    const std::string withText = planYearsText(uses, withOnly);
    const std::string withoutText = planYearsText(uses, withoutOnly);
    const std::string bothText = planYearsText(uses, both);
    // Nothing differs: the refusal had another cause.
    if (bothText.empty() && (withText.empty() || withoutText.empty())) return {};

    const bool console = audience == StepAudience::Console;
    std::string line = "Computed with uncertainty (" +
                       std::string(console ? "eadrun's compWithRisk 1" : "the Uncertainty box on") + "): " +
                       (withText.empty() ? std::string("none") : withText) + ". Without it (" +
                       (console ? "compWithRisk 0" : "the box off") + "): " +
                       (withoutText.empty() ? std::string("none") : withoutText) + ".";
    if (!bothText.empty()) line += " With it at some damage reaches and without it at others: " + bothText + ".";
    // Whether each set computes a result of the "Without" plan again.
    const auto computesWithout = [&](int risk) {
        return std::any_of(uses.begin(), uses.end(), [&](const UncertaintyUse& use) {
            return use.plan == without && (risk != 0 ? use.without : use.with);
        });
    };
    // A set that computes the "Without" plan's results again leaves the equivalent annual damage of
    // every plan measured against them to be computed again: the years of those plans computed the
    // other way go with the set, so that their eqadrun takes results computed alike.
    std::vector<std::string> measured = plansMeasuredAgainstWithout(plan);
    std::erase(measured, without);
    const std::vector<UncertaintyUse> measuredUses = uncertaintyUses(measured);
    const auto set = [&](int risk) {
        if (!computesWithout(risk)) return computeAllOneWay(audience, study, uses, risk);
        std::vector<UncertaintyUse> behind;
        std::vector<std::string> behindPlans;
        for (const UncertaintyUse& use : measuredUses) {
            if (risk != 0 ? !use.without : !use.with) continue;
            if (std::find(behindPlans.begin(), behindPlans.end(), use.plan) == behindPlans.end())
                behindPlans.push_back(use.plan);
            behind.push_back(use);
        }
        return computeAllOneWay(audience, study, uses, risk, behind, behindPlans);
    };
    line += " To compute them all with uncertainty, " + set(1) + "; or, to compute them all without it, " + set(0) +
            ". " + equivalentsAfterTheSets(audience, study, plan, computesWithout(1), computesWithout(0));
    return line;
}

}  // namespace

std::vector<std::string> plansWithEquivalentResults()
{
    std::vector<std::string> plans;
    Study* study = getStudy();
    DbfFileZbDataManager* list = studyLinks().list(StudyList::Plan);
    DamageReachList* reaches = studyLinks().reachList();
    EquivalentResultsStorage* equivalents = study ? study->mp_equivalentResults.get() : nullptr;
    if (!list || !reaches || !equivalents || !equivalents->isOpen()) return plans;
    const std::vector<DamageReach> every = everyReach(*reaches, DbfFileZbDataManager::kOrderId);
    for (const ZbObjectDataIndexed& entry : list->getRecordList(DbfFileZbDataManager::kOrderName)) {
        if (std::any_of(every.begin(), every.end(), [&](const DamageReach& reach) {
                return equivalents->seekPlanReach(entry.getId(), reach.getId()) == 0;
            }))
            plans.push_back(trimmedTrailingBlanks(entry.getName()));
    }
    return plans;
}

std::vector<std::string> everyYear()
{
    std::vector<std::string> years;
    DbfFileZbDataManager* list = studyLinks().list(StudyList::Year);
    if (!list) return years;
    for (const ZbObjectDataIndexed& entry : list->getRecordList(DbfFileZbDataManager::kOrderName))
        years.push_back(trimmedTrailingBlanks(entry.getName()));
    return years;
}

std::vector<std::string> EadRunOptions::arguments() const
{
    std::vector<std::string> words = {std::to_string(risk)};
    if (event != kDefaultEvent || residual != kDefaultResidual) {
        words.push_back(numconv::shortest(event));
        words.push_back(numconv::shortest(residual));
    }
    return words;
}

std::optional<EadRunOptions> storedEadRunOptions(std::string_view plan, std::string_view year)
{
    const std::optional<EADResult> result = firstStoredResult(plan, year);
    if (!result) return std::nullopt;
    EadRunOptions options;
    result->getRunParameters(options.risk, options.event, options.residual);
    return options;
}

EadRunOptions eadRunOptionsFor(std::string_view plan, std::string_view year, const EadRunOptions& otherwise)
{
    if (const std::optional<EadRunOptions> stored = storedEadRunOptions(plan, year)) return *stored;
    for (const std::string& other : everyYear())
        if (const std::optional<EadRunOptions> stored = storedEadRunOptions(plan, other)) return *stored;
    return otherwise;
}

std::string eadStep(StepAudience audience, std::string_view study, std::string_view plan, std::string_view year,
                    std::string_view state, const EadRunOptions& options)
{
    const std::string head = "The expected annual damage of plan " + commandLine({std::string(plan)}) + ", year " +
                             std::string(year) + " is " + std::string(state) + ": ";
    if (audience == StepAudience::Console) {
        std::vector<std::string> command = {"eadrun", std::string(study), std::string(plan), std::string(year)};
        for (const std::string& argument : options.arguments()) command.push_back(argument);
        return head + "run " + commandLine(command) + " first.";
    }
    std::string line = head + "compute it first in Evaluation > Expected Annual Damage by Plan and Year, row " +
                       std::string(plan) + " " + std::string(year) + ", with its Uncertainty box " +
                       (options.risk != 0 ? "on" : "off");
    return line + windowTargetEntries(options, ", the ", " and the ", "") + ".";
}

std::string withoutTargetStageStep(StepAudience audience, std::string_view study, std::string_view plan,
                                   std::string_view year, const EadRunOptions& run)
{
    Study* open = getStudy();
    const std::string without = withoutPlanName();
    if (without.empty() || !open || !open->mp_studyParameters ||
        open->mp_studyParameters->isWithoutPlan(std::string(plan)) > 0 ||
        !withoutTargetStageMissing(plan, year))
        return {};
    return eadStep(audience, study, without, year, "missing or out of date",
                   storedEadRunOptions(without, year).value_or(run));
}

std::string eadFailureStep(StepAudience audience, std::string_view study, std::string_view plan,
                           std::string_view year, int code, const EadRunOptions& run)
{
    Study* open = getStudy();
    if (!open) return {};
    // A function whose rows cannot be used is mended by the user, not by a computation.
    if (code == kStatusStageDamageErrors)
        return open->mp_theAggDamageAssignedManager && open->mp_theAggDamageAssignedManager->failedCheckWantsComputation()
                   ? stageDamageStep(audience, study, plan, year)
                   : std::string();
    // A frequency or stage-discharge function wspget built, out of date since its profile set changed.
    const std::optional<OutOfDateBuiltFunction>* built = nullptr;
    if (code == kStatusProbabilityFunctionErrors && open->mp_theFreqFuncAssignedManager)
        built = &open->mp_theFreqFuncAssignedManager->failedBuiltFunction();
    if (code == kStatusRatingCurveErrors && open->mp_theRatingCurveAssignedManager)
        built = &open->mp_theRatingCurveAssignedManager->failedBuiltFunction();
    if (built && *built) return builtFunctionStep(audience, study, **built, plan, year);
    // A reach without a function of the kind: what it has to give its stages, and what makes one.
    int unassigned = -1;
    if (code == kStatusProbabilityFunctionErrors && open->mp_theFreqFuncAssignedManager)
        unassigned = open->mp_theFreqFuncAssignedManager->failedUnassignedReachId();
    if (code == kStatusRatingCurveErrors && open->mp_theRatingCurveAssignedManager)
        unassigned = open->mp_theRatingCurveAssignedManager->failedUnassignedReachId();
    DamageReach reach;
    if (DamageReachList* reaches = studyLinks().reachList();
        unassigned > 0 && reaches && reaches->readById(unassigned, reach) == 0)
        return stageSourcesStep(audience, study, plan, year, trimmedTrailingBlanks(reach.getStreamName()),
                                trimmedTrailingBlanks(reach.getName()));
    if (code == kStatusNotFound) return withoutTargetStageStep(audience, study, plan, year, run);
    // The computation takes no study of more damage categories than a result holds.
    if (code == kStatusInputIncomplete) return categoryLimitStep(audience);
    return {};
}

std::string equivalentStep(StepAudience audience, std::string_view study, std::string_view plan, int code)
{
    if (code == kStatusFunctionSetIncomplete) return tooFewYears(audience, study);
    if (code == kStatusMixedUncertainty) return mixedUncertaintyStep(audience, study, plan);
    const std::string without = withoutPlanName();
    const std::string lacking = code == kStatusWithoutPlanIncomplete ? without
                                : code == kStatusPlanIncomplete     ? std::string(plan)
                                                                    : std::string();
    if (lacking.empty()) return {};
    const std::string year = firstIncompleteYear(lacking);
    if (year.empty()) return {};
    // A plan's years are computed as the "Without" plan's were: equivalent annual damage takes
    // both computed alike.
    const EadRunOptions options = eadRunOptionsFor(lacking, year, eadRunOptionsFor(without, year, EadRunOptions{}));
    return eadStep(audience, study, lacking, year, "missing or out of date", options);
}
