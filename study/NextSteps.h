#pragma once
// The lines that send the user on to the step that makes what a plan and year's computation needs
// current again, as eadrun, stagedmg and the window program's computations end with them. The
// console programs name their commands as a user types them; the window program names its own
// windows, and the console program wspget, for which it has none. A line that sends the user to a
// step says what that step will replace, e.g.
//
//     The stage-damage functions of plan Without, year 2030 are missing or out of date: run stagedmg MillCreek Without 2030 first; it replaces the stage-damage function of every damage reach and category of plan Without, year 2030, among them 2 that were typed, imported or converted and not computed ("Heights roads" first).
//
// Each reads the open study.

#include "ProfileBuildNote.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class StepAudience { Console, Window };

// The words as one command line: a word that holds a blank, a tab or a quote, or is empty, is put
// in double quotes.
std::string commandLine(const std::vector<std::string>& words);

// What a computation of the plan and year's stage-damage functions replaces besides the functions
// it computed itself: "; it replaces ..." naming how many the user typed or imported (or a
// converted study holds) and the first of them; empty when there are none.
std::string stageDamageReplaces(std::string_view plan, std::string_view year);

// The line for stage-damage functions of the plan and year that are missing or out of date. The
// study is named as the user named it (the console) or by its folder (the window).
std::string stageDamageStep(StepAudience audience, std::string_view study, std::string_view plan,
                            std::string_view year);

// The first frequency or stage-discharge function assigned at the plan and year, reach by reach
// in id order (a reach's frequency function before its stage-discharge function), that wspget
// built and that is out of date; none when there is none.
std::optional<OutOfDateBuiltFunction> firstOutOfDateBuiltFunction(std::string_view plan, std::string_view year);

// The line for such a function met by a computation of the plan and year: wspget for the plan and
// year of its profile set, with the values it was built with, and what that run replaces, then the
// stage-damage computation; or, when the profiles give no such function at its reach any more, a
// function of the user's own stored there; or, when the key wspget built it for uses another
// function now (so that wspget cannot store it again under its name), another function for the
// key the check met it at.
std::string builtFunctionStep(StepAudience audience, std::string_view study, const OutOfDateBuiltFunction& built,
                              std::string_view plan, std::string_view year);
