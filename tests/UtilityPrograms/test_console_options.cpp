// Command lines of the console programs: banners, usage texts, accepted arguments and their
// defaults, refused arguments, study paths and the opening of the study.

#include "ConsoleOptions.h"
#include "ConsoleHostBodies.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"

#include "console_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using console_test::Argv;

namespace {

// One parser called the way its program calls it.
using Parser = std::function<int(ConsoleOptions&, const Argv&)>;

// Puts parsers with different signatures behind one call, so that a single table can run rows for
// several programs. The name serves the failure traces only.
struct ProgramParser {
    const char* name;
    Parser parse;
};

// The two switches are returned through the caller's variables and not in the options object, so
// tests that check them call this function directly.
int parseStageDamage(ConsoleOptions& o, const Argv& a, int& risk, int& sid)
{
    return o.parseStageDamageArgs(a.argc(), a.argv(), "stagedmg", risk, sid);
}

const ProgramParser kEconload{"econload", [](ConsoleOptions& o, const Argv& a) {
                                  return o.parseImportExportArgs(a.argc(), a.argv(), "econload");
                              }};
// The switches are local to the lambda and lost on return. Through this entry a test sees only the
// result code, the printed text and the fields of the options object.
const ProgramParser kStagedmg{"stagedmg", [](ConsoleOptions& o, const Argv& a) {
                                  int risk = 1, sid = 0;
                                  return parseStageDamage(o, a, risk, sid);
                              }};
const ProgramParser kEadrun{"eadrun", [](ConsoleOptions& o, const Argv& a) {
                                return o.parseEadArgs(a.argc(), a.argv(), "eadrun");
                            }};
const ProgramParser kEqadrun{"eqadrun", [](ConsoleOptions& o, const Argv& a) {
                                 return o.parseStudyPlanArgs(a.argc(), a.argv(), "eqadrun");
                             }};
// Calls the same parser as the wspget entry below; only the program word differs, and it ends up
// in the usage text.
const ProgramParser kTabout{"tabout", [](ConsoleOptions& o, const Argv& a) {
                                return o.parseStudyPlanYearArgs(a.argc(), a.argv(), "tabout");
                            }};
// Covers study, plan and year only. The optional arguments of wspget go through
// parseProfileFunctionArgs, which a program calls separately.
const ProgramParser kWspget{"wspget", [](ConsoleOptions& o, const Argv& a) {
                                return o.parseStudyPlanYearArgs(a.argc(), a.argv(), "wspget");
                            }};

// ---- Banners and stop lines ---------------------------------------------------------------

TEST(ConsoleBanners, EachProgramPrintsItsTwoLinesAndItsStopLine)
{
    struct Case {
        ConsoleProgram program;
        const char* word;
        const char* banner;
        const char* stop;
    };
    // The texts are compared to the character, including where one program departs from the rest:
    // the stop line of econload starts with a line end and a capital, eadrun writes "Version" with
    // a capital, and the second line of wspget has a blank before its line end.
    const Case cases[] = {
        {ConsoleProgram::Econload, "econload", "econload for ZEB version 1.4.3\nversion 07Dec2020\n", "\nProgram stop\n"},
        {ConsoleProgram::Stagedmg, "stagedmg", "stagedmg for ZEB version 1.4.3\nversion 07Dec2020\n", "program stop.\n"},
        {ConsoleProgram::Eadrun, "eadrun", "eadrun for ZEB version 1.4.3\nVersion 07Dec2020\n", "program stop.\n"},
        {ConsoleProgram::Eqadrun, "eqadrun", "eqadrun for ZEB version 1.4.3\nversion 07Dec2020\n", "program stop.\n"},
        {ConsoleProgram::Tabout, "tabout", "tabout for ZEB version 1.4.3\nversion 07Dec2020\n", "program stop.\n"},
        {ConsoleProgram::Wspget, "wspget", "wspget for ZEB version 1.4.3\nversion 07Dec2020 \n", "program stop.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(consoleProgramTexts(c.program).word, c.word);
        // Separate streams keep the two texts apart, so a stop line printed along with the banner
        // would show up as a difference in the banner.
        std::ostringstream banner, stop;
        ConsoleOptions(banner).printBanner(c.program);
        ConsoleOptions(stop).printStopLine(c.program);
        EXPECT_EQ(banner.str(), c.banner);
        EXPECT_EQ(stop.str(), c.stop);
    }
}

// ---- Usage texts --------------------------------------------------------------------------

const char* const kEconloadUsage =
    "\nEnter: econload studyName ExportFlag textData diagOutputFileName\n"
    "\nExample: econload \"BearWs5s\" 1 \"OccType.txt\" ZEB_econload.out\n"
    "\n\tExport flag:  enter 1 to import, 0 (zero) to export\n";
const char* const kStagedmgUsage = "\nEnter: stagedmg studyName planName year compWithRisk useSidReaches\n"
                                   "\tExample: stagedmg \"BearWs5s\"  \"Without\" 1 0\n";
const char* const kEadrunUsage = "\nEnter: eadrun studyName planName year compWithRisk Event Residual\n"
                                 "\tExample: eadrun \"BearWs5s\"  \"Without\" 1999 1 0.01 5\n";
const char* const kEqadrunUsage = "\nEnter: eqadrun studyName planName\n"
                                  "\tExample: eqadrun \"BearWs5s\"  \"Without\"\n";
const char* const kTaboutUsage = "\nEnter: tabout studyName planName year\n"
                                 "\tExample: tabout \"BearWs5s\"  \"Without\" 1999\n";
const char* const kWspgetUsage = "\nEnter: wspget studyName planName year\n"
                                 "\tExample: wspget \"BearWs5s\"  \"Without\" 1999\n";

// A usage request is a result of its own, kUsage, and not a refusal: no message comes before the
// text, and the object's fields stay as they were.
TEST(ConsoleUsage, NoArgumentOrAQuestionMarkAlonePrintsTheUsage)
{
    struct Case {
        // A reference is enough, as the parser constants live at namespace scope and outlast the
        // table.
        const ProgramParser& parser;
        Argv args;
        const char* usage;
    };
    const Case cases[] = {
        {kEconload, {"econload"}, kEconloadUsage},
        {kEconload, {"econload", "?"}, kEconloadUsage},
        {kEconload, {"econload", "?", "1"}, kEconloadUsage}, // "?" with one more argument too
        {kStagedmg, {"stagedmg"}, kStagedmgUsage},
        {kStagedmg, {"stagedmg", "?"}, kStagedmgUsage},
        {kEadrun, {"eadrun"}, kEadrunUsage},
        {kEadrun, {"eadrun", "?"}, kEadrunUsage},
        {kEqadrun, {"eqadrun"}, kEqadrunUsage},
        {kEqadrun, {"eqadrun", "?"}, kEqadrunUsage},
        {kTabout, {"tabout"}, kTaboutUsage},
        {kTabout, {"tabout", "?"}, kTaboutUsage},
        {kWspget, {"wspget"}, kWspgetUsage},
        {kWspget, {"wspget", "?"}, kWspgetUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parser.name) + " with " + std::to_string(c.args.argc() - 1) + " arguments");
        std::ostringstream out;
        ConsoleOptions options(out);
        // Set beforehand so that a parser which clears or fills the name before it notices the
        // usage request is caught.
        options.studyName = "kept";
        EXPECT_EQ(c.parser.parse(options, c.args), ConsoleOptions::kUsage);
        // The result is both returned and kept in status, and a driver may read either, so the two
        // have to agree.
        EXPECT_EQ(options.status, ConsoleOptions::kUsage);
        EXPECT_EQ(out.str(), c.usage);
        EXPECT_EQ(options.studyName, "kept"); // nothing else changes
    }
}

// The parser prints the usage but not the stop line. That is left to the caller, which acts on the
// returned kUsage, so the order of the two texts follows from the order of the calls.
TEST(ConsoleUsage, EadrunWithoutArgumentsPrintsUsageThenItsStopLine)
{
    std::ostringstream out;
    ConsoleOptions options(out);
    const Argv args{"eadrun"};
    if (options.parseEadArgs(args.argc(), args.argv(), "eadrun") == ConsoleOptions::kUsage)
        options.printStopLine(ConsoleProgram::Eadrun);
    EXPECT_EQ(out.str(), std::string(kEadrunUsage) + "program stop.\n");
}

// The word in the usage comes from the last parameter and not from argv[0], which is "x" here and
// appears nowhere in the output. The "%s" inside it must survive, so the word may not be used as a
// format.
TEST(ConsoleUsage, TheProgramWordIsTakenAsGiven)
{
    std::ostringstream out;
    ConsoleOptions options(out);
    const Argv args{"x"};
    options.parseStudyPlanYearArgs(args.argc(), args.argv(), "my%sprog");
    EXPECT_EQ(out.str(), "\nEnter: my%sprog studyName planName year\n"
                         "\tExample: my%sprog \"BearWs5s\"  \"Without\" 1999\n");
}

// Counterpart of the usage test: once enough arguments follow, "?" is an ordinary name. For tabout
// one more argument is enough, while econload still prints its usage for "?" with one more and
// takes the name only from two more on.
TEST(ConsoleUsage, QuestionMarkWithMoreArgumentsIsAStudyName)
{
    struct Case {
        const ProgramParser& parser;
        Argv args;
    };
    const Case cases[] = {
        {kTabout, {"tabout", "?", "x"}},
        {kEadrun, {"eadrun", "?", "P", "1999"}},
        {kEqadrun, {"eqadrun", "?", "Without"}},
        {kEconload, {"econload", "?", "1", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parser.name);
        std::ostringstream out;
        ConsoleOptions options(out);
        EXPECT_EQ(c.parser.parse(options, c.args), ConsoleOptions::kTaken);
        EXPECT_EQ(options.studyName, "?");
        // Nothing may be printed here, since a usage text beside an accepted command line would
        // tell the user that it was refused.
        EXPECT_EQ(out.str(), "");
    }
}

// ---- Accepted command lines ---------------------------------------------------------------

TEST(ConsoleParsers, EadrunTakesItsArgumentsAndKeepsTheDefaultsOfThoseNotGiven)
{
    struct Case {
        Argv args;
        const char* study;
        const char* plan;
        const char* year;
        int risk;
        double event;
        double residual;
    };
    // Arguments are taken by position, so one can be left out only together with those after it.
    // The fifth row shows the number forms accepted: a blank before (" 0"), a blank after with an
    // exponent ("1e-3 ", giving 0.001) and a plus sign ("+7"). In the last row a seventh argument
    // is ignored and not refused.
    const Case cases[] = {
        {{"eadrun", "S"}, "S", "", "", 1, 0.01, 5.0},
        {{"eadrun", "S", "P", "1999"}, "S", "P", "1999", 1, 0.01, 5.0},
        {{"eadrun", "S", "P", "1999", "0", "0.02"}, "S", "P", "1999", 0, 0.02, 5.0},
        {{"eadrun", "S", "P", "1999", "1", "0.004", "2.5"}, "S", "P", "1999", 1, 0.004, 2.5},
        {{"eadrun", "S", "P", "1999", " 0", "1e-3 ", "+7"}, "S", "P", "1999", 0, 0.001, 7.0},
        {{"eadrun", "S", "P", "1999", "1", "0.01", "5", "ignored"}, "S", "P", "1999", 1, 0.01, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.args.argc() - 1) + " arguments");
        std::ostringstream out;
        ConsoleOptions options(out);
        ASSERT_EQ(options.parseEadArgs(c.args.argc(), c.args.argv(), "eadrun"), ConsoleOptions::kTaken);
        EXPECT_EQ(options.status, ConsoleOptions::kTaken);
        EXPECT_EQ(options.studyName, c.study);
        EXPECT_EQ(options.planName, c.plan);
        EXPECT_EQ(options.year, c.year);
        EXPECT_EQ(options.compWithRisk, c.risk);
        // Event and Residual come from a fresh object in each row, so an omitted one shows the
        // constructor's 0.01 or 5.0.
        EXPECT_DOUBLE_EQ(options.Event, c.event);
        EXPECT_DOUBLE_EQ(options.Residual, c.residual);
        EXPECT_EQ(out.str(), "");
    }
}

// The fields differ when an object is parsed into twice: compWithRisk goes from 0 back to 1
// although no fourth argument is given, while Event stays at 0.5. Code that reuses an object must
// therefore set Event and Residual itself.
TEST(ConsoleParsers, EadrunResetsTheUncertaintySwitchOnEveryParse)
{
    ConsoleOptions options;
    options.compWithRisk = 0;
    options.Event = 0.5; // Event and Residual keep what they had
    const Argv args{"eadrun", "S", "P", "1999"};
    options.parseEadArgs(args.argc(), args.argv(), "eadrun");
    EXPECT_EQ(options.compWithRisk, 1);
    EXPECT_DOUBLE_EQ(options.Event, 0.5);
}

TEST(ConsoleParsers, StagedmgFillsTheCallersSwitches)
{
    struct Case {
        Argv args;
        int risk;
        int sid;
    };
    // With no optional argument the switches come out as 1 and 0. The second row changes only the
    // first of them, which shows that each default holds separately.
    const Case cases[] = {
        {{"stagedmg", "S", "Without", "1999"}, 1, 0},
        {{"stagedmg", "S", "Without", "1999", "0"}, 0, 0},
        {{"stagedmg", "S", "Without", "1999", "0", "1"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.args.argc() - 1) + " arguments");
        ConsoleOptions options;
        options.compWithRisk = 7; // the object's own switch is not stagedmg's
        // Values that no row expects, so a parser that leaves a switch unwritten for a missing
        // argument fails here instead of passing by luck.
        int risk = -5, sid = -5;
        ASSERT_EQ(parseStageDamage(options, c.args, risk, sid), ConsoleOptions::kTaken);
        EXPECT_EQ(options.studyName, "S");
        EXPECT_EQ(options.planName, "Without");
        EXPECT_EQ(options.year, "1999");
        EXPECT_EQ(risk, c.risk);
        EXPECT_EQ(sid, c.sid);
        EXPECT_EQ(options.compWithRisk, 7);
    }
}

// A parser resets the fields it is responsible for, even when their arguments are missing, and
// leaves the others alone. Otherwise the plan of an earlier parse could pass for one given on the
// present command line.
TEST(ConsoleParsers, StudyPlanAndStudyPlanYearParsersClearWhatTheyFill)
{
    ConsoleOptions options;
    options.year = "2010";
    const Argv eq{"eqadrun", "Creek", "Alt 1"};
    ASSERT_EQ(options.parseStudyPlanArgs(eq.argc(), eq.argv(), "eqadrun"), ConsoleOptions::kTaken);
    EXPECT_EQ(options.studyName, "Creek");
    EXPECT_EQ(options.planName, "Alt 1");
    // The eqadrun command line has no year, so the 2010 set above has to survive the parse.
    EXPECT_EQ(options.year, "2010"); // not its field

    // Gives the field a value that is not on the next command line; with only a study name given,
    // the parser must empty it.
    options.planName = "old";
    const Argv tab{"tabout", "Creek"};
    ASSERT_EQ(options.parseStudyPlanYearArgs(tab.argc(), tab.argv(), "tabout"), ConsoleOptions::kTaken);
    EXPECT_EQ(options.studyName, "Creek");
    EXPECT_EQ(options.planName, "");
    EXPECT_EQ(options.year, "");
}

// The third argument is one file name whose role depends on the flag: with 0 it becomes
// exportFile, with a positive flag importFile, and the other of the two stays empty.
TEST(ConsoleParsers, EconloadChoosesImportOrExportFileByTheFlag)
{
    struct Case {
        Argv args;
        int flag;
        const char* importFile;
        const char* exportFile;
        const char* diagnostics;
    };
    // The flag is kept as given and not brought down to 1: the row with "2" stores 2 and still
    // counts as an import. The fourth argument replaces the default diagnostics name, and a fifth
    // one, "x", is ignored.
    const Case cases[] = {
        {{"econload", "MyStudy"}, 1, "", "", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "MyStudy", "1"}, 1, "", "", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "MyStudy", "1", "OccType.txt"}, 1, "OccType.txt", "", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "MyStudy", "0", "out.txt"}, 0, "", "out.txt", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "MyStudy", "2", "in.txt", "log.out"}, 2, "in.txt", "", "log.out"},
        {{"econload", "MyStudy", "0", "out.txt", "ZEB_econload.out", "x"}, 0, "", "out.txt", "ZEB_econload.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.args.argc() - 1) + " arguments");
        std::ostringstream out;
        ConsoleOptions options(out);
        ASSERT_EQ(options.parseImportExportArgs(c.args.argc(), c.args.argv(), "econload"), ConsoleOptions::kTaken);
        EXPECT_EQ(options.studyName, "MyStudy");
        EXPECT_EQ(options.ExportFlag, c.flag);
        EXPECT_EQ(options.isImport(), c.flag > 0);
        EXPECT_EQ(options.importFile, c.importFile);
        EXPECT_EQ(options.exportFile, c.exportFile);
        EXPECT_EQ(options.diagOutputFileName, c.diagnostics);
        EXPECT_EQ(out.str(), "");
    }
}

