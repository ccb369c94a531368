#pragma once
// econload studyName ExportFlag textData diagOutputFileName
// Imports a keyword text file into a study (ExportFlag 1) or exports the study into one (0).
//
// The run prints its banner, duration lines and the import's or export's status lines. Its
// result, the program's exit status (ConsoleOptions::exitStatus): 0 when the import or export
// ran; the refusal code of a wrong argument; the opening code when the study cannot be opened;
// the run's result (1 text file, 2 log file not opened, or another failure code) when the
// import or export failed; each failure printed as one line first. When the import's log holds
// warnings or names objects added for the records that name them, or the export left records out
// (each named in its log), the console ends with one line counting them and naming the log; an
// import that leaves the study more damage categories than stagedmg and eadrun take ends with the
// line that names the count, the limit and where a category is deleted. The exit status does not
// change for either.

#include <iosfwd>

int runEconload(int argc, const char* const* argv, std::ostream& out);
