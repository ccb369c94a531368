// Progress lines and timing texts of long loops.

#include "ProgressStatus.h"
#include "RecordingHost.h"
#include "StudyLinks.h"
#include "test_folders.h"
#include "Timer.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a test inside a fresh temporary folder (the status trace is written to the working folder).
class WorkingFolder {
public:
    // The old folder must be noted before the change, or there would be nothing to return to. The
    // current folder belongs to the whole process, so tests using this class cannot run side by
    // side in one process.
    WorkingFolder()
    {
        m_dir = testsupport::makeTempFolder("zeb_progress");
        m_previous = fs::current_path();
        fs::current_path(m_dir);
    }
    // Leaves the folder before deleting it, since a working folder in use should not be removed
    // from under the process. The error_code form of remove_all reports a failure without
    // throwing, which a destructor must not do.
    ~WorkingFolder()
    {
        fs::current_path(m_previous);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& path() const { return m_dir; }

private:
    fs::path m_dir;
    fs::path m_previous;
};

// Overrides only the trace level; everything else keeps the behaviour of StudyLinks.
class TraceLevelLinks : public StudyLinks {
public:
    explicit TraceLevelLinks(int level) : m_level(level) {}
    int econTraceLevel() override { return m_level; }

private:
    int m_level;
};

// Installs links for one scope. It keeps only a pointer, so the links object must be declared
// before the guard and outlive it.
class ScopedLinks {
public:
    explicit ScopedLinks(StudyLinks& links) : m_previous(setStudyLinks(&links)) {}
    ~ScopedLinks() { setStudyLinks(m_previous); }

private:
    StudyLinks* m_previous;
};

}  // namespace

// The width of both numbers is the digit count of the total: 250 gives %3d and 1234567 gives %7d,
// so that lines stay aligned as the count grows. A total of 0 or below means that it is unknown,
// and the line shows just a count eight wide.
TEST(ProgressFormat, LineFormatFollowsTheDigitsOfTheTotal)
{
    struct Case {
        int total;
        const char* label;
        const char* format;
    } cases[] = {
        {250, " Processed ", "\n Processed %3d of %3d. %s%c Complete."},
        {7, " Exported ", "\n Exported %1d of %1d. %s%c Complete."},
        {1234567, " Processed ", "\n Processed %7d of %7d. %s%c Complete."},
        {-1, " Processed ", "\n%8d Processed "},
        {0, " Records ", "\n%8d Records "},
    };
    for (const Case& c : cases) {
        ProgressStatus progress;
        progress.setTotal(c.total, c.label);
        EXPECT_EQ(progress.getFormat(), c.format) << c.total;
    }
}

TEST(ProgressFormat, LabelWithPercentSignStaysText)
{
    ProgressStatus progress;
    // The label becomes part of a format string, where a bare percent sign would be read as the
    // start of a conversion and swallow the arguments meant for the numbers.
    progress.setTotal(10, " 100% ");
    // Indexes count from 0 and lines from 1, so index 0 prints as item 1 of 10, which is 10.0%.
    progress.setCurrent(0);
    EXPECT_EQ(progress.buildLine(0.0), "\n 100%  1 of 10.  10.0% Complete.");
}

// The elapsed time is passed in, so the texts do not depend on the clock. Index 8 is item 9, and 9
// / 250 gives 3.6%. In the last row with a total no items remain, so the remaining time is zero
// whatever the 3725 s. Without a total, 3725 s is split into 1 h, 2 m and 5 s.
TEST(ProgressLines, TextsWithAndWithoutTotal)
{
    struct Case {
        int total;
        int index;
        double elapsed;
        const char* line;
    } cases[] = {
        // The first nine items carry no time text.
        {250, 0, 5.0, "\n Processed   1 of 250.   0.4% Complete."},
        {250, 8, 5.0, "\n Processed   9 of 250.   3.6% Complete."},
        // From the tenth item on the remaining time follows: 240 / 10 x 10 s = 240 s.
        {250, 9, 10.0, "\n Processed  10 of 250.   4.0% Complete.   Estimated time remaining 00h  04m  00s."},
        {250, 249, 3725.0, "\n Processed 250 of 250. 100.0% Complete.   Estimated time remaining 00h  00m  00s."},
        // Without a total the elapsed time follows.
        {-1, 41, 3725.0, "\n      42 Processed    Elapsed time  01h  02m  05s."},
        {-1, 0, 0.0, "\n       1 Processed    Elapsed time  00h  00m  00s."},
    };
    for (const Case& c : cases) {
        ProgressStatus progress;
        progress.setTotal(c.total, " Processed ");
        progress.setCurrent(c.index);
        EXPECT_EQ(progress.buildLine(c.elapsed), c.line) << c.index;
    }
}

