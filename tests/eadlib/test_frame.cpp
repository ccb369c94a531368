/*
 * Drives the numerics output files through their numbered channels and compares the exact text
 * that ends up on disk, then checks the message and number formatting that fills those files. In
 * the file tests a NumericsScratch supplies the folder; a channel number is bound to a file and a
 * mode by openChannel, lines are written to the number, and the file is read back after a close or
 * flush. The file-name setting, the folder setting, the table of open channels and the console
 * handler are shared state reached through free functions, so the order of calls inside a test
 * matters. The formatting tests touch no files and compare returned strings only.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

using Lines = std::vector<std::string>;

// The first pass over the table needs the .txt names to be in force when the test starts. After
// the switch the same five files must answer with .out names, including those whose base name is
// in mixed case.
TEST(NumericsFiles, NamesFollowTheProgramSetting) {
    NumericsScratch scratch;
    const struct {
        NumericsFile file;
        const char* txt;
        const char* out;
    } cases[] = {
        {NumericsFile::Log, "zeblog.txt", "zeblog.out"},
        {NumericsFile::Warning, "warn.txt", "warn.out"},
        {NumericsFile::OrderStats, "OrderStats.txt", "OrderStats.out"},
        {NumericsFile::EadIterations, "Zeb_ead.txt", "Zeb_ead.out"},
        {NumericsFile::ProbFlowStageDamage, "Zeb_EadProbFlowStageDamage.txt", "Zeb_EadProbFlowStageDamage.out"},
    };
    for (const auto& c : cases) EXPECT_EQ(numericsFileName(c.file), c.txt);
    setStudyCreationFileNames(true);
    for (const auto& c : cases) EXPECT_EQ(numericsFileName(c.file), c.out);

    // Checks that the switch reaches the opening code as well as the name lookup: the line must
    // land in zeblog.out, and no zeblog.txt may appear beside it.
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    writeLine(kLogChannel, " written by the study-creation program");
    closeChannel(kLogChannel);
    EXPECT_TRUE(scratch.exists("zeblog.out"));
    EXPECT_FALSE(scratch.exists("zeblog.txt"));
    EXPECT_EQ(scratch.read("zeblog.out"), " written by the study-creation program\n");
}

TEST(NumericsFiles, OpeningCreatesAMissingFileEmpty) {
    NumericsScratch scratch;
    // Both modes must create a missing file, even FromStart, which otherwise leaves the disk alone
    // until the first line is written.
    for (OpenMode mode : {OpenMode::Append, OpenMode::FromStart}) {
        ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, mode));
        ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, mode));
        closeAllChannels();
        EXPECT_TRUE(scratch.exists("zeblog.txt"));
        EXPECT_EQ(scratch.read("warn.txt"), "");
        // Removing both files makes them missing again for the second mode. Without this the
        // FromStart pass would find the files of the Append pass and prove nothing about creation.
        std::filesystem::remove(scratch.folder() / "zeblog.txt");
        std::filesystem::remove(scratch.folder() / "warn.txt");
    }
}

TEST(NumericsFiles, AppendKeepsEarlierContent) {
    NumericsScratch scratch;
    scratch.write("zeblog.txt", "first run\n");
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    // The text is passed without a line end; writeLine adds it, which is why the expected content
    // closes with a newline.
    writeLine(kLogChannel, "second run");
    closeChannel(kLogChannel);
    EXPECT_EQ(scratch.read("zeblog.txt"), "first run\nsecond run\n");
}

TEST(NumericsFiles, FromStartReplacesContentOnlyOnceALineIsWritten) {
    NumericsScratch scratch;
    scratch.write("warn.txt", "earlier warning\n");
    ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::FromStart));
    // Closing without a write is the point of this half: the old content may be replaced only by a
    // first line, so a run that opens the file and has nothing to report keeps the earlier
    // warning.
    closeChannel(kWarnChannel);
    EXPECT_EQ(scratch.read("warn.txt"), "earlier warning\n") << "opened but not written: content kept";

    ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::FromStart));
    writeLine(kWarnChannel, "this run");
    // The replacement happens once per opening. If each line started the file anew, only "and
    // more" would remain.
    writeLine(kWarnChannel, "and more");
    closeChannel(kWarnChannel);
    EXPECT_EQ(scratch.read("warn.txt"), "this run\nand more\n");
}

TEST(NumericsFiles, ReopeningAnOpenChannelKeepsItsPosition) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::FromStart));
    writeLine(kLogChannel, "line 1");
    // A later entry point opens the file "from the start" while it is still open.
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::FromStart));
    writeLine(kLogChannel, "line 2");
    closeChannel(kLogChannel);
    EXPECT_EQ(scratch.read("zeblog.txt"), "line 1\nline 2\n");
}

TEST(NumericsFiles, LinesToAClosedOrInvalidChannelAreDropped) {
    NumericsScratch scratch;
    writeLine(kLogChannel, "nowhere");
    // Zero and negative numbers are not usable channels, yet writing to them must return quietly,
    // so callers can pass 0 to mean that no output is wanted.
    writeLine(0, "nowhere");
    writeLine(-3, "nowhere");
    EXPECT_FALSE(isChannelOpen(kLogChannel));
    // The refusal has to come before the file is touched, since the last check expects that no log
    // file was created.
    EXPECT_FALSE(openChannel(0, NumericsFile::Log, OpenMode::Append));
    EXPECT_FALSE(scratch.exists("zeblog.txt"));
}

TEST(NumericsFiles, AnyChannelNumberCanCarryAFile) {
    NumericsScratch scratch;
    const int iord = 13;
    ASSERT_TRUE(openChannel(iord, NumericsFile::OrderStats, OpenMode::Append));
    writeLines(iord, {"a", "", " b"});
    // The flush makes the lines readable while the channel is still open. The empty string in the
    // list gives an empty line, so the three items become "a", a blank line and " b".
    flushChannel(iord);
    EXPECT_EQ(scratch.read("OrderStats.txt"), "a\n\n b\n");
    EXPECT_EQ(channelPath(iord).filename(), "OrderStats.txt");
    closeChannel(iord);
    // An empty path is the answer for a channel with no file, so the path can be asked for after
    // closing without an error.
    EXPECT_TRUE(channelPath(iord).empty());
}

TEST(NumericsFiles, FolderSettingPlacesTheFiles) {
    NumericsScratch scratch;
    // The folder is created by the test because openChannel does not create one, as the test with
    // the missing folder shows.
    std::filesystem::create_directory(scratch.folder() / "numerics");
    setNumericsFolder(scratch.folder() / "numerics");
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    writeLine(kLogChannel, "x");
    closeChannel(kLogChannel);
    EXPECT_EQ(scratch.read("numerics/zeblog.txt"), "x\n");
    EXPECT_FALSE(scratch.exists("zeblog.txt"));
}

TEST(NumericsFiles, AFolderThatCannotBeWrittenLeavesTheChannelClosed) {
    NumericsScratch scratch;
    setNumericsFolder(scratch.folder() / "missing-folder");
    EXPECT_FALSE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    EXPECT_FALSE(isChannelOpen(kLogChannel));
    // After a failed opening the caller may go on writing: the line is dropped, just as for a
    // channel that was never opened.
    writeLine(kLogChannel, "dropped");
}

// The inner block exists so that both destructors run before the checks. The log guard closes its
// channel there, while the released warning guard leaves its channel open and passes the duty to
// close it to the test.
TEST(NumericsFiles, ScopedChannelClosesOnEveryPathUnlessReleased) {
    NumericsScratch scratch;
    {
        ScopedChannel log(kLogChannel, NumericsFile::Log, OpenMode::Append);
        ScopedChannel warn(kWarnChannel, NumericsFile::Warning, OpenMode::Append);
        EXPECT_TRUE(log.isOpen());
        writeLineBoth(kLogChannel, kWarnChannel, "*** error x ***");
        warn.release();
    }
    EXPECT_FALSE(isChannelOpen(kLogChannel));
    EXPECT_TRUE(isChannelOpen(kWarnChannel));
    EXPECT_EQ(scratch.read("zeblog.txt"), "*** error x ***\n");
    // Needed because release() gave up the automatic close; the warning file is read only after
    // this.
    closeChannel(kWarnChannel);
    EXPECT_EQ(scratch.read("warn.txt"), "*** error x ***\n");
}

// The one-argument form names the failing routine, and a second argument adds the routine it was
// calling. Other tests search the logs for these exact heads, so a change of spacing or asterisks
// breaks them too.
TEST(NumericsMessages, HeadLines) {
    EXPECT_EQ(errorHead("errbnd"), "*** error errbnd ***");
    EXPECT_EQ(errorHead("lpiii", "lp3crv"), "*** error lpiii calling lp3crv ***");
    EXPECT_EQ(warningHead("limcl"), "*** warning limcl ***");
    EXPECT_EQ(debugHead("errbnd"), "*** debug errbnd ***");
}

// The line is one blank followed by the items with one blank between them, and blanks inside the
// texts are kept. So the four leading blanks of the first text become five, and its closing blank
// plus the separator give two before 1.5.
TEST(NumericsMessages, FreeFormLineBeginsWithOneBlank) {
    EXPECT_EQ(freeForm("    constants a,b ", 1.5f, 2, " upper limit x ", 0.25),
              "     constants a,b  1.5 2  upper limit x  0.25");
    EXPECT_EQ(freeForm("betacf"), " betacf");
    EXPECT_EQ(freeForm(), " ");
    // Seven significant digits are kept for a float: 2.3263479 is rounded to 2.326348.
    EXPECT_EQ(freeForm(2.3263479f), " 2.326348");
}

// Values are right-aligned in the given width, and a number that cannot fit turns into asterisks:
// -123456 needs 7 columns and gets 5. The general layout counts significant digits and keeps the
// last four columns blank where an exponent would stand. For 123.456 with 7 digits, three before
// the point leave four decimals, 123.4560. Values such as 0.01 or 1.0e12 with 12 digits switch to
// the exponent form.
TEST(NumericsMessages, NumberLayouts) {
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {fmtInt(42, 5), "   42"},
        {fmtInt(-123456, 5), "*****"},
        {fmtFixed(0.123456, 10, 6), "  0.123456"},
        {fmtFixed(-2.5, 12, 3), "      -2.500"},
        {fmtFixed(123456.0, 5, 1), "*****"},
        {fmtExp(0.01, 18, 12), "0.100000000000E-01"},
        {fmtExp(-1234.5, 12, 5), "-0.12345E+04"},
        {fmtExp(-1234.5, 11, 5), "-.12345E+04"},  // one column short: the leading 0 goes
        {fmtGeneral(2.5, 20, 12), "   2.50000000000    "},
        {fmtGeneral(0.01, 20, 12), "  0.100000000000E-01"},
        {fmtGeneral(0.0, 20, 12), "   0.00000000000    "},
        {fmtGeneral(-0.5, 20, 12), " -0.500000000000    "},
        {fmtGeneral(1.0e12, 20, 12), "  0.100000000000E+13"},
        {fmtGeneral(123.456, 17, 7), "     123.4560    "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ConsoleMessage, HandlerReceivesTheMessage) {
    std::vector<std::string> seen;
    setConsoleMessageHandler([&](std::string_view message) { seen.emplace_back(message); });
    consoleMessage("bad arguments in gammp");
    // The handler refers to the local vector, so it must not stay installed after the test
    // returns.
    setConsoleMessageHandler({});
    EXPECT_EQ(seen, (std::vector<std::string>{"bad arguments in gammp"}));
}

TEST(ConsoleMessage, GoesToTheLogAndTheConsoleWithoutReadingInput) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    // Input that is open and never ends: a run that read it would wait here.
    std::istringstream typed("a key\n");
    std::ostringstream shown;
    // Both standard streams are redirected to local buffers. They are put back before any check
    // runs and before those buffers are destroyed.
    auto* oldIn = std::cin.rdbuf(typed.rdbuf());
    auto* oldOut = std::cout.rdbuf(shown.rdbuf());
    consoleMessage("a too large, ITMAX too small in gser");
    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    // Closing first makes sure the message has left the channel's buffer before the file is read.
    closeChannel(kLogChannel);
    EXPECT_EQ(shown.str(), "a too large, ITMAX too small in gser\n");
    EXPECT_EQ(typed.tellg(), 0) << "nothing was read from standard input";
    std::ifstream log(numericsFilePath(NumericsFile::Log));
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    // The log is searched rather than compared whole, so a head or other text around the message
    // is accepted.
    EXPECT_NE(text.find("a too large, ITMAX too small in gser"), std::string::npos) << text;
}

}  // namespace