// Unlike eadrun, which keeps Event from an earlier parse, econload sets its flag and diagnostics
// name back first. An export flag of 0 left from before thus cannot turn a command line without a
// flag into an export.
TEST(ConsoleParsers, EconloadRestoresItsDefaultsBeforeEveryParse)
{
    ConsoleOptions options;
    options.ExportFlag = 0;
    options.diagOutputFileName = "old.out";
    const Argv args{"econload", "MyStudy"};
    options.parseImportExportArgs(args.argc(), args.argv(), "econload");
    EXPECT_EQ(options.ExportFlag, 1);
    EXPECT_EQ(options.diagOutputFileName, "ZEB_impExpEcon_diagnostics.out");
}

// Plan and year are shortened without a message, unlike a study or file name, which is refused
// when too long. Only the beginning is kept: 40 letters become 32, and "19999" becomes "1999", a
// different year that is still accepted.
TEST(ConsoleParsers, PlanAndYearAreCutToTheirFields)
{
    const std::string plan40(40, 'p');
    const Argv args{"tabout", "S", plan40, "19999"};
    ConsoleOptions options;
    ASSERT_EQ(options.parseStudyPlanYearArgs(args.argc(), args.argv(), "tabout"), ConsoleOptions::kTaken);
    EXPECT_EQ(options.planName, std::string(32, 'p'));
    EXPECT_EQ(options.year, "1999");
}

