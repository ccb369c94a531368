#pragma once
// The computing programs run in the test's own process the way a user runs them from the lines the
// programs print: a command run by its program's name, the commands a printed text names, a
// command followed by the commands its lines name until it ends 0, and the result reports of a
// study folder compared with those of the study entered right.

#include "ComputationDrivers.h"
#include "NextSteps.h"
#include "StagedmgDriver.h"
#include "TaboutDriver.h"
#include "WspgetDriver.h"

#include "in_process_runs.h"
#include "printed_commands.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace console_test {

// The command (the program's name first) run by its driver, quiet on standard output; what it
// printed goes into printed.
inline int runComputing(const std::vector<std::string>& command, std::string& printed)
{
    using Driver = int (*)(int, const char* const*, std::ostream&);
    const std::string& name = command.front();
    Driver driver = nullptr;
    if (name == "stagedmg") driver = runStagedmgProgram;
    if (name == "eadrun") driver = static_cast<Driver>(runEadProgram);
    if (name == "eqadrun") driver = static_cast<Driver>(runEqadProgram);
    if (name == "tabout") driver = runTabout;
    if (name == "wspget") driver = runWspget;
    if (!driver) {
        ADD_FAILURE() << "no program " << name;
        return -1;
    }
    testing::internal::CaptureStdout();
    const int rc = runDriver(driver, command, &printed);
    testing::internal::GetCapturedStdout();
    return rc;
}

// The commands of the computing programs the text names with the study, in the order they stand,
// each read as printed.
inline std::vector<std::vector<std::string>> commandsNamed(const std::string& text, const std::string& study)
{
    std::vector<std::pair<std::size_t, std::vector<std::string>>> found;
    for (const char* name : {"wspget", "stagedmg", "eadrun", "eqadrun"}) {
        const std::string head = std::string(name) + " " + study + " ";
        for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
            found.emplace_back(at, testsupport::printedCommand(text.substr(at), name, study));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::vector<std::string>> commands;
    for (auto& [at, command] : found) commands.push_back(std::move(command));
    return commands;
}

// The command run as printed by `program`, which leaves what the command printed in `printed`;
// where it ends other than 0, the commands its lines name followed the same way, in order, then the
// command run again, until it ends 0 (or names nothing new). Every command run is added to the road.
inline int followPrinted(const std::function<int(const std::vector<std::string>&)>& program,
                         const std::string& printed, const std::string& study,
                         const std::vector<std::string>& command, std::string& road, int depth = 0)
{
    road += commandLine(command) + "\n";
    int rc = program(command);
    for (int again = 0; rc != 0 && again < 3 && depth < 4; ++again) {
        std::vector<std::vector<std::string>> named = commandsNamed(printed, study);
        named.erase(std::remove(named.begin(), named.end(), command), named.end());
        if (named.empty()) break;
        for (const std::vector<std::string>& next : named) {
            const int nextRc = followPrinted(program, printed, study, next, road, depth + 1);
            if (nextRc != 0) return nextRc;
        }
        road += commandLine(command) + "\n";
        rc = program(command);
    }
    return rc;
}

// The text of every result report of the study folder, by file name.
inline std::map<std::string, std::string> resultReports(const fs::path& folder)
{
    std::map<std::string, std::string> texts;
    for (const fs::directory_entry& file : fs::directory_iterator(folder))
        if (file.path().filename().string().rfind("Zeb_Results_", 0) == 0)
            texts.emplace(file.path().filename().string(), testsupport::readAll(file.path()));
    return texts;
}

// The reports that differ, each with its first line that differs each way.
inline std::vector<std::string> reportsDiffering(const std::map<std::string, std::string>& got,
                                                 const std::map<std::string, std::string>& right)
{
    std::vector<std::string> differing;
    for (const auto& [name, text] : right) {
        const auto other = got.find(name);
        if (other == got.end()) {
            differing.push_back(name + ": not written");
            continue;
        }
        if (other->second == text) continue;
        const auto [g, r] = std::mismatch(other->second.begin(), other->second.end(), text.begin(), text.end());
        const auto lineOf = [](const std::string& whole, std::string::const_iterator at) {
            const std::size_t i = at - whole.begin();
            const std::size_t begin = i == 0 ? 0 : whole.rfind('\n', i - 1) + 1;
            return whole.substr(begin, whole.find('\n', i) - begin);
        };
        differing.push_back(name + ": \"" + lineOf(other->second, g) + "\" where entered right \"" + lineOf(text, r) +
                            "\"");
    }
    for (const auto& [name, text] : got)
        if (!right.count(name)) differing.push_back(name + ": written only here");
    return differing;
}

}  // namespace console_test
