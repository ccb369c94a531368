// Numerics files the system does not let grow (a file-size limit, as a full disk): the file is
// noted as not written with the system's reason, whichever write, flush or close meets the
// limit; a worker's file is noted under its name in the caller's folder when it is handed on; and
// a cut iteration file is told as the file's failure, never as counts that do not add up.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "UnwrittenFiles.h"
#include "ead/Histograms.h"
#include "ead/MonteCarlo.h"
#include "refused_writes.h"

namespace {

using eadlib::OpenMode;

constexpr rlim_t kLimit = 4096;
constexpr int kChannel = 21;

// The files noted since the count was `notes`, as "path error" texts.
std::vector<std::string> notedSince(long notes) {
    std::vector<std::string> noted;
    for (const zebos::UnwrittenFile& file : zebos::unwrittenFilesNotedSince(notes))
        noted.push_back(file.path.string() + " " + std::to_string(file.error));
    return noted;
}

std::string line(int length) { return std::string(static_cast<std::size_t>(length), 'x'); }

TEST(NumericsFilesNotWritten, TheWriteFlushOrCloseThatMeetsTheLimitNotesTheFileOnce) {
    struct Case {
        const char* what;
        std::function<void(int channel)> write;  // under the limit
        bool failedBeforeClose;                  // the channel tells it before it is closed
    };
    const Case cases[] = {
        // More than the stream's buffer: a write empties it into the file and fails.
        {"lines past the buffer", [](int channel) {
             for (int i = 0; i < 200; ++i) eadlib::writeLine(channel, line(1000));
         }, true},
        {"lines held in the buffer, flushed", [](int channel) {
             eadlib::writeLine(channel, line(5000));
             eadlib::flushChannel(channel);
         }, true},
        {"lines held in the buffer, the channel closed", [](int channel) { eadlib::writeLine(channel, line(5000)); },
         false},
        {"a file begun anew, every channel flushed", [](int channel) {
             eadlib::writeLine(channel, line(3000));
             eadlib::writeLine(channel, line(3000));
             eadlib::flushAllChannels();
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumericsScratch scratch;
        const long notes = zebos::unwrittenFileNotes();
        {
            const testsupport::FileSizeLimit limit(kLimit);
            ASSERT_TRUE(limit.active());
            ASSERT_TRUE(eadlib::openChannel(kChannel, "zeblog.txt", OpenMode::FromStart));
            c.write(kChannel);
            EXPECT_EQ(eadlib::channelFailed(kChannel), c.failedBeforeClose);
            eadlib::writeLine(kChannel, "after the failure");
            eadlib::closeChannel(kChannel);
        }
        EXPECT_EQ(notedSince(notes),
                  std::vector<std::string>{(scratch.folder() / "zeblog.txt").string() + " " + std::to_string(EFBIG)});
        EXPECT_EQ(std::filesystem::file_size(scratch.folder() / "zeblog.txt"), kLimit);
        // Opened again, the channel starts without a failure.
        ASSERT_TRUE(eadlib::openChannel(kChannel, "zeblog.txt", OpenMode::Append));
        EXPECT_FALSE(eadlib::channelFailed(kChannel));
        eadlib::closeChannel(kChannel);
    }
}

TEST(NumericsFilesNotWritten, AFileThatCannotBeOpenedIsNotedAndItsChannelTellsIt) {
    NumericsScratch scratch;
    const long notes = zebos::unwrittenFileNotes();
    EXPECT_FALSE(eadlib::openChannel(kChannel, "missing-folder/zeblog.txt", OpenMode::Append));
    EXPECT_TRUE(eadlib::channelFailed(kChannel));
    EXPECT_EQ(notedSince(notes), std::vector<std::string>{(scratch.folder() / "missing-folder/zeblog.txt").string() +
                                                          " " + std::to_string(ENOENT)});
    eadlib::closeChannel(kChannel);
    EXPECT_FALSE(eadlib::channelFailed(kChannel));
}

TEST(NumericsFilesNotWritten, AWorkersFileIsNotedUnderItsNameInTheCallersFolderWhenHandedOn) {
    NumericsScratch caller;
    const std::filesystem::path workerFolder = caller.folder() / "worker";
    std::filesystem::create_directory(workerFolder);
    eadlib::WorkerFrame frame(workerFolder);
    const long notes = zebos::unwrittenFileNotes();
    {
        const testsupport::FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.active());
        eadlib::WorkerFrame::Scope scope(frame);
        ASSERT_TRUE(eadlib::openChannel(kChannel, "zeblog.txt", OpenMode::FromStart));
        eadlib::writeLine(kChannel, line(5000));
        eadlib::flushChannel(kChannel);
        EXPECT_TRUE(eadlib::channelFailed(kChannel));
        frame.closeChannels();
    }
    // Kept by the frame until its files are put in place.
    EXPECT_TRUE(notedSince(notes).empty());
    EXPECT_EQ(frame.handOnFiles(), 0);
    EXPECT_EQ(notedSince(notes),
              std::vector<std::string>{(caller.folder() / "zeblog.txt").string() + " " + std::to_string(EFBIG)});
    EXPECT_EQ(std::filesystem::file_size(caller.folder() / "zeblog.txt"), kLimit);

    // A computation forgotten (to be run again by the caller) notes nothing.
    const long again = zebos::unwrittenFileNotes();
    {
        const testsupport::FileSizeLimit limit(kLimit);
        eadlib::WorkerFrame::Scope scope(frame);
        eadlib::openChannel(kChannel, "zeblog.txt", OpenMode::FromStart);
        eadlib::writeLine(kChannel, line(5000));
        eadlib::flushChannel(kChannel);
    }
    frame.forget();
    EXPECT_EQ(frame.handOnFiles(), 0);
    EXPECT_TRUE(notedSince(again).empty());
}

// The realisations of an iteration file as the simulation writes them: three heading lines, then
// one line per realisation (its number, EAD and AEP).
void writeIterations(int channel, int count) {
    for (int k = 0; k < 3; ++k) eadlib::writeLine(channel, " heading");
    for (int i = 1; i <= count; ++i)
        eadlib::writeLine(channel, " " + std::to_string(i) + " " + std::to_string(100.0 + i % 37) + " " +
                                       std::to_string(0.01 + 0.0001 * (i % 53)));
}

TEST(NumericsFilesNotWritten, ACutIterationFileFailsTheHistogramsAsTheFilesFailure) {
    struct Case {
        const char* what;
        rlim_t limit;
        int ierr;
        bool toldAsFile;
    };
    const Case cases[] = {
        {"the whole file", RLIM_INFINITY, 0, false},
        {"the file cut by a file-size limit", kLimit, 1, true},
    };
    constexpr int kRealisations = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumericsScratch scratch;
        const int ilog = eadlib::kLogChannel, iwarn = eadlib::kWarnChannel, iead = eadlib::kEadIterationChannel;
        ASSERT_TRUE(eadlib::openChannel(ilog, eadlib::NumericsFile::Log, OpenMode::FromStart));
        ASSERT_TRUE(eadlib::openChannel(iwarn, eadlib::NumericsFile::Warning, OpenMode::FromStart));
        ASSERT_TRUE(eadlib::openChannel(iead, eadlib::NumericsFile::EadIterations, OpenMode::FromStart));
        {
            const testsupport::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.active());
            writeIterations(iead, kRealisations);
            eadlib::flushChannel(iead);
        }
        int ierr = 0;
        const int nsim = kRealisations, ievent = 0, kstd = 8, nstd = 8, kevent = 6;
        const float eadlo = 100.0f, eadhi = 137.0f, aeplo = 0.01f, aephi = 0.0153f;
        const float stdAep[8] = {0.2f, 0.1f, 0.05f, 0.025f, 0.02f, 0.01f, 0.005f, 0.002f};
        float stdFreq[8] = {};
        const float pevent[6] = {};
        HISTOGRAM(ilog, iwarn, iead, ierr, nsim, ievent, eadlo, eadhi, aeplo, aephi, kstd, nstd, stdAep, stdFreq,
                  pevent, kevent);
        eadlib::closeAllChannels();
        EXPECT_EQ(ierr, c.ierr);
        const std::string warnings = scratch.read("warn.txt");
        EXPECT_EQ(warnings.find("fhist"), std::string::npos) << warnings;
        EXPECT_EQ(warnings.find("*** error histogram ***\n     the iteration file Zeb_ead.txt could not be written in "
                                "full") != std::string::npos,
                  c.toldAsFile)
            << warnings;
    }
}

}  // namespace