// The year "%d" is accepted as well, so this parser does not check that a year is a number.
// Whoever uses the year later has to allow for that.
TEST(ConsoleParsers, NamesAreTakenAsTheyStand)
{
    // Nothing in an argument is a format or a shell word.
    const Argv args{"eadrun", "100% Creek $HOME", "Plan %s%n", "%d", "1"};
    std::ostringstream out;
    ConsoleOptions options(out);
    ASSERT_EQ(options.parseEadArgs(args.argc(), args.argv(), "eadrun"), ConsoleOptions::kTaken);
    EXPECT_EQ(options.studyName, "100% Creek $HOME");
    EXPECT_EQ(options.planName, "Plan %s%n");
    EXPECT_EQ(options.year, "%d");
    EXPECT_EQ(out.str(), "");
}

// The command line of wspget is read in two passes over the same arguments: the first takes study,
// plan and year, the second starts at the fourth argument and takes record length, ordinate and
// error.
TEST(ConsoleParsers, WspgetOptionalArgumentsAndTheirDefaults)
{
    struct Case {
        Argv args;
        int recordLength;
        int ordinate;
        double error;
    };
    // The second pass also succeeds when there is nothing for it to read, and leaves 50, 7 and 0.5
    // in place. With "30" alone only the first of the three changes.
    const Case cases[] = {
        {{"wspget", "S", "Without", "1999"}, 50, 7, 0.5},
        {{"wspget", "S", "Without", "1999", "30"}, 30, 7, 0.5},
        {{"wspget", "S", "Without", "1999", "30", "4", "0.25"}, 30, 4, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.args.argc() - 1) + " arguments");
        ConsoleOptions options;
        ASSERT_EQ(options.parseStudyPlanYearArgs(c.args.argc(), c.args.argv(), "wspget"), ConsoleOptions::kTaken);
        ASSERT_EQ(options.parseProfileFunctionArgs(c.args.argc(), c.args.argv()), ConsoleOptions::kTaken);
        EXPECT_EQ(options.EquivRecLen, c.recordLength);
        EXPECT_EQ(options.OrdRating, c.ordinate);
        EXPECT_DOUBLE_EQ(options.ErrOrdRating, c.error);
    }
}

