// The study creation program run as a process: a new study as it is created, a second run that
// opens it and changes nothing, the usage text, and the names and places it refuses.

#include "study_folder_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using studytest::readAll;

namespace {

const std::string kProgram = std::string(ZEB_PROGRAM_DIR) + "/mkstudy";

const std::vector<std::string> kTables = {
    "study.dbf",    "NextId.dbf",   "Category.dbf", "Plan.dbf",     "Stream.dbf",   "Year.dbf",     "ImpArea.dbf",
    "OccType.dbf",  "SgrpData.dbf", "SgrpLook.dbf", "STRUCT.dbf",   "WspProbs.dbf", "WspProbV.dbf", "WspData.dbf",
    "WspLook.dbf",  "ProbData.dbf", "ProbLook.dbf", "SdmgData.dbf", "SdmgLook.dbf", "RatData.dbf",  "RatLook.dbf",
    "LevData.dbf",  "LevLook.dbf",  "EadData.dbf",  "EadLook.dbf",  "EquivBen.dbf", "EconParm.dbf", "EconPy.dbf"};

class MkstudyProgramTest : public ::testing::Test {
protected:
    studytest::RunResult mkstudy(const std::vector<std::string>& arguments, const fs::path& workingFolder = {})
    {
        std::vector<std::string> args{kProgram};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return studytest::runIn(workingFolder.empty() ? work() : workingFolder, args, scratch() / "out.txt");
    }
    fs::path work() const { return folder.path() / "work"; }
    fs::path scratch() const { return folder.path(); }
    void SetUp() override { fs::create_directory(work()); }

    // The lines of an output that begin with the text, in order.
    static std::vector<std::string> linesStarting(const std::string& output, const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < output.size()) {
            std::size_t end = output.find('\n', start);
            if (end == std::string::npos) end = output.size();
            const std::string line = output.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    static std::vector<std::string> creationSteps()
    {
        std::vector<std::string> steps;
        for (int step = 0; step <= 16; ++step) steps.push_back("Create and open the file for case: " + std::to_string(step));
        return steps;
    }

    studytest::TempFolder folder;
};

TEST_F(MkstudyProgramTest, NewStudyHasEveryTableAndItsFirstRecords)
{
    const auto run = mkstudy({"Rio"});
    ASSERT_EQ(run.status, 0) << run.output;
    const fs::path study = work() / "Rio";

    // The banner first; the 17 table steps in order; the close last.
    EXPECT_EQ(run.output.rfind("mkstudy for ZEB version 1.4.3\nversion 07Dec2020\n", 0), 0u) << run.output;
    EXPECT_EQ(linesStarting(run.output, "Create and open the file for case: "), creationSteps());
    const std::size_t prepare = run.output.find("Prepare to close the study.\n");
    ASSERT_NE(prepare, std::string::npos);
    EXPECT_NE(run.output.find("\nClosing Study Rio\n", prepare), std::string::npos);
    EXPECT_EQ(run.output.find("Problem creating study"), std::string::npos);

    // The study file lies beside the folder; its copy inside it; both "1.701" without a line end.
    EXPECT_EQ(readAll(work() / "Rio.sty"), "1.701");
    EXPECT_EQ(readAll(study / "Rio.styBackup"), "1.701");
    for (const std::string& table : kTables) EXPECT_TRUE(fs::is_regular_file(study / table)) << table;
    EXPECT_EQ(studytest::filesWithExtension(study, ".dbf").size(), kTables.size());

    // Every table opens in another dBASE reader, with the records a new study holds.
    const auto tables = studytest::readTablesWithDbfread(study, scratch());
    ASSERT_EQ(tables.size(), kTables.size());
    for (const auto& [name, content] : tables) {
        EXPECT_EQ(content.find("ERROR"), std::string::npos) << name << ": " << content;
        const std::string count = content.substr(0, content.find('|'));
        const bool holdsRecords = name == "study.dbf" || name == "NextId.dbf" || name == "Plan.dbf" ||
                                  name == "SgrpData.dbf" || name == "WspProbs.dbf" || name == "WspProbV.dbf" ||
                                  name == "EconParm.dbf";
        if (!holdsRecords) {
            EXPECT_EQ(count, "0") << name;
        }
    }
    EXPECT_EQ(tables.at("WspProbs.dbf"), "8|0.5;0.2;0.1;0.04;0.02;0.01;0.004;0.002");
    EXPECT_EQ(tables.at("WspProbV.dbf"), "8|0.5;0.2;0.1;0.04;0.02;0.01;0.004;0.002");
    for (const char* single : {"study.dbf", "NextId.dbf", "Plan.dbf", "SgrpData.dbf", "EconParm.dbf"})
        EXPECT_EQ(tables.at(single).substr(0, 2), "1|") << single << ": " << tables.at(single);
    EXPECT_NE(tables.at("Plan.dbf").find(",Without,"), std::string::npos) << tables.at("Plan.dbf");
    EXPECT_NE(tables.at("SgrpData.dbf").find(",Base,"), std::string::npos) << tables.at("SgrpData.dbf");
}

TEST_F(MkstudyProgramTest, SecondRunOpensTheStudyAndChangesNoTable)
{
    ASSERT_EQ(mkstudy({"Rio"}).status, 0);
    const fs::path study = work() / "Rio";
    const auto before = studytest::filesWithExtension(study, ".dbf");
    const std::string styBefore = readAll(work() / "Rio.sty");

    const auto run = mkstudy({"Rio"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(linesStarting(run.output, "Create and open the file for case: ").empty());
    const std::size_t check = run.output.find("ZEB Study, Check database...\n");
    ASSERT_NE(check, std::string::npos) << run.output;
    const std::size_t complete = run.output.find("\nZEB Study check complete...\nPercent complete 100\n", check);
    EXPECT_NE(complete, std::string::npos) << run.output;
    EXPECT_EQ(studytest::filesWithExtension(study, ".dbf"), before);
    EXPECT_EQ(readAll(work() / "Rio.sty"), styBefore);
}

TEST_F(MkstudyProgramTest, UsageForNoArgumentOrQuestionMarkAlone)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"?"}}) {
        const auto run = mkstudy(arguments);
        // The usage asked for with "?" is no failure; a command line without the study is.
        EXPECT_EQ(run.status, arguments.empty() ? 27 : 0);
        EXPECT_EQ(run.output,
                  "mkstudy for ZEB version 1.4.3\nversion 07Dec2020\n\nEnter: mkstudy studyName\n"
                  "\tExample: mkstudy RioDeFlag\n");
    }
    EXPECT_TRUE(fs::is_empty(work()));

