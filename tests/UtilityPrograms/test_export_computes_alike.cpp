// The keyword file carries a study's data, not how it was computed: no stagedmg switches, no eadrun
// options and no note of the functions wspget built. The export's last line names what gives a
// study that reads the file the rest: the nameCodes.txt and the wspget runs that build those
// functions again, then stagedmg and eadrun of every plan and year as they were computed. A new
// study that reads the export, the line's steps taken as printed (the study named STUDY there, for
// the user to type) and then its own lines followed, gives every report the study gives, and
// marks what a profile set stored later changes as the study does. The programs run in this process.

#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "Study.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace console_test;

constexpr const char* kCodes = "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2025,25\nYEAR,2075,75\n"
                               "REACH,Lower,LO\nREACH,Middle,MI\nREACH,Upper,UP\n";

// The demo's profile set stored at the Without plan's 2025 under a name of its own, every stage
// 0.5 higher: the other plans and years keep the demo's set.
std::string raisedProfileSet()
{
    const std::string demo = testsupport::readAll(demoFile());
    const std::size_t begin = demo.find("WSP_Name\t");
    // Up to the next set's record (the demo's other plans and years assign the set).
    const std::size_t end = demo.find("\nWSP_Name\t", begin + 1);
    if (begin == std::string::npos || end == std::string::npos) return {};
    std::string block;
    bool stations = false;
    for (std::string line : linesStarting(demo.substr(begin, end + 1 - begin), "")) {
        std::vector<std::string> fields = fieldsOf(line);
        if (fields.front() == "Bear Creek profiles") fields.front() = "Raised profiles";
        if (stations) {
            // The station, the invert, then the stages of the eight profiles.
            for (std::size_t k = 2; k < 10 && k < fields.size(); ++k) {
                char raised[32];
                std::snprintf(raised, sizeof raised, "%.2f", std::stod(fields[k]) + 0.5);
                fields[k] = raised;
            }
        }
        stations = stations || fields.front() == "WSP_Station";
        block += tabJoined(fields) + "\n";
    }
    return block;
}

class ExportComputesAlike : public ComputedStudies {
protected:
    // econload's export of the study into the file: the line it ends with (it must end 0).
    std::string exportedLastLine(const std::string& study, const std::filesystem::path& file)
    {
        std::string exported;
        EXPECT_EQ(exportInto(study, file.string(), exported), 0) << exported;
        std::vector<std::string> lines = linesStarting(exported, "");
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines.empty() ? std::string() : lines.back();
    }

    // The study computed (tabout must end 0): its reports, and econload's export of it with the line
    // it ends with.
    struct Exported {
        std::map<std::string, std::string> reports;
        std::filesystem::path file;
        std::string line;
    };
    Exported exportTheComputedStudy()
    {
        Exported exported;
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
        exported.reports = resultReports(m_study);
        exported.file = m_dir / "exported.txt";
        exported.line = exportedLastLine(m_study, exported.file);
        return exported;
    }

    // A new study of that path (mkstudy) that reads the file (econload STUDY 1 FILE).
    void readIntoNewStudy(const std::string& study, const std::filesystem::path& file)
    {
        std::filesystem::create_directories(std::filesystem::path(study).parent_path());
        ASSERT_EQ(createStudyInProcess(study), 0);
        importInto(study, file);
        if (HasFatalFailure()) return;
        // The number of simulations, which the file does not carry either: the new study computes
        // with the study's, as the suite's studies are computed.
        useSuiteSimulations(study);
    }

    // The commands the line names, in the order it gives them, STUDY replaced by the study: each
    // ends 0.
    void takeTheLinesCommands(const std::string& line, const std::string& study)
    {
        const std::vector<std::vector<std::string>> commands = commandsNamed(line, "STUDY");
        ASSERT_FALSE(commands.empty()) << line;
        for (std::vector<std::string> command : commands) {
            command[1] = study;
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
        }
    }

    // The commands the export's line names taken in the new study, then its own lines followed: it
    // gives every report the study gave.
    void takeTheLinesCommandsAndFollowItsLines(const std::string& line, const std::string& copy,
                                               const std::map<std::string, std::string>& right)
    {
        takeTheLinesCommands(line, copy);
        if (HasFatalFailure()) return;
        followTheStudysLines(copy);
        if (HasFatalFailure()) return;
        EXPECT_EQ(reportsDiffering(resultReports(copy), right), std::vector<std::string>{}) << log;
    }

