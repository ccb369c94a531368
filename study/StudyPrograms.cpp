/*
 * Builds the commands for the two programs a study starts, runs them to their end and turns the
 * way a run ended into a status code. The two run functions take the program folder, build a
 * command from it and hand it to runStudyProgram. That function tests the outcomes from the most
 * specific to the most general, so the order of its tests decides which code and which notice the
 * caller gets.
 */
#include "StudyPrograms.h"

#include "HostServices.h"
#include "ProgramFolder.h"
#include "Process.h"
#include "StatusCodes.h"
#include "StudyLock.h"

#include <filesystem>

StudyProgramCommand buildStudyProgramCommand(const std::string& programFolder,
                                             const std::string& programName,
                                             const std::string& studyName)
{
    StudyProgramCommand command;
    // Without a folder the program stays empty, which runStudyProgram answers with kStatusBadPath.
    // Joining an empty folder would give the bare name "mkstudy" and lose that signal.
    if (!programFolder.empty())
        command.program = (std::filesystem::path(programFolder) / programName).generic_string();
    command.arguments.push_back(studyName);
    return command;
}

StudyProgramCommand buildCreateCommand(const std::string& programFolder,
                                       const std::string& studyName)
{
    return buildStudyProgramCommand(programFolder, kCreateProgramName, studyName);
}

StudyProgramCommand buildUpgradeCommand(const std::string& programFolder,
                                        const std::string& studyName)
{
    return buildStudyProgramCommand(programFolder, kUpgradeProgramName, studyName);
}

std::string StudyProgramCommand::describe() const
{
    // For reading only: runProgram gets the program and its arguments separately, not this text.
    std::string text = "\"" + program + "\"";
    for (const std::string& argument : arguments)
        text += " \"" + argument + "\"";
    return text;
}

int runStudyProgram(const StudyProgramCommand& command, int failureCode, bool noticeFailure, int passedOnStatus,
                    const std::string& passedOnText)
{
    // Silences the text alone; the codes returned below are the same with or without a notice.
    auto notice = [noticeFailure](const std::string& text) {
        if (noticeFailure) showNotice(text);
    };
    if (command.program.empty()) {
        notice("The program folder could not be found; the study program was not started.");
        return failWith(kStatusBadPath);
    }
    const zebos::ProcessResult result = zebos::runProgram(command.program, command.arguments);
    if (result.succeeded())
        return 0;
    // Tested before the general failure, or the status would be lost in failureCode. A
    // passedOnStatus of 0 means there is none, and the exit code counts only when the program
    // really exited.
    if (passedOnStatus != 0 && result.outcome == zebos::ProcessResult::Outcome::Exited &&
        result.exitCode == passedOnStatus) {
        notice("The program " + command.program + " stopped: " + passedOnText + ".");
        return failWith(passedOnStatus);
    }
    if (result.outcome == zebos::ProcessResult::Outcome::NotFound) {
        notice("The program " + command.program + " was not found; it was not started.");
        return failWith(kStatusMissingFile);
    }
    notice("The program " + command.program + " failed: " + result.describe() + ".");
    return failWith(failureCode);
}

int runCreateProgram(const std::string& studyName)
{
    // A study another program is making or using is not made here: the caller is told so, not
    // that no study was made.
    return runStudyProgram(buildCreateCommand(getProgramFolder(), studyName), kStatusFileNotCreated, true,
                           kStatusFileLocked, StudyLock::kInUseMessage);
}

int runUpgradeProgram(const std::string& studyName, bool noticeFailure)
{
    // No status is passed on here, so an upgrade that exits with any non-zero status gives
    // kStatusUnknownDatabaseVersion.
    return runStudyProgram(buildUpgradeCommand(getProgramFolder(), studyName),
                           kStatusUnknownDatabaseVersion, noticeFailure);
}
