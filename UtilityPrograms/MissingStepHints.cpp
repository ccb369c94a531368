/*
 * Words the line that tells a console user which study name or earlier computation a failed run
 * lacked, and the command that supplies it. The functions bind a StudyResultReader to the open
 * study, so the study has to be still open when they are called. An unknown plan or year is
 * answered here with the study's own names; other failure codes go on to eadFailureStep and
 * equivalentStep. The two functions for the "Without" plan start from no code: they look through
 * the stored results themselves and name the eadrun and eqadrun commands to run.
 */
#include "MissingStepHints.h"

#include "EadResultAssignManager.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "StudyResultReader.h"
#include "TextUtil.h"
#include "YearList.h"

namespace {

// The name goes through commandLine as a command of one word, so a plan or year in a message is
// written as the user has to type it in the suggested command.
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

// True when some damage reach has no stored expected-annual-damage result of the plan and year.
bool eadResultMissing(StudyResultReader& reader, std::string_view plan, std::string_view year)
{
    // One unreadable reach settles the answer, and whatever non-zero code readEad gives counts as
    // missing. A study without damage reaches answers false.
    for (const ReachEntry& reach : reader.everyReach(StudyResultReader::kCurrentOrder)) {
        EADResult result;
        if (reader.readEad(result, plan, year, reach.streamName, reach.name) != 0) return true;
    }
    return false;
}

} // namespace

std::string eadrunMissingStep(std::string_view study, std::string_view plan, std::string_view year, int code,
                              const EadRunOptions& run)
{
    if (plan.empty() || year.empty()) return {};
    StudyResultReader reader;
    if (!reader.isBound() || !reader.parameters()) return {};
    if (code == kStatusUnknownPlan) return noPlan(reader, study, plan);
    // kStatusNotFound does not say what was not found, so the year is blamed just when the study's
    // list lacks it; otherwise eadFailureStep looks for the step.
    if (code == kStatusNotFound && !holdsName(reader.years(), year)) return noYear(reader, study, year);
    return eadFailureStep(StepAudience::Console, study, plan, year, code, run);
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
    // An unbound reader leaves here, before planList() and yearList() are dereferenced.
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
    return equivalentStep(StepAudience::Console, study, plan, code);
}

std::vector<std::string> withoutEadMissing(std::string_view study)
{
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    std::vector<std::string> lines;
    if (without.empty() || !reader.isBound()) return lines;
    // A year gets its own line, since a missing result in 2030 needs an eadrun of 2030 whatever
    // 2050 holds. The default EadRunOptions apply where eadRunOptionsFor finds no stored ones.
    for (const ListEntry& year : reader.years())
        if (eadResultMissing(reader, without, year.name))
            lines.push_back(eadStep(StepAudience::Console, study, without, year.name, "missing",
                                    eadRunOptionsFor(without, year.name, EadRunOptions{})));
    return lines;
}

std::string withoutEquivalentMissing(std::string_view study)
{
    StudyResultReader reader;
    const std::string without = reader.withoutPlanName();
    if (without.empty()) return {};
    const std::string eqadrun = commandLine({"eqadrun", std::string(study), without});
    const std::string head = "The equivalent annual damage of plan " + quotedName(without) + " is missing";
    // eqadrun computes it only from the plan's expected annual damage of every year, whole and
    // current (it ends 90 otherwise): the eadrun runs that make those come first.
    Study* open = getStudy();
    // Without an open study or its results manager the years cannot be checked; runs then stays
    // empty and the line names eqadrun alone.
    EadResultAssignManager* results = open ? open->mp_theEadResultsAssignedManager.get() : nullptr;
    // checkName refuses a year whose results are absent as well as one whose results are not
    // current; eadResultMissing tells the two apart, so that the line can name them separately.
    // Both kinds need the same eadrun, which goes into runs.
    std::vector<std::string> missing, outOfDate, runs;
    if (results)
        for (const ListEntry& year : reader.years())
            if (!results->checkName(without, year.name)) {
                (eadResultMissing(reader, without, year.name) ? missing : outOfDate).push_back(year.name);
                std::vector<std::string> command = {"eadrun", std::string(study), without, year.name};
                for (const std::string& argument : eadRunOptionsFor(without, year.name, EadRunOptions{}).arguments())
                    command.push_back(argument);
                runs.push_back(commandLine(command));
            }
    if (runs.empty()) return head + ": run " + eqadrun + " first.";
    const auto inYears = [](const std::vector<std::string>& years) {
        return (years.size() == 1 ? "year " : "years ") + listed(years);
    };
    std::vector<std::string> states;
    if (!missing.empty()) states.push_back("missing in " + inYears(missing));
    if (!outOfDate.empty()) states.push_back("out of date in " + inYears(outOfDate));
    std::string line = head + ", and the expected annual damage it is computed from is " + listed(states) + ": run ";
    // An eadrun is followed by ", then " because eqadrun closes the chain: with 2030 and 2050
    // outstanding the line reads eadrun for 2030, then eadrun for 2050, then eqadrun.
    for (const std::string& run : runs) line += run + ", then ";
    return line + eqadrun + ".";
}
