// The field splitter and the stage-damage options file "Zeb_SdOptions.txt": loading from the
// computation options, reading and rewriting the file, and the separator.

#include "ComputationOptionsSource.h"
#include "FieldSplitter.h"
#include "ImportExportOptions.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- Field splitter ------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    // Null leaves the splitter's own delimiter in place, which is how the tab default gets tested.
    const char* delimiters;
    std::string line;
    // The expected fields in order; their number is also the expected return value of split.
    std::vector<std::string> fields;
};

class FieldSplitterCases : public ::testing::TestWithParam<SplitCase> {};

// Checks the count first and stops there if it is wrong, so the loop compares only fields that
// should exist. Each row uses a new splitter, so no delimiter is carried over from another row.
TEST_P(FieldSplitterCases, SplitsAsTheRulesSay)
{
    const SplitCase& c = GetParam();
    FieldSplitter splitter;
    if (c.delimiters) splitter.setDelimiters(c.delimiters);
    ASSERT_EQ(splitter.split(c.line), static_cast<int>(c.fields.size())) << c.name;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
        EXPECT_EQ(splitter.getFieldText(static_cast<int>(i)), c.fields[i]) << c.name << " field " << i;
        // Lengths count bytes after the ends are cut, not letters: "Caf\xC3\xA9" has length 5
        // although it shows four letters.
        EXPECT_EQ(splitter.getFieldLength(static_cast<int>(i)), static_cast<int>(c.fields[i].size())) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FieldSplitterCases,
    ::testing::Values(SplitCase{"tab by default", nullptr, "a\tb c\t d ", {"a", "b c", "d"}},
                      SplitCase{"blanks around a keyword", "=", "  UseTestError  =  3", {"UseTestError", "3"}},
                      SplitCase{"two delimiters give an empty field", "=", "a==b", {"a", "", "b"}},
                      SplitCase{"a leading delimiter gives an empty field", "=", "=b", {"", "b"}},
                      SplitCase{"a trailing delimiter ends the field", "=", "key=", {"key"}},
                      SplitCase{"several pairs on a line", "=", "a=1=b=2", {"a", "1", "b", "2"}},
                      SplitCase{"no field", "=", "   ", {}},
                      SplitCase{"line end characters are no field", "=", "a=5\r", {"a", "5"}},
                      SplitCase{"letters beyond ASCII at a field's ends are kept", nullptr,
                                "\t\xC3\x89tat\tCaf\xC3\xA9", {"", "\xC3\x89tat", "Caf\xC3\xA9"}},
                      SplitCase{"control characters at a field's ends are cut", nullptr, "\x01 ab \x7f\tc",
                                {"ab", "c"}},
                      SplitCase{"braces, bar and tilde belong to a field", nullptr, "~a}\t{b|", {"~a}", "{b|"}}),
    [](const auto& paramInfo) {
        // GoogleTest accepts only ASCII letters, digits and underscores in these names, so "tab by
        // default" becomes "tab_by_default". Two rows must not differ in punctuation or blanks
        // alone, since their names would then collide. The cast to unsigned char is needed because
        // isalnum is undefined for negative values.
        std::string n = paramInfo.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(FieldSplitter, RangeAndIndexesOutsideTheFields)
{
    FieldSplitter splitter;
    EXPECT_EQ(splitter.setDelimiters(",;"), 2);
    // The second argument is the start and the third the length. Index 3 is the "c" of "cd", and
    // the length of 100 is cut to what the line holds.
    EXPECT_EQ(splitter.split("ab,cd;ef", 3, 100), 2);  // from "cd", never past the end
    EXPECT_EQ(splitter.getFieldText(0), "cd");
    EXPECT_EQ(splitter.getFieldText(1), "ef");
    // An index past the last field gives an empty text and a negative one gives length 0, so
    // callers may ask for a missing field without checking the count first.
    EXPECT_EQ(splitter.getFieldText(2), "");
    EXPECT_EQ(splitter.getFieldLength(-1), 0);
    // A length of 2 ends the range before the comma, leaving one field. The fields of the previous
    // split are replaced.
    EXPECT_EQ(splitter.split("ab,cd", 0, 2), 1);
    EXPECT_EQ(splitter.getFieldText(0), "ab");
}

TEST(FieldSplitter, QuotedFieldKeepsItsDelimiters)
{
    FieldSplitter splitter;
    splitter.setDelimiters(",");
    splitter.setQuotes("\"");
    // The comma inside the quotes does not split, which gives two fields instead of three, and the
    // quotes themselves are dropped from the text.
    ASSERT_EQ(splitter.split("\"a,b\",c"), 2);
    EXPECT_EQ(splitter.getFieldText(0), "a,b");
    EXPECT_EQ(splitter.getFieldText(1), "c");
}

// ---- Options file --------------------------------------------------------------------------

class TestOptionsSource : public ComputationOptionsSource {
public:
    // Hands out whatever the test has put into values, so a test must change them before it
    // constructs its options object.
    bool read(ComputationOptionValues& out) override
    {
        out = values;
        return true;
    }
    // Knows only the plan "Alt" in the year "2030". Any other pair gets the opposite switches and
    // a nonzero return, so a test can tell from the switches which branch was taken.
    int readPlanYearSwitches(std::string_view plan, std::string_view year, int& a, int& b, int& c) override
    {
        if (plan == "Alt" && year == "2030") {
            a = 1;
            b = 1;
            c = 0;
            return 0;
        }
        a = 0;
        b = 0;
        c = 1;
        return 43;
    }
    std::string studyFolder() override { return folder; }

    ComputationOptionValues values;
    std::string folder;
};

class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.folder = temp.str() + "   ";  // trailing blanks of the study folder are cut
        // The source must be installed before an options object is constructed, because loading
        // takes the folder and the stored values from it. The previous source is kept for
        // TearDown.
        previous = setComputationOptionsSource(&source);
    }
    // Without this the global pointer would outlive the fixture's source, and OptionsWithoutStudy
    // would find a study where it expects none.
    void TearDown() override { setComputationOptionsSource(previous); }

    std::string path() const { return (temp.path() / "Zeb_SdOptions.txt").string(); }
    // Binary mode writes the line ends exactly as given, so tests can choose between "\r\n" and
    // "\n". An existing file is replaced.
    void writeFile(const std::string& text) const
    {
        std::ofstream out(path(), std::ios::binary);
        out << text;
    }
    // Also binary, so that the "\r\n" of a rewritten file can be compared byte by byte.
    std::string readFile() const
    {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // GoogleTest builds a new fixture for each test, so each one starts in its own folder without
    // an options file.
    dbftest::TempFolder temp;
    TestOptionsSource source;
    ComputationOptionsSource* previous = nullptr;
};

TEST_F(OptionsFileTest, WithoutTheFileTheDefaultsHoldAndNoFileIsWritten)
{
    {
        // The block ends the only user before the last checks: they look at what remains after the
        // object has gone.
        ImportExportOptions options;
        EXPECT_TRUE(ImportExportOptions::isLoaded());
        EXPECT_EQ(options.getFileName(), path());
        EXPECT_EQ(options.getUseTestError(), 0);
        for (int i = 0; i < ImportExportOptions::kExportFlagCount; ++i) EXPECT_EQ(options.getExportFlag(i), 1);
        // These values come from an untouched ComputationOptionValues, since there is no file to
        // read.
        EXPECT_EQ(options.getNumSimulations(), 500);
        EXPECT_EQ(options.getMinNumIntervals(), 35);
        EXPECT_EQ(options.getMaxNumIntervals(), 60);
        EXPECT_EQ(options.getTraceLevel(), 1);
        EXPECT_EQ(options.getUseRisk(), 1);
    }
    // The loaded state is shared and counted by user. When the last user goes, it is unloaded.
    EXPECT_FALSE(ImportExportOptions::isLoaded());
    EXPECT_EQ(ImportExportOptions::userCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(OptionsFileTest, LowerCaseExportAllThenOnePlanFlag)
{
    // Keywords match in any case, and lines take effect in file order. The first line clears all
    // the flags, then the second sets flag 1 again, so only the plans flag ends up as 1.
    writeFile("exportasciiall=0\r\nExportAsciiPlans  =  1\r\n");
    ImportExportOptions options;
    EXPECT_EQ(options.getExportFlag(0), 0);
    EXPECT_EQ(options.getExportFlag(1), 1);
    for (int i = 2; i < ImportExportOptions::kExportFlagCount; ++i) EXPECT_EQ(options.getExportFlag(i), 0) << i;
}

TEST_F(OptionsFileTest, ValuesThatAreNotNumbersOrKeywordsThatDoNotMatch)
{
    struct Case {
        const char* text;
        int useTestError;
    };
    // A negative or non-numeric value gives 0, "12xyz" gives its leading number 12, and a keyword
    // without a value leaves 0. The keyword must match as a whole: "UseTestErrorX" does not set
    // UseTestError.
    for (const Case& c : {Case{"UseTestError  =  -5\r\n", 0}, Case{"UseTestError  =  abc\r\n", 0},
                          Case{"UseTestErrorX  =  7\r\n", 0}, Case{"UseTestError  =  7\r\n", 7},
                          Case{"UseTestError\r\n", 0}, Case{"UseTestError  =  12xyz\n", 12}}) {
        // Each round needs its own text because a file that was found is rewritten when the
        // options go. The options object ends with the round, so the next one loads anew.
        writeFile(c.text);
        ImportExportOptions options;
        EXPECT_EQ(options.getUseTestError(), c.useTestError) << c.text;
    }
}

TEST_F(OptionsFileTest, IntervalCountsAreOrderedAndCappedWhenTheFileIsRead)
{
    struct Case {
        int storedMin, storedMax, min, max;
    };
    // 40 and 10 are swapped, 0 and 0 become 20 and 30, and 100 and 200 are both capped at 60.
    for (const Case& c : {Case{40, 10, 10, 40}, Case{0, 0, 20, 30}, Case{100, 200, 60, 60}}) {
        source.values.minSdOrds = c.storedMin;
        source.values.maxSdOrds = c.storedMax;
        // The line only makes sure that a file exists to be read; it says nothing about intervals,
        // which still come from the source.
        writeFile("UseTestError  =  0\r\n");
        ImportExportOptions options;
        EXPECT_EQ(options.getMinNumIntervals(), c.min) << c.storedMin << " " << c.storedMax;
        EXPECT_EQ(options.getMaxNumIntervals(), c.max) << c.storedMin << " " << c.storedMax;
    }
}

TEST_F(OptionsFileTest, LoaderFloorsOfTheComputationOptions)
{
    // Values below the allowed range are raised while loading: -1 simulations become 100, trace
    // level -3 becomes 1 and struct details -2 become 0.
    source.values.econSdNumSim = -1;
    source.values.econTraceLevel = -3;
    source.values.econStrucDetails = -2;
    ImportExportOptions options;
    EXPECT_EQ(options.getNumSimulations(), 100);
    EXPECT_EQ(options.getTraceLevel(), 1);
    EXPECT_EQ(options.getWriteStructDetails(), 0);
}

TEST_F(OptionsFileTest, AFileThatWasFoundIsRewrittenInFifteenLines)
{
    // Written with bare "\n" and only two keywords, to show that the rewrite brings in "\r\n" and
    // all the keywords.
    writeFile("UpdateDataByImport = 4\nExportAsciiWSP=0\n");
    {
        ImportExportOptions first;
        ImportExportOptions second;  // shares the state
        EXPECT_EQ(ImportExportOptions::userCount(), 2);
        // Any 4 in the file reads as a plain 1 here, and the 1 is what gets written back.
        EXPECT_EQ(second.getUpdateDataByImport(), 1);
        // Flags are numbered in the order of the export keywords: 0 is ExportAsciiAll, 1
        // ExportAsciiPlans, and so on to 9 for ExportAsciiWSP and 12 for ExportAsciiLevee.
        EXPECT_EQ(second.getExportFlag(9), 0);
    }
    // Two switches and thirteen export flags make the fifteen lines. ExportAsciiAll comes ahead of
    // the single flags, so reading it back first does not undo the 0 of ExportAsciiWSP.
    const std::string expected =
        "UseTestError  =  0\r\nUpdateDataByImport  =  1\r\nExportAsciiAll  =  1\r\nExportAsciiPlans  =  1\r\n"
        "ExportAsciiYears  =  1\r\nExportAsciiStreams  =  1\r\nExportAsciiReaches  =  1\r\n"
        "ExportAsciiCategories  =  1\r\nExportAsciiOccTypes  =  1\r\nExportAsciiModules  =  1\r\n"
        "ExportAsciiStructs  =  1\r\nExportAsciiWSP  =  0\r\nExportAsciiFreqFrun  =  1\r\n"
        "ExportAsciiRatingCurve  =  1\r\nExportAsciiLevee  =  1\r\n";
    EXPECT_EQ(readFile(), expected);

    // And the rewritten file reads back to the same options.
    ImportExportOptions again;
    EXPECT_EQ(again.getUpdateDataByImport(), 1);
    EXPECT_EQ(again.getExportFlag(9), 0);
    EXPECT_EQ(again.getExportFlag(10), 1);
}

TEST_F(OptionsFileTest, ASetterOnAStudyWithoutTheFileWritesIt)
{
    {
        ImportExportOptions options;
        options.setUseTestError(-4);
        EXPECT_EQ(options.getUseTestError(), 0);
        // Flag 0 stands for all, so setting it to 0 clears the others too. Flag 12 has to be set
        // afterwards to survive.
        options.setExportFlag(0, 0);
        options.setExportFlag(12, 1);
    }
    // The first object was the last user, so its state is gone and these values can only come from
    // the file it wrote.
    ImportExportOptions options;
    EXPECT_EQ(options.getExportFlag(0), 0);
    EXPECT_EQ(options.getExportFlag(11), 0);
    EXPECT_EQ(options.getExportFlag(12), 1);
}

TEST_F(OptionsFileTest, AnUnwritableFileKeepsTheChangedFlag)
{
    ImportExportOptions options;
    // The folder is not created, so the file cannot be opened for writing.
    options.setFileName((temp.path() / "missing-folder" / "Zeb_SdOptions.txt").string());
    options.setUseTestError(2);
    options.writeOptionsFile();
    // The flag stays set after a failed write, which lets a later write with a usable path still
    // save the value.
    EXPECT_TRUE(ImportExportOptions::isChanged());
    options.setFileName(path());
    options.writeOptionsFile();
    EXPECT_FALSE(ImportExportOptions::isChanged());
}

TEST_F(OptionsFileTest, SeparatorTextAndCharacter)
{
    struct Case {
        const char* stored;
        const char* text;
        char separator;
        int blank;
    };
    // The text ends before an asterisk, so ",;*x" gives ",;", and it holds at most five
    // characters, so "|abcdefgh" gives "|abcd". A lone asterisk stands for tab and bar.
    for (const Case& c : {Case{"*", "\t|", ' ', 1}, Case{",;*x", ",;", ',', 0}, Case{"a\tb", "a\tb", '\t', 0},
                          Case{"|abcdefgh", "|abcd", '|', 0}}) {
        source.values.separators = c.stored;
        ImportExportOptions options;
        EXPECT_EQ(options.getSeparatorText(), c.text) << c.stored;
        // The start values match no expected result, so the checks fail if readSeparator leaves an
        // output untouched.
        int blank = -1;
        char separator = 0;
        options.readSeparator(blank, separator);
        if (std::string(c.stored) == "*") {
            // The options text itself holds only the asterisk: its first character.
            EXPECT_EQ(separator, '*');
            EXPECT_EQ(blank, 0);
        } else {
            EXPECT_EQ(separator, c.separator) << c.stored;
            EXPECT_EQ(blank, c.blank) << c.stored;
        }
        // getSeparator must return what the preceding readSeparator call found, not a value worked
        // out separately.
        int keptBlank = -1;
        char kept = 0;
        options.getSeparator(keptBlank, kept);
        EXPECT_EQ(kept, separator);
    }
    // With no stored separators, readSeparator falls back to a blank and reports this with 1. Both
    // outputs start at 0, so each must be written.
    source.values.separators.clear();
    ImportExportOptions options;
    int blank = 0;
    char separator = 0;
    options.readSeparator(blank, separator);
    EXPECT_EQ(separator, ' ');
    EXPECT_EQ(blank, 1);
}

TEST_F(OptionsFileTest, PlanAndYearSwitches)
{
    ImportExportOptions options;
    // A missing plan returns 1 and a missing year 2, so a caller can tell which name is absent.
    EXPECT_EQ(options.setPlanAndYear("", "2030"), 1);
    EXPECT_EQ(options.setPlanAndYear("Alt", ""), 2);
    EXPECT_EQ(options.setPlanAndYear("Alt", "2030"), 0);
    EXPECT_EQ(options.getUseImpAreaName(), 1);
    EXPECT_EQ(options.getUseReferenceFlood(), 1);
    EXPECT_EQ(options.getUseRisk(), 0);
    EXPECT_EQ(options.setPlan(""), 1);
    // The source returns 43 for "Without", yet setPlan returns 0 and the risk switch reads 1
    // again.
    EXPECT_EQ(options.setPlan("Without"), 0);
    EXPECT_EQ(options.getUseRisk(), 1);
}

// Uses no fixture, so no source is installed. It relies on the fixture tests having put the
// previous source back.
TEST(OptionsWithoutStudy, NothingIsLoadedAndNoFileNamed)
{
    ImportExportOptions options;
    EXPECT_FALSE(ImportExportOptions::isLoaded());
    EXPECT_TRUE(options.getFileName().empty());
    options.setUseTestError(3);  // nowhere to write: kept in memory only
    EXPECT_EQ(options.getUseTestError(), 3);
}

}  // namespace
