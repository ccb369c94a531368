// The window program's open study: the lock on its study file outlives the close by the step that
// deletes the study's files, and goes back after it.

#include "OpenStudy.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLock.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(OpenStudyTest, TheLockIsHeldThroughTheStepAfterTheCloseAndGoesBackAfterIt)
{
    RecordingHost recording;
    ScopedHost scoped(recording);
    testsupport::TempFolder folder("openstudy");
    const std::string styFile = (folder.path() / "Creek.sty").string();
    std::ofstream(styFile) << "1.800\n";

    OpenStudy owner;
    ASSERT_EQ(owner.lock(styFile), 0);
    Study& study = owner.make();
    EXPECT_EQ(getStudy(), &study);
    EXPECT_TRUE(owner.isLocked()) << "the lock taken for the study stays while its Study is made";

    int whileClosing = -1;
    EXPECT_EQ(owner.close([&] {
        EXPECT_EQ(getStudy(), nullptr);
        StudyLock other;
        whileClosing = other.acquire(styFile, StudyLock::Use::Write);
    }),
              0);
    EXPECT_EQ(whileClosing, kStatusFileLocked);
    EXPECT_FALSE(owner.isLocked());
    StudyLock after;
    EXPECT_EQ(after.acquire(styFile, StudyLock::Use::Write), 0);
    EXPECT_TRUE(recording.calls().empty());
}

} // namespace
