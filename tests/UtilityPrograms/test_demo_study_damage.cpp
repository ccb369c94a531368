// The console programs on a computed copy of the demo study (structures, profiles, functions,
// stage damage and expected annual damage of the "Without" plan in 2025), run as processes as a
// user runs them: a study damaged one file at a time, two programs on one study at once, and a
// computation stopped in the middle. No program reports a failure as success.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "UncertainPairedData.h"

#include "analysis_study_fixture.h"
#include "console_test_support.h"
#include "dbf_field_bytes.h"
#include "in_process_runs.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using analysis_study::ProgramRun;
using console_test::demoFile;
using console_test::linesStarting;
using analysis_study::runProgramCaught;
using testsupport::readAll;

const char* const kStudy = "BearCreek";
const char* const kStream = "Bear Creek";
const std::vector<std::string> kReaches = {"Lower", "Middle", "Upper"};
const std::vector<std::string> kCategories = {"Commercial", "Public", "Residential"};

int exitCode(const ProgramRun& run)
{
    return run.result.outcome == zebos::ProcessResult::Outcome::Exited ? run.result.exitCode : -1;
}

// A program of the build started in the background, its output in a file; waited for at the end.
class Started {
public:
    // input: a descriptor that becomes the program's standard input (-1: the test's own).
    Started(const std::string& program, const std::vector<std::string>& arguments, const fs::path& output,
            int input = -1)
        : m_pid(console_test::startProgram(program, arguments, output, input))
    {
    }
    ~Started()
    {
        if (m_pid > 0) wait();
    }
    // The exit status, or -1 after a signal.
    int wait()
    {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) m_status = status;
        m_pid = -1;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }
    bool running() const { return m_pid > 0 && ::kill(m_pid, 0) == 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    void interrupt() const { ::kill(m_pid, SIGINT); }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

// The total damage ordinates of every aggregated stage-damage function of a plan and year, read
// through the model, reach after reach and category after category.
std::vector<double> stageDamageOrdinates(const fs::path& root, const std::string& plan, const std::string& year)
{
    RecordingHost host;
    ScopedHost scoped(host);
    std::vector<double> values;
    testing::internal::CaptureStdout();
    {
        Study study;
        setStudy(&study);
        EXPECT_EQ(study.openAt((root / kStudy).string(), (root / (std::string(kStudy) + ".sty")).string()), 0);
        for (const std::string& reach : kReaches)
            for (const std::string& category : kCategories) {
                AggregateDamageFunction function;
                if (study.mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, year, kStream, reach,
                                                                              category) != 0) {
                    ADD_FAILURE() << "no stage-damage function for " << reach << ", " << category;
                    continue;
                }
                const UncertainPairedData* total = function.getComponentTable(4);
                if (!total) continue;
                for (int r = 0; r < total->getNumRows(); ++r) {
                    values.push_back(total->getXValues()[r]);
                    values.push_back(total->getYValues()[r]);
                }
            }
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
    }
    testing::internal::GetCapturedStdout();
    return values;
}

class DemoStudyRuns : public console_test::InTempFolder {
protected:
    // The demo study computed once for the suite; each test works on a copy of it.
    static void SetUpTestSuite()
    {
        s_computed = testsupport::makeTempFolder("zebdemorun");
        const fs::path previous = fs::current_path();
        fs::current_path(s_computed);
        const std::string study = (s_computed / kStudy).string();
        for (const auto& [program, arguments] :
             std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"mkstudy", {study}},
                 {"econload", {study, "1", demoFile().string()}},
                 {"stagedmg", {study, "Without", "2025"}},
                 {"eadrun", {study, "Without", "2025"}}}) {
            const ProgramRun run = runProgramCaught(program, arguments);
            s_ready = s_ready && exitCode(run) == 0;
        }
        fs::current_path(previous);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_computed, ec);
    }

    void SetUp() override
    {
        InTempFolder::SetUp();
        root = m_dir;
        ASSERT_TRUE(s_ready) << "the demo study could not be computed";
        fs::copy(s_computed, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    fs::path studyFolder() const { return root / kStudy; }
    std::string study() const { return studyFolder().string(); }
    ProgramRun run(const std::string& program, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), study());
        return runProgramCaught(program, arguments);
    }
    void cut(const std::string& file, std::uintmax_t size) { fs::resize_file(studyFolder() / file, size); }

    static inline fs::path s_computed;
    static inline bool s_ready = true;
    fs::path root;
};

