// A change of the working folder for one scope: the earlier folder comes back on every way out.

#include "WorkingFolder.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

TEST(WorkingFolderChange, TheEarlierFolderComesBackOnReturnExceptionAndRestore)
{
    testsupport::TempFolder folder("zeb_workingfolder");
    const fs::path start = fs::current_path();
    const fs::path inner = folder.path() / "inner";
    fs::create_directories(inner);

    {
        zebos::WorkingFolderChange change;
        EXPECT_FALSE(change.enter(inner));
        EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(inner));
    }
    EXPECT_EQ(fs::current_path(), start);

    EXPECT_THROW(
        {
            zebos::WorkingFolderChange change;
            ASSERT_FALSE(change.enter(inner));
            throw std::runtime_error("a step failed");
        },
        std::runtime_error);
    EXPECT_EQ(fs::current_path(), start);

    zebos::WorkingFolderChange change;
    EXPECT_TRUE(change.enter(folder.path() / "missing"));  // not entered: nothing to give back
    EXPECT_EQ(fs::current_path(), start);
    ASSERT_FALSE(change.enter(inner));
    EXPECT_FALSE(change.restore());
    EXPECT_EQ(fs::current_path(), start);
}

}  // namespace
