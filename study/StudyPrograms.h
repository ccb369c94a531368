#pragma once
// The programs a study starts: "mkstudy" creates a study, "dbupgrade" converts an older study
// database. Each is started directly from the program folder with the study name as one
// argument (no command shell), and its exit status is read.

#include <string>
#include <vector>

struct StudyProgramCommand {
    std::string program;                 // the program file in the program folder
    std::vector<std::string> arguments;  // the study name, one argument whatever it holds
    // The command as a person reads it (for logs): program and arguments, each quoted.
    std::string describe() const;
};

inline constexpr const char* kCreateProgramName = "mkstudy";
inline constexpr const char* kUpgradeProgramName = "dbupgrade";

// The command that starts the named program of the program folder with the study name.
StudyProgramCommand buildStudyProgramCommand(const std::string& programFolder,
                                             const std::string& programName,
                                             const std::string& studyName);
StudyProgramCommand buildCreateCommand(const std::string& programFolder,
                                       const std::string& studyName);
StudyProgramCommand buildUpgradeCommand(const std::string& programFolder,
                                        const std::string& studyName);

// Starts the command and waits for it. 0 when it ran and ended with exit status 0. Otherwise a
// notice names the program and the cause (unless noticeFailure is false: the caller reports it),
// and the code is returned (and kept as the last status code): 35 when there is no program
// folder, 47 when the program is not there, and failureCode when it could not start, ended with
// a non-zero status or was killed. A program that ended with passedOnStatus (not 0) answers that
// status, its notice giving passedOnText as the cause.
[[nodiscard]] int runStudyProgram(const StudyProgramCommand& command, int failureCode, bool noticeFailure = true,
                                  int passedOnStatus = 0, const std::string& passedOnText = {});

// "mkstudy" with the study name, from getProgramFolder(): 0, 35, 47 or 12; 11 when another
// program is making or using the study.
[[nodiscard]] int runCreateProgram(const std::string& studyName);
// "dbupgrade" with the study name, from getProgramFolder(): 0, 35, 47 or 63.
[[nodiscard]] int runUpgradeProgram(const std::string& studyName, bool noticeFailure = true);
