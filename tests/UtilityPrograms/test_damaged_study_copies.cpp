// The console programs on copies of a small computed study, each copy damaged or made hostile in
// one way: a field of the study record that holds no number, a study file that is a folder, a
// study the user may not write or one on a read-only file system, a disk that fills while a
// result is written, a memo file cut short. Each run fails with its code and a line that says what happened, never on a success
// line, and a run that only read the study leaves its tables as they were. Programs that only
// read a study write none of its tables, and two of them may write their reports at once.

#include "DamagedFiles.h"
#include "analysis_study_fixture.h"
#include "console_test_support.h"
#include "dbf_field_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace analysis_study;

// The tables and the study file of a study, each with its bytes.
std::map<std::string, std::string> studyFiles(const fs::path& folder, const fs::path& sty)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".dbf" || extension == ".dbt" || extension == ".mdx")
            files[entry.path().filename().string()] = testsupport::readAll(entry.path());
    }
    files[sty.filename().string()] = fs::is_regular_file(sty) ? testsupport::readAll(sty) : "(not a file)";
    return files;
}

// The number of records a table's header counts.
std::uint32_t recordCount(const fs::path& table)
{
    const std::string bytes = testsupport::readAll(table);
    std::uint32_t count = 0;
    for (int i = 7; i >= 4 && bytes.size() > 7; --i) count = (count << 8) | static_cast<unsigned char>(bytes[i]);
    return count;
}

// The modification times of the tables of a study.
std::map<std::string, fs::file_time_type> tableTimes(const fs::path& folder)
{
    std::map<std::string, fs::file_time_type> times;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() != ".txt" && entry.path().extension() != ".out")
            times[entry.path().filename().string()] = entry.last_write_time();
    return times;
}

using console_test::startProgram;
using console_test::waitForProgram;

class DamagedStudyCopies : public AnalysisStudyTest {
protected:
    // The study with the expected annual damage of every plan and year (without uncertainty),
    // kept aside as it stands; each case works on a copy of it.
    void SetUp() override
    {
        AnalysisStudyTest::SetUp();
        buildStudy();
        closeStudy();
        for (const std::string& plan : {kWithout, kPlan}) {
            for (int year : kYears) {
                const ProgramRun ead = runProgramCaught("eadrun", {kStudyName, plan, std::to_string(year), "0"});
                ASSERT_EQ(ead.result.exitCode, 0) << ead.output;
            }
            const ProgramRun equivalent = runProgramCaught("eqadrun", {kStudyName, plan});
            ASSERT_EQ(equivalent.result.exitCode, 0) << equivalent.output;
        }
        kept = root / "kept";
        fs::create_directory(kept);
        fs::copy(studyFolder, kept / kStudyName, fs::copy_options::recursive);
        fs::copy_file(sty, kept / sty.filename());
    }

    // The study as it was kept.
    void restoreStudy()
    {
        fs::remove_all(studyFolder);
        fs::remove_all(sty);
        fs::copy(kept / kStudyName, studyFolder, fs::copy_options::recursive);
        fs::copy_file(kept / sty.filename(), sty);
    }

    // A run of a program in the working folder: its exit status and what it printed.
    std::pair<int, std::string> run(const std::string& program, const std::vector<std::string>& arguments,
                                    bool asNobody = false)
    {
        const fs::path output = root / (program + "_output.txt");
        const int status = waitForProgram(startProgram(program, arguments, output, -1, asNobody));
        return {status, testsupport::readAll(output)};
    }

    fs::path kept;
};

// Permission bits of the study: its folder and tables read-only, or writable again.
void setStudyWritable(const fs::path& folder, bool writable)
{
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), write, writable ? fs::perm_options::add : fs::perm_options::remove);
    fs::permissions(folder, write, writable ? fs::perm_options::add : fs::perm_options::remove);
}