// Other tests in this file rely on these values, as they parse short command lines into fresh
// objects and expect what was not given to look like this. The study pointer starts null because
// constructing the options opens nothing.
TEST(ConsoleParsers, ConstructorDefaults)
{
    const ConsoleOptions options;
    EXPECT_EQ(options.compWithRisk, 1);
    EXPECT_DOUBLE_EQ(options.Event, 0.01);
    EXPECT_DOUBLE_EQ(options.Residual, 5.0);
    EXPECT_EQ(options.EquivRecLen, 50);
    EXPECT_EQ(options.OrdRating, 7);
    EXPECT_DOUBLE_EQ(options.ErrOrdRating, 0.5);
    EXPECT_EQ(options.diagOutputFileName, "ZEB_impExpEcon_diagnostics.out");
    EXPECT_EQ(options.importFile, "");
    EXPECT_EQ(options.exportFile, "");
    EXPECT_EQ(options.study, nullptr);
}

// ---- Refused arguments --------------------------------------------------------------------

TEST(ConsoleParsers, WrongArgumentsAreRefusedWithAMessageAndTheUsage)
{
    // One character more than the 511 that a study or file name may have, so it is the shortest
    // name to be refused for its length.
    const std::string longName(512, 'n');
    struct Case {
        const ProgramParser& parser;
        Argv args;
        const char* message;
        int code;
        const char* usage;
    };
    // Arguments are counted from 1 after the program word, so "Argument 4" is argv[4]. Numbers
    // must use up the whole text ("0.01x" fails), be finite ("nan" fails) and, for switches, be
    // whole and fit an int, which 99999999999 does not. "-1" can be read but is refused by a rule
    // of its own. Length has a different code, kStatusTextTooLong, from wrong content,
    // kStatusInvalidArgument.
    const Case cases[] = {
        {kEadrun, {"eadrun", "S", "P", "1999", "yes"}, "Argument 4 (compWithRisk) is not a whole number: \"yes\"",
         kStatusInvalidArgument, kEadrunUsage},
        {kEadrun, {"eadrun", "S", "P", "1999", "1", "0.01x"}, "Argument 5 (Event) is not a number: \"0.01x\"",
         kStatusInvalidArgument, kEadrunUsage},
        {kEadrun, {"eadrun", "S", "P", "1999", "1", "nan"}, "Argument 5 (Event) is not a number: \"nan\"",
         kStatusInvalidArgument, kEadrunUsage},
        {kEadrun, {"eadrun", "S", "P", "1999", "1", "0.01", ""}, "Argument 6 (Residual) is not a number: \"\"",
         kStatusInvalidArgument, kEadrunUsage},
        {kEadrun, {"eadrun", "S", "P", "1999", "1.5"}, "Argument 4 (compWithRisk) is not a whole number: \"1.5\"",
         kStatusInvalidArgument, kEadrunUsage},
        {kEadrun, {"eadrun", "S", "P", "1999", "99999999999"},
         "Argument 4 (compWithRisk) is not a whole number: \"99999999999\"", kStatusInvalidArgument, kEadrunUsage},
        {kStagedmg, {"stagedmg", "S", "P", "1999", "1", "no"}, "Argument 5 (useSidReaches) is not a whole number: \"no\"",
         kStatusInvalidArgument, kStagedmgUsage},
        {kEconload, {"econload", "MyStudy", "abc", "x.txt"}, "Argument 2 (ExportFlag) is not a whole number: \"abc\"",
         kStatusInvalidArgument, kEconloadUsage},
        {kEconload, {"econload", "MyStudy", "-1", "x.txt"},
         "Argument 2 (ExportFlag) must be 1 to import or 0 (zero) to export: \"-1\"", kStatusInvalidArgument,
         kEconloadUsage},
        {kEconload, {"econload", "MyStudy", "1", longName}, "Argument 3 (textData) is longer than 511 characters.",
         kStatusTextTooLong, kEconloadUsage},
        {kEconload, {"econload", "MyStudy", "1", "a.txt", longName},
         "Argument 4 (diagOutputFileName) is longer than 511 characters.", kStatusTextTooLong, kEconloadUsage},
        {kTabout, {"tabout", "", "P", "1999"}, "Argument 1 (studyName) is empty: a study name is needed.",
         kStatusInvalidArgument, kTaboutUsage},
        {kEqadrun, {"eqadrun", longName, "P"}, "Argument 1 (studyName) is longer than 511 characters.",
         kStatusTextTooLong, kEqadrunUsage},
        {kEconload, {"econload", ""}, "Argument 1 (studyName) is empty: a study name is needed.",
         kStatusInvalidArgument, kEconloadUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parser.name) + ": " + c.message);
        std::ostringstream out;
        ConsoleOptions options(out);
        // lastStatusCode is shared by the whole program and outlives the options object. Without
        // this reset the code left by the row before could satisfy the check below, as many rows
        // expect the same one.
        lastStatusCode = 0;
        EXPECT_EQ(c.parser.parse(options, c.args), ConsoleOptions::kRefused);
        EXPECT_EQ(options.status, ConsoleOptions::kRefused);
        // The reason is kept in two places, in the object and in the shared lastStatusCode, while
        // the returned kRefused tells only that there is one.
        EXPECT_EQ(options.refusalCode, c.code);
        EXPECT_EQ(lastStatusCode, c.code);
        // The whole output is compared, so the message must come first, on a line of its own, with
        // the usage directly after it and nothing printed twice.
        EXPECT_EQ(out.str(), std::string(c.message) + "\n" + c.usage);
    }
}

