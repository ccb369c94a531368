// The conversion driver of version 1.602 databases: the backup folder and its number, the old
// files moved with checked file-system calls, nothing touched when no backup folder can be made,
// and the old study put back (the backup kept) when the conversion cannot be completed.

#include "FileOutStream.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "study_folder_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the whole conversion driver against a tiny version 1.602 study on disk and checks what is
// left in the folders afterwards. The fixture writes one old plan table, a year file, the study
// file and an unrelated text file, then points the study's parameters at them. Each test spoils
// one precondition, runs updateDb through convert(), and inspects the files, the trace and the old
// table's record count. That count includes deleted records, so the third plan, marked deleted
// here, shows that the table came through as it was.
bool writeOldPlans(const fs::path& path)
{
    // The memo field gives the table a .dbt file and the tag below an .mdx file, so the move has
    // three files per table to keep together. Both arrays must end with a null entry, which is how
    // the engine finds their length.
    const FIELD4INFO fields[] = {{"ZB_ID", 'N', 10, 0, 0}, {"ZB_NAME", 'C', 32, 0, 0}, {"ZB_DESC", 'M', 10, 0, 0},
                                 {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(DbfFileManager::getEngineContext(), path.c_str(), fields, tags);
    if (d == nullptr) return false;
    const char* names[] = {"Without", "Levee", "Gone"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(d4blank(d), 0);
        // Old ids are 10, 11 and 12; the last belongs to "Gone".
        EXPECT_EQ(f4assignLong(d4field(d, "ZB_ID"), 10 + i), 0);
        EXPECT_EQ(f4assign(d4field(d, "ZB_NAME"), names[i]), 0);
        EXPECT_EQ(f4memoAssign(d4field(d, "ZB_DESC"), "old plan"), 0);
        if (d4append(d) != 0) return false;
        // The mark goes on after the append because it applies to the current record, which is
        // then the one just added.
        if (i == 2) d4delete(d);
    }
    return d4close(d) == 0;
}

class ConversionDriver : public ::testing::Test {
protected:
    // The study is made current before the old table is written, since writing needs the engine
    // context. The version text is written without a line end, because the tests compare the whole
    // file with "1.602".
    void SetUp() override
    {
        root = folder.path();
        studyFolder = root / "Rio";
        sty = root / "Rio.sty";
        fs::create_directories(studyFolder);
        previousFolder = fs::current_path();
        // The working folder is the parent of the study folder for the length of the test;
        // TearDown restores it before the temporary folder member is destroyed.
        fs::current_path(root);
        setStudy(&study);
        ASSERT_TRUE(writeOldPlans(studyFolder / "Plan.dbf"));
        std::ofstream(studyFolder / "year.txt") << "2000 2025\n";
        std::ofstream(sty, std::ios::binary) << "1.602";
        std::ofstream(studyFolder / "notes.txt") << "kept";
        StudyParameters& parameters = *study.mp_studyParameters;
        parameters.setWriteThrough(0);
        parameters.setFileName(StudyParameters::kTableName);
        parameters.setStudyFile(studyFolder.string(), sty.string());
        parameters.buildPath();
    }
    void TearDown() override
    {
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        fs::current_path(previousFolder);
    }
    // Uses a new converter on each call, so a second try in one test starts without state from the
    // first. Standard output is captured because the driver also prints there; `output` holds the
    // text of the latest run only.
    int convert()
    {
        UpdateStudyTo_1_7_00 converter(study);
        testing::internal::CaptureStdout();
        const int rc = converter.updateDb();
        output = testing::internal::GetCapturedStdout();
        return rc;
    }
    // Returns -1 when the table cannot be opened, which keeps a missing table distinct from an
    // empty one. Deleted records count, so an intact plan table gives 3, not 2.
    long oldPlanRecords(const fs::path& table)
    {
        DATA4* d = d4open(DbfFileManager::getEngineContext(), table.c_str());
        if (d == nullptr) return -1;
        const long n = d4recCountDo(d);
        EXPECT_EQ(d4close(d), 0);
        return n;
    }

    // Members are destroyed in reverse order: the study goes first, then the scoped host, the host
    // it refers to, and the temporary folder last.
    studytest::TempFolder folder;
    fs::path root, studyFolder, sty, previousFolder;
    std::string output;
    RecordingHost host;
    ScopedHost scoped{host};
    Study study;
};

TEST_F(ConversionDriver, AnIncompleteConversionPutsTheOldStudyBackAndKeepsTheBackup)
{
    // A folder where a new table must go: the new study cannot be created there.
    fs::create_directory(studyFolder / "ImpArea.dbf");
    EXPECT_NE(convert(), 0);

    // The backup holds the old study in its old layout.
    const fs::path backup = root / "Rio_oldDb_Copy_000";
    EXPECT_TRUE(fs::exists(backup / "Rio.sty"));
    EXPECT_EQ(studytest::readAll(backup / "Rio.sty"), "1.602");
    EXPECT_EQ(oldPlanRecords(backup / "Rio" / "Plan.dbf"), 3);
    EXPECT_TRUE(fs::exists(backup / "Rio" / "Plan.dbt"));
    EXPECT_TRUE(fs::exists(backup / "Rio" / "Plan.mdx"));
    EXPECT_TRUE(fs::exists(backup / "Rio" / "year.txt"));
    // A file that is not part of the old database stays where it was and is not copied.
    EXPECT_FALSE(fs::exists(backup / "Rio" / "notes.txt"));

    // The place holds the old study again: old version, old tables (deleted record included),
    // no table of the new layout.
    EXPECT_EQ(studytest::readAll(sty), "1.602");
    EXPECT_EQ(oldPlanRecords(studyFolder / "Plan.dbf"), 3);
    EXPECT_TRUE(fs::exists(studyFolder / "year.txt"));
    EXPECT_TRUE(fs::exists(studyFolder / "notes.txt"));
    // The obstacle itself survives the clean-up, which removes new tables but not this folder.
    EXPECT_TRUE(fs::is_directory(studyFolder / "ImpArea.dbf"));
    EXPECT_FALSE(fs::exists(studyFolder / "NextId.dbf"));
    EXPECT_FALSE(fs::exists(studyFolder / "Category.dbf"));
    // Nothing beside the old study names the current version.
    EXPECT_FALSE(fs::exists(studyFolder / "Rio.styBackup"));

    const std::string trace = studytest::readAll(studyFolder / "Zeb_TraceConversion.txt");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix: 132 equals signs, then the heading.
    EXPECT_EQ(trace.rfind(std::string(132, '=') + "\nBegin converting older databases to version 1.701 database.\nDate: ", 0),
              0u)
        << trace.substr(0, 300);
    for (const char* line : {"Move existing files into backup subdirectory", "Create a new study",
                             "The new study could not be created (code ",
                             "The conversion failed: the new tables are removed"}) {
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    // 40 is the length of the closing line with its two line ends; the trace must end with it even
    // after a failure.
    EXPECT_EQ(trace.substr(trace.size() - 40), "\nLeaving UpdateStudyTo_1_7_00::updateDb\n");
    EXPECT_NE(output.find("Date: "), std::string::npos);

    // Creating the new study failed, so the stage that converts records was not reached.
    EXPECT_EQ(trace.find("Begin converting the database"), std::string::npos);

    // A second try takes the next backup folder.
    EXPECT_NE(convert(), 0);
    // Number 000 is taken by the first try, whose backup is kept.
    EXPECT_TRUE(fs::exists(root / "Rio_oldDb_Copy_001" / "Rio" / "Plan.dbf"));
    EXPECT_EQ(oldPlanRecords(studyFolder / "Plan.dbf"), 3);
}

TEST_F(ConversionDriver, NoFreeBackupFolderMovesNothing)
{
    char name[32];
    // Takes each three-digit number, 000 to 999, so no name is left for the driver to choose.
    for (int n = 0; n <= 999; ++n) {
        std::snprintf(name, sizeof name, "Rio_oldDb_Copy_%03d", n);
        fs::create_directory(root / name);
    }
    EXPECT_EQ(convert(), kStatusFileError);
    EXPECT_EQ(studytest::readAll(sty), "1.602");
    EXPECT_EQ(oldPlanRecords(studyFolder / "Plan.dbf"), 3);
    // An existing folder is not reused as a backup, even when it is empty.
    EXPECT_TRUE(fs::is_empty(root / "Rio_oldDb_Copy_000"));
    // The failure is also reported to the user through the host, not just in the trace.
    EXPECT_FALSE(host.texts(RecordingHost::Kind::Notice).empty());
    const std::string trace = studytest::readAll(studyFolder / "Zeb_TraceConversion.txt");
    EXPECT_NE(trace.find("nothing was moved."), std::string::npos);
    EXPECT_EQ(trace.find("Move existing files"), std::string::npos);
}

}  // namespace
