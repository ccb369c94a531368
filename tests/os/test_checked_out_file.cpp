// An output file the system does not let grow (a file-size limit, as a full disk): whichever of
// its writes, flushes or closes meets the limit, the file keeps the system's reason and is noted
// once as a file not written; a file written whole notes nothing. A link or another user's file
// at the name is never written through, emptied or removed: it is left as found and named.

#include "CheckedOutFile.h"
#include "OwnFile.h"
#include "UnwrittenFiles.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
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

// What may stand at a file's name, made in the folder; the file outside the folder a link points
// at holds "outside".
enum class AtTheName { Nothing, OwnFile, LinkToAFile, LinkToNothing, AnotherUsersFile, LinkToTheNullDevice,
                       LinkToAnotherDevice };

struct NameCase {
    const char* what;
    AtTheName found;
    bool own;  // the program's to write
};

const NameCase kNameCases[] = {
    {"nothing", AtTheName::Nothing, true},
    {"a file of this user", AtTheName::OwnFile, true},
    {"a link to a file outside", AtTheName::LinkToAFile, false},
    {"a link to a name outside that holds nothing", AtTheName::LinkToNothing, false},
    {"another user's file", AtTheName::AnotherUsersFile, false},
    // What a user sends a large numerics file to: no file is written.
    {"a link to the null device", AtTheName::LinkToTheNullDevice, true},
    // A device that takes what is written into it is no sink for a log.
    {"a link to another device", AtTheName::LinkToAnotherDevice, false},
};

class OwnFileNames : public ::testing::Test {
protected:
    // Makes what the case puts at the name: false when this user cannot make it (another user's
    // file needs the right to give a file away).
    bool make(AtTheName found)
    {
        std::error_code ec;
        fs::remove(path, ec);
        fs::remove(outside, ec);
        switch (found) {
            case AtTheName::Nothing: return true;
            case AtTheName::OwnFile: testsupport::writeFile(path, "before\n"); return true;
            case AtTheName::LinkToAFile:
                testsupport::writeFile(outside, "outside\n");
                fs::create_symlink(outside, path);
                return true;
            case AtTheName::LinkToNothing: fs::create_symlink(outside, path); return true;
            case AtTheName::LinkToTheNullDevice: fs::create_symlink("/dev/null", path); return true;
            case AtTheName::LinkToAnotherDevice: fs::create_symlink("/dev/urandom", path); return true;
            case AtTheName::AnotherUsersFile:
                testsupport::writeFile(path, "before\n");
                return ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;
        }
        return false;
    }
    // Left as found: what stood at the name and outside is unchanged.
    void expectLeftAsFound(AtTheName found)
    {
        const bool link = found == AtTheName::LinkToAFile || found == AtTheName::LinkToNothing ||
                          found == AtTheName::LinkToTheNullDevice || found == AtTheName::LinkToAnotherDevice;
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(path)), link);
        if (found == AtTheName::AnotherUsersFile) {
            EXPECT_EQ(testsupport::readAll(path), "before\n");
        }
        if (found == AtTheName::LinkToAFile) {
            EXPECT_EQ(testsupport::readAll(outside), "outside\n");
        }
        if (found == AtTheName::LinkToNothing) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        }
    }

    const testsupport::TempFolder folder{"zeb_own"};
    const testsupport::TempFolder elsewhere{"zeb_outside"};
    const fs::path path = folder.path() / "Zeb_Trace.txt";
    const fs::path outside = elsewhere.path() / "kept.txt";
};

// Replaced or appended to, the program's own file is written; anything else at the name refuses
// the open, is noted once as a file not written with words that say what stands there, and is left
// as found.
TEST_F(OwnFileNames, OnlyTheProgramsOwnFileIsWrittenAndAnythingElseIsLeftAsFoundAndNamed)
{
    for (const NameCase& c : kNameCases) {
        for (const std::ios::openmode mode : {std::ios::out | std::ios::trunc, std::ios::out | std::ios::app}) {
            const bool append = (mode & std::ios::app) != 0;
            SCOPED_TRACE(std::string(c.what) + (append ? ", appended to" : ", replaced"));
            // Another user's file is made only where a file can be given away (as root).
            if (!make(c.found)) continue;
            const long notes = zebos::unwrittenFileNotes();
            zebos::CheckedOutFile out;
            errno = 0;
            const bool opened = out.open(path, mode);
            const int error = errno;
            EXPECT_EQ(opened, c.own);
            if (c.own) {
                out << "run\n";
                EXPECT_TRUE(out.close());
                EXPECT_EQ(notedSince(notes), std::vector<std::string>{});
                if (c.found == AtTheName::LinkToTheNullDevice)
                    expectLeftAsFound(c.found);
                else
                    EXPECT_EQ(testsupport::readAll(path),
                              std::string(append && c.found == AtTheName::OwnFile ? "before\n" : "") + "run\n");
                continue;
            }
            EXPECT_EQ(error, zebos::kNotOwnFile);
            expectLeftAsFound(c.found);
            EXPECT_EQ(notedSince(notes), std::vector<std::string>{path.string() + " " + std::to_string(zebos::kNotOwnFile)});
            EXPECT_EQ(zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notes)),
                      "the file " + path.string() +
                          " (a link or another user's file stands at that name and was left as found; remove it (or "
                          "move it elsewhere) and run again)");
        }
    }
}

// A C stream opened for the numerics is refused alike; the removal of a file the run begins anew
// takes only the program's own.
TEST_F(OwnFileNames, StreamsAndRemovalsTakeOnlyTheProgramsOwnFile)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        if (!make(c.found)) continue;
        errno = 0;
        std::FILE* stream = zebos::openOwnFileStream(path, zebos::WriteMode::Replace);
        EXPECT_EQ(stream != nullptr, c.own);
        if (stream && c.found == AtTheName::LinkToTheNullDevice) {
            EXPECT_EQ(std::fclose(stream), 0);
            EXPECT_EQ(zebos::removeOwnFile(path), zebos::kNotOwnFile);
            expectLeftAsFound(c.found);
            continue;
        }
        if (stream) {
            EXPECT_GE(std::fputs("run\n", stream), 0);
            EXPECT_EQ(std::fclose(stream), 0);
            EXPECT_EQ(testsupport::readAll(path), "run\n");
            EXPECT_EQ(zebos::removeOwnFile(path), 0);
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            continue;
        }
        EXPECT_EQ(errno, zebos::kNotOwnFile);
        EXPECT_EQ(zebos::removeOwnFile(path), zebos::kNotOwnFile);
        expectLeftAsFound(c.found);
    }
}

} // namespace
