// An output file the system does not let grow (a file-size limit, as a full disk): whichever of
// its writes, flushes or closes meets the limit, the file keeps the system's reason and is noted
// once as a file not written; a file written whole notes nothing.

#include "CheckedOutFile.h"
#include "UnwrittenFiles.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kLimit = 4096;

std::vector<std::string> notedSince(long notes)
{
    std::vector<std::string> noted;
    for (const zebos::UnwrittenFile& file : zebos::unwrittenFilesNotedSince(notes))
        noted.push_back(file.path.string() + " " + std::to_string(file.error));
    return noted;
}

TEST(CheckedOutFile, TheWriteFlushOrCloseThatMeetsALimitKeepsTheReasonAndNotesTheFileOnce)
{
    struct Case {
        const char* what;
        std::function<void(zebos::CheckedOutFile&)> write;  // under the limit
        std::size_t bytes;                                  // what was written
        bool failedBeforeClose;
    };
    const std::string block(1000, 'x'), large(20000, 'y'), line(99, 'z');
    const Case cases[] = {
        {"small writes past the buffer",
         [&](zebos::CheckedOutFile& out) {
             for (int i = 0; i < 20; ++i) out << block;
         },
         20 * block.size(), true},
        {"one write larger than the buffer", [&](zebos::CheckedOutFile& out) { out << large; }, large.size(), true},
        {"writes held in the buffer, flushed",
         [&](zebos::CheckedOutFile& out) {
             for (int i = 0; i < 50; ++i) out << line << '\n';
             out.flush();
         },
         5000, true},
        {"writes held in the buffer until the close",
         [&](zebos::CheckedOutFile& out) {
             for (int i = 0; i < 50; ++i) out << line << '\n';
         },
         5000, false},
        {"a file written whole", [&](zebos::CheckedOutFile& out) { out << std::string(100, 'w') << '\n'; }, 101,
         false},
    };
    const testsupport::TempFolder folder("zeb_checked");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder.path() / "out.txt";
        const long notes = zebos::unwrittenFileNotes();
        const bool cut = c.bytes > kLimit;
        zebos::CheckedOutFile out;
        bool closed = false;
        {
            const testsupport::FileSizeLimit limit(kLimit);
            ASSERT_TRUE(limit.active());
            ASSERT_TRUE(out.open(path));
            c.write(out);
            EXPECT_EQ(out.failed(), c.failedBeforeClose);
            closed = out.close();
        }
        EXPECT_EQ(closed, !cut);
        EXPECT_EQ(out.failed(), cut);
        EXPECT_EQ(out.systemError(), cut ? EFBIG : 0);
        EXPECT_EQ(fs::file_size(path), cut ? kLimit : c.bytes);
        EXPECT_EQ(notedSince(notes), cut ? std::vector<std::string>{path.string() + " " + std::to_string(EFBIG)}
                                         : std::vector<std::string>{});
        // Opened again, the file starts without a failure.
        ASSERT_TRUE(out.open(path));
        EXPECT_FALSE(out.failed());
        EXPECT_TRUE(out.close());
    }
}

TEST(UnwrittenFiles, EachFileIsKeptOnceWhileEveryNoteCounts)
{
    const long notes = zebos::unwrittenFileNotes();
    zebos::clearUnwrittenFiles();
    zebos::noteUnwrittenFile("/study/a.txt", EFBIG);
    zebos::noteUnwrittenFile("/study/b.txt", 0);
    zebos::noteUnwrittenFile("/study/a.txt", ENOSPC);
    EXPECT_EQ(zebos::unwrittenFileNotes(), notes + 3);
    const std::vector<zebos::UnwrittenFile> files = zebos::unwrittenFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "/study/a.txt");
    EXPECT_EQ(files[0].error, EFBIG);
    EXPECT_EQ(files[1].error, EIO);  // a failure the system gave no number for is still one
    EXPECT_EQ(zebos::unwrittenFilesText(files), "the files /study/a.txt (File too large) and /study/b.txt "
                                                "(Input/output error)");
    EXPECT_EQ(zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notes + 2)),
              "the file /study/a.txt (No space left on device)");
    EXPECT_EQ(zebos::unwrittenFilesText({}), "");
    zebos::clearUnwrittenFiles();
    EXPECT_TRUE(zebos::unwrittenFiles().empty());
    EXPECT_EQ(zebos::unwrittenFileNotes(), notes + 3);
}

} // namespace
