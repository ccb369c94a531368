#pragma once
// The line a console program adds to a failure that comes from a step not yet taken: it names
// what the study lacks and the command that makes it, as a user types it, e.g.
//
//     The stage-damage functions of plan Without, year 2030 are missing or out of date: run stagedmg MillCreek Without 2030 first.
//
// Each function reads the open study to tell which step is missing, and answers an empty text
// when the failure is none it knows, or when the command line lacked the plan or year (the
// usage text follows then).

#include "NextSteps.h"

#include <string>
#include <string_view>
#include <vector>


// After a failed eadrun of the plan and year with its code; `run` are the options of that run
// (an eadrun command of the line for the "Without" plan takes those its stored results were
// computed with, or, where it has none, these, so that it is computed as the plan was asked to be).
std::string eadrunMissingStep(std::string_view study, std::string_view plan, std::string_view year, int code,
                              const EadRunOptions& run);

// Before or after a run of the plan and year: when the open study has no plan of that name, the
// line that says so and names its plans, and status 50; else when it has no analysis year of
// that name, the same of its years, and status 43; else an empty line and 0.
struct UnknownName {
    std::string line;
    int code = 0;
};
UnknownName unknownPlanOrYear(std::string_view study, std::string_view plan, std::string_view year);
// The same for a command line that may lack the plan or the year: one it does not name is told
// with the study's plans (status 50) or years (status 43), the plan first.
UnknownName missingOrUnknownPlanOrYear(std::string_view study, std::string_view plan, std::string_view year);

// After a failed eqadrun of the plan with its code.
std::string eqadrunMissingStep(std::string_view study, std::string_view plan, int code);

// For tabout, under a damage-reduced report that lacks the "Without" plan's results: a line
// for every analysis year whose expected annual damage of that plan is missing, or the line of
// its missing equivalent annual damage, which names first the eadrun runs of the years whose
// expected annual damage eqadrun would find missing or out of date, then eqadrun.
std::vector<std::string> withoutEadMissing(std::string_view study);
std::string withoutEquivalentMissing(std::string_view study);