TEST(ProgressLines, DefaultIntervalReportsFirstTwentiethAndLast)
{
    WorkingFolder folder;
    RecordingHost recording;
    ScopedHost scoped(recording);
    ProgressStatus progress;
    progress.setTotal(25, " Processed ");
    progress.start();
    // Reports on every pass, as a real loop would, and leaves it to the progress object to decide
    // which items are due: the first, the twentieth and the last.
    for (int i = 0; i < 25; ++i) {
        progress.setCurrent(i);
        progress.reportToImport();
    }
    const auto lines = recording.texts(RecordingHost::Kind::ImportStatus);
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 tests only the start of the line, because the time text that may
    // follow depends on the real clock.
    EXPECT_EQ(lines[0].rfind("\n Processed  1 of 25.", 0), 0u);
    EXPECT_EQ(lines[1].rfind("\n Processed 20 of 25.", 0), 0u);
    EXPECT_EQ(lines[2].rfind("\n Processed 25 of 25. 100.0% Complete.", 0), 0u);
}

TEST(ProgressLines, EachWindowGetsItsOwnLines)
{
    WorkingFolder folder;
    RecordingHost recording;
    ScopedHost scoped(recording);
    ProgressStatus progress;
    progress.setTotal(3, " Processed ");
    progress.start();
    // Index 1 is item 2, neither the first nor the last nor a twentieth, so only a forced report
    // gets through.
    progress.setCurrent(1);
    progress.reportToExport(true);   // forced: posted although not due
    progress.reportToConversion();   // not due: index 1, interval 20
    progress.reportToConversion(true);
    EXPECT_EQ(recording.texts(RecordingHost::Kind::ExportStatus).size(), 1u);
    EXPECT_EQ(recording.texts(RecordingHost::Kind::ConversionMessage).size(), 1u);
    // Stays empty because no call went to the import window: a forced report reaches only the
    // window it names.
    EXPECT_EQ(recording.texts(RecordingHost::Kind::ImportStatus).size(), 0u);
}

TEST(ProgressInterval, AdaptsToTheRateOfTheLoop)
{
    struct Case {
        int index;       // the index of the report after start
        double elapsed;  // seconds since start
        int interval;
    } cases[] = {
        {999, 1.0, 10000},   // 1000 items a second: a rate of 5000 items in five seconds
        {99, 10.0, 100},     // rate 50: a scale of 0 to 50 in steps of 10
        {9, 100.0, 2},       // rate below 1 counts as 1: ten steps of 0.2
    };
    // The interval comes out as ten steps of the scale. For index 99 after 10 s, 100 items make 10
    // a second or 50 in five seconds; the scale runs in steps of 10, so the interval is 100. For
    // index 9 after 100 s the rate is 0.5, taken as 1, and ten steps of 0.2 give 2.
    for (const Case& c : cases) {
        ProgressStatus progress;
        progress.setTotal(100000, " Processed ");
        progress.setCurrent(c.index);
        progress.adaptInterval(c.elapsed);
        EXPECT_EQ(progress.getCurrentInterval(), c.interval) << c.index;
    }
}

TEST(ProgressInterval, AFasterLoopThanTheClockKeepsAPositiveInterval)
{
    ProgressStatus progress;
    progress.setTotal(-1, " Processed ");
    progress.setCurrent(100000);
    // With no time elapsed, items per second has no finite value. The interval must still be at
    // least 1, since it decides which items are due.
    progress.adaptInterval(0.0);
    EXPECT_GE(progress.getCurrentInterval(), 1);
}

