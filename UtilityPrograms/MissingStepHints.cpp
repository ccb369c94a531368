#include "MissingStepHints.h"

#include "EadResultAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "StudyResultReader.h"
#include "YearList.h"

namespace {

std::string quotedName(std::string_view name) { return commandLine({std::string(name)}); }

// "A, B, C": the names of the entries.
std::string namesOf(const std::vector<ListEntry>& entries)
{
    std::string names;
    for (const ListEntry& entry : entries) names += (names.empty() ? "" : ", ") + quotedName(entry.name);
    return names.empty() ? "none" : names;
}

bool holdsName(const std::vector<ListEntry>& entries, std::string_view name)
{
    for (const ListEntry& entry : entries)
        if (entry.name == name) return true;
    return false;
}

std::string importCommand(std::string_view study) { return commandLine({"econload", std::string(study), "1", "FILE"}); }

// The plans as the reports list them: the "Without" plan first.
std::string plansOf(StudyResultReader& reader) { return namesOf(reader.plans(DbfFileZbDataManager::kOrderNameSort)); }

std::string noPlan(StudyResultReader& reader, std::string_view study, std::string_view plan)
{
    return "The study has no plan " + quotedName(plan) + " (its plans: " + plansOf(reader) +
           "): check the name, or add the plan with a Plan_Name record through " + importCommand(study) + ".";
}

std::string noYear(StudyResultReader& reader, std::string_view study, std::string_view year)
{
    return "The study has no analysis year " + quotedName(year) + " (its years: " + namesOf(reader.years()) +
           "): check the name, or add the year with a Year_Name record through " + importCommand(study) + ".";
}

std::string eadMissing(std::string_view study, const std::string& plan, const std::string& year,
                       const std::vector<std::string>& optional, std::string_view state = "missing")
{
    std::vector<std::string> command = {"eadrun", std::string(study), plan, year};
    command.insert(command.end(), optional.begin(), optional.end());
    return "The expected annual damage of plan " + quotedName(plan) + ", year " + year + " is " + std::string(state) +
           ": run " + commandLine(command) + " first.";
}

// True when some damage reach has no stored expected-annual-damage result of the plan and year.
bool eadResultMissing(StudyResultReader& reader, std::string_view plan, std::string_view year)
{
    for (const ReachEntry& reach : reader.everyReach(StudyResultReader::kCurrentOrder)) {
        EADResult result;
        if (reader.readEad(result, plan, year, reach.streamName, reach.name) != 0) return true;
    }
    return false;
}

// True when some damage reach where the plan has no levee lacks a valid and current result of
// the "Without" plan of the year: the plan takes its target stage from that result there.
bool withoutTargetStageMissing(StudyResultReader& reader, std::string_view plan, std::string_view without,
                               std::string_view year)
{
    LeveeAssignManager* levees = reader.levees();
    for (const ReachEntry& reach : reader.everyReach(StudyResultReader::kCurrentOrder)) {
        Levee levee;
        if (levees && levees->readAssignedByNames(levee, plan, year, reach.streamName, reach.name, "") == 0) continue;
        EADResult result;
        if (reader.readEad(result, without, year, reach.streamName, reach.name) != 0 || result.validate() != 0)
            return true;
    }
    return false;
}

// The first analysis year whose expected-annual-damage results of the plan are not all there
// and valid; empty when there is none.
std::string firstIncompleteYear(StudyResultReader& reader, std::string_view plan)
{
    for (const ListEntry& year : reader.years())
        if (!reader.eadResults()->checkName(plan, year.name)) return year.name;
    return {};
}

// Equivalent annual damage is discounted between the analysis years: with fewer than two (the
// future year removed since the results were computed) there is nothing to discount between.
std::string tooFewYears(StudyResultReader& reader, std::string_view study)
{
    const std::vector<ListEntry> years = reader.years();
    if (years.size() > 1) return {};
    return "The study has " + std::string(years.empty() ? "no analysis year" : "one analysis year, " + years.front().name) +
           ", and equivalent annual damage is discounted between a base year and a future year: add the future year "
           "(a Year_Name record through " + importCommand(study) +
           ", or Configure > Analysis Years in the window program), compute the expected annual damage of each plan in it "
           "with eadrun, then run eqadrun again.";
}

} // namespace