    // tabout of the study and the commands its lines name, followed as printed until it ends 0.
    void followTheStudysLines(const std::string& study)
    {
        std::string road;
        ASSERT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed, study,
                                {"tabout", study}, road),
                  0)
            << road << printed;
    }

    // econload's import of the file into the study (it must end 0).
    static void importInto(const std::string& study, const std::filesystem::path& file)
    {
        std::string imported;
        ASSERT_EQ(runEconloadQuietly({"econload", study, "1", file.string()}, imported), 0) << imported;
    }
};

// The demo computed at every plan and year, its Levee plan of 2025 with other switches and options:
// the export's line names both, and the new study that takes its commands, then follows its own
// lines, gives every report of the study.
TEST_F(ExportComputesAlike, TheCommandsOfTheExportsLineComputeTheStudyReadBackAsTheStudyWasComputed)
{
    computedStudy(testsupport::readAll(demoFile()));
    if (HasFatalFailure()) return;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"stagedmg", m_study, "Levee", "2025", "0", "0"},
          {"eadrun", m_study, "Levee", "2025", "1", "0.02", "10"}, {"eqadrun", m_study, "Levee"}})
        ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    const auto [right, file, line] = exportTheComputedStudy();
    if (HasFailure()) return;
    ASSERT_EQ(line.rfind("The keyword file carries no stagedmg switches, no eadrun options and no note of the "
                         "functions wspget built: the lines of a study that reads it name stagedmg and eadrun with "
                         "their defaults. To compute a study that reads it as this one was computed, run stagedmg "
                         "STUDY Without 2025 1 0, then run eadrun STUDY Without 2025 1, then ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find(", then run stagedmg STUDY Levee 2025 0 0, then run eadrun STUDY Levee 2025 1 0.02 10, "),
              std::string::npos)
        << line;

    const std::string copy = (m_dir / "copy" / "BearCreek").string();
    readIntoNewStudy(copy, file);
    if (HasFatalFailure()) return;
    takeTheLinesCommandsAndFollowItsLines(line, copy, right);
}

// The demo whose frequency and stage-discharge functions wspget built from its profiles, with the
// name codes beside the study file: the export's line names them, the nameCodes.txt and the wspget
// runs. The new study, elsewhere, that takes the line's steps gives the study's reports, and a
// profile set stored at the Without plan's 2025 afterwards marks in it what it marks in the study.
TEST_F(ExportComputesAlike, TheFunctionsWspgetBuiltAreBuiltAgainAndMarkedAsInTheStudy)
{
    const std::filesystem::path folder = m_dir / "study";
    std::filesystem::create_directories(folder);
    testsupport::writeFile(folder / "nameCodes.txt", kCodes);
    m_study = (folder / "BearCreek").string();
    computedStudy(testsupport::readAll(demoFile()), "wspget of every plan and year", [this] {
        for (const char* plan : kPlans)
            for (const char* year : kYears)
                ASSERT_EQ(program({"wspget", m_study, plan, year}), 0) << plan << " " << year << "\n" << printed;
    });
    if (HasFatalFailure()) return;
    const auto [right, file, line] = exportTheComputedStudy();
    if (HasFailure()) return;
    const std::string codes = (folder / "nameCodes.txt").string();
    ASSERT_EQ(line.rfind("The keyword file carries no stagedmg switches, no eadrun options and no note of the "
                         "functions wspget built: read back, the 12 frequency functions and 12 stage-discharge "
                         "functions wspget built that it holds (\"L25LO\" first) are functions of your own, which no "
                         "profile set stored afterwards marks out of date, and the lines of a study that reads it name "
                         "stagedmg and eadrun with their defaults. To compute a study that reads it as this one was "
                         "computed, copy nameCodes.txt (" +
                             codes +
                             "), which the file does not carry, beside that study's .sty file or into the working "
                             "folder (wspget reads the working folder's nameCodes.txt first, and the one beside the "
                             ".sty file only where the working folder has none), then run wspget STUDY Without 2025, "
                             "then run wspget STUDY Without 2075, then run wspget STUDY Levee 2025, then run wspget "
                             "STUDY Levee 2075, then run stagedmg STUDY Without 2025 1 0, ",
                         0),
              0u)
        << line;

    // The new study in a folder of its own, the codes copied beside its study file as the line says.
    const std::filesystem::path copyFolder = m_dir / "copy";
    const std::string copy = (copyFolder / "BearCreek").string();
    readIntoNewStudy(copy, file);
    if (HasFatalFailure()) return;
    const std::size_t open = line.find("copy nameCodes.txt (") + std::string("copy nameCodes.txt (").size();
    const std::string printedCodes = line.substr(open, line.find(')', open) - open);
    std::filesystem::copy_file(printedCodes, copyFolder / "nameCodes.txt");
    takeTheLinesCommandsAndFollowItsLines(line, copy, right);
    if (HasFatalFailure()) return;

    // A profile set stored at the Without plan's 2025 in both: tabout marks alike and ends alike,
    // and the lines followed in each end at the same reports.
    const std::string raised = raisedProfileSet();
    ASSERT_FALSE(raised.empty());
    testsupport::writeFile(m_dir / "raised.txt", raised);
    importInto(m_study, m_dir / "raised.txt");
    importInto(copy, m_dir / "raised.txt");
    if (HasFatalFailure()) return;
    const int marked = program({"tabout", m_study});
    EXPECT_NE(marked, 0) << printed;
    const std::map<std::string, std::string> studyMarks = resultReports(m_study);
    EXPECT_EQ(program({"tabout", copy}), marked) << printed;
    EXPECT_EQ(reportsDiffering(resultReports(copy), studyMarks), std::vector<std::string>{});
    followTheStudysLines(m_study);
    followTheStudysLines(copy);
    if (HasFatalFailure()) return;
    EXPECT_EQ(reportsDiffering(resultReports(copy), resultReports(m_study)), std::vector<std::string>{}) << log;
}

