// The host bodies of the console programs: questions answered yes, notices dropped, status and
// progress lines printed, never a cancel.

#include "ConsoleHostBodies.h"
#include "HostServices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using Style = ConsoleProgramHost::ProgressLines;

// Both styles get the same calls, because answers, dropped notices and the refusal to cancel must
// not depend on how progress lines are printed.
TEST(ConsoleProgramHost, AnswersYesSilentlyDropsNoticesAndNeverCancels)
{
    for (Style style : {Style::AsGiven, Style::SkipLineEnd}) {
        std::ostringstream out;
        ConsoleProgramHost console(out, style);
        EXPECT_EQ(console.showCaution("Do you want to create a new study at that location?"), 1);
        EXPECT_EQ(console.showCaution("Do you want to update your database to the new version now?"), 1);
        console.showNotice("A character string is too long for its field");
        console.showNoticeOverMain("ZEB Error, It appears that the *.sty file has been corrupted.");
        EXPECT_FALSE(console.cancelRequested());
        EXPECT_FALSE(console.cancelRequested()); // however often it is asked
        // Checked once after the calls above, so a single character printed by a question or a
        // notice fails the test.
        EXPECT_EQ(out.str(), "");
    }
}

// progressLine adds one line end of its own to whatever it is given. "\nError in Calculation,
// result code: 92\n" therefore ends with two under AsGiven, while under SkipLineEnd an empty text
// and a lone "\n" both come out as one "\n".
TEST(ConsoleProgramHost, StatusLinesOfEachProgram)
{
    struct Case {
        const char* program;
        Style style;
        const char* progress;
        const char* printed;
    };
    const Case cases[] = {
        // eadrun's status lines begin with a line end, printed as an empty line.
        {"eadrun", Style::AsGiven, "\nBegin computing expected damage for plan 100% Alt,",
         "\nBegin computing expected damage for plan 100% Alt,\n"},
        {"eadrun", Style::AsGiven, "\nError in Calculation, result code: 92\n",
         "\nError in Calculation, result code: 92\n\n"},
        {"econload", Style::AsGiven, "Records read: 120", "Records read: 120\n"},
        // stagedmg drops the leading line end.
        {"stagedmg", Style::SkipLineEnd, "\nQuery the structure inventory.", "Query the structure inventory.\n"},
        {"stagedmg", Style::SkipLineEnd, "", "\n"},
        {"stagedmg", Style::SkipLineEnd, "\n", "\n"},
        // A text without the line end keeps its first character.
        {"stagedmg", Style::SkipLineEnd, "Reach %s done", "Reach %s done\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.progress);
        std::ostringstream out;
        ConsoleProgramHost console(out, c.style);
        console.progressLine(c.progress);
        EXPECT_EQ(out.str(), c.printed);
    }
}

// None of these texts begins with a line end, so the SkipLineEnd style, which this host has
// without being given one, takes nothing from them. The float percent 37.5 keeps its fraction and
// the whole number 100 prints without a decimal point.
TEST(ConsoleProgramHost, ImportExportAndConversionLinesArePrinted)
{
    std::ostringstream out;
    StageDamageConsoleHost console(out);
    EXPECT_EQ(console.style(), Style::SkipLineEnd);
    EXPECT_EQ(console.importStatusAppend("Plan_Name record 3"), 0);
    EXPECT_EQ(console.exportStatusAppend("Writing plans"), 0);
    console.conversionStatusMessage("ZEB Study Conversion start...");
    console.conversionStatusPercent(37.5f);
    console.conversionStatusPercentInt(100);
    EXPECT_EQ(out.str(), "Plan_Name record 3\n"
                         "Writing plans\n"
                         "ZEB Study Conversion start...\n"
                         "Percent complete 37.5\n"
                         "Percent complete 100\n");
}

TEST(ConsoleProgramHost, InstalledItAnswersTheModelsCalls)
{
    std::ostringstream out;
    ConsoleProgramHost console(out, Style::AsGiven);
    {
        // While this object lives, the free functions below reach the console without being handed
        // it. The inner block ends its life before host() is compared, which shows that the
        // installation is undone and no pointer to the local console stays behind.
        ScopedHost scoped(console);
        EXPECT_EQ(showCaution("Delete the dependent records?"), 1);
        showNotice("No frequency function is assigned.");
        progressLine("\nBegin computing");
        EXPECT_FALSE(cancelRequested());
    }
    EXPECT_NE(&host(), &console);
    EXPECT_EQ(out.str(), "\nBegin computing\n");
}

// The % signs must come out unchanged, since a message is text and not a format. Of the two
// leading line ends only the first is printed, because printMessageSkipFirst drops its own.
TEST(ConsoleBodies, FreeFunctions)
{
    EXPECT_EQ(answerYes("Convert?"), 1);
    std::ostringstream out;
    printMessageLine(out, "\nline with %d and %s");
    printMessageSkipFirst(out, "\nQuery the structure inventory.");
    EXPECT_EQ(out.str(), "\nline with %d and %s\nQuery the structure inventory.\n");
}

} // namespace
