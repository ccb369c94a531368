// The host services seam: console body, recording body, and the current host.

#include "ConsoleHost.h"
#include "HostServices.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The test has no console object of its own to compare addresses with, so it checks the type of
// the current host. It holds only while nothing else in the process has left another host
// installed.
TEST(HostServices, ConsoleBodyIsTheDefault)
{
    EXPECT_NE(dynamic_cast<ConsoleHost*>(&host()), nullptr);
    EXPECT_EQ(showCaution("Do you want to create a new study at that location?"), 1);
    EXPECT_FALSE(host().cancelRequested());
}

// All output goes to the stream given to the constructor, so one comparison covers text, order and
// line ends together. Return values are checked apart from it because they leave no trace there.
TEST(HostServices, ConsolePrintsLinesAnswersYesAndNeverCancels)
{
    std::ostringstream out;
    ConsoleHost console(out);
    console.showNotice("A character string is too long for its field");
    console.showNoticeOverMain("ZEB Error, It appears that the *.sty file has been corrupted.");
    // The answer 1 means yes. The question itself is absent from the expected text below, so a
    // caution adds no line to the stream.
    EXPECT_EQ(console.showCaution("Do you want to update your database to the new version now?"), 1);
    console.conversionStatusMessage("ZEB Study Conversion start...");
    // 37.5 has an exact binary form, so the float prints as "37.5" with no rounding digits.
    console.conversionStatusPercent(37.5f);
    console.conversionStatusPercentInt(100);
    console.progressLine("\nReach 3 of 10");
    EXPECT_EQ(console.importStatusAppend("imported"), 0);
    EXPECT_EQ(console.exportStatusAppend("exported"), 0);
    EXPECT_FALSE(console.cancelRequested());
    EXPECT_EQ(out.str(),
              "A character string is too long for its field\n"
              "ZEB Error, It appears that the *.sty file has been corrupted.\n"
              "ZEB Study Conversion start...\n"
              "Percent complete 37.5\n"
              "Percent complete 100\n"
              "Reach 3 of 10\n" // without the leading line end
              "imported\n"
              "exported\n");
}

TEST(HostServices, ConsoleProgressLinesLoseOneLeadingLineEnd)
{
    // Progress lines reach the console through these services with a leading line end that a
    // console line does not need; a text without one is printed as it is.
    struct Case {
        const char* given;
        const char* printed;
    };
    // One line end at most is cut from the front and one is added at the back. "\n\nZEB" therefore
    // keeps its second line end, while an empty text and a lone line end both print as "\n".
    const Case cases[] = {
        {"\n Processed  20 of 250.", " Processed  20 of 250.\n"},
        {"\n\nZEB Study Conversion complete...", "\nZEB Study Conversion complete...\n"},
        {"no line end", "no line end\n"},
        {"", "\n"},
        {"\n", "\n"},
    };
    for (const Case& c : cases) {
        // Fresh streams for each row and each service keep one text from running into the next, so
        // each comparison sees exactly one printed line.
        std::ostringstream imported, exported, converted;
        ConsoleHost importConsole(imported), exportConsole(exported), conversionConsole(converted);
        EXPECT_EQ(importConsole.importStatusAppend(c.given), 0);
        EXPECT_EQ(exportConsole.exportStatusAppend(c.given), 0);
        conversionConsole.conversionStatusMessage(c.given);
        EXPECT_EQ(imported.str(), c.printed) << c.given;
        EXPECT_EQ(exported.str(), c.printed) << c.given;
        EXPECT_EQ(converted.str(), c.printed) << c.given;
    }
}