    // With a second argument the "?" is the study name; further arguments are ignored.
    const auto run = mkstudy({"?", "Other"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readAll(work() / "?.sty"), "1.701");
    EXPECT_FALSE(fs::exists(work() / "Other"));
}

TEST_F(MkstudyProgramTest, AbsoluteAndTrailingSeparatorNamesNameTheFolder)
{
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directory(elsewhere);
    ASSERT_EQ(mkstudy({(elsewhere / "Gila").string()}).status, 0);
    EXPECT_EQ(readAll(elsewhere / "Gila.sty"), "1.701");
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "Gila" / "Plan.dbf"));

    ASSERT_EQ(mkstudy({"Salt/"}).status, 0);
    EXPECT_EQ(readAll(work() / "Salt.sty"), "1.701");
    EXPECT_TRUE(fs::is_regular_file(work() / "Salt" / "Salt.styBackup"));
}

TEST_F(MkstudyProgramTest, SixtyFourCharacterNameIsTakenWhole)
{
    const std::string name(64, 'n');
    ASSERT_EQ(mkstudy({name}).status, 0);
    EXPECT_EQ(readAll(work() / (name + ".sty")), "1.701");
}

// A refused name or place: the code as the exit status, the two problem lines and the close,
// and nothing made.
struct Refusal {
    const char* what;
    std::string name;
    int code;
    const char* text;
};