// The lines of the records of the function of that name in the keyword text: its key record line,
// its own line and its row lines, up to the next empty line. Empty when the text has none.
std::string recordsOfFunction(const std::string& text, const std::string& name)
{
    const std::size_t own = text.find("\n" + name + "\t");
    if (own == std::string::npos || own == 0) return {};
    const std::size_t key = text.rfind('\n', own - 1);
    std::size_t end = text.find("\n\r\n", own + 1);
    end = std::min(end, text.find("\n\n", own + 1));
    if (key == std::string::npos || end == std::string::npos) return {};
    return text.substr(key + 1, end + 1 - (key + 1));
}

// As above, with a stage-discharge function of the user's own stored at the Without plan's 2025 at
// Lower after wspget built its functions: the export's line tells that the wspget run of that plan and
// year replaces it in a study that reads the file, and how to keep it (its records alone imported
// again afterwards). Taken as printed, the new study gives the study's reports.
TEST_F(ExportComputesAlike, AWspgetRunOfTheLineNamesTheFunctionOfTheUsersOwnItReplacesAndHowToKeepIt)
{
    const std::filesystem::path folder = m_dir / "study";
    std::filesystem::create_directories(folder);
    testsupport::writeFile(folder / "nameCodes.txt", kCodes);
    m_study = (folder / "BearCreek").string();
    // The demo's Lower rating under a name of its own, every stage 0.5 higher, at the Without plan's
    // 2025 alone.
    std::string own;
    for (std::string line : linesStarting(testsupport::readAll(demoFile()), "")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = fieldsOf(line);
        if (own.empty() ? fields.front() != "Lower rating" : line.empty()) {
            if (!own.empty()) break;
            continue;
        }
        if (fields.front() == "Lower rating") fields.front() = "Own rating";
        if (fields.size() > 3 && fields[2] == "S")
            for (std::size_t k = 3; k < fields.size(); ++k)
                if (!fields[k].empty()) fields[k] = std::to_string(std::stod(fields[k]) + 0.5);
        own += tabJoined(fields) + "\n";
    }
    ASSERT_NE(own.find("Own rating\t\tWithout\t\t2025\t\tBear Creek\t\tLower\t"), std::string::npos) << own;
    own = "Rate_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tErrType\t\tstageBase\t\tbaseSd\t\tbaseSdl\t\tbaseLo\t\t"
          "baseHi\t\tDesc\t\t\n" +
          own;
    computedStudy(testsupport::readAll(demoFile()), "wspget of every plan and year, then a rating of the user's own",
                  [&] {
                      for (const char* plan : kPlans)
                          for (const char* year : kYears)
                              ASSERT_EQ(program({"wspget", m_study, plan, year}), 0) << plan << " " << year << "\n"
                                                                                       << printed;
                      ASSERT_EQ(import(own), 0) << printed;
                  });
    if (HasFatalFailure()) return;
    const auto [right, file, line] = exportTheComputedStudy();
    if (HasFailure()) return;
    const std::string told = "run wspget STUDY Without 2025 (it replaces a function of your own that this study holds "
                             "there as well (\"Own rating\"), which the file carries: to keep it, afterwards import "
                             "again with econload STUDY 1 FILE only that function's records cut from the file";
    ASSERT_NE(line.find(told), std::string::npos) << line;
    // Only the run of that plan and year replaces one.
    EXPECT_EQ(line.find("(it replaces"), line.rfind("(it replaces")) << line;

    // The new study, the codes copied, the line's steps taken as printed: after the wspget run that
    // replaces it, the function's records alone cut from the file and imported again.
    const std::filesystem::path copyFolder = m_dir / "copy";
    const std::string copy = (copyFolder / "BearCreek").string();
    readIntoNewStudy(copy, file);
    if (HasFatalFailure()) return;
    const std::size_t open = line.find("copy nameCodes.txt (") + std::string("copy nameCodes.txt (").size();
    std::filesystem::copy_file(line.substr(open, line.find(')', open) - open), copyFolder / "nameCodes.txt");
    const std::string text = testsupport::readAll(file);
    for (std::vector<std::string> command : commandsNamed(line, "STUDY")) {
        const std::string printedCommand = "run " + commandLine(command);
        command[1] = copy;
        ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
        const std::size_t at = line.find(printedCommand + " (it replaces");
        if (at == std::string::npos) continue;
        const std::string name = quotedAfter(line, "as well (", at);
        const std::string records = recordsOfFunction(text, name);
        ASSERT_NE(records, "") << name;
        testsupport::writeFile(m_dir / "kept.txt", records);
        importInto(copy, m_dir / "kept.txt");
        if (HasFatalFailure()) return;
    }
    followTheStudysLines(copy);
    if (HasFatalFailure()) return;
    EXPECT_EQ(reportsDiffering(resultReports(copy), right), std::vector<std::string>{}) << log;
}

