// File and folder operations without a shell; each failure is reported.

#include "FileOps.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder of its own, against which touch and read resolve names, so that
// no test sees the files of another.
class FileOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder("zeb_fileops");
        // A fatal failure here keeps the test body from running; with an empty path the names
        // would resolve against the working folder.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Owner rights come back first, since remove_all has to list and change the folder; errors
        // go to a variable so that a failed cleanup does not throw.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    void touch(const std::string& name, const std::string& text = "x")
    {
        std::ofstream(folder / name) << text;
    }
    // A missing file reads as an empty string, the same as an empty file, so the tests compare
    // against text that is not empty.
    std::string read(const std::string& name)
    {
        std::ifstream in(folder / name);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path folder;
};

TEST(Pattern, WildcardsIgnoreCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern has to cover the whole name, and a star may stand for no characters at all. In
    // "abcabd" the first "ab" is followed by "c", so "*abd" matches only if the star is extended
    // to "abc".
    const std::vector<Case> cases = {
        {"vdebug1.log", "vdebug*.log", true},
        {"VDEBUG_main.LOG", "vdebug*.log", true},
        {"vdebug.log", "vdebug*.log", true},
        {"vdebug1.log.bak", "vdebug*.log", false},
        {"xvdebug1.log", "vdebug*.log", false},
        {"zeblog.txt", "zeblog.txt", true},
        {"zeblog.txt", "zeblog?txt", true},
        {"zeblog.tx", "zeblog.txt", false},
        {"a", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"abcabd", "*abd", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zebos::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FileOps, EraseFileTreatsAMissingFileAsErased)
{
    touch("zeblog.txt");
    // A false result means success, a true one a failure.
    EXPECT_FALSE(zebos::eraseFile(folder / "zeblog.txt"));
    EXPECT_FALSE(fs::exists(folder / "zeblog.txt"));
    EXPECT_FALSE(zebos::eraseFile(folder / "zeblog.txt"));
    fs::create_directory(folder / "full");
    touch("full/inside");
    EXPECT_TRUE(zebos::eraseFile(folder / "full")); // a folder with files is refused
    EXPECT_TRUE(fs::exists(folder / "full/inside"));
}

TEST_F(FileOps, EraseMatchingRemovesOnlyMatchingFiles)
{
    for (const char* name : {"vdebug1.log", "VDEBUG2.LOG", "vdebug.txt", "keep.log"})
        touch(name);
    fs::create_directory(folder / "vdebug_dir.log");
    // Starts at a value no count can have, so that a result of 0 shows the function wrote it.
    int removed = -1;
    EXPECT_FALSE(zebos::eraseMatching(folder, "vdebug*.log", &removed));
    EXPECT_EQ(removed, 2);
    std::error_code error;
    // The folder survives although its name matches. Names come back in byte order, so "." sorts
    // before "_".
    EXPECT_EQ(zebos::listFolder(folder, error),
              (std::vector<std::string>{"keep.log", "vdebug.txt", "vdebug_dir.log"}));

    // Unlike a missing file in eraseFile, a missing folder is a failure, and the count goes from 2
    // back to 0.
    EXPECT_TRUE(zebos::eraseMatching(folder / "missing", "*", &removed));
    EXPECT_EQ(removed, 0);
}

TEST(FileOpsFailure, EraseMatchingReportsAFileThatCannotBeRemoved)
{
    // The files of the process's own /proc folder cannot be removed, not even by the superuser.
    int removed = -1;
    EXPECT_TRUE(zebos::eraseMatching("/proc/self", "cmdline", &removed));
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(fs::exists("/proc/self/cmdline"));
}

TEST_F(FileOps, MoveReplacesTheTarget)
{
    touch("Study.sty", "1.701\n");
    touch("Study.styBackup", "1.600\n");
    EXPECT_FALSE(zebos::moveReplacing(folder / "Study.sty", folder / "Study.styBackup"));
    EXPECT_EQ(read("Study.styBackup"), "1.701\n");
    EXPECT_FALSE(fs::exists(folder / "Study.sty"));

    EXPECT_TRUE(zebos::moveReplacing(folder / "Study.sty", folder / "other.sty")); // source gone
    EXPECT_TRUE(zebos::moveReplacing(folder / "Study.styBackup", folder / "no/such/folder/x"));
    EXPECT_EQ(read("Study.styBackup"), "1.701\n"); // nothing lost
}

TEST_F(FileOps, ListFolderAndFindIgnoringCase)
{
    for (const char* name : {"STRUCT.dbf", "Plan.dbf", "plan.mdx"})
        touch(name);
    std::error_code error;
    // Byte order puts capitals first: "plan.mdx" comes after "STRUCT.dbf".
    EXPECT_EQ(zebos::listFolder(folder, error),
              (std::vector<std::string>{"Plan.dbf", "STRUCT.dbf", "plan.mdx"}));
    EXPECT_FALSE(error);
    zebos::listFolder(folder / "missing", error);
    EXPECT_TRUE(error);

    // The path carries the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(zebos::findNoCase(folder, "struct.DBF"), folder / "STRUCT.dbf");
    EXPECT_EQ(zebos::findNoCase(folder, "Plan.dbf"), folder / "Plan.dbf");
    EXPECT_EQ(zebos::findNoCase(folder, "PLAN.MDX"), folder / "plan.mdx");
    EXPECT_TRUE(zebos::findNoCase(folder, "Year.dbf").empty());
    EXPECT_TRUE(zebos::findNoCase(folder / "missing", "Plan.dbf").empty());
}

} // namespace