TEST_F(MkstudyProgramTest, RefusedNamesCreateNothing)
{
    const std::vector<Refusal> refusals = {
        {"512 characters", std::string(512, 'n'), 30, "A character string is too long for the field length."},
        {"empty", "", 35, "Invalid directory or pathname."},
        {"the root", "/", 35, "Invalid directory or pathname."},
        {"parent", "..", 35, "Invalid directory or pathname."},
    };
    for (const Refusal& refusal : refusals) {
        const auto run = mkstudy({refusal.name});
        EXPECT_EQ(run.status, refusal.code) << refusal.what;
        EXPECT_NE(run.output.find("\n\nProblem creating study: " + std::string(refusal.text) + "\nSubdirectory: \n\t" +
                                  refusal.name + "\nPrepare to close the study.\n"),
                  std::string::npos)
            << refusal.what << "\n" << run.output;
        EXPECT_TRUE(fs::is_empty(work())) << refusal.what;
    }
}

TEST_F(MkstudyProgramTest, PathLongerThan511CharactersIsAFileError)
{
    // A working folder deep enough that folder and name pass 511 characters together.
    fs::path deep = work();
    while (deep.string().size() < 480) deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const std::string name(40, 'r');
    const auto run = mkstudy({name}, deep);
    EXPECT_EQ(run.status, 13) << run.output;
    EXPECT_NE(run.output.find("Problem creating study: File error"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(deep));
}

TEST_F(MkstudyProgramTest, WorkingFolderThatCannotBeReadIsAFileError)
{
    const fs::path gone = work() / "gone";
    fs::create_directory(gone);
    // The program starts in the folder, which is then removed under it.
    const fs::path previous = fs::current_path();
    fs::current_path(gone);
    fs::remove(gone);
    std::vector<std::string> args{kProgram, "Rio"};
    const auto run = studytest::runIn(".", args, scratch() / "out.txt");
    fs::current_path(previous);
    EXPECT_EQ(run.status, 13) << run.output;
    EXPECT_NE(run.output.find("Problem creating study: File error"), std::string::npos) << run.output;
}

TEST_F(MkstudyProgramTest, StudyFolderThatCannotBeMadeFails)
{
    // The parent folder is missing: the ".sty" file cannot be written.
    auto run = mkstudy({"missing/Rio"});
    EXPECT_EQ(run.status, 13) << run.output;
    EXPECT_FALSE(fs::exists(work() / "missing"));

    // A file holds the folder's name: the folder cannot be made, and the ".sty" written before
    // it goes again.
    std::ofstream(work() / "Rio") << "a file";
    run = mkstudy({"Rio"});
    EXPECT_EQ(run.status, 13) << run.output;
    EXPECT_NE(run.output.find("Subdirectory: \n\tRio\nThe study folder " + (work() / "Rio").string() +
                              " could not be made: File exists.\nPrepare to close the study.\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(readAll(work() / "Rio"), "a file");
    EXPECT_FALSE(fs::exists(work() / "Rio.sty"));
}

TEST_F(MkstudyProgramTest, OlderOrCorruptedStudyIsRefusedUnchanged)
{
    ASSERT_EQ(mkstudy({"Rio"}).status, 0);
    const fs::path study = work() / "Rio";
    const auto before = studytest::filesWithExtension(study, ".dbf");
    for (const char* version : {"1.0", "1.6", "1.601", "2.0", "1.701\n1.701"}) {
        std::ofstream(work() / "Rio.sty", std::ios::binary | std::ios::trunc) << version;
        const auto run = mkstudy({"Rio"});
        EXPECT_EQ(run.status, 63) << version << "\n" << run.output;
        EXPECT_NE(run.output.find("Problem creating study: This version of the program does not recognize"),
                  std::string::npos)
            << version;
        EXPECT_EQ(readAll(work() / "Rio.sty"), version);
        EXPECT_EQ(studytest::filesWithExtension(study, ".dbf"), before) << version;
    }
    // A newer database of a known version opens as a current one.
    std::ofstream(work() / "Rio.sty", std::ios::binary | std::ios::trunc) << "1.702";
    EXPECT_EQ(mkstudy({"Rio"}).status, 0);
    // A 1.700 database is updated in this process, its old tables kept in a backup folder.
    std::ofstream(work() / "Rio.sty", std::ios::binary | std::ios::trunc) << "1.700";
    const auto run = mkstudy({"Rio"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ZEB Study Conversion complete..."), std::string::npos) << run.output;
    EXPECT_EQ(readAll(work() / "Rio.sty"), "1.701");
    EXPECT_TRUE(fs::exists(work() / "Rio_oldDb_Copy_000"));
}

TEST_F(MkstudyProgramTest, PlaceWithoutAnOpenableStudyTableIsCreatedAnew)
{
    // A ".sty" file and a folder holding old files but no study table: every step runs; the
    // old table files are kept in a backup folder beside the study, never written over.
    const fs::path study = work() / "Rio";
    fs::create_directory(study);
    std::ofstream(work() / "Rio.sty", std::ios::binary) << "1.602";
    std::ofstream(study / "Plan.dbf", std::ios::binary) << "not a table";
    std::ofstream(study / "zeblog.txt") << "an old numerics log";
    const auto run = mkstudy({"Rio"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(linesStarting(run.output, "Create and open the file for case: "), creationSteps());
    EXPECT_EQ(readAll(work() / "Rio.sty"), "1.701");
    EXPECT_FALSE(fs::exists(study / "zeblog.txt"));
    const auto tables = studytest::readTablesWithDbfread(study, scratch());
    EXPECT_EQ(tables.at("Plan.dbf").substr(0, 2), "1|") << tables.at("Plan.dbf");
    EXPECT_EQ(readAll(work() / "Rio_oldDb_Copy_000" / "Rio" / "Plan.dbf"), "not a table");
}

TEST_F(MkstudyProgramTest, StudyWhoseStudyFileWasLostIsKeptInABackup)
{
    // A whole study whose ".sty" file is gone is no study: a new one is made there, and the
    // tables of the old one move to a backup folder with every byte.
    ASSERT_EQ(mkstudy({"Rio"}).status, 0);
    const fs::path study = work() / "Rio";
    const auto before = studytest::filesWithExtension(study, ".dbf");
    fs::remove(work() / "Rio.sty");
    const auto run = mkstudy({"Rio"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The tables of an earlier study in this folder were moved to "), std::string::npos)
        << run.output;
    EXPECT_EQ(studytest::filesWithExtension(work() / "Rio_oldDb_Copy_000" / "Rio", ".dbf"), before);
    EXPECT_EQ(readAll(work() / "Rio.sty"), "1.701");
}

// Every entry under the folder by its relative path, with the bytes of each file.
std::map<std::string, std::string> placeContents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? readAll(entry.path()) : "/";
    return contents;
}

TEST_F(MkstudyProgramTest, ACreationThatCannotBeCompletedLeavesThePlaceAsItFoundIt)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;  // what the place holds before
        std::string name;
        std::string line;  // names the path and the system's reason
    };
    const std::string longName(300, 'a');
    const std::string nameWithoutRoomForItsBackup(251, 'b');
    const Case cases[] = {
        {"a name longer than a file name may be", [] {}, longName,
         "The file " + (work() / longName).string() + ".sty could not be written: File name too long."},
        {"a name too long for the backup of its study file", [] {}, nameWithoutRoomForItsBackup,
         "The file " + (work() / nameWithoutRoomForItsBackup / nameWithoutRoomForItsBackup).string() +
             ".styBackup could not be written: File name too long."},
        {"the study file of a study beside it", [&] { ASSERT_EQ(mkstudy({"Rio"}).status, 0); }, "Rio.sty",
         "The study folder " + (work() / "Rio.sty").string() + " could not be made: File exists."},
        {"a study file, an earlier table and a folder named like a table",
         [&] {
             fs::create_directories(work() / "Rio" / "Category.dbf");
             std::ofstream(work() / "Rio" / "Plan.dbf", std::ios::binary) << "an earlier table";
             std::ofstream(work() / "Rio.sty", std::ios::binary) << "1.602";
         },
         "Rio", "The table " + (work() / "Rio" / "Category.dbf").string() + " could not be written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work());
        fs::create_directory(work());
        c.prepare();
        const auto before = placeContents(work());
        const auto run = mkstudy({c.name});
        EXPECT_EQ(run.status, 13) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Problem creating study: File error"), std::string::npos) << run.output;
        EXPECT_EQ(placeContents(work()), before);
    }
}

} // namespace