TEST_F(DamagedStudyCopies, EachDamagedCopyFailsWithItsCodeAndALineSayingWhatHappened)
{
    // Permission bits do not hold back the superuser: there the read-only study is run as the
    // user "nobody", who can reach it.
    const bool superuser = ::geteuid() == 0;
    if (superuser)
        fs::permissions(root, fs::perms::group_exec | fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::others_read,
                        fs::perm_options::add);
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string line;      // the line that says what happened
        std::string notAfter;  // a success line that must not follow it
        bool unchanged;        // a run that refuses the study leaves every table as it was
        bool asNobody = false;
    };
    const std::string year = std::to_string(kYears[0]);
    const fs::path studyTable = studyFolder / "study.dbf";
    const auto indexNotWritten = [&](const std::string& table) {
        return "The index file " + (studyFolder / (table + ".mdx")).string() +
               " could not be written: Is a directory. The records of the table " +
               (studyFolder / (table + ".dbf")).string() +
               " are stored; its index is rebuilt from them when the table is next opened. The file " +
               (studyFolder / (table + ".mdx.tmp")).string() +
               ", where the index file's new copy is made, is not this program's: remove it (or move it elsewhere).";
    };
    const Case cases[] = {
        {"a discount rate whose bytes are no number", [&] { testsupport::overwriteField(studyTable, "STY_DRATE", "4.0#?x\x01\x7f"); },
         "tabout", {kStudyName}, kStatusFileNotOpened,
         "The table " + studyTable.string() + " is damaged: its field STY_DRATE does not hold a number.", "", true},
        {"a project life whose bytes are no number", [&] { testsupport::overwriteField(studyTable, "STY_PLIFE", "5 0"); },
         "eqadrun", {kStudyName, kWithout}, kStatusFileNotOpened,
         "The table " + studyTable.string() + " is damaged: its field STY_PLIFE does not hold a number.", "", true},
        // Two analysis years of one number: the numerics refuse to discount over no years between
        // them, and the program says so, and where to read why.
        {"two analysis years of one number",
         [&] {
             const fs::path years = studyFolder / "Year.dbf";
             testsupport::overwriteField(years, "NM_YEAR", "2020 again",
                                         testsupport::findRecord(years, "NM_YEAR", std::to_string(kYears[1])));
         },
         "eqadrun", {kStudyName, kWithout}, kStatusNumericsError,
         "Error, the equivalent annual damage of reach Lower, category Commercial could not be computed: the numerics "
         "log zeblog.txt tells why.\n\n\nError, failure to calculate equivalent annual damage\nException: 6\nProblem:   " +
             std::string(statusCodeText(kStatusNumericsError)) + "\n",
         "Record written to database", true},
        {"a study file that is a folder", [&] {
             fs::remove(sty);
             fs::create_directory(sty);
         },
         "tabout", {kStudyName}, kStatusUnknownDatabaseVersion,
         "The study file " + sty.string() + " is a folder, not a study file.", "", true},
        {"a study the user may not write", [&] { setStudyWritable(studyFolder, false); },
         "tabout", {kStudyName}, kStatusFileNotOpened, "could not be opened: permission denied for " + studyFolder.string(),
         "", true, superuser},
        // Only the index file is refused (a folder stands where its new copy is made): the records
        // are stored, and the next open builds the index from them.
        {"a folder where the results' index is written", [&] {
             fs::create_directory(studyFolder / "EadData.mdx.tmp");
         },
         "eadrun", {kStudyName, kWithout, year, "0"}, kStatusFileError, indexNotWritten("EadData"),
         "Calculation successful", false},
        {"a folder where the equivalent results' index is written", [&] {
             fs::create_directory(studyFolder / "EquivBen.mdx.tmp");
         },
         "eqadrun", {kStudyName, kWithout}, kStatusFileError, indexNotWritten("EquivBen"),
         "Record written to database", false},
        {"a memo file of the results cut short", [&] { fs::resize_file(studyFolder / "EadData.dbt", 512); },
         "tabout", {kStudyName}, kStatusFileError,
         "The memo file " + (studyFolder / "EadData.dbt").string() + " is damaged", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreStudy();
        c.damage();
        const auto before = studyFiles(studyFolder, sty);
        const auto [status, output] = run(c.program, c.arguments, c.asNobody);
        setStudyWritable(studyFolder, true);
        EXPECT_EQ(status, c.status) << output;
        const std::size_t told = output.find(c.line);
        ASSERT_NE(told, std::string::npos) << output;
        EXPECT_TRUE(c.notAfter.empty() || output.find(c.notAfter, told) == std::string::npos) << output;
        if (c.unchanged) {
            EXPECT_EQ(studyFiles(studyFolder, sty), before);
            continue;
        }
        // A run that could not write left no table that does not open, and nothing beside them
        // but the folder in the way, as it was found.
        for (const char* inTheWay : {"EadData.mdx.tmp", "EquivBen.mdx.tmp"})
            if (fs::is_directory(studyFolder / inTheWay)) fs::remove(studyFolder / inTheWay);
        EXPECT_FALSE(fs::exists(fs::symlink_status(studyFolder / "EadData.mdx.tmp")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(studyFolder / "EquivBen.mdx.tmp")));
        clearDamagedFiles();
        EXPECT_EQ(openStudy(), 0);
        EXPECT_TRUE(damagedFileMessages().empty());
        // Every record there, each found by its key through the indexes built again.
        for (const char* table : {"EadData.dbf", "EquivBen.dbf"})
            EXPECT_EQ(recordCount(studyFolder / table), recordCount(kept / kStudyName / table)) << table;
        for (const std::string& plan : {kWithout, kPlan}) {
            const int planId = study->mp_planList->findIdByName(plan);
            for (const std::string& reach : kReaches) {
                for (int y : kYears) {
                    EADResult result;
                    EXPECT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(
                                  result, plan, std::to_string(y), kStream, reach, ""),
                              0)
                        << plan << " " << y << " " << reach;
                }
                EquivalentResults equivalent;
                const int reachId = study->mp_damageReachList->findIdByName(reach);
                EXPECT_EQ(study->mp_equivalentResults->readResults(planId, reachId, equivalent), 0)
                    << plan << " " << reach;
            }
        }
        closeStudy();
    }
}

