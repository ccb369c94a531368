// Independent readers agree: a table with every field type and memo text, as Python's dbfread
// and shapelib's dbfdump read it, and as dbfread reads it after an append that was refused. Each
// part is skipped when its reader is not installed.
#include "XbaseFixture.h"
#include "refused_writes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace {

// Runs a program (no shell) with its output in a file; the exit status, -1 when it cannot start.
int runProgram(const std::vector<std::string>& args, const std::string& outFile, std::string& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = {"PYTHONIOENCODING=utf-8", "LC_ALL=C.UTF-8"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PATH=", 0) == 0 || std::string(*e).rfind("HOME=", 0) == 0) envText.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    std::ifstream in(outFile, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a dbfread script on a table (its path the script's first argument); false when no Python
// with dbfread is installed or the script fails.
bool runDbfread(const char* script, const std::string& table, const std::string& outFile, std::string& output) {
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (runProgram({python, "-c", script, table}, outFile, output) == 0) return true;
    return false;
}

class ReadersTest : public XbaseTest {
protected:
    void SetUp() override {
        XbaseTest::SetUp();
        const FIELD4INFO fields[] = {
            {"NAME", 'C', 12, 0, 0}, {"ID", 'N', 10, 0, 0}, {"VALUE", 'F', 12, 3, 0}, {"COUNT", 'N', 4, 1, 0},
            {"FLAG", 'L', 1, 0, 0}, {"WHEN", 'D', 8, 0, 0}, {"NOTES", 'M', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
        const TAG4INFO tags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0}, {nullptr, nullptr, nullptr, 0, 0}};
        DATA4* d = d4create(&code_, path("Every.dbf").c_str(), fields, tags);
        ASSERT_NE(d, nullptr);
        auto start = [&] { ASSERT_EQ(d4appendStart(d, 0), 0); };
        start();
        EXPECT_EQ(f4assign(d4field(d, "NAME"), "Plan A"), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), 17), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "VALUE"), 1234.5), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "COUNT"), 2.5), 0);
        EXPECT_EQ(f4assignChar(d4field(d, "FLAG"), 'T'), 0);
        EXPECT_EQ(f4assign(d4field(d, "WHEN"), "20250131"), 0);
        EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), "First memo\r\nsecond line"), 0);
        ASSERT_EQ(d4append(d), 0);
        start();
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), -4), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "VALUE"), -0.125), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "FLAG"), 0), 0);
        ASSERT_EQ(d4append(d), 0);
        start();
        EXPECT_EQ(f4assign(d4field(d, "NAME"), "Caf\xE9"), 0);  // one byte of the Windows code page
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), 0), 0);
        // The unset marker, too wide: asterisks, whatever the assignment answers.
        static_cast<void>(f4assignDouble(d4field(d, "COUNT"), -901));
        EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), std::string(700, 'x').c_str()), 0);
        ASSERT_EQ(d4append(d), 0);
        ASSERT_EQ(d4close(d), 0);
    }
};

TEST_F(ReadersTest, DbfreadReadsEveryValue) {
    const char* script =
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
        "    print('|'.join('%s=%r' % kv for kv in r.items()))\n";
    std::string out;
    if (!runDbfread(script, path("Every.dbf"), path("dbfread.out"), out))
        GTEST_SKIP() << "dbfread (python3-dbfread) is not installed";
    const std::string expected =
        "NAME='Plan A'|ID=17|VALUE=1234.5|COUNT=2.5|FLAG=True|WHEN=datetime.date(2025, 1, 31)|"
        "NOTES='First memo\\r\\nsecond line'\n"
        "NAME=''|ID=-4|VALUE=-0.125|COUNT=None|FLAG=False|WHEN=None|NOTES=None\n"
        "NAME='Caf\xC3\xA9'|ID=0|VALUE=None|COUNT=None|FLAG=None|WHEN=None|NOTES='" + std::string(700, 'x') + "'\n";
    EXPECT_EQ(out, expected);
}

TEST_F(ReadersTest, DbfreadReadsTheOldTableAfterAnAppendRefusedAtAnyWrite) {
    // dbfread reads records up to the end-of-file mark, whatever the header's count says: an
    // append refused at its memo's write, its record's or the count's leaves the mark where it
    // was, and the table file as it was.
    const char* script =
        "import sys, dbfread\n"
        "print(' '.join(str(r['ID']) for r in dbfread.DBF(sys.argv[1], encoding='cp1252')))\n";
    std::string out;
    if (!runDbfread(script, path("Every.dbf"), path("dbfread.out"), out))
        GTEST_SKIP() << "dbfread (python3-dbfread) is not installed";
    ASSERT_EQ(out, "17 -4 0\n");
    const char* const files[] = {"Every.dbf", "Every.dbt", "Every.mdx"};
    std::vector<std::vector<unsigned char>> before;
    for (const char* file : files) before.push_back(readFile(file));
    DATA4* d = nullptr;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            for (size_t i = 0; i < before.size(); ++i) writeFile(files[i], before[i]);
            d = d4open(&code_, path("Every.dbf").c_str());
            ASSERT_NE(d, nullptr);
        },
        [&]() -> int {
            if (d4appendStart(d, 0) != 0 || f4assignLong(d4field(d, "ID"), 99) != 0 ||
                f4memoAssign(d4field(d, "NOTES"), "the appended record's memo") != 0)
                return e4fail;
            return d4append(d);
        },
        [&](int n, int rc) {
            SCOPED_TRACE("write " + std::to_string(n) + " refused");
            EXPECT_EQ(rc, n == 0 ? 0 : e4write);
            EXPECT_EQ(d4close(d), 0);
            ASSERT_TRUE(runDbfread(script, path("Every.dbf"), path("dbfread.out"), out));
            EXPECT_EQ(out, n == 0 ? "17 -4 0 99\n" : "17 -4 0\n");
            if (n != 0) {
                EXPECT_EQ(readFile("Every.dbf"), before[0]);
            }
        });
    EXPECT_GE(writes, 3) << "the memo, the record and the count";
}

TEST_F(ReadersTest, DbfdumpReadsEveryStoredField) {
    std::string out;
    if (runProgram({"dbfdump", "-m", "-r", path("Every.dbf")}, path("dbfdump.out"), out) != 0)
        GTEST_SKIP() << "dbfdump (shapelib) is not installed";
    // Our own reading of every field but the memo, in dbfdump's layout.
    DATA4* d = d4open(&code_, path("Every.dbf").c_str());
    ASSERT_NE(d, nullptr);
    auto both = [](std::string s) {
        s = trimmed(s.c_str());
        return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
    };
    std::ostringstream want;
    int n = 0;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1), ++n) {
        want << "Record " << n << "\n";
        for (short j = 1; j <= d4numFields(d); ++j) {
            FIELD4* f = d4fieldJ(d, j);
            if (f4type(f) == 'M') continue;
            want << f4name(f) << "=" << both(f4str(f)) << "\n";
        }
    }
    std::istringstream lines(out);
    std::ostringstream got;
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (line.rfind("NOTES:", 0) == 0 || colon == std::string::npos) continue;
        if (line.rfind("Record:", 0) == 0) got << "Record " << both(line.substr(colon + 1)) << "\n";
        else got << line.substr(0, colon) << "=" << both(line.substr(colon + 1)) << "\n";
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(got.str(), want.str());
}

}  // namespace
