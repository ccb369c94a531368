// An output file the system does not let grow (a file-size limit, as a full disk): whichever of
// its writes, flushes or closes meets the limit, the file keeps the system's reason and is noted
// once as a file not written; a file written whole notes nothing. A link, another user's file or
// anything that is not a plain file at the name is never written through, waited at, emptied or
// removed: it is left as found and named; a file shared with another name is given one of its own.

#include "CheckedOutFile.h"
#include "OwnFile.h"
#include "UnwrittenFiles.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
                       LinkToAnotherDevice, Fifo, FifoWithAReader, Socket, Folder, HardLinkToAFileOutside,
                       NullDevice, AnotherDevice };

struct NameCase {
    const char* what;
    AtTheName found;
    bool own;           // the program's to write
    bool writesNoFile;  // the null device: written, but nothing is kept
};

const NameCase kNameCases[] = {
    {"nothing", AtTheName::Nothing, true, false},
    {"a file of this user", AtTheName::OwnFile, true, false},
    {"a link to a file outside", AtTheName::LinkToAFile, false, false},
    {"a link to a name outside that holds nothing", AtTheName::LinkToNothing, false, false},
    {"another user's file", AtTheName::AnotherUsersFile, false, false},
    // What a user sends a large numerics file to: no file is written.
    {"a link to the null device", AtTheName::LinkToTheNullDevice, true, true},
    // A device that takes what is written into it is no sink for a log.
    {"a link to another device", AtTheName::LinkToAnotherDevice, false, false},
    // Opened for writing the usual way, a FIFO holds the program until a reader comes.
    {"a FIFO", AtTheName::Fifo, false, false},
    {"a FIFO with a reader", AtTheName::FifoWithAReader, false, false},
    {"a socket", AtTheName::Socket, false, false},
    {"a folder", AtTheName::Folder, false, false},
    // Written through, the file outside would take what the program writes.
    {"a hard link to a file outside", AtTheName::HardLinkToAFileOutside, true, false},
    {"the null device itself", AtTheName::NullDevice, true, true},
    {"another device itself", AtTheName::AnotherDevice, false, false},
};

// Ends the test process when a step waits for ever (an open held by a FIFO), so that the test
// fails rather than holding the suite.
class TimeLimit {
public:
    explicit TimeLimit(unsigned seconds) { ::alarm(seconds); }
    ~TimeLimit() { ::alarm(0); }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
};

class OwnFileNames : public ::testing::Test {
protected:
    void TearDown() override { closeHeld(); }

    // Makes what the case puts at the name: false when this user cannot make it (another user's
    // file needs the right to give a file away, a device node the right to make one).
    bool make(AtTheName found)
    {
        closeHeld();
        std::error_code ec;
        fs::remove_all(path, ec);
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
            case AtTheName::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
            case AtTheName::FifoWithAReader:
                m_held = ::mkfifo(path.c_str(), 0644) == 0 ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
                return m_held >= 0;
            case AtTheName::Socket: {
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                if (path.string().size() >= sizeof address.sun_path) return false;
                std::strcpy(address.sun_path, path.c_str());
                m_held = ::socket(AF_UNIX, SOCK_STREAM, 0);
                return m_held >= 0 && ::bind(m_held, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::listen(m_held, 1) == 0;
            }
            case AtTheName::Folder:
                fs::create_directory(path);
                testsupport::writeFile(path / "inside.txt", "inside\n");
                return true;
            case AtTheName::HardLinkToAFileOutside:
                testsupport::writeFile(outside, "outside\n");
                fs::create_hard_link(outside, path);
                return true;
            // The null device, and the zero device (which keeps nothing either, should the test
            // fail), as nodes of their own in the folder.
            case AtTheName::NullDevice: return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
            case AtTheName::AnotherDevice: return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
        }
        return false;
    }
    // Left as found: what stood at the name and outside is unchanged.
    void expectLeftAsFound(AtTheName found)
    {
        const bool link = found == AtTheName::LinkToAFile || found == AtTheName::LinkToNothing ||
                          found == AtTheName::LinkToTheNullDevice || found == AtTheName::LinkToAnotherDevice;
        const fs::file_status status = fs::symlink_status(path);
        EXPECT_EQ(fs::is_symlink(status), link);
        if (found == AtTheName::AnotherUsersFile) {
            EXPECT_EQ(testsupport::readAll(path), "before\n");
        }
        if (found == AtTheName::LinkToAFile) {
            EXPECT_EQ(testsupport::readAll(outside), "outside\n");
        }
        if (found == AtTheName::LinkToNothing) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        }
        if (found == AtTheName::Fifo || found == AtTheName::FifoWithAReader) {
            EXPECT_TRUE(fs::is_fifo(status));
        }
        if (found == AtTheName::FifoWithAReader) {
            // Nothing came through it.
            char byte = 0;
            EXPECT_LE(::read(m_held, &byte, 1), 0);
        }
        if (found == AtTheName::Socket) {
            EXPECT_TRUE(fs::is_socket(status));
        }
        if (found == AtTheName::Folder) {
            EXPECT_TRUE(fs::is_directory(status));
            EXPECT_EQ(testsupport::readAll(path / "inside.txt"), "inside\n");
        }
        if (found == AtTheName::NullDevice || found == AtTheName::AnotherDevice) {
            EXPECT_TRUE(fs::is_character_file(status));
        }
    }
    // A file of the name's own: the file outside that shared it holds what it held, and no new
    // file made on the way is left beside the name.
    void expectAFileOfItsOwn(AtTheName found)
    {
        if (found != AtTheName::HardLinkToAFileOutside) return;
        EXPECT_EQ(testsupport::readAll(outside), "outside\n");
        EXPECT_FALSE(fs::equivalent(path, outside));
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{path.filename().string()});
    }
    void closeHeld()
    {
        if (m_held >= 0) ::close(m_held);
        m_held = -1;
    }

    const testsupport::TempFolder folder{"zeb_own"};
    const testsupport::TempFolder elsewhere{"zeb_outside"};
    const fs::path path = folder.path() / "Zeb_Trace.txt";
    const fs::path outside = elsewhere.path() / "kept.txt";
    int m_held = -1;  // the FIFO's reader, or the socket
};

