// A file made with its lock: nobody opens it unlocked, a name that is taken is left alone, and a
// file that cannot be made says why.

#include "FileLock.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zebos::FileLock;

TEST(FileLock, ANewFileIsMadeLockedAndATakenNameIsLeftAlone)
{
    const testsupport::TempFolder folder("zeb_filelock");
    const fs::path file = folder.path() / "Creek.sty";

    FileLock maker;
    ASSERT_EQ(maker.lockNew(file), FileLock::Outcome::Locked);
    EXPECT_TRUE(maker.isLocked());
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Creek.sty"});

    // Another holder, even a reader, finds it in use; a second maker finds it there.
    FileLock other;
    EXPECT_EQ(other.lock(file, FileLock::Mode::Shared), FileLock::Outcome::InUse);
    EXPECT_EQ(other.lockNew(file), FileLock::Outcome::Exists);
    EXPECT_FALSE(other.isLocked());
    // What the maker writes stays under its lock.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "1.701";
    EXPECT_EQ(other.lock(file, FileLock::Mode::Exclusive), FileLock::Outcome::InUse);
    maker.unlock();
    EXPECT_EQ(other.lock(file, FileLock::Mode::Exclusive), FileLock::Outcome::Locked);

    // A file in a folder that is not there is not made, and the reason is kept.
    FileLock nowhere;
    EXPECT_EQ(nowhere.lockNew(folder.path() / "missing" / "Creek.sty"), FileLock::Outcome::Failed);
    EXPECT_EQ(nowhere.error(), ENOENT);
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

} // namespace
