#pragma once
// The computing programs run in the test's own process the way a user runs them from the lines the
// programs print: a command run by its program's name, the commands a printed text names, a
// command followed by the commands its lines name until it ends 0, and the result reports of a
// study folder compared with those of the study entered right.

#include "ComputationDrivers.h"
#include "EconloadDriver.h"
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

// The same, the command line, its status and what it printed added to the log.
inline int runComputingLogged(const std::vector<std::string>& command, std::string& printed, std::string& log)
{
    const int rc = runComputing(command, printed);
    log += "$ " + commandLine(command) + " -> " + std::to_string(rc) + "\n" + printed;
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

// The last line of the text that begins with the words; empty when none does.
inline std::string lastLineBeginning(const std::string& text, const std::string& words)
{
    for (std::size_t at = text.rfind(words); at != std::string::npos;
         at = at == 0 ? std::string::npos : text.rfind(words, at - 1))
        if (at == 0 || text[at - 1] == '\n') return text.substr(at, text.find('\n', at) - at);
    return {};
}

// The text in double quotes that follows `after` in the line; empty when there is none.
inline std::string quotedAfter(const std::string& line, const std::string& after, std::size_t from = 0)
{
    const std::size_t at = line.find(after + "\"", from);
    if (at == std::string::npos) return {};
    const std::size_t open = at + after.size();
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The stage-damage function a line's step "to share it again, ..." asks the user to assign, the
// step followed as printed: the commands it names run first by `program` (each must end 0), then
// the name the step gives after "assign", or, where the step sends the user to the line of a
// computation that names the function ("... names it in its line \"Gave KEY a new stage-damage
// function, ...\""), the name that line gives, read from the last such line of `log` (everything
// the programs printed, which `program` adds to). Empty where the line names none.
inline std::string followShareAgain(const std::string& line, const std::string& study,
                                    const std::function<int(const std::vector<std::string>&)>& program,
                                    const std::string& log)
{
    const std::size_t from = line.find("to share it again, ");
    if (from == std::string::npos) return {};
    const std::string step = line.substr(from);
    for (const std::vector<std::string>& command : commandsNamed(step, study)) {
        const int rc = program(command);
        EXPECT_EQ(rc, 0) << commandLine(command) << "\n" << log;
        if (rc != 0) return {};
    }
    if (const std::string name = quotedAfter(step, "assign "); !name.empty()) return name;
    // The line that names it: its words up to ", ...".
    const std::size_t open = step.find("line \"");
    const std::size_t close = open == std::string::npos ? open : step.find(", ...\"", open);
    if (close == std::string::npos) return {};
    const std::string head = step.substr(open + 6, close - open - 6);
    const std::string named = lastLineBeginning(log, head);
    if (named.empty()) {
        ADD_FAILURE() << "no line \"" << head << "\" in\n" << log;
        return {};
    }
    // The line of a share replaced in the same run names the function in its own step.
    if (named.rfind("Replaced", 0) == 0 && named.find("to share it again, ") != std::string::npos)
        return followShareAgain(named, study, program, log);
    return quotedAfter(named, "function, ", head.size() - std::string("function").size());
}

// The name the export of the study (econload STUDY 0 FILE, run in this process into the file)
// writes for the stage-damage function at the plan, year, stream, reach and category: the name
// field of the record that names the key (a function's header line, or its ASSIGN record). A user
// finds the name of a function to share there. Empty where the export writes none at the key.
inline std::string exportedStageDamageName(const std::string& study, const fs::path& file,
                                           const std::vector<std::string>& key)
{
    std::string printed;
    EXPECT_EQ(runEconloadQuietly({"econload", study, "0", file.string()}, printed), 0) << printed;
    const std::string text = testsupport::readAll(file);
    bool stageDamage = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The fields of the line, the empty ones between double tabs left out.
        std::vector<std::string> fields;
        for (std::size_t from = 0; from <= line.size();) {
            const std::size_t tab = std::min(line.find('\t', from), line.size());
            if (tab > from) fields.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        // A key record line: the keyword, then the headings ("SD_Name, Plan, Year, ...").
        if (fields.size() > 1 && fields[1] == "Plan") {
            stageDamage = fields.front() == "SD_Name";
            continue;
        }
        if (!stageDamage || fields.size() < key.size() + 1) continue;
        if (std::equal(key.begin(), key.end(), fields.begin() + 1)) return fields.front();
    }
    return {};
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

// The rows of the reports `shown` (those tabout wrote of a study) that show their figures as current
// and read otherwise than the same row of `right` (the reports of the study computed again from
// scratch), each with the row it should read; a report of `right` that `shown` lacks, and one of
// another number of rows, is named too. A row shows its figures as current unless "+" stands before
// it, or before the heading of its block ("+Reach: ..."), which holds up to the next such heading.
inline std::vector<std::string> figuresShownCurrentDiffering(const std::map<std::string, std::string>& shown,
                                                             const std::map<std::string, std::string>& right)
{
    const auto rowsOf = [](const std::string& text) {
        std::vector<std::string> rows;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            rows.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return rows;
    };
    std::vector<std::string> differing;
    for (const auto& [name, text] : right) {
        const auto found = shown.find(name);
        if (found == shown.end()) {
            differing.push_back(name + ": not written");
            continue;
        }
        const std::vector<std::string> rows = rowsOf(found->second);
        const std::vector<std::string> rightRows = rowsOf(text);
        if (rows.size() != rightRows.size()) {
            differing.push_back(name + ": " + std::to_string(rows.size()) + " rows where computed again " +
                                std::to_string(rightRows.size()));
            continue;
        }
        // The heading ("Reach:") of the block marked out of date the rows stand in; empty outside one.
        std::string staleBlock;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& row = rows[i];
            const bool marked = row.rfind('+', 0) == 0;
            const std::string content = marked ? row.substr(1) : row;
            std::string label = content.substr(0, content.find('\t'));
            label.erase(label.find_last_not_of(' ') + 1);
            if (label.size() > 1 && label.back() == ':' && (marked || label == staleBlock))
                staleBlock = marked ? label : std::string();
            if (marked || !staleBlock.empty() || row == rightRows[i]) continue;
            differing.push_back(name + ": \"" + row + "\" shown current where computed again \"" + rightRows[i] +
                                "\"");
        }
    }
    return differing;
}

}  // namespace console_test