// The programs and arguments of a run over the computed plan and year.
const std::vector<std::pair<std::string, std::vector<std::string>>> kEveryProgram = {
    {"stagedmg", {"Without", "2025"}}, {"eadrun", {"Without", "2025"}}, {"eqadrun", {"Without"}},
    {"tabout", {"Without", "2025"}},   {"wspget", {"Without", "2025"}}, {"econload", {"0", "out.txt"}},
};

TEST_F(DemoStudyRuns, EveryProgramRefusesADamagedTableNamingItsFile)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* named;   // the file the programs name
        bool rebuilt;        // the study-creation program's check gives the table its index again
    };
    const Case cases[] = {
        {"STRUCT.mdx removed", [&] { fs::remove(studyFolder() / "STRUCT.mdx"); }, "STRUCT.dbf", true},
        {"Year.mdx removed", [&] { fs::remove(studyFolder() / "Year.mdx"); }, "Year.dbf", true},
        {"Plan.mdx removed", [&] { fs::remove(studyFolder() / "Plan.mdx"); }, "Plan.dbf", true},
        // Once taken for a table of an older layout, to be converted.
        {"WspData.dbf cut short", [&] { cut("WspData.dbf", 200); }, "WspData.dbf", false},
        {"Year.dbf of 0 bytes", [&] { cut("Year.dbf", 0); }, "Year.dbf", false},
        {"study.dbf cut short", [&] { cut("study.dbf", 100); }, "study.dbf", false},
    };
    const std::vector<double> undamaged = stageDamageOrdinates(root, "Without", "2025");
    ASSERT_FALSE(undamaged.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(studyFolder());
        fs::copy(s_computed / kStudy, studyFolder(), fs::copy_options::recursive);
        c.damage();
        for (const auto& [program, arguments] : kEveryProgram) {
            const ProgramRun r = run(program, arguments);
            EXPECT_NE(exitCode(r), 0) << program << "\n" << r.output;
            EXPECT_NE(r.output.find((studyFolder() / c.named).string()), std::string::npos) << program << "\n" << r.output;
        }
        const ProgramRun check = run("mkstudy", {});
        if (!c.rebuilt) {
            EXPECT_NE(exitCode(check), 0) << check.output;
            EXPECT_NE(check.output.find((studyFolder() / c.named).string()), std::string::npos) << check.output;
            continue;
        }
        EXPECT_EQ(exitCode(check), 0) << check.output;
        EXPECT_NE(check.output.find("was missing: it was rebuilt from the table's tags"), std::string::npos)
            << check.output;
        // Rebuilt, the study computes as it did before the damage.
        const ProgramRun again = run("stagedmg", {"Without", "2025"});
        ASSERT_EQ(exitCode(again), 0) << again.output;
        EXPECT_EQ(stageDamageOrdinates(root, "Without", "2025"), undamaged);
    }
}

// The tables, memo files and indexes of a study folder, and its study file, by name.
std::map<std::string, std::string> storedFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".dbf" || extension == ".dbt" || extension == ".mdx")
            files[entry.path().filename().string()] = readAll(entry.path());
    }
    files[std::string(kStudy) + ".sty"] = readAll(folder.parent_path() / (std::string(kStudy) + ".sty"));
    return files;
}