// The demo computed with stage-damage options of its own (as Economics > Compute Stage-Damage
// Functions, Options... stores them): the export's line names them and the step that sets them in a
// study that reads the file, and says that its expected annual damage computes with simulation
// settings of its own (the suite's). The new study, its options set as printed and the suite's
// simulations given it, gives the study's reports once the line's commands and its own lines are
// taken.
TEST_F(ExportComputesAlike, TheStageDamageOptionsOfTheStudyAreNamedWithTheStepThatSetsThem)
{
    const auto setOptions = [](const std::string& study, int simulations, int fewest, int most) {
        withOpenStudy(study, [&](Study& opened) {
            EconGlobalParameters& parameters = *opened.getEconCalcParams()->getEconParm();
            parameters.setEconSdNumSim(simulations);
            parameters.setMinSdOrds(fewest);
            parameters.setMaxSdOrds(most);
            ASSERT_EQ(parameters.writeAndFlush(), 0);
        });
    };
    computedStudy(testsupport::readAll(demoFile()), "stage-damage options of its own",
                  [&] { setOptions(m_study, 200, 20, 40); });
    if (HasFatalFailure()) return;
    const auto [right, file, line] = exportTheComputedStudy();
    if (HasFailure()) return;
    const std::string step = "To compute a study that reads it as this one was computed, open that study in the window "
                             "program and set its stage-damage options as this study's (Economics > Compute "
                             "Stage-Damage Functions, Options...: ";
    const std::size_t at = line.find(step);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_NE(line.find("200 simulations and 20 to 40 stage intervals, where a new study holds 500 simulations and 35 "
                        "to 60 stage intervals), then quit the window program (File > Quit), which stores them, then "
                        "run stagedmg STUDY Without 2025 1 0, "),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(" Its expected annual damage computes with simulation settings of its own (1000 to 1000 "
                        "simulations, where a new study takes 100 to 500000)"),
              std::string::npos)
        << line;

    // The new study, its options set as the line prints them.
    const std::string copy = (m_dir / "copy" / "BearCreek").string();
    readIntoNewStudy(copy, file);
    if (HasFatalFailure()) return;
    int simulations = 0, fewest = 0, most = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + at + step.size(), "%d simulations and %d to %d stage intervals", &simulations,
                          &fewest, &most),
              3)
        << line;
    setOptions(copy, simulations, fewest, most);
    if (HasFatalFailure()) return;
    takeTheLinesCommandsAndFollowItsLines(line, copy, right);
}

}  // namespace