// The upper limit itself: 511 characters are taken uncut, while the table above refuses 512.
// Together the two tests hold the limit to the exact character.
TEST(ConsoleParsers, AStudyNameOfTheFullWidthIsTaken)
{
    const std::string name(511, 'n');
    const Argv args{"eqadrun", name, "P"};
    ConsoleOptions options;
    ASSERT_EQ(options.parseStudyPlanArgs(args.argc(), args.argv(), "eqadrun"), ConsoleOptions::kTaken);
    EXPECT_EQ(options.studyName, name);
}

// The optional values are taken all together or not at all. "40" is a valid record length and
// stands before the wrong "seven", yet EquivRecLen stays 50, so a refused command line never
// leaves a mixture of new and old values. The message comes without a usage text here, unlike the
// refusals of the other parsers.
TEST(ConsoleParsers, WspgetRefusesAWrongOptionalArgumentAndKeepsItsValues)
{
    const Argv args{"wspget", "S", "Without", "1999", "40", "seven", "0.2"};
    std::ostringstream out;
    ConsoleOptions options(out);
    EXPECT_EQ(options.parseProfileFunctionArgs(args.argc(), args.argv()), ConsoleOptions::kRefused);
    EXPECT_EQ(out.str(), "Argument 5 (OrdRating) is not a whole number: \"seven\"\n");
    EXPECT_EQ(options.EquivRecLen, 50);
    EXPECT_EQ(options.OrdRating, 7);
    EXPECT_DOUBLE_EQ(options.ErrOrdRating, 0.5);
}