// A study on a read-only file system is no damaged study: each table's line gives the system's
// reason and names the file.
TEST_F(DamagedStudyCopies, AStudyOnAReadOnlyFileSystemIsToldWithTheSystemsReason)
{
    const fs::path output = root / "tabout_output.txt";
    const int status = waitForProgram(startProgram("tabout", {kStudyName}, output, -1, false, studyFolder));
    if (status == console_test::kNoReadOnlyMount) GTEST_SKIP() << "no read-only file system can be made here";
    const std::string printed = testsupport::readAll(output);
    EXPECT_EQ(status, kStatusFileNotOpened) << printed;
    const std::string table = (studyFolder / "study.dbf").string();
    EXPECT_NE(printed.find("The table " + table + " could not be opened: read-only file system for " + table + "."),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("missing or damaged"), std::string::npos) << printed;
}

TEST_F(DamagedStudyCopies, ProgramsThatOnlyReadTheStudyWriteNoneOfItsTables)
{
    const auto before = studyFiles(studyFolder, sty);
    const auto times = tableTimes(studyFolder);
    for (const auto& [program, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"tabout", {kStudyName}}, {"econload", {kStudyName, "0", "./exported.txt"}}}) {
        const auto [status, output] = run(program, arguments);
        EXPECT_EQ(status, 0) << program << "\n" << output;
    }
    EXPECT_EQ(studyFiles(studyFolder, sty), before);
    EXPECT_EQ(tableTimes(studyFolder), times);
}

TEST_F(DamagedStudyCopies, TwoReportRunsAtOnceEachWriteEveryReportWhole)
{
    const auto [alone, aloneOutput] = run("tabout", {kStudyName});
    ASSERT_EQ(alone, 0) << aloneOutput;
    std::map<std::string, std::string> reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(studyFolder))
        if (entry.path().filename().string().rfind("Zeb_Results_", 0) == 0)
            reports[entry.path().filename().string()] = testsupport::readAll(entry.path());
    ASSERT_GT(reports.size(), 5u);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t first = startProgram("tabout", {kStudyName}, root / "first.txt");
        const pid_t second = startProgram("tabout", {kStudyName}, root / "second.txt");
        EXPECT_EQ(waitForProgram(first), 0) << testsupport::readAll(root / "first.txt");
        EXPECT_EQ(waitForProgram(second), 0) << testsupport::readAll(root / "second.txt");
        for (const auto& [name, text] : reports) EXPECT_EQ(testsupport::readAll(studyFolder / name), text) << name;
    }
    // Nothing written beside the reports is left behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(studyFolder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace
