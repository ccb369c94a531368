// Study paths from a chosen name, and removing a study by absolute path.

#include "FileOps.h"

#include "test_folders.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each row pairs a chosen name with the paths expected from it. Only the last extension is
// replaced: "/data/Creek.v2.txt" keeps its ".v2" and gives "/data/Creek.v2.sty" with the folder
// "/data/Creek.v2". A name with nothing before its extension, such as "/data/.sty", is not valid,
// and then both paths must be empty.
TEST(StudyPathsTest, TheStudyFileTakesTheExtensionStyAndItsFolderLiesBesideIt)
{
    struct Case {
        const char* chosen;
        bool valid;
        const char* file;
        const char* folder;
    } cases[] = {
        {"/data/Creek", true, "/data/Creek.sty", "/data/Creek"},
        {"/data/Creek.txt", true, "/data/Creek.sty", "/data/Creek"},
        {"/data/Creek.sty", true, "/data/Creek.sty", "/data/Creek"},
        {"/data/Creek.v2.txt", true, "/data/Creek.v2.sty", "/data/Creek.v2"},
        {"/data/Mill Run.sty", true, "/data/Mill Run.sty", "/data/Mill Run"},
        {"/data/.sty", false, "", ""},
        {"/data/.txt", false, "", ""},
    };
    for (const auto& c : cases) {
        const StudyPaths paths = studyPathsFrom(c.chosen);
        EXPECT_EQ(paths.valid, c.valid) << c.chosen;
        EXPECT_EQ(paths.studyFile, c.file) << c.chosen;
        EXPECT_EQ(paths.studyFolder, c.folder) << c.chosen;
    }
    // A relative name lies in the working folder.
    EXPECT_EQ(studyPathsFrom("Creek").studyFile, QDir::current().absoluteFilePath("Creek.sty"));
}

TEST(StudyPathsTest, RemovingAStudyLeavesSubFoldersAndListsWhatStays)
{
    testsupport::TempFolder place("zebdelete");
    const fs::path folder = place.path() / "Creek";
    fs::create_directories(folder / "pictures");
    // A Creek.styBackup is put in the study folder as well as beside the study file, so both
    // places are covered.
    for (const char* file : {"study.dbf", "Plan.dbf", "notes.txt", "Creek.styBackup"}) testsupport::writeFile(folder / file, "x");
    testsupport::writeFile(folder / "pictures" / "house.png", "x");
    testsupport::writeFile(place.path() / "Creek.sty", "1.701");
    testsupport::writeFile(place.path() / "Creek.styBackup", "1.701");
    testsupport::writeFile(place.path() / "Other.sty", "1.701");
    // The working folder belongs to the whole process, so the removal must leave it as it was; the
    // last check of the first round compares it.
    const fs::path before = fs::current_path();

    const QString file = QString::fromStdString((place.path() / "Creek.sty").string());
    const QString dir = QString::fromStdString(folder.string());
    const QStringList stays = deleteStudyFiles(file, dir);
    // The lists are compared in order: the sub-folder comes first, then the study folder, which
    // has to stay because it still holds the sub-folder.
    EXPECT_EQ(stays, QStringList({QString::fromStdString((folder / "pictures").string()), dir}));
    EXPECT_TRUE(fs::exists(folder / "pictures" / "house.png"));
    EXPECT_FALSE(fs::exists(folder / "study.dbf"));
    EXPECT_FALSE(fs::exists(folder / "notes.txt"));
    EXPECT_FALSE(fs::exists(place.path() / "Creek.sty"));
    EXPECT_FALSE(fs::exists(place.path() / "Creek.styBackup"));
    // A second study in the same parent folder must survive; only files named after Creek go.
    EXPECT_TRUE(fs::exists(place.path() / "Other.sty"));
    EXPECT_EQ(fs::current_path(), before);

    // Once the sub-folder is gone, nothing stays.
    fs::remove_all(folder / "pictures");
    // The first removal took the study file, so it is written again. The study folder is empty by
    // now, and the second call must remove the folder itself and return an empty list.
    testsupport::writeFile(place.path() / "Creek.sty", "1.701");
    EXPECT_TRUE(deleteStudyFiles(file, dir).isEmpty());
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