// Replaced or appended to, the program's own file is written (a file shared with another name is
// given a file of its own first, which, appended to, begins with what the file held); anything
// else at the name refuses the open at once, is noted once as a file not written with words that
// say what stands there, and is left as found.
TEST_F(OwnFileNames, OnlyTheProgramsOwnFileIsWrittenAndAnythingElseIsLeftAsFoundAndNamed)
{
    const TimeLimit limit(60);
    for (const NameCase& c : kNameCases) {
        for (const std::ios::openmode mode : {std::ios::out | std::ios::trunc, std::ios::out | std::ios::app}) {
            const bool append = (mode & std::ios::app) != 0;
            SCOPED_TRACE(std::string(c.what) + (append ? ", appended to" : ", replaced"));
            // Another user's file and device nodes are made only where this user may (as root).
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
                if (c.writesNoFile) {
                    expectLeftAsFound(c.found);
                    continue;
                }
                const bool earlierLines = append && (c.found == AtTheName::OwnFile ||
                                                     c.found == AtTheName::HardLinkToAFileOutside);
                EXPECT_EQ(testsupport::readAll(path),
                          std::string(earlierLines ? (c.found == AtTheName::OwnFile ? "before\n" : "outside\n") : "") +
                              "run\n");
                expectAFileOfItsOwn(c.found);
                continue;
            }
            EXPECT_EQ(error, zebos::kNotOwnFile);
            expectLeftAsFound(c.found);
            EXPECT_EQ(notedSince(notes), std::vector<std::string>{path.string() + " " + std::to_string(zebos::kNotOwnFile)});
            EXPECT_EQ(zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notes)),
                      "the file " + path.string() +
                          " (a link, another user's file or something that is not a plain file stands at that name "
                          "and was left as found; remove it (or move it elsewhere) and run again)");
        }
    }
}

// A C stream opened for the numerics is refused alike, and the removal of a file the run begins
// anew takes only the program's own (a file shared with another name keeps its other name).
TEST_F(OwnFileNames, StreamsAndRemovalsTakeOnlyTheProgramsOwnFile)
{
    const TimeLimit limit(60);
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        if (!make(c.found)) continue;
        errno = 0;
        std::FILE* stream = zebos::openOwnFileStream(path, zebos::WriteMode::Replace);
        EXPECT_EQ(stream != nullptr, c.own);
        if (stream && c.writesNoFile) {
            EXPECT_EQ(std::fclose(stream), 0);
            EXPECT_EQ(zebos::removeOwnFile(path), zebos::kNotOwnFile);
            expectLeftAsFound(c.found);
            continue;
        }
        if (stream) {
            EXPECT_GE(std::fputs("run\n", stream), 0);
            EXPECT_EQ(std::fclose(stream), 0);
            EXPECT_EQ(testsupport::readAll(path), "run\n");
            expectAFileOfItsOwn(c.found);
            EXPECT_EQ(zebos::removeOwnFile(path), 0);
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            continue;
        }
        EXPECT_EQ(errno, zebos::kNotOwnFile);
        EXPECT_EQ(zebos::removeOwnFile(path), zebos::kNotOwnFile);
        expectLeftAsFound(c.found);
    }
}

// A file of this user shared with another name, as a log appended to again and again: each open
// gives the name a file of its own once, whose earlier lines stay first, and the other name keeps
// the file as it was; a file without other names is written in place.
TEST_F(OwnFileNames, ASharedFileIsGivenANewFileOnceAndKeepsItsEarlierLines)
{
    ASSERT_TRUE(make(AtTheName::HardLinkToAFileOutside));
    for (const char* line : {"first\n", "second\n"}) {
        SCOPED_TRACE(line);
        const int fd = zebos::openOwnFile(path, zebos::WriteMode::Append);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        // Blocking again: a write that has to wait is not refused.
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ(::write(fd, line, std::strlen(line)), static_cast<ssize_t>(std::strlen(line)));
        EXPECT_EQ(::close(fd), 0);
        expectAFileOfItsOwn(AtTheName::HardLinkToAFileOutside);
    }
    EXPECT_EQ(testsupport::readAll(path), "outside\nfirst\nsecond\n");
}

} // namespace
