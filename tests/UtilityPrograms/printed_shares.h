#pragma once
// The assignments a line asks for to share a stage-damage function again, taken as a user takes
// them: every name, key and command read from the printed step, the record written as the step
// describes it and imported by the command it names.

#include "EconloadDriver.h"

#include "in_process_runs.h"
#include "printed_commands.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace console_test {

// One assignment a step asks for: the "SD_Name" record with ASSIGN it describes, and the command
// it names to import it (FILE standing for the file).
struct PrintedAssignment {
    std::string record;
    std::vector<std::string> command;
};

// Every assignment the steps "to share it again, assign \"NAME\" ... at KEY (an SD_Name record that
// names it with plan P, year Y, stream S, reach R, category C and ASSIGN as its Desc, imported with
// econload STUDY 1 FILE) ..." of the text ask for, in the order they stand.
inline std::vector<PrintedAssignment> printedAssignments(const std::string& text, const std::string& study)
{
    std::vector<PrintedAssignment> assignments;
    const std::string step = "to share it again, assign \"";
    static const std::regex route("an SD_Name record that names it with plan ([^,]+), year ([^,]+), stream ([^,]+), "
                                  "reach ([^,]+), category ([^,]+?) and ASSIGN as its Desc, imported with (econload "
                                  "[^)]+)\\)");
    for (std::size_t at = text.find(step); at != std::string::npos;) {
        const std::size_t open = at + step.size() - 1;
        const std::string name = text.substr(open + 1, text.find('"', open + 1) - open - 1);
        const std::size_t next = text.find(step, at + 1);
        const std::size_t end = std::min(next, text.find('\n', at));
        const std::string routes = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (std::sregex_iterator m(routes.begin(), routes.end(), route), last; m != last; ++m) {
            std::string record = "SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + name;
            for (int field = 1; field <= 5; ++field) record += "\t\t" + (*m)[field].str();
            assignments.push_back(
                {record + "\t\tASSIGN\t\t\n", testsupport::printedCommand((*m)[6].str(), "econload", study)});
        }
        at = next;
    }
    return assignments;
}

// Each assignment the text asks for, its record written into a file of the folder and imported by
// the command printed (which must name the import of a file into the study, and end 0): how many.
inline int takePrintedAssignments(const std::string& text, const std::string& study, const fs::path& folder)
{
    int taken = 0;
    for (PrintedAssignment& assignment : printedAssignments(text, study)) {
        const fs::path file = folder / ("share" + std::to_string(++taken) + ".txt");
        testsupport::writeFile(file, assignment.record);
        EXPECT_EQ(assignment.command, (std::vector<std::string>{"econload", study, "1", "FILE"})) << text;
        if (assignment.command.size() != 4) continue;
        assignment.command[3] = file.string();
        std::string printed;
        EXPECT_EQ(runEconloadQuietly(assignment.command, printed), 0) << printed;
    }
    return taken;
}

}  // namespace console_test
