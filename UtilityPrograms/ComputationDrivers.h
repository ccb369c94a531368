#pragma once
// The drivers of the console computation programs, and the steps they share: the common start
// (banner and command line), the study opening, the printed lines and the close.
//
// Each program's main is one call:
//
//     int main(int argc, char** argv) { return runEadProgram(argc, argv); }
//
// Exit status: the one rule of ConsoleOptions::exitStatus: 0 when the program did its work or
// printed the usage text asked for with "?"; otherwise the status code of what failed (a refused
// or missing argument, the study opening, the computation), never 0.

#include "ConsoleOptions.h"

#include <iosfwd>
#include <string_view>

// ---- Shared steps ----------------------------------------------------------------------------

// One line on the stream, then a flush.
void printConsoleLine(std::ostream& out, std::string_view text);

// Banner, then the program's parser (given as a callable taking argc, argv and the program
// word). When the command line was not taken, prints the stop line. Returns the parse status.
template <class Parse>
int startConsoleProgram(ConsoleOptions& options, ConsoleProgram program, Parse&& parse)
{
    options.printBanner(program);
    const int status = parse(consoleProgramTexts(program).word);
    if (status != ConsoleOptions::kTaken) options.printStopLine(program);
    return status;
}

// Composes the study paths and opens the study (the program's one study); the code of the
// step that failed, else 0.
int composeAndOpenStudy(ConsoleOptions& options);

// Closes the open study of the options; its close code (0 when none is open).
int closeConsoleStudy(ConsoleOptions& options);

// ---- The programs ----------------------------------------------------------------------------

// eadrun studyName planName year compWithRisk Event Residual: expected annual damage and
// project performance of one plan and analysis year.
int runEadProgram(int argc, const char* const* argv, std::ostream& out);
int runEadProgram(int argc, const char* const* argv);

// eqadrun studyName planName: equivalent annual damage of one plan.
int runEqadProgram(int argc, const char* const* argv, std::ostream& out);
int runEqadProgram(int argc, const char* const* argv);