TEST(HostServices, RecordingBodyAnswersAsTheTestSays)
{
    RecordingHost recording;
    // Queued answers are used up from the front, one per caution: 0, 1, 0. The default takes over
    // from the fourth question.
    recording.queueAnswers({0, 1, 0});
    recording.setDefaultAnswer(1);
    EXPECT_EQ(recording.showCaution("first"), 0);
    EXPECT_EQ(recording.showCaution("second"), 1);
    EXPECT_EQ(recording.showCaution("third"), 0);
    EXPECT_EQ(recording.showCaution("fourth"), 1); // queue used up: default
    // A default changed later applies from the next question on; the answers already recorded stay
    // as they were.
    recording.setDefaultAnswer(0);
    EXPECT_EQ(recording.showCaution("fifth"), 0);
    EXPECT_EQ(recording.count(RecordingHost::Kind::Caution), 5);
    // The answer given is stored in the call's value as a double, so calls 0 and 1 hold 0.0 and
    // 1.0.
    EXPECT_EQ(recording.calls()[0].value, 0.0);
    EXPECT_EQ(recording.calls()[1].value, 1.0);

    EXPECT_FALSE(recording.cancelRequested());
    recording.setCancel(true);
    EXPECT_TRUE(recording.cancelRequested());
}

TEST(HostServices, RecordingBodyKeepsEveryCallInOrder)
{
    RecordingHost recording;
    recording.showNotice("one");
    recording.conversionStatusPercent(12.5f);
    recording.showNoticeOverMain("two");
    recording.progressLine("\nthree");
    recording.conversionStatusPercentInt(40);
    recording.importStatusAppend("four");

    const auto& calls = recording.calls();
    // The size must be asserted before the indexing below, which would otherwise read past the end
    // if a call were lost.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, RecordingHost::Kind::Notice);
    EXPECT_EQ(calls[1].kind, RecordingHost::Kind::ConversionPercent);
    EXPECT_EQ(calls[1].value, 12.5);
    EXPECT_EQ(calls[2].kind, RecordingHost::Kind::NoticeOverMain);
    // The recording keeps the leading line end that the console cuts, so tests can compare the
    // text exactly as it was sent.
    EXPECT_EQ(calls[3].text, "\nthree");
    EXPECT_EQ(calls[4].value, 40.0);
    EXPECT_EQ(recording.texts(RecordingHost::Kind::ImportStatus), std::vector<std::string>{"four"});
    recording.clear();
    EXPECT_TRUE(recording.calls().empty());
}

TEST(HostServices, ModelCallsReachTheInstalledHostAndTheGuardRestoresIt)
{
    // Compared by address at the end, to prove that the same host object comes back and not just
    // another one of the same type.
    HostServices* before = &host();
    RecordingHost outer;
    {
        ScopedHost outerGuard(outer);
        showNotice("to the outer host");
        RecordingHost inner;
        inner.setDefaultAnswer(0);
        {
            // The inner guard ends before the inner host does, so the current host does not point
            // at a destroyed object.
            ScopedHost innerGuard(inner);
            EXPECT_EQ(showCaution("asked of the inner host"), 0);
            conversionStatusMessage("status");
            conversionStatusPercent(50.0f);
            conversionStatusPercentInt(75);
            importStatusAppend("import");
            exportStatusAppend("export");
            progressLine("\nline");
            inner.setCancel(true);
            EXPECT_TRUE(cancelRequested());
        }
        // Leaving the inner scope brings back the outer host, not the console: guards nest like a
        // stack.
        EXPECT_EQ(&host(), &outer);
        EXPECT_FALSE(cancelRequested());
        // Seven calls are the caution, the message, two percents, import, export and the progress
        // line. Setting or asking for cancel adds no entry.
        EXPECT_EQ(inner.calls().size(), 7u);
        showNoticeOverMain("again the outer host");
    }
    EXPECT_EQ(&host(), before);
    EXPECT_EQ(outer.texts(RecordingHost::Kind::Notice), std::vector<std::string>{"to the outer host"});
    EXPECT_EQ(outer.count(RecordingHost::Kind::NoticeOverMain), 1);
    EXPECT_EQ(outer.count(RecordingHost::Kind::Caution), 0);
}

TEST(HostServices, SettingNoHostRestoresTheConsole)
{
    RecordingHost recording;
    // setHost returns the host it replaces, which is what allows the last line to put the first
    // one back.
    HostServices* previous = setHost(&recording);
    EXPECT_EQ(&host(), &recording);
    EXPECT_EQ(setHost(nullptr), &recording);
    EXPECT_NE(dynamic_cast<ConsoleHost*>(&host()), nullptr);
    setHost(previous);
}

} // namespace