TEST(ProgressStatusTrace, WrittenOnlyAboveTraceLevelFour)
{
    // Tests both sides of the limit: level 4 writes no trace and level 5 does.
    for (int level : {4, 5}) {
        // Declared first so that it is destroyed last: the links and host guards undo their
        // changes before the folder is deleted.
        WorkingFolder folder;
        TraceLevelLinks links(level);
        ScopedLinks scopedLinks(links);
        RecordingHost recording;
        ScopedHost scoped(recording);
        {
            // The inner block ends the progress object before the trace is looked at, so the file
            // is read only after its writer has gone.
            ProgressStatus progress;
            progress.setTotal(100, " Processed ");
            // With an interval of 1 each item is due, so the twelve passes are enough to reach the
            // first adaptation.
            progress.setInterval(1);
            progress.start();
            for (int i = 0; i < 12; ++i) {
                progress.setCurrent(i);
                progress.reportToImport();
            }
        }
        const fs::path trace = folder.path() / "ZEB_Status.txt";
        if (level <= 4) {
            EXPECT_FALSE(fs::exists(trace));
            continue;
        }
        ASSERT_TRUE(fs::exists(trace));
        std::ifstream in(trace);
        std::string heading;
        std::getline(in, heading);
        EXPECT_EQ(heading.rfind("Prev. Events \tCurr. Events \tIncrmnt. Events \tPrev. Time \t", 0), 0u);
        std::string row;
        ASSERT_TRUE(std::getline(in, row));
        // The first adaptation comes after the tenth item (index 9).
        EXPECT_EQ(row.substr(0, 22), "         0\t         9\t");
    }
}

// Returns the whole hours, or -1 when the time is too short to count. Fractions are cut, not
// rounded: 59.9 s gives 59, and 3725.4 s gives 1, 2 and 5.
TEST(Timing, HoursMinutesSeconds)
{
    struct Case {
        double seconds;
        int result, h, m, s;
    } cases[] = {
        {5e-8, -1, 0, 0, 0},
        {0.0, -1, 0, 0, 0},
        {59.9, 0, 0, 0, 59},
        {3725.4, 1, 1, 2, 5},
        {86399.0, 23, 23, 59, 59},
    };
    for (const Case& c : cases) {
        // Starting at -5 shows that all three outputs are set to 0 even when the return value is
        // -1.
        int h = -5, m = -5, s = -5;
        EXPECT_EQ(Timer::toHoursMinutesSeconds(c.seconds, h, m, s), c.result) << c.seconds;
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(s, c.s);
    }
}

TEST(Timing, DurationTexts)
{
    Timer timer;
    EXPECT_EQ(timer.formatDuration(3725.4), " 1 hours   2 minutes   5 seconds.\n");
    EXPECT_EQ(timer.formatDuration(0.0), " 0 hours   0 minutes   0 seconds.\n");

    std::ostringstream out;
    // A stream in its default format shows 3725.4 with two significant digits as 3.7e+03, in a
    // field ten wide.
    writeDuration(out, 3725.4);
    EXPECT_EQ(out.str(), "\n   3.7e+03 duration in calculations.\n 1 hours   2 minutes   5 seconds.\n");
    std::ostringstream fixed;
    // The caller's fixed flag is respected, so the same precision now means two decimals: 12.50.
    // The text below it still cuts to 12 whole seconds.
    fixed << std::fixed;
    writeDuration(fixed, 12.5);
    EXPECT_EQ(fixed.str(), "\n     12.50 duration in calculations.\n 0 hours   0 minutes   12 seconds.\n");
}

TEST(Timing, ElapsedNeedsStartAndStop)
{
    Timer timer;
    EXPECT_EQ(timer.elapsed(), 0.0);
    EXPECT_EQ(timer.elapsedSoFar(), 0.0);
    timer.start();
    // A started timer still gives 0.0 here; elapsed needs both ends of the measurement.
    EXPECT_EQ(timer.elapsed(), 0.0);
    timer.stop();
    // Start and stop may fall on the same clock tick, so zero is a valid result.
    EXPECT_GE(timer.elapsed(), 0.0);
    EXPECT_TRUE(timer.isStarted());
    EXPECT_TRUE(timer.isStopped());
}
