// The input file stream that keeps its name, folder and path.

#include "FileInpStream.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own and makes it the working folder, so bare file
// names resolve there. The tests on this fixture set folder and name, call buildPath, then open,
// and read with std::getline; the plain TEST cases only check text and open nothing.
class FileInpStreamFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::makeTempFolder("zeb_file_inp");
        ASSERT_FALSE(m_dir.empty());
        m_previous = fs::current_path();
        fs::current_path(m_dir);
    }
    void TearDown() override
    {
        // Step out of the folder before deleting it, since some platforms refuse to remove a
        // process's working folder.
        fs::current_path(m_previous);
        std::error_code ec;
        // With the error code passed in, a failed removal is not thrown and does not fail the
        // test.
        fs::remove_all(m_dir, ec);
    }
    static void write(const fs::path& path, const std::string& text)
    {
        // Binary mode keeps "\n" as a single byte on every platform. The stream closes on return,
        // so the text is on file before a test opens it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    fs::path m_dir;
    fs::path m_previous;
};

TEST(FileInpStream, StartsEmptyAndUnopened)
{
    FileInpStream in;
    EXPECT_EQ(in.getName(), "");
    EXPECT_EQ(in.getDirectory(), "");
    EXPECT_EQ(in.getPath(), "");
    EXPECT_FALSE(in.is_open());
}

TEST(FileInpStream, PathFromFolderAndName)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    // "study/Creek" gains one slash and "study/Creek/" gains none. An empty folder adds no slash
    // either, otherwise "a.txt" would turn into "/a.txt" at the root.
    const Case cases[] = {
        {"", "Zeb_EadProbFlowStageDamage.txt", "Zeb_EadProbFlowStageDamage.txt"},
        {"study/Creek", "Zeb_EadProbFlowStageDamage.txt", "study/Creek/Zeb_EadProbFlowStageDamage.txt"},
        {"study/Creek/", "Zeb_EadProbFlowStageDamage.txt", "study/Creek/Zeb_EadProbFlowStageDamage.txt"},
        {"/data/Creek", "a.txt", "/data/Creek/a.txt"},
        {"study/Creek   ", "a.txt   ", "study/Creek/a.txt"}, // trailing blanks cut from both
        {"   ", "a.txt", "a.txt"},                            // a folder of blanks is empty
        {"", "100% damage.txt", "100% damage.txt"},           // no character is special
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("folder '") + c.folder + "' name '" + c.name + "'");
        FileInpStream in;
        in.setDirectory(c.folder);
        in.setName(c.name);
        // The built path is both returned and kept, so getPath must agree with it.
        EXPECT_EQ(in.buildPath(), c.path);
        EXPECT_EQ(in.getPath(), c.path);
    }
}

TEST(FileInpStream, SettersReturnTheStoredText)
{
    FileInpStream in;
    EXPECT_EQ(in.setName("Zeb_EadProbFlowStageDamage.txt  "), "Zeb_EadProbFlowStageDamage.txt");
    // Cutting stops at the tab: only the last space goes, and the space before the tab stays.
    EXPECT_EQ(in.setDirectory("Creek \t "), "Creek \t"); // only blanks are trailing blanks
    EXPECT_EQ(in.getName(), "Zeb_EadProbFlowStageDamage.txt");
}

TEST_F(FileInpStreamFiles, ReadsLinesOfTheFileInTheFolder)
{
    fs::create_directories(m_dir / "Creek");
    write(m_dir / "Creek" / "table.txt", "0.5\t100\t10.2\n0.01\t900\t15.75\n");

    FileInpStream in;
    in.setDirectory((m_dir / "Creek").string());
    in.setName("table.txt");
    in.buildPath();
    in.open();
    ASSERT_TRUE(in.is_open());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "0.5\t100\t10.2");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "0.01\t900\t15.75");
    // The final newline ends the second row, so a third read finds no characters and fails instead
    // of giving an empty row.
    EXPECT_FALSE(std::getline(in, line));
    in.close();
    EXPECT_FALSE(in.is_open());
}

TEST_F(FileInpStreamFiles, EmptyFolderReadsFromTheWorkingFolder)
{
    write("Zeb_EadProbFlowStageDamage.txt", "first line\n");
    FileInpStream in;
    in.setDirectory("");
    in.setName("Zeb_EadProbFlowStageDamage.txt");
    // The path is the bare name here, so open depends on the working folder set in SetUp.
    in.buildPath();
    in.open();
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "first line");
}

TEST_F(FileInpStreamFiles, MissingFileLeavesTheStreamFailed)
{
    FileInpStream in;
    in.setName("Zeb_EadProbFlowStageDamage.txt");
    in.buildPath();
    in.open();
    EXPECT_FALSE(in.is_open());
    // A failed open sets the fail state without throwing, so callers have to check for it.
    EXPECT_TRUE(in.fail());
    std::string line;
    EXPECT_FALSE(std::getline(in, line)); // every following read fails
}

} // namespace