std::uint32_t u32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return v;
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(DemoStudyRuns, DamagedFilesFailTheProgramsOrAreSetRightByTheCheck)
{
    const fs::path folder = studyFolder();
    // The first key of the first tag of an index, in its first leaf.
    const auto changeFirstKey = [](const fs::path& index) {
        std::string m = readAll(index);
        const std::size_t header = std::size_t(u32At(m, 544)) * 512, item = u32At(m, header + 18) & 0xFFFF;
        std::size_t node = std::size_t(u32At(m, header)) * 512;
        while (u32At(m, node + 8 + u32At(m, node) * item) != 0) node = std::size_t(u32At(m, node + 8)) * 512;
        m[node + 8 + 4] ^= 0x01;
        writeBytes(index, m);
    };
    const auto setCount = [](const fs::path& table, std::uint32_t count) {
        std::string f = readAll(table);
        for (int i = 0; i < 4; ++i) f[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
        writeBytes(table, f);
    };
    const fs::path newType = root / "new-type.txt";
    const fs::path largerType = root / "larger-type.txt";
    {
        const std::string demo = readAll(demoFile());
        const std::string heading = "Occ_Name\tOcc_Description\tCat_Name\tParameter\tStart_Data\t\n";
        std::string lines = heading;
        for (std::string line : linesStarting(demo, "RES1\t")) lines += "RES9" + line.substr(4) + "\n";
        writeBytes(newType, lines);
        // RES1 with 30 depths: its structure memo takes three blocks, as many as the damaged length
        // below holds.
        std::string stages = "RES1\tOne story residence, no basement\tResidential\tStage\t", damages = "RES1\t\t\tS \t",
                    deviations = "RES1\t\t\tSN\t";
        for (int depth = 0; depth < 30; ++depth) {
            stages += std::to_string(depth - 1) + ".25\t";
            damages += std::to_string(depth * 2) + ".125\t";
            deviations += "2.0625\t";
        }
        std::string contents = damages;
        contents.replace(contents.find("\tS \t"), 5, "\tC \t");
        std::string contentDeviations = deviations;
        contentDeviations.replace(contentDeviations.find("\tSN\t"), 5, "\tCN\t");
        std::string larger = heading + stages + "\n" + damages + "\n" + deviations + "\n" + contents + "\n" +
                             contentDeviations + "\n";
        for (const std::string& line : linesStarting(demo, "RES1\t\t\tStruct")) larger += line + "\n";
        writeBytes(largerType, larger);
    }
    // The tables the cases damage, and what they held.
    const fs::path types = folder / "OccType.dbf", functions = folder / "SdmgData.dbf", years = folder / "Year.mdx";
    const long res1 = testsupport::findRecord(types, "NM_OCCTYPE", "RES1");
    ASSERT_GT(res1, 0);
    const std::string totalRows = testsupport::readField(functions, "NORD_TOTL", 1);
    ASSERT_NE(totalRows, "0");
    // The length word of the memo a field of a record leads to.
    const auto setMemoLength = [](const fs::path& table, const std::string& field, long record, std::uint32_t length) {
        const std::size_t block = std::stoul(testsupport::readField(table, field, record));
        const fs::path memo = fs::path(table).replace_extension(".dbt");
        std::string m = readAll(memo);
        for (std::size_t i = 0; i < 4; ++i) m[block * 512 + 4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        writeBytes(memo, m);
    };
    // 1527 bytes: three blocks, those of RES1's content memo and RES2's structure memo with its own.
    const auto res1OverTheNext = [&] { setMemoLength(types, "FU_STRUC", res1, 1527); };
    const ProgramRun baselineReports = run("tabout", {"Without", "2025"});
    const int reportsStatus = exitCode(baselineReports);
    const std::string reportByYears = readAll(folder / "Zeb_Results_EadByPlansAndYears.txt");
    ASSERT_FALSE(reportByYears.empty()) << baselineReports.output;
    const ProgramRun baseline = run("econload", {"0", (root / "baseline.txt").string()});
    ASSERT_EQ(exitCode(baseline), 0) << baseline.output;
    const std::string exported = readAll(root / "baseline.txt");
    ASSERT_EQ(linesStarting(exported, "Rate_Name").size(), 12u) << exported;
    const std::vector<double> undamaged = stageDamageOrdinates(root, "Without", "2025");
    ASSERT_FALSE(undamaged.empty());

    struct Run {
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string named;        // a text its output holds
        std::string absent = {};  // a text it does not
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::vector<Run> before;  // runs on the damaged study: a failed one changes none of its files
        Run check;                // the study-creation program's check
        std::vector<Run> after;   // runs once the check is done
        std::function<void()> verify = [] {};
    };
    const std::string export0 = (root / "export.txt").string();
    const auto firstMemoNext = [&] {
        std::string m = readAll(folder / "OccType.dbt");
        m.replace(0, 4, std::string("\x01\0\0\0", 4));
        writeBytes(folder / "OccType.dbt", m);
    };
    const Case cases[] = {
        {"the index of the expected-annual-damage assignments over that of the stage-damage ones",
         [&] { fs::copy_file(folder / "EadLook.mdx", folder / "SdmgLook.mdx", fs::copy_options::overwrite_existing); },
         {{"eadrun", {"Without", "2025"}, 15, (folder / "SdmgLook.mdx").string() + " is damaged: it is the index of another table"}},
         {"mkstudy", {}, 0, "The production index of the table " + (folder / "SdmgLook.dbf").string() + " was damaged: it was rebuilt"},
         {{"eadrun", {"Without", "2025"}, 0, "Calculation successful"}},
         [&] { EXPECT_EQ(stageDamageOrdinates(root, "Without", "2025"), undamaged); }},
        {"the index of the frequency-function assignments over that of the rating curves",
         [&] { fs::copy_file(folder / "ProbLook.mdx", folder / "RatLook.mdx", fs::copy_options::overwrite_existing); },
         {{"econload", {"0", export0}, 15, (folder / "RatLook.mdx").string() + " is damaged"}},
         {"mkstudy", {}, 0, "The production index of the table " + (folder / "RatLook.dbf").string() + " was damaged: it was rebuilt"},
         {{"econload", {"0", export0}, 0, ""}},
         [&] { EXPECT_EQ(readAll(export0), exported); }},
        // The programs build their keys from the records; other dBASE programs read the stored ones.
        {"a stored key of the plans' index that is not the record's",
         [&] { changeFirstKey(folder / "Plan.mdx"); },
         {{"econload", {"0", export0}, 0, ""}},
         {"mkstudy", {}, 0, "The production index of the table " + (folder / "Plan.dbf").string() +
                                 " did not agree with the table's records: it was rebuilt"},
         {{"mkstudy", {}, 0, "", "did not agree"}}},
        {"a memo file whose next-free block is the first memo's, written to",
         firstMemoNext,
         {{"econload", {"1", newType.string()}, 0, ""}, {"econload", {"0", export0}, 0, ""}},
         {"mkstudy", {}, 0, "", "next free block"},
         {},
         // The new occupancy type took none of the blocks of the others, which are as they were.
         [&] {
             const std::string typesExported = readAll(export0);
             EXPECT_EQ(linesStarting(typesExported, "RES1\t"), linesStarting(exported, "RES1\t"));
             EXPECT_EQ(linesStarting(typesExported, "RES9\t").size(), linesStarting(exported, "RES1\t").size());
         }},
        {"a memo file whose next-free block is the first memo's, checked",
         firstMemoNext,
         {},
         {"mkstudy", {}, 0, "The memo file " + (folder / "OccType.dbt").string() + " gave 1 as its next free block, below its end"},
         {{"mkstudy", {}, 0, "", "next free block"}}},
        {"a memo file cut to its header",
         [&] { cut("EadData.dbt", 512); },
         {},
         {"mkstudy", {}, 13, "The memo file " + (folder / "EadData.dbt").string() + " is damaged"},
         {}},
        {"the length of RES1's structure memo over the memos after it",
         res1OverTheNext,
         {},
         {"mkstudy", {}, 13, "The memo file " + (folder / "OccType.dbt").string() + " is damaged: the memo of field FU_STRUC of record " +
                                  std::to_string(res1) + " runs over the memo of field FU_CONT of record " + std::to_string(res1) + "."},
         {}},
        // Rewritten past the end: RES2's memo, which the damaged length covers, is left whole, and
        // nothing points at the damaged memo any longer.
        {"the length of RES1's structure memo over the memos after it, a larger RES1 imported",
         res1OverTheNext,
         {{"econload", {"1", largerType.string()}, 0, ""}, {"econload", {"0", export0}, 0, ""}},
         {"mkstudy", {}, 0, "", "is damaged"},
         {},
         [&] {
             const std::string typesExported = readAll(export0);
             EXPECT_EQ(linesStarting(typesExported, "RES2\t"), linesStarting(exported, "RES2\t"));
             EXPECT_NE(typesExported.find("\t28.25\t"), std::string::npos) << typesExported;
         }},
        // The programs read the rows of the grid, the empty one as no table at all.
        {"a stage-damage function's total memo empty under its count of rows",
         [&] { setMemoLength(functions, "FU_TOTL", 1, 8); },
         {},
         {"mkstudy", {}, 13, "The table " + functions.string() + " is damaged: record 1 counts " + totalRows +
                                  " rows in its field NORD_TOTL, but the memo grid of its field FU_TOTL holds 0."},
         {}},
        {"the tags of the years' index descending",
         [&] {
             std::string m = readAll(years);
             for (std::size_t slot = 0; slot < static_cast<unsigned char>(m[28]); ++slot)
                 m[std::size_t(u32At(m, 544 + 32 * slot)) * 512 + 8] |= 0x08;
             writeBytes(years, m);
         },
         {{"eqadrun", {"Without"}, 15, "The index file " + years.string() + " is damaged"},
          {"tabout", {"Without", "2025"}, 15, "The index file " + years.string() + " is damaged"}},
         {"mkstudy", {}, 0, "The production index of the table " + (folder / "Year.dbf").string() + " was damaged: it was rebuilt"},
         {{"tabout", {"Without", "2025"}, reportsStatus, ""}},
         [&] { EXPECT_EQ(readAll(folder / "Zeb_Results_EadByPlansAndYears.txt"), reportByYears); }},
        // The reports would take the total row of the three categories for a category and add it
        // to the total once more.
        {"a result's count of categories raised to 9",
         [&] { testsupport::overwriteField(folder / "EadData.dbf", "NCAT", "     9", 1); },
         {},
         {"mkstudy", {}, 13, "The table " + (folder / "EadData.dbf").string() + " is damaged: record 1 counts 9 in "
                             "its field NCAT, for which the memo grid of its field SIMEAD_TBL holds 10 rows (the last "
                             "the total), but it holds 4."},
         {}},
        {"records past the record count of the structures",
         [&] { setCount(folder / "STRUCT.dbf", 0); },
         {{"stagedmg", {"Without", "2025"}, 15, (folder / "STRUCT.dbf").string()},
          {"eadrun", {"Without", "2025"}, 15, (folder / "STRUCT.dbf").string()}},
         {"mkstudy", {}, 15, "The table " + (folder / "STRUCT.dbf").string() + " could not be opened"},
         {}},
    };
    const auto runAndCheck = [&](const Run& r) {
        const ProgramRun done = run(r.program, r.arguments);
        EXPECT_EQ(exitCode(done), r.status) << r.program << "\n" << done.output;
        EXPECT_NE(done.output.find(r.named), std::string::npos) << r.program << "\n" << done.output;
        if (!r.absent.empty()) {
            EXPECT_EQ(done.output.find(r.absent), std::string::npos) << r.program << "\n" << done.output;
        }
        return exitCode(done);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::copy(s_computed / kStudy, folder, fs::copy_options::recursive);
        c.damage();
        for (const Run& r : c.before) {
            const std::map<std::string, std::string> held = storedFiles(folder);
            if (runAndCheck(r) != 0) {
                EXPECT_TRUE(storedFiles(folder) == held) << r.program << " changed the study";
            }
        }
        const std::map<std::string, std::string> held = storedFiles(folder);
        if (runAndCheck(c.check) != 0) {
            EXPECT_TRUE(storedFiles(folder) == held) << "the check changed the study";
        }
        for (const Run& r : c.after) runAndCheck(r);
        c.verify();
    }
}

TEST_F(DemoStudyRuns, MemoFilesCutShortFailThePrograms)
{
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::vector<std::string>>> programs;  // those that read it
        int eadrunAfterwards;  // the status of eadrun after them
    };
    const Case cases[] = {
        // The depth-damage functions of the occupancy types: the stage damage and the export.
        // The stage damage that met them stored nothing: the functions of the plan and year stay
        // marked out of date, and no expected annual damage is computed from functions that leave
        // structures out (89).
        {"OccType.dbt", {{"stagedmg", {"Without", "2025"}}, {"econload", {"0", "out.txt"}}}, 89},
        // The stored expected annual damage: the reports and the equivalent annual damage.
        {"EadData.dbt", {{"tabout", {"Without", "2025"}}, {"eqadrun", {"Without"}}}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(studyFolder());
        fs::copy(s_computed / kStudy, studyFolder(), fs::copy_options::recursive);
        cut(c.file, fs::file_size(studyFolder() / c.file) / 2);
        for (const auto& [program, arguments] : c.programs) {
            const ProgramRun r = run(program, arguments);
            EXPECT_NE(exitCode(r), 0) << program << "\n" << r.output;
            EXPECT_NE(r.output.find("The memo file " + (studyFolder() / c.file).string() + " is damaged"),
                      std::string::npos)
                << program << "\n" << r.output;
        }
        const ProgramRun ead = run("eadrun", {"Without", "2025"});
        EXPECT_EQ(exitCode(ead), c.eadrunAfterwards) << ead.output;
    }
}

TEST_F(DemoStudyRuns, ASecondProgramOnAStudyInUseIsRefusedAndTheFirstComputesAsAlone)
{
    // A lone run on a copy gives the figures the first of two runs must give.
    const fs::path alone = testsupport::makeTempFolder("zebdemoalone");
    fs::copy(s_computed, alone, fs::copy_options::recursive);
    {
        const fs::path kept = fs::current_path();
        fs::current_path(alone);
        const ProgramRun lone = runProgramCaught("eadrun", {(alone / kStudy).string(), "Without", "2025"});
        ASSERT_EQ(exitCode(lone), 0) << lone.output;
        fs::current_path(kept);
    }
    const ProgramRun loneReport = runProgramCaught("tabout", {(alone / kStudy).string(), "Without", "2025"});
    const std::string loneEad = readAll(alone / kStudy / "Zeb_Results_EadByCats&Reaches_Without_2025.txt");
    ASSERT_FALSE(loneEad.empty()) << loneReport.output;

    Started first("eadrun", {study(), "Without", "2025"}, root / "first.txt");
    ASSERT_TRUE(first.started());
    // The first holds the study once it has opened it and prints its plan (watched without
    // touching the lock, which a probe of ours would take from it for a moment).
    bool held = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!held && first.running() && std::chrono::steady_clock::now() < deadline) {
        held = readAll(root / "first.txt").find("Plan:  Without") != std::string::npos;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(held && first.running()) << "the first eadrun never held the study while it ran";
    for (const auto& [program, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"eadrun", {"Without", "2025"}}, {"tabout", {"Without", "2025"}}, {"mkstudy", {}}}) {
        const auto started = std::chrono::steady_clock::now();
        const ProgramRun second = run(program, arguments);
        EXPECT_EQ(exitCode(second), 11) << program << "\n" << second.output;
        EXPECT_NE(second.output.find("the study is in use by another program"), std::string::npos) << second.output;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "refused at once";
    }
    EXPECT_EQ(first.wait(), 0) << readAll(root / "first.txt");
    const ProgramRun report = run("tabout", {"Without", "2025"});
    EXPECT_EQ(readAll(studyFolder() / "Zeb_Results_EadByCats&Reaches_Without_2025.txt"), loneEad) << report.output;
    std::error_code ec;
    fs::remove_all(alone, ec);
}

TEST_F(DemoStudyRuns, ResultsLeftOutOfDateByAStoppedRunAreMarkedAndFailTheReports)
{
    // Stopped after its first reach: the other reaches keep results a run marked out of date.
    Started stopped("eadrun", {study(), "Without", "2025"}, root / "stopped.txt");
    ASSERT_TRUE(stopped.started());
    const fs::path warnings = studyFolder() / "Zeb_WarningMsg.txt";
    const std::size_t before = readAll(warnings).size();
    bool firstDone = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!firstDone && stopped.running() && std::chrono::steady_clock::now() < deadline) {
        firstDone = readAll(warnings).find("Calculation successful for", before) != std::string::npos;
        if (!firstDone) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(firstDone && stopped.running()) << "the run ended before it could be stopped";
    stopped.interrupt();
    EXPECT_NE(stopped.wait(), 0);

    // (The plan's equivalent annual damage is not computed: the run fails on that as well.)
    const ProgramRun report = run("tabout", {"Without", "2025"});
    EXPECT_NE(exitCode(report), 0) << report.output;
    EXPECT_NE(report.output.find("Reports holding results that are out of date"), std::string::npos) << report.output;
    // Every report over the plan's reaches shows them marked.
    const std::string byPlans = readAll(studyFolder() / "Zeb_Results_EadByPlansAndYears.txt");
    EXPECT_NE(byPlans.find("\n+Without\t"), std::string::npos) << byPlans;
    const std::string byReaches = readAll(studyFolder() / "Zeb_Results_EadByCats&Reaches_Without_2025.txt");
    EXPECT_NE(byReaches.find("\n+"), std::string::npos) << byReaches;

    // Computed again, the reports are current and the run succeeds.
    ASSERT_EQ(exitCode(run("eadrun", {"Without", "2025"})), 0);
    const ProgramRun current = run("tabout", {"Without", "2025"});
    EXPECT_EQ(current.output.find("out of date"), std::string::npos) << current.output;
    EXPECT_EQ(readAll(studyFolder() / "Zeb_Results_EadByPlansAndYears.txt").find("\n+"), std::string::npos);
}

TEST_F(DemoStudyRuns, AComputationWhoseSeriesFailsGoesOnWithoutWaitingForAKey)
{
    // A record of 9,999 years makes the incomplete gamma series fail; its message once waited
    // for the Enter key. Here standard input stays open and nothing is typed.
    const fs::path functions = root / "long-record.txt";
    std::ofstream(functions, std::ios::binary)
        << "Freq_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tYrs\t\tFFtype\t\tDataType\t\tUncertType\t\tProbMatHi\t\tDesc\t\t\r\n"
           "Lower 2025\t\tWithout\t\t2025\t\tBear Creek\t\tLower\t\t9999\t\tL\t\tQ\t\t-1\t\t\t\tLong record\t\r\n"
           "\t\tLP3\t3.3\t0.25\t-0.1\t\r\n";
    ASSERT_EQ(exitCode(run("econload", {"1", functions.string()})), 0);
    // The stage-damage functions computed from the old frequency function are out of date.
    const ProgramRun stage = run("stagedmg", {"Without", "2025"});
    ASSERT_EQ(exitCode(stage), 0) << stage.output;
    int typed[2];
    ASSERT_EQ(::pipe(typed), 0);
    Started eadrun("eadrun", {study(), "Without", "2025"}, root / "eadrun.txt", typed[0]);
    ::close(typed[0]);
    ASSERT_TRUE(eadrun.started());
    const auto started = std::chrono::steady_clock::now();
    while (eadrun.running() && std::chrono::steady_clock::now() - started < std::chrono::minutes(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool ended = !eadrun.running();
    if (!ended) eadrun.interrupt();
    EXPECT_TRUE(ended) << "eadrun waited for its input";
    EXPECT_EQ(eadrun.wait(), ended ? 0 : -1);
    ::close(typed[1]);
    const std::string output = readAll(root / "eadrun.txt");
    EXPECT_NE(output.find("a too large, ITMAX too small in g"), std::string::npos) << output;
    EXPECT_NE(readAll(studyFolder() / "zeblog.txt").find("a too large, ITMAX too small in g"), std::string::npos);
}

// Each program's own files under a file-size limit, set in a child that runs the program with
// the signal a write past the limit sends at its default (as "ulimit -f" leaves it): the program
// ignores the signal, its write fails, and the run ends with 13 and a line naming the file with
// the system's reason; never with another code's text or a success line.
TEST_F(DemoStudyRuns, EachProgramsOwnFilesCutByAFileSizeLimitEndItWithThirteenNamingTheFile)
{
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> arguments;
        rlim_t limit;                          // bytes
        fs::path file;                         // the file the run names
        std::vector<std::string> notPrinted;   // what a run that met the limit must not print
        std::function<void()> prepare = [] {};
    };
    const fs::path fresh = root / "Fresh";
    const Case cases[] = {
        {"the stage-damage trace", "stagedmg", {study(), "Without", "2025"}, 150 * 1024,
         studyFolder() / "ZEB_SDmg.txt", {}},
        // The histograms are read back from the iteration file: cut, it is the file's failure.
        {"the iteration file of the expected annual damage", "eadrun", {study(), "Without", "2025"}, 600 * 1024,
         studyFolder() / "Zeb_ead.txt", {"fhist", "Calculation successful", "Exception: 92"}},
        {"the keyword export file", "econload", {study(), "0", "out.txt"}, 16 * 1024, studyFolder() / "out.txt",
         {"could not be opened"}},
        {"the log of the keyword import", "econload", {fresh.string(), "1", demoFile().string()}, 40 * 1024,
         fresh / "ZEB_impExpEcon_diagnostics.out", {"could not be opened"},
         [&] { ASSERT_EQ(exitCode(runProgramCaught("mkstudy", {fresh.string()})), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(studyFolder());
        fs::copy(s_computed / kStudy, studyFolder(), fs::copy_options::recursive);
        c.prepare();
        const int status = testsupport::runInChild([&] {
            const testsupport::FileSizeLimit limit(c.limit, testsupport::PastTheLimit::Signal);
            if (!limit.active()) return 125;
            return exitCode(runProgramCaught(c.program, c.arguments));
        });
        const std::string output = readAll(root / (c.program + "_output.txt"));
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), kStatusFileError) << output;
        const std::string line = "The file " + c.file.string() + " could not be written: File too large.";
        EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(fs::file_size(c.file), c.limit);
        for (const std::string& text : c.notPrinted) EXPECT_EQ(output.find(text), std::string::npos) << text;
    }
}

}  // namespace
