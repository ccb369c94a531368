#pragma once
// What the families of next-step lines (NextStepsWspget.cpp, NextStepsStageDamage.cpp,
// NextStepsResults.cpp, NextStepsStageSources.cpp) take from one another and from
// NextStepsShared.cpp. Internal to those files: callers include NextSteps.h.

#include "DamageReach.h"
#include "NextSteps.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DamageReachList;

namespace next_steps_detail {

// The name in double quotes, as the lines name what the user types: "\"W30GHY\"".
std::string inQuotes(std::string_view name);

// Every damage reach of the study, every stream's, in the order given; the list's filter kept.
std::vector<DamageReach> everyReach(DamageReachList& reaches, int order);

// ", among them one that was ... (\"A\")" or ", among them 3 that were ... (\"A\" first)": how
// many of what a run replaces are the user's, the first by name, and how to keep one. Only that
// function's records go back in: an import of the whole export would make every function in it
// the user's own, those wspget built and those the engine computed among them, which no change of
// their inputs marks any more. The window program's export writes the tables it offers, which hold
// no stage-damage functions (`windowExport` false): the window's road to keep one of those goes
// through econload's export, which runs only while no program holds the study.
std::string amongThem(StepAudience audience, std::string_view study, std::size_t count, const std::string& first,
                      const std::string& what, bool windowExport);

// The window program's editor of frequency (else stage-discharge) functions.
std::string functionEditor(bool frequency);

// Where the user stores a function of the built one's kind of their own, or assigns another
// stored one: `record` through econload, or the kind's editor in the window program (the
// window's line names the editor alone).
std::string ownFunctionRoute(StepAudience audience, std::string_view study, bool frequency, const std::string& record);

// How the user computes the stage-damage functions of the plan and year again as they were last
// computed: `first` stands where the step comes before another ("first", or empty). The console
// names stagedmg with both its switches as the study holds them; stagedmg cannot take the
// reference flood, so a computation that used it is sent to the window program's, which can.
std::string stageDamageAction(StepAudience audience, std::string_view study, std::string_view plan,
                              std::string_view year, std::string_view first);

// The wspget run of the plan and year with the values of the note, as one or two sentences: the
// lines nameCodes.txt lacks for it first, then the command, what it stores and replaces and what it
// leaves, then `then` (", then ..."). `afterAnother` where a step is named before it. The window
// program's line sends the user to the console program, which cannot open the study while the
// window program holds it.
std::string wspgetStep(StepAudience audience, std::string_view study, const std::string& plan,
                       const std::string& year, const ProfileBuildNote& values, bool afterAnother,
                       const std::string& then);

}  // namespace next_steps_detail