// ---- Study paths --------------------------------------------------------------------------

TEST(ConsoleStudyPaths, AFullPathNameHasAFolderWithATrailingSlash)
{
    struct Case {
        const char* name;
        const char* fullPath;
        const char* folder;
        const char* studyFile;
    };
    // Trailing slashes are removed from the name first, then the folder gets exactly one back and
    // the study file gets ".sty". From "/data/Studies/Creek//" this gives the folder
    // "/data/Studies/Creek/" and the file "/data/Studies/Creek.sty" beside it.
    const Case cases[] = {
        {"/data/Studies/Creek", "/data/Studies/Creek", "/data/Studies/Creek/", "/data/Studies/Creek.sty"},
        // A trailing slash (as a shell completes a folder) names the same study, never a
        // study file ".sty" inside its folder.
        {"/data/Studies/Creek/", "/data/Studies/Creek", "/data/Studies/Creek/", "/data/Studies/Creek.sty"},
        {"/data/Studies/Creek//", "/data/Studies/Creek", "/data/Studies/Creek/", "/data/Studies/Creek.sty"},
        {"/data/100% Creek", "/data/100% Creek", "/data/100% Creek/", "/data/100% Creek.sty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleOptions options;
        // composeStudyPaths reads only the name stored in the object, so a test can set it
        // directly and leave out the parsing.
        options.studyName = c.name;
        ASSERT_EQ(options.composeStudyPaths(), 0);
        EXPECT_EQ(options.fullPath, c.fullPath);
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.studyFile, c.studyFile);
    }
}

class ConsoleStudyPathsInFolder : public console_test::InTempFolder {};

