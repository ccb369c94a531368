#pragma once
// The driver of stagedmg: the aggregated stage-damage functions of one plan and analysis year.
//
//     stagedmg studyName planName year compWithRisk useSidReaches
//
// The program stores the flags of its command line as the plan's and year's use-risk and
// use-damage-reach-names flags (use reference flood 0), runs the stage-damage engine once and
// closes the study. Its status lines are printed without their leading line end.
//
// Exit status (ConsoleOptions::exitStatus): 0 when the functions were computed and stored; else
// the code of what failed (a refused or missing argument, the study opening, the flags' store,
// the engine's result code: 47 when no structure was accepted and one or more were rejected for
// bad data; 50 or 43 for a plan or year the study does not have or the command line lacks),
// never 0.

#include <iosfwd>

// The structures are shared among as many threads as the program has processors (workers: that
// number of threads); every output is that of one thread.
int runStagedmgProgram(int argc, const char* const* argv, std::ostream& out, int workers);
int runStagedmgProgram(int argc, const char* const* argv, std::ostream& out);
int runStagedmgProgram(int argc, const char* const* argv);