std::string eadrunMissingStep(std::string_view study, std::string_view plan, std::string_view year, int code,
                              const std::vector<std::string>& optional)
{
    if (plan.empty() || year.empty()) return {};
    StudyResultReader reader;
    if (!reader.isBound() || !reader.parameters()) return {};
    if (code == kStatusUnknownPlan) return noPlan(reader, study, plan);
    if (code == kStatusNotFound && !holdsName(reader.years(), year)) return noYear(reader, study, year);
    if (code == kStatusStageDamageErrors) return stageDamageStep(StepAudience::Console, study, plan, year);
    // A frequency or stage-discharge function wspget built, out of date since its profile set changed.
    if (code == kStatusProbabilityFunctionErrors || code == kStatusRatingCurveErrors) {
        Study* open = getStudy();
        const std::optional<OutOfDateBuiltFunction>* built = nullptr;
        if (open && code == kStatusProbabilityFunctionErrors && open->mp_theFreqFuncAssignedManager)
            built = &open->mp_theFreqFuncAssignedManager->failedBuiltFunction();
        if (open && code == kStatusRatingCurveErrors && open->mp_theRatingCurveAssignedManager)
            built = &open->mp_theRatingCurveAssignedManager->failedBuiltFunction();
        if (built && *built) return builtFunctionStep(StepAudience::Console, study, **built, plan, year);
        return {};
    }
    // A plan other than "Without" takes its target stage from the "Without" plan's result of
    // the same year and reach.
    const std::string without = reader.withoutPlanName();
    if (code == kStatusNotFound && !without.empty() && reader.parameters()->isWithoutPlan(std::string(plan)) <= 0 &&
        withoutTargetStageMissing(reader, plan, without, year))
        return eadMissing(study, without, std::string(year), optional, "missing or out of date");
    return {};
}

UnknownName unknownPlanOrYear(std::string_view study, std::string_view plan, std::string_view year)
{
    if (plan.empty() || year.empty()) return {};
    return missingOrUnknownPlanOrYear(study, plan, year);
}

// The plan first, then the year: a name not given, or one the study does not have.
UnknownName missingOrUnknownPlanOrYear(std::string_view study, std::string_view plan, std::string_view year)
{
    StudyResultReader reader;
    if (!reader.isBound()) return {};
    if (plan.empty())
        return {"The command line names no plan (the study's plans: " + plansOf(reader) + ").", kStatusUnknownPlan};
    // Found as the computations find them: letter case ignored.
    if (reader.planList()->findIdByName(plan) < 0) return {noPlan(reader, study, plan), kStatusUnknownPlan};
    if (year.empty())
        return {"The command line names no analysis year (the study's years: " + namesOf(reader.years()) + ").",
                kStatusNotFound};
    if (reader.yearList()->findIdByName(year) < 0) return {noYear(reader, study, year), kStatusNotFound};
    return {};
}

std::string eqadrunMissingStep(std::string_view study, std::string_view plan, int code)
{
    if (plan.empty()) return {};
    StudyResultReader reader;
    if (!reader.isBound()) return {};
    if (code == kStatusUnknownPlan) return noPlan(reader, study, plan);
    if (code == kStatusFunctionSetIncomplete) return tooFewYears(reader, study);
    const std::string lacking = code == kStatusWithoutPlanIncomplete ? reader.withoutPlanName()
                                : code == kStatusPlanIncomplete     ? std::string(plan)
                                                                    : std::string();
    if (lacking.empty()) return {};
    const std::string year = firstIncompleteYear(reader, lacking);
    if (year.empty()) return {};
    return eadMissing(study, lacking, year, {}, "missing or out of date");
}

std::vector<std::string> withoutEadMissing(std::string_view study)
{
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    std::vector<std::string> lines;
    if (without.empty() || !reader.isBound()) return lines;
    for (const ListEntry& year : reader.years())
        if (eadResultMissing(reader, without, year.name)) lines.push_back(eadMissing(study, without, year.name, {}));
    return lines;
}

std::string withoutEquivalentMissing(std::string_view study)
{
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    if (without.empty()) return {};
    return "The equivalent annual damage of plan " + quotedName(without) + " is missing: run " +
           commandLine({"eqadrun", std::string(study), without}) + " first.";
}