// The expected paths are built from m_dir, so this test needs it to be the working folder. A slash
// at the end of "Creek/" changes nothing, and "sub/Creek" need not exist to be composed.
TEST_F(ConsoleStudyPathsInFolder, ARelativeNameLiesInTheWorkingFolder)
{
    const std::string work = m_dir.string();
    struct Case {
        const char* name;
        std::string fullPath;
    };
    const Case cases[] = {
        {"Creek", work + "/Creek"},
        {"Creek/", work + "/Creek"},
        {"sub/Creek", work + "/sub/Creek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleOptions options;
        options.studyName = c.name;
        ASSERT_EQ(options.composeStudyPaths(), 0);
        EXPECT_EQ(options.fullPath, c.fullPath);
        // Differs from a full path name, whose folder ends with a slash. Code that joins a file
        // name to the folder has to cope with both forms.
        EXPECT_EQ(options.folder, c.fullPath); // no trailing slash
        EXPECT_EQ(options.studyFile, c.fullPath + ".sty");
    }
}

// econload's file names: one with a folder in it lies in the working folder, as a study name
// does; a bare name is left for the import or export to place in the study folder.
TEST_F(ConsoleStudyPathsInFolder, EconloadFileNamesWithAFolderLieInTheWorkingFolder)
{
    const std::string work = m_dir.string();
    struct Case {
        Argv args;
        std::string importFile;
        std::string exportFile;
        std::string diagnostics;
    };
    // A slash anywhere in the name decides. "x.txt" stays bare, "./x.txt" becomes a full path
    // without the dot, "../out.txt" moves up to the parent folder, and a name that is already a
    // full path is kept. The diagnostics name follows the same rule independently: in the fourth
    // row it stays bare while the export file is resolved.
    const Case cases[] = {
        {{"econload", "S", "1", "x.txt"}, "x.txt", "", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "S", "1", "./x.txt"}, work + "/x.txt", "", "ZEB_impExpEcon_diagnostics.out"},
        {{"econload", "S", "1", "data/x.txt", "logs/run.out"}, work + "/data/x.txt", "", work + "/logs/run.out"},
        {{"econload", "S", "0", "../out.txt", "run.out"}, "", m_dir.parent_path().string() + "/out.txt", "run.out"},
        {{"econload", "S", "0", "/studies/out.txt"}, "", "/studies/out.txt", "ZEB_impExpEcon_diagnostics.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args.argv()[3]));
        std::ostringstream out;
        ConsoleOptions options(out);
        ASSERT_EQ(options.parseImportExportArgs(c.args.argc(), c.args.argv(), "econload"), ConsoleOptions::kTaken);
        EXPECT_EQ(options.importFile, c.importFile);
        EXPECT_EQ(options.exportFile, c.exportFile);
        EXPECT_EQ(options.diagOutputFileName, c.diagnostics);
    }
}

// A path that does not fit is refused as a whole, since a shortened one could name a different
// study. Names that lead to no folder of their own give kStatusBadPath, those that are too long
// kStatusFileError.
TEST_F(ConsoleStudyPathsInFolder, PathsThatCannotBeMadeAreRefusedNeverCut)
{
    // Subtracts the working folder and the slash after it from the 511 characters. If m_dir has 20
    // characters, room is 490: a name of 486 gives a full path of 507 and a study file of 511,
    // which just fits, and one of 487 gives 512 and is refused.
    const std::size_t room = 511 - m_dir.string().size() - 1; // relative name filling 511
    struct Case {
        std::string name;
        int code;
    };
    const Case cases[] = {
        {"/", kStatusBadPath},
        {"///", kStatusBadPath},
        {"", kStatusBadPath},
        // The working folder, its parent or a folder's "." name no study folder of their own.
        {".", kStatusBadPath},
        {"..", kStatusBadPath},
        {"./", kStatusBadPath},
        {"Creek/..", kStatusBadPath},
        {"/data/.", kStatusBadPath},
        {"/" + std::string(507, 'c'), kStatusFileError},       // full path 508, ".sty" 512: too long
        {"/" + std::string(506, 'c'), kStatusOk},              // ".sty" path of exactly 511
        {std::string(room - 4, 'c'), kStatusOk},               // ".sty" path of exactly 511
        {std::string(room - 3, 'c'), kStatusFileError},        // one more
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The row number stands in for the name, which can be some 500 characters long and would
        // bury the failure message.
        SCOPED_TRACE("case " + std::to_string(i));
        ConsoleOptions options;
        options.studyName = c.name;
        const int expected = c.code;
        EXPECT_EQ(options.composeStudyPaths(), expected);
        if (expected != 0) {
            // A caller that overlooks the code finds three empty paths and not a half-made set,
            // and openStudy refuses to work without composed paths.
            EXPECT_EQ(options.fullPath, "");
            EXPECT_EQ(options.folder, "");
            EXPECT_EQ(options.studyFile, "");
        } else {
            EXPECT_LE(options.studyFile.size(), 511u);
            // The folder of a full path name has one character more than the path because of its
            // slash, so its length is checked separately: 507 characters of path give 508 here.
            EXPECT_LE(options.folder.size(), 511u);
        }
    }
}

// ---- Opening the study --------------------------------------------------------------------

class ConsoleOpenStudy : public console_test::InTempFolder {};

// Follows the ownership of the study: the options object holds it, getStudy() gives the same
// object to the rest of the program, and the end of the options takes it away again. The study is
// held even though the opening fails, because the "no" to the question only decides the returned
// code.
TEST_F(ConsoleOpenStudy, TheStudyBecomesTheProgramsStudyAndIsReleasedWithTheOptions)
{
    RecordingHost recording;
    recording.setDefaultAnswer(0); // do not create the missing study
    // Installed before the options exist and outliving them, so that the opening, and the release
    // at the end of the inner block, both run under the recording host.
    ScopedHost scoped(recording);
    {
        ConsoleOptions options;
        options.studyName = "Creek";
        options.createMissingStudy = true; // as econload's import: the opening may make one
        ASSERT_EQ(options.composeStudyPaths(), 0);
        EXPECT_EQ(options.openStudy(), kStatusFileNotCreated);
        ASSERT_NE(options.study, nullptr);
        EXPECT_EQ(getStudy(), options.study.get());
        // The opening asked about the composed folder.
        const auto questions = recording.texts(RecordingHost::Kind::Caution);
        // Exactly one question: a declined study must not be asked about a second time.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find((m_dir / "Creek").string()), std::string::npos);
        // One study per run.
        EXPECT_EQ(options.openStudy(), kStatusInvalidArgument);
    }
    // Read after the inner block has destroyed the options. Without the release this pointer would
    // still lead to a deleted study.
    EXPECT_EQ(getStudy(), nullptr);
}

// Here createMissingStudy keeps its default, and that alone makes the difference from the test
// before: no question, a message on the stream instead, and no folder made.
TEST_F(ConsoleOpenStudy, AMissingStudyIsNotMadeByAProgramWithNothingToWorkOn)
{
    // Without a ".sty" file, and with a ".sty" file but no study tables beside it.
    for (bool styFile : {false, true}) {
        SCOPED_TRACE(styFile);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the opening looks for it. The round without the file has to come first, as both rounds
        // share the folder and the file remains.
        if (styFile) std::ofstream(m_dir / "Creek.sty") << "1.701";
        RecordingHost recording;
        // Any question would be answered yes, so a program that did ask would go on to create the
        // study and be caught by the folder check below.
        recording.setDefaultAnswer(1);
        ScopedHost scoped(recording);
        std::ostringstream out;
        ConsoleOptions options(out);
        options.studyName = "Creek";
        ASSERT_EQ(options.composeStudyPaths(), 0);
        EXPECT_EQ(options.openStudy(), kStatusFileNotCreated);
        EXPECT_NE(out.str().find("no study Creek\n"), std::string::npos) << out.str();
        EXPECT_EQ(recording.count(RecordingHost::Kind::Caution), 0) << "nothing is asked";
        EXPECT_FALSE(fs::exists(m_dir / "Creek"));
    }
}

// Setting studyName is not enough, because openStudy works from the composed paths. This is found
// before a study is made, so the pointer stays null and nothing is registered, in contrast to a
// declined question, which leaves a study behind.
TEST_F(ConsoleOpenStudy, PathsMustBeComposedFirst)
{
    ConsoleOptions options;
    options.studyName = "Creek";
    EXPECT_EQ(options.openStudy(), kStatusBadPath);
    EXPECT_EQ(options.study, nullptr);
    EXPECT_EQ(getStudy(), nullptr);
}

// The same opening is run under two hosts. The recording host shows that there is a notice to
// drop, and without that proof the empty output of the console run would mean little.
TEST_F(ConsoleOpenStudy, ACorruptedStudyFileIsReportedByCodeWithoutPrintingTheNotice)
{
    // A ".sty" file without study tables counts as a missing study, so a table is put into the
    // folder. Only then does the opening get as far as the content of the ".sty" file.
    fs::create_directories(m_dir / "Creek");
    std::ofstream(m_dir / "Creek" / "study.dbf") << "a study table";
    {
        // The inner block closes the stream, so both lines are on disk before the study is opened.
        std::ofstream sty(m_dir / "Creek.sty");
        sty << "not a version\nsecond line\n";
    }
    // Declared outside the block because it carries the code of the first opening over to the
    // comparison with the second, so no particular code is written into the test.
    int recordedCode = 0;
    {
        // What the opening tells the user...
        RecordingHost recording;
        ScopedHost scoped(recording);
        ConsoleOptions options;
        options.studyName = "Creek";
        ASSERT_EQ(options.composeStudyPaths(), 0);
        recordedCode = options.openStudy();
        EXPECT_NE(recordedCode, 0);
        // The two kinds are added up, as it does not matter here through which of the two calls
        // the user is told.
        EXPECT_GE(recording.count(RecordingHost::Kind::Notice) +
                      recording.count(RecordingHost::Kind::NoticeOverMain),
                  1);
    }
    // ...a console program drops; its driver prints the code.
    std::ostringstream out;
    ConsoleProgramHost console(out, ConsoleProgramHost::ProgressLines::AsGiven);
    // By now the recording host and the first options object are gone, so this opening starts with
    // neither a study nor another host left from the first.
    ScopedHost scoped(console);
    ConsoleOptions options(out);
    options.studyName = "Creek";
    ASSERT_EQ(options.composeStudyPaths(), 0);
    EXPECT_EQ(options.openStudy(), recordedCode);
    // The console and the options write to the same stream, so this shows that neither the notice
    // nor a message of openStudy itself was printed.
    EXPECT_EQ(out.str(), "");
}

} // namespace
